#!/bin/sh
# Runs one simulator scenario and compares its @-lines with the expected
# ones. A scenario may name its exit status in a line "# status: N" and
# the last line the game prints in a line "# last: TEXT", and screenshots
# that must match pinned ones exactly in lines "# picture: NAME" (the
# scenario writes out/NAME.png, compared with tests/pictures/NAME.png);
# "# same: A B" and "# differ: A B" compare two of the scenario's own shots.
# Usage: run_scenario.sh SIM SCENARIO.sim RUN_DIR   (from the project root)
# The sim runs in RUN_DIR (CTest's is build/tests/scenario-run), beside a
# link to data/, so its shots land in RUN_DIR/out, not in the source tree.
# Always compares. Exit status 3 means only the @-lines or a pinned picture
# differ, and the lines played are left in RUN_DIR/out/NAME.lines:
# tools/update-expected.sh takes them from there.
set -u
root=$PWD
case $1 in /*) sim=$1 ;; *) sim=$root/$1 ;; esac
case $2 in /*) scenario=$2 ;; *) scenario=$root/$2 ;; esac
run=$3
mkdir -p "$run/out"
# Scenarios run in parallel: a link another run just made is as good (-n:
# never a link inside the one it made, which would land in data/).
[ -e "$run/data" ] || ln -sn "$root/data" "$run/data" 2>/dev/null || [ -e "$run/data" ] ||
    { echo "cannot link $run/data"; exit 1; }
shots=$run/out
expected=${scenario%.sim}.expected
name=$(basename "${scenario%.sim}")
want_status=$(sed -n 's/^# status: *\([0-9]*\).*/\1/p' "$scenario")
want_status=${want_status:-0}
out=$shots/$name.lines
(cd "$run" && exec "$sim" "$scenario") > "$out.raw" 2>&1
status=$?
grep '^@' "$out.raw" > "$out"
want_last=$(sed -n 's/^# last: //p' "$scenario")
last=$(grep -v '^@' "$out.raw" | tail -n 1)
rm -f "$out.raw"
if [ -n "$want_last" ] && [ "$last" != "$want_last" ]; then
    echo "last line '$last', expected '$want_last'"
    exit 1
fi
if [ "$status" -ne "$want_status" ]; then
    echo "exit status $status, expected $want_status"
    cat "$out"
    exit 1
fi
sed -n 's/^# same: *//p' "$scenario" | while read -r a b; do
    cmp -s "$shots/$a.png" "$shots/$b.png" || { echo "$shots/$a.png and $shots/$b.png differ"; exit 1; }
done || exit 1
sed -n 's/^# differ: *//p' "$scenario" | while read -r a b; do
    cmp -s "$shots/$a.png" "$shots/$b.png" && { echo "$shots/$a.png and $shots/$b.png are the same"; exit 1; }
    true
done || exit 1
differs=0
diff -u "$expected" "$out" || differs=1
for p in $(sed -n 's/^# picture: *//p' "$scenario"); do
    cmp -s "$shots/$p.png" "tests/pictures/$p.png" ||
        { echo "$shots/$p.png differs from tests/pictures/$p.png"; differs=1; }
done
[ "$differs" -eq 0 ] || exit 3
