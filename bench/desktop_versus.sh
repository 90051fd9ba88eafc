#!/bin/sh
# Two desktop builds side by side in one run, each under Xvfb (1024x768, so
# that the window opens at 2x) with its sound through a PulseAudio daemon
# of its own (null sink, private socket): the game's processor time over
# BENCH_SECONDS (default 20) on the title and as many in a running game,
# in turns, BENCH_ROUNDS (default 2) times.
#
#   bench/desktop_versus.sh OLD_BUILD NEW_BUILD
#
# Run from the project root of the newer tree (its data/ is used by both).
set -eu
old=$1
new=$2
seconds=${BENCH_SECONDS:-20}
rounds=${BENCH_ROUNDS:-2}
. "$(dirname "$0")/../tools/lib/common.sh"
need_tools 1 Xvfb xdotool pulseaudio
work=$(mktemp -d)
xvfb="" pulse="" pid=""
trap 'end_started "$pid" "$pulse" "$xvfb"; rm -rf "$work"' EXIT
start_xvfb "$work" 1024x768x24 || exit 1
xvfb=$XVFB_PID
mkdir -p "$work/home"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
hz=$(getconf CLK_TCK)

ticks() {  # utime + stime of the whole game, all threads
    awk '{ print $14 + $15 }' /proc/$pid/stat
}

press() {
    xdotool keydown --window "$window" "$1"; sleep 0.1
    xdotool keyup --window "$window" "$1"; sleep 0.4
}

# One build: prints "title_ticks game_ticks".
measure() {
    rm -rf "$work/pulse" "$work/home/config"
    start_pulse "$work/pulse" --log-target=stderr --log-level=error >&2 || exit 1
    pulse=$PULSE_PID
    env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=x11 PULSE_SERVER="unix:$work/pulse/socket" \
        "$1/pelmora" > /dev/null 2>&1 &
    pid=$!
    window=$(xdotool search --sync --onlyvisible --name '^Pelmora$' | head -n 1)
    xdotool windowfocus --sync "$window" 2> /dev/null || true
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
    [ "$geometry" = 640x480 ] || { echo "$1: window $geometry, not 2x" >&2; exit 1; }
    sleep 2
    a=$(ticks); sleep "$seconds"; b=$(ticks)
    press space; press space; press Down; press space
    sleep 4  # the countdown
    c=$(ticks); sleep "$seconds"; d=$(ticks)
    kill "$pid"; wait "$pid" || true; pid=""
    kill "$pulse"; wait "$pulse" || true; pulse=""
    echo "$((b - a)) $((d - c))"
}

echo "clock ticks of $hz per second, ${seconds} s on the title and ${seconds} s in play"
total_old=0
total_new=0
for round in $(seq "$rounds"); do
    for which in old new; do
        eval build=\$$which
        set -- $(measure "$build")
        echo "round $round $which: title $1, play $2, together $(($1 + $2))"
        eval total_$which=\$\(\(\$total_$which + $1 + $2\)\)
    done
done
awk -v o="$total_old" -v n="$total_new" -v s="$seconds" -v r="$rounds" -v hz="$hz" 'BEGIN {
    printf "old %d ticks (%.1f%% of one core), new %d ticks (%.1f%%): ratio %.2f\n",
        o, 100 * o / hz / (2 * s * r), n, 100 * n / hz / (2 * s * r), n / o }'
