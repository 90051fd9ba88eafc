#!/bin/sh
# The desktop game's sound through a real PulseAudio daemon (a null sink on a
# private socket, its debug log): the latency PulseAudio settles on for the
# game's stream, which bounds how late an effect is heard, and the
# underruns over BENCH_SECONDS (60) of a running game with the pad's cursor
# moving (a sound a move), after the first 2 s of the stream.
#
#   bench/desktop_sound.sh [BUILD [GAME]]   (default build, BUILD/pelmora)
#
# BENCH_COMPAT=1 runs it under the sdl12-compat that tools/setup.sh unpacks
# into BUILD/sdl12-compat (SDL 1.2 over SDL2, as today's handhelds run the
# game), so that SDL2's own sound path is measured. Needs xvfb, xdotool and
# pulseaudio.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
game=${2:-$build/pelmora}
seconds=${BENCH_SECONDS:-60}
. tools/lib/common.sh
need_tools 1 Xvfb xdotool pulseaudio
library=""
if [ "${BENCH_COMPAT:-0}" = 1 ]; then
    need_compat "$build/sdl12-compat"
    library=$COMPAT
fi
dir=$(mktemp -d)
xvfb="" pulse="" pid=""
trap 'end_game_then "$pulse" "$xvfb"; wait; rm -rf "$dir"' EXIT
start_xvfb "$dir" 800x600x24
xvfb=$XVFB_PID
mkdir -p "$dir/home" "$dir/runtime"
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home/config"
export XDG_DATA_HOME="$dir/home/data"
start_pulse "$dir/pulse" --log-target="file:$dir/log" --log-level=debug
pulse=$PULSE_PID
env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=x11 PULSE_SERVER="unix:$dir/pulse/socket" \
    LD_LIBRARY_PATH="$library" "$game" > "$dir/out" 2>&1 &
pid=$!
focus_game_window || { echo "no window"; cat "$dir/out"; exit 1; }
tap() { xdotool keydown "$1"; sleep 0.06; xdotool keyup "$1"; sleep "$2"; }
sleep 2
settled=$(wc -l < "$dir/log")
tap b 1; tap b 1; tap Down 0.5; tap b 4    # the menus, Start Game, the countdown
end=$(($(date +%s) + seconds))
while [ "$(date +%s)" -lt "$end" ]; do
    for key in Left Left Right Right; do tap "$key" 0.4; done
done
kill -0 "$pid" || { echo "the game ended"; cat "$dir/out"; exit 1; }
# The game's stream is the last one the daemon set up.
grep 'protocol-native.c: Final latency' "$dir/log" | tail -n 1 | sed 's/.*: //'
underruns=$(tail -n +"$((settled + 1))" "$dir/log" | grep -ci 'underrun of' || true)
echo "$underruns underruns in $seconds s of play, after the first 2 s"
