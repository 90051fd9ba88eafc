#!/bin/sh
# Builds every fuzz target (fuzz/) and runs each for SECONDS from its seed
# corpus, one after the other. Ends with one line per target,
#   <target>: <executions> runs, <crashes> crashes
# and a non-zero status if any target crashed, hung (an input over
# PELMORA_FUZZ_TIMEOUT s, default 25) or grew past 256 MB.
#
#   tools/fuzz.sh SECONDS
#
# PELMORA_FUZZ_TARGETS: a space-separated choice of targets (default all).
# PELMORA_FUZZ_CORPUS: a folder that keeps each target's corpus between runs
#   (default: a temporary one, seeded afresh). Seeds are copies; nothing runs
#   against data/.
# Findings are kept in build-fuzz/findings/. Run from anywhere; as root or
# with sudo available for the packages.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-}
# libFuzzer takes 0, or anything it cannot read, as no limit at all.
case $seconds in
    ''|*[!0-9]*|0) echo "usage: tools/fuzz.sh SECONDS (a whole number above 0)" >&2; exit 2 ;;
esac
timeout=${PELMORA_FUZZ_TIMEOUT:-25}

PACKAGES="clang-14 libclang-rt-14-dev cmake make patch pkgconf python3 libsdl1.2-dev
libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libx11-dev"
. tools/lib/common.sh
# shellcheck disable=SC2086 # one word a package
need_packages fuzz $PACKAGES

COMPILERS="-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14"
cmake -S fuzz -B build-fuzz $COMPILERS >/dev/null
cmake --build build-fuzz -j2
libs=$(fuzz/build-console-libs.sh)
cmake -S fuzz -B build-fuzz-console $COMPILERS -DPELMORA_FUZZ_LIBS="$libs" >/dev/null
cmake --build build-fuzz-console -j2

DATA_TARGETS="png wav ogg ttf"
targets=${PELMORA_FUZZ_TARGETS:-"$DATA_TARGETS console-png console-wav console-ogg console-ttf
sim-script buttons desktop-input replay"}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 fuzz/make_seeds.py "$work/seeds"
findings=$PWD/build-fuzz/findings
mkdir -p "$findings"

# Every report ends the run, but for the libraries' own that fuzz/ubsan.supp
# names with its reason.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$PWD/fuzz/ubsan.supp
# A small quarantine: the 256 MB limit is for what the game's path holds,
# not for freed blocks the sanitizer keeps back.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16
summary=""
failed=0
for target in $targets; do
    kind=${target#console-}
    case $target in
        console-*) program=build-fuzz-console/$target ;;
        *) program=build-fuzz/$target ;;
    esac
    corpus=${PELMORA_FUZZ_CORPUS:+$PELMORA_FUZZ_CORPUS/$target}
    corpus=${corpus:-$work/corpus/$target}
    mkdir -p "$corpus"
    cp -n "$work/seeds/$kind"/* "$corpus/" 2>/dev/null || true
    set -- -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=256 \
        -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$findings/$target-"
    [ -f "fuzz/dict/$kind.dict" ] && set -- "$@" -dict="fuzz/dict/$kind.dict"
    # The script reader writes a line for every error; the others' own
    # messages are kept.
    if [ "$target" = sim-script ]; then set -- "$@" -close_fd_mask=3; else set -- "$@" -close_fd_mask=1; fi
    before=$(ls "$findings" | grep -c "^$target-" || true)
    echo "== fuzz: $target for $seconds s"
    status=0
    "$program" "$@" "$corpus" > "$work/$target.log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log" | tail -n1)
    found=$(( $(ls "$findings" | grep -c "^$target-" || true) - before ))
    if [ "$status" -ne 0 ] && [ "$found" -eq 0 ]; then found=1; fi
    if [ "$found" -ne 0 ]; then
        failed=1
        grep -E -A25 'ERROR|invariant|Sanitizer|runtime error|timeout|out-of-memory' \
            "$work/$target.log" | head -n 60
        cp "$work/$target.log" "$findings/$target.log"
    fi
    summary="$summary$target: ${runs:-0} runs, $found crashes
"
done
printf '%s' "$summary"
[ "$failed" -eq 0 ] || echo "fuzz: findings in $findings"
exit "$failed"
