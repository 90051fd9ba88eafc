#!/bin/sh
# The console's simulator leaving under the emulator, while SDL's audio and
# timer threads run: once at a failed load (no teardown) and once through
# Quit (the teardown joins the threads first). Every other thread must be
# gone before the process ends, and nothing but the leaving thread may end
# the process; otherwise qemu crashes now and then at the exit.
# Usage: console_exit.sh SIM EMULATOR...   (from the project root)
set -eu
sim=$1
shift
root=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# run NAME STATUS LAST SCRIPT [FILE TO REMOVE]
run() {
    dir=$work/$1
    mkdir "$dir"
    cp -r "$root/data" "$dir/data"
    [ -z "${5:-}" ] || rm "$dir/data/$5"
    log=$dir/strace.log
    status=0
    (cd "$dir" && printf '%s' "$4" | SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        timeout -s KILL 120 $EMULATOR -strace -D "$log" "$sim" - > "$dir/out" 2>&1) || status=$?
    last=$(grep -v '^@' "$dir/out" | tail -n 1)
    if [ "$status" != "$2" ] || [ "$last" != "$3" ]; then
        echo "console_exit: $1 ended with $status, '$last'; expected $2, '$3'"
        fail=1
        return
    fi
    # The threads told to end at exit (by LinuxThreads' cancel signal, 33),
    # each seen gone before the group ends.
    ends=$(grep -c 'exit_group(' "$log" || true)
    [ "$ends" = 1 ] || { echo "console_exit: $1: $ends exit_group calls, expected 1"; fail=1; }
    told=$(grep -oE 'tgkill\([0-9]+,[0-9]+,33\)' "$log" | sed -E 's/.*,([0-9]+),33\)/\1/' | sort -u)
    [ -n "$told" ] || { echo "console_exit: $1: no thread was told to end"; fail=1; }
    group=$(grep -n 'exit_group(' "$log" | head -n 1 | cut -d: -f1)
    for thread in $told; do
        gone=$(grep -n -E "tgkill\([0-9]+,$thread,0\) = -1 errno=3" "$log" | head -n 1 | cut -d: -f1)
        if [ -z "$gone" ] || [ -z "$group" ] || [ "$gone" -gt "$group" ]; then
            echo "console_exit: $1: thread $thread not seen gone before the process ended"
            fail=1
        fi
    done
    echo "console_exit: $1: threads $(echo $told) gone before the end"
}

EMULATOR="$*"
run failed-load 1 "IMAGE LOAD ERROR: spikes" "wait 100
" images/spikes.png
run quit 0 "Game exited normally" "$(cat "$root/tests/scenarios/quit.sim")
"
exit $fail
