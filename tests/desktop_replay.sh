#!/bin/sh
# A real game recorded on the desktop under a virtual X display with real
# key presses: the title, the menus, a swap that makes a group, a raise, a
# pause, raises to game over, B back to the title. Its record is kept with
# its replay; pelmora-sim --replay reaches the same score, and its last
# screen is the desktop's last game frame to the pixel. pelmora --replay
# plays it in the window to the same end, four times as fast, paused a
# while, with keys pressed that must not play; Escape leaves one; a damaged,
# cut or other-format replay is refused in one line. The well is known:
# time() is held at one second (fixed_time.c), whose deal on EVIL has a group
# one swap left of the cursor. Status 77 (skipped) without Xvfb or xdotool.
#
#   desktop_replay.sh GAME SIM FIXED_TIME_LIBRARY [COPY]
#
# COPY: where to copy the recorded replay, to renew tests/replays/ when the
# game's version or the questions it asks the seam change.
set -u
game=$1
sim=$2
fixed=$3
copy=${4-}
for tool in Xvfb xdotool xwd; do
    command -v "$tool" > /dev/null || { echo "no $tool"; exit 77; }
done
dir=$(mktemp -d)
xvfb=""
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2> /dev/null && wait "$pid"
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "$*"; cat "$dir/out" 2> /dev/null; exit 1; }

. "$(dirname "$0")/../tools/lib/common.sh"
start_xvfb "$dir" 1024x768x24 || exit 1
xvfb=$XVFB_PID
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" PELMORA_TEST_TIME=1700000000
mkdir -p "$dir/config/pelmora"
printf 'difficulty=3\n' > "$dir/config/pelmora/settings"

tap() { xdotool keydown "$1"; sleep 0.05; xdotool keyup "$1"; sleep 0.3; }

# The window's mean brightness, 0-255.
brightness() {
    xwd -id "$window" -silent > "$dir/window.xwd" 2> /dev/null || { echo 0; return; }
    /usr/bin/python3 - "$dir/window.xwd" << 'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
head = struct.unpack(">25I", data[:100])
width, height, row, colours = head[4], head[5], head[12], head[19]
at = head[0] + colours * 12
total = sum(sum(data[at + y * row + 4 * x:at + y * row + 4 * x + 3])
            for y in range(0, height, 4) for x in range(0, width, 4))
print(total // (3 * len(range(0, height, 4)) * len(range(0, width, 4))))
PY
}

# Waits up to $2 tenths of a second for the window to grow brighter (up) or
# darker (down) than $3 by half again: the countdown's shade going, a pause.
until_shade() {
    for _ in $(seq "$2"); do
        now=$(brightness)
        case $1 in
            up) [ $((now * 2)) -gt $((3 * $3)) ] && return 0 ;;
            down) [ $((now * 3)) -lt $((2 * $3)) ] && return 0 ;;
        esac
        sleep 0.1
    done
    return 1
}

start() {
    LD_PRELOAD="$fixed" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" "$@" > "$dir/out" 2>&1 &
    pid=$!
    focus_game_window || fail "no window with the keyboard"
    window=$WINDOW
}

PELMORA_LAST_GAME_FRAME="$dir/last.ppm" start
tap b
tap b
menu=$(brightness)
tap Down
tap b
until_shade down 100 "$menu" || fail "no countdown"
shaded=$(brightness)
until_shade up 200 "$shaded" || fail "the countdown did not end"
played=$(brightness)
tap Left
tap b
tap l
tap Return
until_shade down 50 "$played" || fail "no pause"
paused=$(brightness)
tap Return
until_shade up 50 "$paused" || fail "no resume"
played=$(brightness)
for _ in $(seq 30); do
    tap l
    until_shade down 1 "$played" && break
done
until_shade down 10 "$played" || fail "no game over"
tap b
records="$dir/data/pelmora/records"
for _ in $(seq 100); do [ -s "$dir/last.ppm" ] && [ -s "$records" ] && break; sleep 0.1; done
kill "$pid"
ended 50 || fail "no end after SIGTERM"

score=$(sed -n 's/^3 \([0-9]*\) .*/\1/p' "$records")
[ -n "$score" ] && [ "$score" -gt 0 ] || { cat "$records"; fail "no record of the game's group"; }
replay="$dir/data/pelmora/replays/$(sed -n 's/^3 [0-9]* [0-9]* //p' "$records")"
[ -z "$copy" ] || cp "$replay" "$copy"
"$sim" --replay "$replay" "$dir/sim.png" > "$dir/sim.out" 2>&1 ||
    { cat "$dir/sim.out"; fail "pelmora-sim --replay did not reach the game's end"; }
grep -qx "@replay reached score $score" "$dir/sim.out" ||
    { cat "$dir/sim.out"; fail "pelmora-sim --replay did not reach score $score"; }
/usr/bin/python3 - "$dir/sim.png" "$dir/last.ppm" << 'PY' || fail "the last frames differ"
import sys
from PIL import Image, ImageChops
sim, desktop = (Image.open(p).convert("RGB") for p in sys.argv[1:])
assert sim.size == desktop.size == (320, 240), (sim.size, desktop.size)
differ = sum(1 for p in ImageChops.difference(sim, desktop).getdata() if p != (0, 0, 0))
print("%d pixels differ" % differ)
sys.exit(differ != 0)
PY

# In the window: four times as fast, a pause, keys that must not play.
start --replay "$replay"
tap Right
tap b
tap Left
tap space
sleep 0.5
tap l
tap space
tap Return
ended 600 || fail "the replay did not end"
[ "$status" -eq 0 ] || fail "the window's replay ended with status $status"
grep -qx "Replay $replay ended at score $score" "$dir/out" || fail "no end line"

start --replay "$replay"
tap Escape
ended 50 || fail "Escape did not leave the replay"
[ "$status" -eq 0 ] || fail "Escape: status $status"

# Refused in one line, with no window.
head -c 60 "$replay" > "$dir/cut"
printf 'garbage' > "$dir/garbage"
/usr/bin/python3 - "$replay" "$dir/format1" << 'PY'
import sys, zlib
data = bytearray(open(sys.argv[1], "rb").read())
data[8] = 1  # the format before the touches joined the header
data[-4:] = zlib.crc32(bytes(data[:-4])).to_bytes(4, "little")
open(sys.argv[2], "wb").write(bytes(data))
PY
for case in "cut:is truncated" "garbage:is not a Pelmora replay" \
            "format1:is a replay of another format version"; do
    file=$dir/${case%%:*}
    SDL_VIDEODRIVER=x11 "$game" --replay "$file" > "$dir/out" 2> "$dir/err"
    status=$?
    [ "$status" -eq 2 ] && [ "$(cat "$dir/err")" = "pelmora: $file ${case#*:}" ] ||
        { cat "$dir/err"; fail "$case: status $status"; }
done
echo "ok"
