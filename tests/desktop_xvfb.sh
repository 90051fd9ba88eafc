#!/bin/sh
# The desktop game on a virtual X display with real key presses: a 5 ms tap
# of B opens the menu, a held Down walks to Quit and a tap of B leaves; the
# window manager's close request ends a second run, and the window's
# destruction a third, at once. A held B acts once. The window has the
# game's icon and the menu entry's class, fits the 1280x960 screen at 3x,
# fills it at 4x in full screen, and its scale is kept for the next run; a
# garbage settings file still starts the game. Status 77 (skipped) without
# Xvfb or xdotool.
set -u
game=$1
close=$2
. "$(dirname "$0")/../tools/lib/common.sh"
need_tools 77 Xvfb xdotool xprop xwd
dir=$(mktemp -d)
xvfb="" pid=""
trap 'end_started "$pid" "$xvfb"; rm -rf "$dir"' EXIT

start_xvfb "$dir" 1280x960x24 || exit 1
xvfb=$XVFB_PID
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"  # settings and records of its own
settings="$dir/config/pelmora/settings"

# Starts the game; waits for its window and gives it the keyboard.
start() {
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" "$@" > "$dir/out" 2>&1 &
    pid=$!
    focus_game_window || { echo "no window with the keyboard"; cat "$dir/out"; exit 1; }
    window=$WINDOW
    sleep 0.5
}

tap() {
    xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.3
}

start
tap b 0.005
xdotool keydown Down; sleep 1; xdotool keyup Down; sleep 0.3
tap b 0.005
ended 30 || { echo "the menu's Quit was not reached"; cat "$dir/out"; exit 1; }
[ "$status" -eq 0 ] && [ "$(tail -n 1 "$dir/out")" = "Game exited normally" ] ||
    { echo "Quit: status $status"; cat "$dir/out"; exit 1; }

start
"$close" "$window"
ended 10 || { echo "still running a second after the close request"; exit 1; }
[ "$status" -eq 0 ] && [ "$(tail -n 1 "$dir/out")" = "Game exited normally" ] ||
    { echo "close: status $status"; cat "$dir/out"; exit 1; }

# The window destroyed by another program while the menu stands still, so
# that no drawing would find it gone.
start
tap b 0.05
xdotool windowclose "$window"
ended 10 || { echo "still running a second after the window was destroyed"; exit 1; }
[ "$status" -eq 0 ] && [ "$(tail -n 1 "$dir/out")" = "Game exited normally" ] ||
    { echo "destroyed window: status $status"; cat "$dir/out"; exit 1; }
size() { xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p'; }

# The screen's columns that show any of the picture, as "first last".
litColumns() {
    xwd -root -silent > "$dir/screen.xwd"
    /usr/bin/python3 - "$dir/screen.xwd" << 'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
head = struct.unpack(">25I", data[:100])
width, height, row, colours = head[4], head[5], head[12], head[19]
at = head[0] + colours * 12
lit = [x for x in range(width) if any(data[at + y * row + 4 * x:at + y * row + 4 * x + 3]
                                      != b"\0\0\0" for y in range(0, height, 8))]
print(lit[0], lit[-1]) if lit else print("none")
PY
}

# Window, icon and scales.
start --trace
xprop -id "$window" WM_HINTS | grep -q 'bitmap id # to use for icon' || { echo "no icon"; exit 1; }
class=$(sed -n 's/^StartupWMClass=//p' packaging/org.pelmora.Pelmora.desktop)
xprop -id "$window" WM_CLASS | grep -qx "WM_CLASS(STRING) = \"$class\", \"$class\"" ||
    { echo "WM_CLASS is not $class"; xprop -id "$window" WM_CLASS; exit 1; }
[ "$(size)" = "960x720" ] || { echo "first window $(size), not 3x"; exit 1; }

# A 400 ms hold of B, then a 60 ms tap: two accepted presses.
tap b 0.4
tap b 0.06
sleep 0.3
presses=$(sed -n 's/^SDL_GetTicks(): [0-9]*  lastPress: \([0-9]*\)  .*/\1/p' "$dir/out" |
          sort -u | grep -vx 0 | wc -l)
[ "$presses" -eq 2 ] || { echo "$presses accepted presses, not 2"; exit 1; }

xdotool key F11
sleep 0.7
[ "$(size)" = "1280x960" ] || { echo "full screen is $(size)"; exit 1; }
[ "$(litColumns)" = "0 1279" ] || { echo "full screen lights $(litColumns), not 4x"; exit 1; }
xdotool key F11
sleep 0.7
[ "$(size)" = "960x720" ] || { echo "back from full screen at $(size)"; exit 1; }
xdotool key F2
sleep 0.5
[ "$(size)" = "640x480" ] || { echo "F2 gave $(size)"; exit 1; }
kill "$pid"
ended 30 || { echo "no end after SIGTERM"; exit 1; }
grep -qx 'scale=2' "$settings" || { echo "scale not kept"; cat "$settings"; exit 1; }

start
[ "$(size)" = "640x480" ] || { echo "the kept scale gave $(size)"; exit 1; }
kill "$pid"
ended 30

# A garbage settings file: the game starts, at the screen's scale, with one line.
head -c 3000 /dev/urandom > "$settings"
start
[ "$(size)" = "960x720" ] || { echo "garbage settings gave $(size)"; exit 1; }
kill "$pid"
ended 30 || { echo "no end after SIGTERM"; exit 1; }
[ "$status" -eq 0 ] || { echo "garbage settings: status $status"; cat "$dir/out"; exit 1; }
[ "$(grep -c '^Settings file' "$dir/out")" -eq 1 ] ||
    { echo "not one line about the file"; cat "$dir/out"; exit 1; }
echo "ok"
