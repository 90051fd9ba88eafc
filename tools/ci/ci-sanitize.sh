#!/bin/sh
# The game under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer:
# seeded random play across the clock's wrap with the invariants checked, then
# every data file damaged. Fails on any report, leak, broken invariant, early
# end or non-zero status.
# Longer: PELMORA_PLAY_FRAMES=1000000 tools/ci/ci-sanitize.sh (seed: PELMORA_PLAY_SEED).
set -eu
cd "$(dirname "$0")/../.."
frames=${PELMORA_PLAY_FRAMES:-100000}
seed=${PELMORA_PLAY_SEED:-1}

cmake -S . -B build-asan -DPELMORA_SANITIZE=ON -DPELMORA_WERROR=ON -DPELMORA_TESTS=OFF >/dev/null
cmake --build build-asan -j2
sim=build-asan/pelmora-sim

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "ci-sanitize: $1"
    echo "-- last lines of the game:"; tail -n 20 "$work/out"
    echo "-- standard error:"; head -c 20000 "$work/err"
    exit 1
}

/usr/bin/python3 tools/ci/random_play.py --seed "$seed" --frames "$frames" > "$work/play.sim"
end_tick=$(sed -n '1s/.*ends at tick \([0-9]*\).*/\1/p' "$work/play.sim")
started=$(date +%s)
# The game's own lines, one per gated button test per frame, are dropped on
# the way: an hour of play would be gigabytes.
{ "$sim" "$work/play.sim" 2> "$work/err"; echo $? > "$work/status"; } |
    { grep -v '^SDL_GetTicks' || true; } > "$work/out"
status=$(cat "$work/status")
[ "$status" -eq 0 ] || fail "random play ended with status $status"
! grep -q -e 'Sanitizer' -e 'runtime error' "$work/err" || fail "sanitizer report"
! grep -q '^@invariant' "$work/out" || fail "invariant broken"
tail -n 15 "$work/out" | grep -q "^@state .* tick=$end_tick\$" || fail "play ended before its last frame"
echo "random play: seed $seed, $frames logic frames, $(( $(date +%s) - started )) s"

/usr/bin/python3 tests/damaged_files.py "$sim"
