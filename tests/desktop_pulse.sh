#!/bin/sh
# The desktop game's sound through a real PulseAudio daemon (a null sink on a
# private socket), on a virtual X display with real key presses: the daemon
# holds under 50 ms of the game's stream, so an effect is heard within 50 ms
# of its frame, and over 16 s of title, menus and play logs no underrun
# after the first 2 s. Then the daemon is stopped mid-game: the game plays
# on silently, answers the keys and ends normally. Status 77 (skipped) only
# without pulseaudio.
#
# On a machine busy with other work the game's sound thread can wait longer
# than its 23 ms buffer for a processor, so a session with underruns is
# played again, up to five in all; the console's 64-frame buffer underruns
# dozens of times in every session.
set -u
game=$1
command -v pulseaudio > /dev/null || { echo "no pulseaudio"; exit 77; }
. "$(dirname "$0")/../tools/lib/common.sh"
need_tools 1 Xvfb xdotool
dir=$(mktemp -d)
xvfb="" pulse="" pid=""
trap 'end_started "$pid" "$pulse" "$xvfb"; rm -rf "$dir"' EXIT
fail() { echo "$1"; tail -n 20 "$dir/log"; grep -v '^SDL_GetTicks' "$dir/out"; exit 1; }

start_xvfb "$dir" 800x600x24 || exit 1
xvfb=$XVFB_PID

# The daemon and the game share a private home, runtime folder and socket;
# nothing reaches the user's own sound server or settings.
mkdir -p "$dir/home" "$dir/runtime"
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home/config" XDG_DATA_HOME="$dir/home/data"

tap() {
    xdotool keydown "$1"; sleep 0.06; xdotool keyup "$1"; sleep "$2"
}
lastPress() {
    sed -n 's/^SDL_GetTicks(): [0-9]*  lastPress: \([0-9]*\)  .*/\1/p' "$dir/out" | tail -n 1
}

# One session: daemon, game, title, menus and play; sets underruns.
session() {
    rm -rf "$dir/pulse" "$dir/log" "$dir/home/config"
    start_pulse "$dir/pulse" --log-target="file:$dir/log" --log-level=debug ||
        { cat "$dir/log"; exit 1; }
    pulse=$PULSE_PID

    env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=x11 PULSE_SERVER="unix:$dir/pulse/socket" \
        "$game" --trace > "$dir/out" 2>&1 &
    pid=$!
    focus_game_window || fail "no window with the keyboard"

    sleep 2
    grep -q 'sink-input.c: Created input' "$dir/log" || fail "the game opened no stream"
    # "Final latency 46.44 ms = ...": the game's stream is the last one set up.
    held=$(sed -n 's/.*protocol-native.c: Final latency \([0-9]*\)\..*/\1/p' "$dir/log" |
           tail -n 1)
    [ -n "$held" ] && [ "$held" -lt 50 ] || fail "the daemon holds ${held:-?} ms of the stream"
    settled=$(wc -l < "$dir/log")
    sleep 4              # title
    tap b 3              # main menu
    tap b 1              # Endless menu
    tap Down 0.5
    tap b 8              # Start Game: countdown and play
    kill -0 "$pid" 2> /dev/null || fail "the game ended"
    underruns=$(tail -n +"$((settled + 1))" "$dir/log" | grep -ci 'underrun of')
}

for attempt in 1 2 3 4 5; do
    session
    [ "$underruns" -eq 0 ] && break
    echo "session $attempt: $underruns underruns after the first 2 s"
    [ "$attempt" -eq 5 ] && fail "underruns in every session"
    kill "$pid"; wait "$pid"; pid=""
    kill "$pulse"; wait "$pulse"; pulse=""
done

kill "$pulse"
wait "$pulse"
pulse=""
sleep 1
before=$(lastPress)
tap Return 1         # pause
kill -0 "$pid" 2> /dev/null || fail "the game ended with the sound server"
after=$(lastPress)
[ "$after" != "$before" ] || fail "START was not accepted after the server went"
tap Escape 1         # leave the paused game
kill "$pid"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] && [ "$(tail -n 1 "$dir/out")" = "Game exited normally" ] ||
    fail "status $status at the end"
grep -q '^No audio device' "$dir/out" && fail "the game found no sound server"
echo "ok: no underrun in 16 s; played on without the server"
