#!/bin/sh
# The desktop game runs for a few seconds without a display or sound card,
# prints its start-up trace, and neither it nor the simulator touches the
# console's device files.
set -u
game=$1
watch=$2
sim=$3
log=$(mktemp)
out=$(mktemp)
trap 'rm -f "$log" "$out"' EXIT
# The watch must be seen to work, or a preload that failed to load would pass.
PELMORA_OPEN_LOG=$log LD_PRELOAD=$watch "$sim" /dev/GPIO > /dev/null 2>&1
grep -qx /dev/GPIO "$log" || { echo "the open watch saw nothing"; exit 1; }
: > "$log"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PELMORA_OPEN_LOG=$log LD_PRELOAD=$watch \
    timeout 3 "$game" > "$out" 2>&1
status=$?
if [ "$status" -ne 124 ]; then
    echo "the game ended by itself with status $status"; cat "$out"; exit 1
fi
grep -q '^/dev/mem opened successfully - fd = ' "$out" || { echo "no register trace"; cat "$out"; exit 1; }
grep -q '^mmap(0, 10000, 3, 1, [0-9A-F]*, C0000000) ... OK! (' "$out" || { echo "no mapping trace"; cat "$out"; exit 1; }
printf 'wait 2000\nhold B\nwait 300\nrelease all\nwait 300\n' |
    PELMORA_OPEN_LOG=$log LD_PRELOAD=$watch "$sim" - > /dev/null 2>&1 || { echo "sim failed"; exit 1; }
if [ -s "$log" ]; then
    echo "device files opened:"; cat "$log"; exit 1
fi
echo "ok"
