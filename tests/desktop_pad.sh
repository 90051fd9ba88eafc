#!/bin/sh
# The desktop game under Debian's sdl12-compat (SDL 1.2 over SDL2, as
# today's handhelds run it) with a pad of SDL2's own making
# (virtual_pad.c), mapped as a firmware's SDL_GAMECONTROLLERCONFIG maps a
# device: its raw numbers in another order than the mapped ones, so only the
# mapping can make them press the right buttons. Each press is followed by
# the screen it must lead to (the simulator's, within SDL2's rounding of
# translucent blits), in full screen at 640x480:
#  - the south button is B, the d-pad and the left stick move through the
#    menu, START and SELECT held together end the game as Quit does;
#  - with --swap-button console the east button is B (twice: the menu, then
#    its first line), and the choice is kept: the next run without the
#    option still swaps with the east button.
# Status 77 (skipped) without Xvfb, xdotool or xwd, or without the unpacked
# sdl12-compat (tools/setup.sh unpacks it into build/sdl12-compat).
#
#   desktop_pad.sh GAME SIM FIXED_TIME_LIBRARY VIRTUAL_PAD_LIBRARY COMPAT_FOLDER
set -u
. "$(dirname "$0")/../tools/lib/common.sh"
need_tools 77 Xvfb xdotool xwd
need_compat "$5"
game=$1 sim=$2 fixed=$3 virtual=$4
dir=$(mktemp -d)
xvfb="" pid=""
trap 'exec 3>&-; end_game_then "$xvfb"; rm -rf "$dir"' EXIT
fail() { echo "$1"; grep -v '^SDL_GetTicks' "$dir/out" 2> /dev/null; exit 1; }
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
export PELMORA_TEST_TIME=1700000000  # one wallpaper, dealt by that second

# The device's raw buttons and axes, and the places the mapping gives them.
SOUTH=5 EAST=6 BACK=9 START=10 UP=0 DOWN=1 STICK_Y=3
export PELMORA_TEST_PAD="$dir/pad" PELMORA_TEST_PAD_MAPPING="Pelmora test pad,\
a:b5,b:b6,x:b7,y:b8,guide:b4,back:b9,start:b10,leftshoulder:b11,rightshoulder:b12,\
dpup:b0,dpdown:b1,dpleft:b2,dpright:b3,leftx:a2,lefty:a3,platform:Linux,"

# The simulator's screens: the main menu on its first, second and third
# line, and the first line of the Endless menu.
frame() { printf 'hold %s\nwait 16\nrelease all\nwait 300\nshot %s\n' "$1" "$dir/$2.png"; }
{ printf 'time %s\nwait 500\ntime %s\n' "$PELMORA_TEST_TIME" "$PELMORA_TEST_TIME"
  frame B menu-1; frame DOWN menu-2; frame DOWN menu-3; frame UP menu; frame UP menu
  frame B endless; } | "$sim" - > /dev/null || fail "no shots from the simulator"

# start ARGUMENTS...: the game in full screen on a display of its own, with
# the pad, once its title runs.
start() {
    start_xvfb "$dir" 640x480x24 || exit 1
    xvfb=$XVFB_PID
    rm -f "$dir/pad"
    mkfifo "$dir/pad"
    LD_PRELOAD="$fixed $virtual" LD_LIBRARY_PATH="$COMPAT" SDL_VIDEODRIVER=x11 \
        SDL_AUDIODRIVER=dummy "$game" --trace --fullscreen "$@" > "$dir/out" 2>&1 &
    pid=$!
    exec 3<> "$dir/pad"  # open at once, whether or not the pad reads yet
    focus_game_window || fail "no window with the keyboard"
    line_comes "$dir/out" '^SDL_GetTicks' 100 || fail "the title did not run"
}

# shows FRAME: waits up to 10 s for the screen to show the simulator's FRAME.
shows() {
    for _ in $(seq 50); do
        xwd -root -silent > "$dir/screen.xwd"
        /usr/bin/python3 "$(dirname "$0")/../tools/lib/enlarged_check.py" --within 1 \
            "$dir/screen.xwd" "$dir/$1.png" > "$dir/check" && return 0
        sleep 0.2
    done
    cat "$dir/check"
    fail "not the simulator's $1 screen"
}

tap() { printf 'button %s 1\nbutton %s 0\n' "$1" "$1" >&3; }

stop() {
    exec 3>&-
    end_started "$xvfb"
    wait "$xvfb" 2> /dev/null
    xvfb=""
}

start
tap $SOUTH
shows menu-1
tap $DOWN
shows menu-2
printf 'axis %s 30000\naxis %s 0\n' $STICK_Y $STICK_Y >&3
shows menu-3
tap $UP
shows menu-2
printf 'button %s 1\nbutton %s 1\n' $START $BACK >&3
ended 50 || fail "START and SELECT held did not end the game"
[ "$status" -eq 0 ] && [ "$(tail -n 1 "$dir/out")" = "Game exited normally" ] ||
    fail "START and SELECT: status $status"
stop

for run in "--swap-button console" ""; do
    # shellcheck disable=SC2086 # the option's two words or none
    start $run
    tap $EAST
    shows menu-1
    tap $EAST
    shows endless
    kill "$pid"
    ended 30 || fail "no end after SIGTERM"
    stop
done
grep -qx 'swapbutton=1' "$dir/config/pelmora/settings" ||
    fail "the swap button was not kept"
echo "ok"
