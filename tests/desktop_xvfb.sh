#!/bin/sh
# The desktop game on a virtual X display with real key presses: a 5 ms tap
# of B opens the menu, a held Down walks to Quit and a tap of B leaves; the
# window manager's close request ends a second run, and the window's
# destruction a third, at once. Status 77 (skipped) without Xvfb or xdotool.
set -u
game=$1
close=$2
for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || { echo "no $tool"; exit 77; }
done
dir=$(mktemp -d)
xvfb=""
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2> /dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    rm -rf "$dir"
}
trap cleanup EXIT

# -noreset: the display stays up between the two runs.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3> "$dir/display" 2> /dev/null &
xvfb=$!
for i in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.05; done
[ -s "$dir/display" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=:$(cat "$dir/display")
export DISPLAY

# Starts the game; waits for its window and gives it the keyboard.
start() {
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" > "$dir/out" 2>&1 &
    pid=$!
    window=""
    for i in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Pelmora$' 2> /dev/null | head -n 1)
        [ -n "$window" ] && xdotool windowfocus --sync "$window" 2> /dev/null && break
        window=""
        sleep 0.05
    done
    [ -n "$window" ] || { echo "no window with the keyboard"; cat "$dir/out"; exit 1; }
    sleep 0.5
}

# Waits up to $1 tenths of a second for the game to end; sets status.
ended() {
    for i in $(seq "$1"); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2> /dev/null; then
        kill "$pid"; wait "$pid"; pid=""; return 1
    fi
    wait "$pid"
    status=$?
    pid=""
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
echo "ok"
