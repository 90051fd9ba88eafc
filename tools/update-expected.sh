#!/bin/sh
# Renews the expectations of the named scenarios (all when none is named)
# from what the built simulator plays now: NAME.expected and the pinned
# pictures. A scenario whose status, last line or own shots are wrong is
# left alone. Read the diff and look at every changed picture before
# committing. Usage: tools/update-expected.sh [NAME...]
set -u
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
sim=build/pelmora-sim
run=build/tests/scenario-run
[ -x "$sim" ] || { echo "build $sim first"; exit 1; }
[ $# -gt 0 ] || set -- $(ls tests/scenarios/*.sim | sed 's|.*/||; s|\.sim$||')
failed=0
for name in "$@"; do
    scenario=tests/scenarios/$name.sim
    sh tests/run_scenario.sh "$sim" "$scenario" "$run" > "$run.log" 2>&1
    case $? in
    0) ;;
    3)
        cp "$run/out/$name.lines" "tests/scenarios/$name.expected"
        for p in $(sed -n 's/^# picture: *//p' "$scenario"); do
            cp "$run/out/$p.png" "tests/pictures/$p.png"
        done
        echo "renewed $name" ;;
    *)
        echo "$name not renewed:"
        cat "$run.log"
        failed=1 ;;
    esac
done
rm -f "$run.log"
exit "$failed"
