#!/bin/sh
# Runs a GoogleTest program in shuffled order, three times over, with a few
# seeds: a test that leans on what another left behind fails here, and none
# may skip itself.
# Usage: gtest_shuffled.sh PROGRAM [PROGRAM...]
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for program in "$@"; do
    for seed in 1 2 26; do
        if ! "$program" --gtest_shuffle --gtest_repeat=3 --gtest_random_seed=$seed > "$log" 2>&1; then
            grep -E '^\[  FAILED  \]|Failure' "$log" | head -n 40
            echo "$program failed with seed $seed"
            exit 1
        fi
        if grep -q '^\[  SKIPPED \]' "$log"; then
            grep '^\[  SKIPPED \]' "$log"
            echo "$program skipped tests with seed $seed"
            exit 1
        fi
    done
done
