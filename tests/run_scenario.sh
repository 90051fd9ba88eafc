#!/bin/sh
# Runs one simulator scenario and compares its @-lines with the expected
# ones. A scenario may name its exit status in a line "# status: N" and
# the last line the game prints in a line "# last: TEXT", and screenshots
# that must match pinned ones exactly in lines "# picture: NAME" (the
# scenario writes out/NAME.png, compared with tests/pictures/NAME.png);
# "# same: A B" and "# differ: A B" compare two of the scenario's own shots.
# Usage: run_scenario.sh SIM SCENARIO.sim   (from the project root)
set -u
mkdir -p out
sim=$1
scenario=$2
expected=${scenario%.sim}.expected
want_status=$(sed -n 's/^# status: *\([0-9]*\).*/\1/p' "$scenario")
want_status=${want_status:-0}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$sim" "$scenario" > "$out.raw" 2>&1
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
pictures=$(sed -n 's/^# picture: *//p' "$scenario")
if [ -n "${UPDATE_EXPECTED:-}" ]; then
    cp "$out" "$expected"
    for p in $pictures; do cp "out/$p.png" "tests/pictures/$p.png"; done
    exit 0
fi
diff -u "$expected" "$out" || exit 1
sed -n 's/^# same: *//p' "$scenario" | while read -r a b; do
    cmp -s "out/$a.png" "out/$b.png" || { echo "out/$a.png and out/$b.png differ"; exit 1; }
done || exit 1
sed -n 's/^# differ: *//p' "$scenario" | while read -r a b; do
    cmp -s "out/$a.png" "out/$b.png" && { echo "out/$a.png and out/$b.png are the same"; exit 1; }
    true
done || exit 1
for p in $pictures; do
    cmp -s "out/$p.png" "tests/pictures/$p.png" || { echo "out/$p.png differs from tests/pictures/$p.png"; exit 1; }
done
