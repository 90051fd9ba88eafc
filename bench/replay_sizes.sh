#!/bin/sh
# Bytes a minute of play of the replays a desktop build keeps: GAMES games
# of about a minute each, played with real key presses under a virtual X
# display from one seeded list of keys, the same for every build; each
# game's replay size over its length. Run it for two builds to compare
# their replay formats.
#
#   bench/replay_sizes.sh GAME [GAMES]      (GAMES default 3)
set -u
game=$1
games=${2:-3}
for tool in Xvfb xdotool; do command -v "$tool" > /dev/null || { echo "no $tool"; exit 1; }; done
dir=$(mktemp -d)
pid=""
xvfb=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2> /dev/null && wait "$pid"
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
. "$(dirname "$0")/../tools/lib/common.sh"
start_xvfb "$dir" 1024x768x24 || exit 1
xvfb=$XVFB_PID
tap() { xdotool keydown "$1"; sleep 0.05; xdotool keyup "$1"; sleep "${2:-0.25}"; }
seed=7
for n in $(seq "$games"); do
    export XDG_CONFIG_HOME="$dir/config-$n" XDG_DATA_HOME="$dir/data-$n"
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" > "$dir/out" 2>&1 &
    pid=$!
    focus_game_window || { echo "no window"; exit 1; }
    tap b; tap b; tap Down; tap b 4
    began=$(date +%s.%N)
    # About a minute of moves and swaps, then raises to the spikes.
    for _ in $(seq 200); do
        seed=$(( (seed * 1103515245 + 12345) % 2147483648 ))
        set -- Left Right Up Down b b b
        shift $(( (seed / 65536) % 7 ))
        tap "$1"
    done
    for _ in $(seq 40); do tap l 0.15; done
    ended_at=$(date +%s.%N)
    tap b
    kill "$pid"
    ended 50 || true
    replay=$(ls "$dir/data-$n/pelmora/replays/"* 2> /dev/null | head -n 1)
    [ -n "$replay" ] || { echo "game $n: no record kept (no group made)"; continue; }
    bytes=$(wc -c < "$replay")
    awk -v b="$bytes" -v s="$began" -v e="$ended_at" -v n="$n" \
        'BEGIN { printf "game %d: %d bytes, %.1f s, %d bytes a minute\n", n, b, e - s, b * 60 / (e - s) }'
done
