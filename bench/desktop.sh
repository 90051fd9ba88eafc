#!/bin/sh
# The desktop build under Xvfb: processor use of the game over 30 s on the
# title screen and in a running game (2x window); then the paused game taken
# from the screen at 1x to 4x, each of which must be the 1x picture with
# every pixel repeated, and the 1x picture the simulator's of that screen.
#
#   bench/desktop.sh [BUILD]      (default build; needs xvfb, xdotool, x11-apps)
#
# Sound goes to SDL's dummy driver, whose mixing thread is counted too.
set -eu
cd "$(dirname "$0")/.."
if [ "${1:-}" != --inside ]; then
    build=${1:-build}
    for tool in xvfb-run xdotool xwd; do
        command -v $tool > /dev/null || { echo "$tool missing (apt-get install xvfb xdotool x11-apps)" >&2; exit 1; }
    done
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inside "$build"
fi
build=$2
seconds=${BENCH_SECONDS:-30}
work=$(mktemp -d)
SDL_AUDIODRIVER=dummy "$build/pelmora" > /dev/null 2>&1 &
pid=$!
trap 'kill $pid 2> /dev/null; rm -rf "$work"' EXIT
window=$(xdotool search --sync --name '^Pelmora$' | head -n 1)

# utime + stime of each thread of the game in clock ticks, "tid ticks" lines in
# the order the threads were made: the game, SDL's timer, the mixer
threads() {
    for task in $(ls /proc/$pid/task | sort -n); do
        awk '{ print $1, $14 + $15 }' /proc/$pid/task/$task/stat
    done
}
hz=$(getconf CLK_TCK)
cpu() {  # percent of one core over $seconds, the whole game and by thread
    threads > "$work/before"
    sleep "$seconds"
    threads > "$work/after"
    awk -v hz="$hz" -v s="$seconds" '
        NR == FNR { start[$1] = $2; next }
        { d = $2 - start[$1]; total += d; part = part sprintf(" %.1f", 100 * d / hz / s) }
        END { printf "%.1f%% of one core over %d s (game, timer, mixer threads:%s)", 100 * total / hz / s, s, part }
    ' "$work/before" "$work/after"
}
press() {  # a key held long enough for a logic frame to see it
    xdotool keydown --window "$window" "$1"
    sleep 0.1
    xdotool keyup --window "$window" "$1"
    sleep 0.4
}

sleep 2
echo "title, 2x:        $(cpu)"
press space      # title -> main menu
press space      # Endless mode
# With both held the selection settles on the second line, Start Game: Up is
# not tested on the first line, and every frame that repeats them goes up,
# then down.
xdotool keydown --delay 0 --window "$window" Down Up
sleep 0.2
xdotool keyup --delay 0 --window "$window" Down Up
sleep 0.3
press space
sleep 3.5        # the countdown
echo "running game, 2x: $(cpu)"

press Return     # pause, so the well stands still for the pictures
for factor in 1 2 3 4; do
    press "F$factor"
    sleep 0.3
    xwd -silent -id "$window" -out "$work/$factor.xwd"
done
press F2
# The same paused screen (score 0, speed 1, EASY; the well hidden) from the
# simulator, for the 1x picture.
{ sed -n '/^wait 300$/,/^wait 3300$/p' bench/sessions/running.sim
  printf 'hold START\nwait 16\nrelease all\nwait 100\nshot %s\n' "$work/sim.png"; } |
    "$build/pelmora-sim" - > /dev/null
/usr/bin/python3 bench/xwd_scale_check.py --reference "$work/sim.png" \
    "$work/1.xwd" "$work/2.xwd" "$work/3.xwd" "$work/4.xwd"
