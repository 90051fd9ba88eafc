#!/bin/sh
# A kept replay reaches its recorded score, and its last frame is the one
# pinned beside it: the frame the desktop or the page showed when it was
# recorded (their own checks compared the two when the fixture was made).
#
#   replay_fixture.sh SIM REPLAY SCORE PICTURE OUT-DIR
set -u
sim=$1 replay=$2 score=$3 picture=$4 out=$5
mkdir -p "$out"
last="$out/$(basename "$picture")"
rm -f "$last"
"$sim" --replay "$replay" "$last" > "$out/replay.out" 2>&1
tail -n 1 "$out/replay.out" | grep -qx "@replay reached score $score" ||
    { echo "$replay did not reach score $score:"; tail -n 3 "$out/replay.out"; exit 1; }
cmp -s "$last" "$picture" || { echo "$last differs from $picture"; exit 1; }
