#!/bin/sh
# A scenario whose expectation is changed fails, whatever the environment
# holds (UPDATE_EXPECTED once made the runner rewrite instead), and the
# runner leaves the expectation as it was.
# Usage: scenario_compares.sh SIM RUN_DIR   (from the project root)
set -u
sim=$1
run=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp tests/scenarios/quit.sim tests/scenarios/quit.expected "$dir/"
export UPDATE_EXPECTED=1
sh tests/run_scenario.sh "$sim" "$dir/quit.sim" "$run" > "$dir/log" 2>&1 ||
    { echo "the scenario as it is fails:"; cat "$dir/log"; exit 1; }
sed -i 's/^@sound ding$/@sound pop/' "$dir/quit.expected"
cp "$dir/quit.expected" "$dir/changed"
sh tests/run_scenario.sh "$sim" "$dir/quit.sim" "$run" > "$dir/log" 2>&1
status=$?
[ "$status" -eq 3 ] || { echo "changed expectation: status $status, not 3"; cat "$dir/log"; exit 1; }
cmp -s "$dir/quit.expected" "$dir/changed" || { echo "the runner rewrote the expectation"; exit 1; }
