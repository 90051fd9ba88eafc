#!/bin/sh
# The desktop game started in full screen (--fullscreen), as a handheld's
# port starts it, on screens of the handhelds' sizes: the menu at the
# largest whole scale, centred on black, each of the game's pixels a sharp
# square. Under Debian's sdl12-compat (SDL 1.2 over SDL2, as the handhelds
# run the game) on 640x480 (2x), 720x720 (2x, bands above and below) and
# 1280x720 (3x, bands at the sides), the screen is the game's own 1x window
# there, enlarged; that window is the simulator's picture but for SDL2's
# colour-keyed translucent blits, which round where SDL 1.2's truncate (a
# step of one 5-6-5 level in some pixels). Under SDL 1.2 itself, on 854x480
# given on the command line, the screen is the simulator's picture enlarged,
# to the pixel. Nothing of a full-screen start is kept in the settings.
# Status 77 (skipped) without Xvfb, xdotool or xwd, or without the unpacked
# sdl12-compat (tools/setup.sh unpacks it into build/sdl12-compat).
#
#   desktop_fullscreen.sh GAME SIM FIXED_TIME_LIBRARY COMPAT_FOLDER
set -u
game=$1
sim=$2
fixed=$3
. "$(dirname "$0")/../tools/lib/common.sh"
need_tools 77 Xvfb xdotool xwd
need_compat "$4"
check="/usr/bin/python3 $(dirname "$0")/../tools/lib/enlarged_check.py"
dir=$(mktemp -d)
xvfb="" pid=""
trap 'end_game_then "$xvfb"; rm -rf "$dir"' EXIT
fail() { echo "$1"; grep -v '^SDL_GetTicks' "$dir/out" 2> /dev/null; exit 1; }
export PELMORA_TEST_TIME=1700000000  # one wallpaper, dealt by that second

# The simulator's menu, the title's wallpaper of that second behind it.
printf 'time %s\nwait 500\ntime %s\nhold B\nwait 16\nrelease all\nwait 300\nshot %s\n' \
    "$PELMORA_TEST_TIME" "$PELMORA_TEST_TIME" "$dir/menu.png" | "$sim" - > /dev/null ||
    fail "no shot from the simulator"

# B tapped once the title runs; false when the game's gate did not take it.
pressed() {
    line_comes "$dir/out" '^SDL_GetTicks' 100
    xdotool key b
    line_comes "$dir/out" '^SDL_GetTicks(): [0-9]*  lastPress: [1-9]' 100
}

# show GEOMETRY LIBRARY-PATH CHECK-OPTIONS WHAT FRAME -- GAME-ARGUMENTS: the
# game on a screen of its own, B from the title to the menu, then the
# screen (or with --window the game's window) taken until it matches the
# frame, for up to 10 s; dumped as $dir/WHAT.xwd.
show() {
    geometry=$1 library=$2 options=$3 what=$4 frame=$5
    shift 6
    start_xvfb "$dir" "$geometry" || exit 1
    xvfb=$XVFB_PID
    LD_PRELOAD="$fixed" LD_LIBRARY_PATH="$library" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        "$game" --trace "$@" > "$dir/out" 2>&1 &
    pid=$!
    focus_game_window || fail "$what: no window with the keyboard"
    pressed || fail "$what: B was not taken on the title"
    source="-root"
    case $options in *--window*) source="-id $WINDOW" ;; esac
    for _ in $(seq 50); do
        # shellcheck disable=SC2086 # the source's two words
        xwd $source -silent > "$dir/$what.xwd"
        # shellcheck disable=SC2086 # the tolerance's two words or none
        $check ${options#--window} "$dir/$what.xwd" "$frame" > "$dir/check" && break
        sleep 0.2
    done
    kill "$pid"
    ended 30 || fail "$what: no end after SIGTERM"
    end_started "$xvfb"
    wait "$xvfb" 2> /dev/null
    xvfb=""
    cat "$dir/check"
    grep -q ' 0 pixels differ' "$dir/check" || fail "$what: not the menu as expected"
}

export XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/window"
mkdir -p "$dir/window/pelmora"
printf 'scale=1\n' > "$dir/window/pelmora/settings"
show 640x480x24 "$COMPAT" "--window --within 1" compat-1x "$dir/menu.png" --
export XDG_CONFIG_HOME="$dir/config"
for geometry in 640x480 720x720 1280x720; do
    show "${geometry}x24" "$COMPAT" "" "compat-$geometry" "$dir/compat-1x.xwd" -- --fullscreen
done
show 854x480x24 "" "" sdl-854x480 "$dir/menu.png" -- --fullscreen=854x480
if [ -e "$dir/config/pelmora/settings" ] && grep -qx 'fullscreen=1' "$dir/config/pelmora/settings"
then
    fail "the command line's full screen was kept"
fi
echo "ok"
