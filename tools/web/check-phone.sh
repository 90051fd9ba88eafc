#!/bin/sh
# The browser page as a phone shows it, in the chromium that ci-web.sh runs:
# pelmora-sim's pictures for what the page must equal, then check-phone.js
# (layout, play, touch, words, sound, offline, settings, pads) against the
# built page.
#
#   tools/web/check-phone.sh DEVTOOLS-WS-URL BUILD-WEB-DIR NODE-MODULES OUT-DIR CALENDAR
#
# From the project root, with the x86 build's simulator in build/.
set -eu
WS=$1
BUILD=$2
MODULES=$3
OUT=$4
CALENDAR=$5
ROOT=$PWD
SIM=$OUT/sim
mkdir -p "$SIM/out" "$OUT/web"
[ -e "$SIM/data" ] || ln -s "$ROOT/data" "$SIM/data"

# A press is one logic frame long, as the page's key logic makes it; the
# calendar is set again before it would reach the next second.
press() { printf 'hold %s\nwait 16\nrelease all\nwait %s\n' "$1" "${2:-300}"; }
# The title as a touch screen shows it, its prompt naming the tap: a touch
# shows the touch texts, but the first one leaves the title, so this is the
# title come back after a game raised to its end.
{
    echo "time $CALENDAR"
    echo "wait 400"
    echo "tap 160 120"; echo "wait 300"
    for key in B DOWN B; do press $key; done
    for _ in $(seq 1 400); do press R 200; done
    echo "time $CALENDAR"  # the wallpaper is dealt from the calendar's second
    press B 150
    echo "shot out/title-touch.png"
    echo "wait 500"; echo "time $CALENDAR"
    echo "wait 500"; echo "shot out/title-touch-blink.png"
} > "$SIM/title.sim"
# Into a game, then right and down during its countdown, while the well
# stands still: the pad's moves. A shot every half second after them stands
# for each second of the countdown the page may show.
{
    echo "time $CALENDAR"
    echo "wait 400"
    for key in B B DOWN; do press $key; echo "time $CALENDAR"; done
    press B 300
    press RIGHT; press DOWN 100
    for i in 0 1 2 3 4; do echo "shot out/pad-$i.png"; echo "wait 450"; done
} > "$SIM/pad.sim"
# Into a game by taps, as a finger enters it (the title, Endless mode, Start
# game); a shot every quarter second of its countdown, while the well stands
# still: the page shows one of them when it is looked at.
{
    echo "time $CALENDAR"
    echo "wait 400"
    for at in "160 120" "60 31" "60 54"; do
        echo "time $CALENDAR"; echo "tap $at"; echo "wait 300"
    done
    for i in $(seq 0 13); do
        echo "time $CALENDAR"; echo "wait 250"; echo "shot out/countdown-$i.png"
    done
} > "$SIM/countdown.sim"
# The game's own numbers, for what the page must show of a game in play.
/usr/bin/python3 -c 'import json, sys; sys.path.insert(0, "tools/lib"); import layout
print(json.dumps(layout.VALUES))' > "$SIM/layout.json"
for script in title pad countdown; do
    (cd "$SIM" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$ROOT/build/pelmora-sim" "$script.sim" > "$script.out" 2>&1) ||
        { echo "check-phone: pelmora-sim $script failed"; cat "$SIM/$script.out"; exit 1; }
done

status=0
NODE_PATH=$MODULES/node_modules node tools/web/check-phone.js "$WS" "$BUILD" "$SIM/out" \
    "$OUT/web" "$CALENDAR" || status=1
# PELMORA_WEB_SHOTS=DIR keeps the pages and pictures for a look, as ci-web.sh does.
if [ -n "${PELMORA_WEB_SHOTS:-}" ]; then
    mkdir -p "$PELMORA_WEB_SHOTS/phone"
    cp "$OUT"/web/* "$PELMORA_WEB_SHOTS/phone/" 2>/dev/null || true
    [ ! -d "$OUT/touch-sim/out" ] || cp -r "$OUT/touch-sim/out" "$PELMORA_WEB_SHOTS/phone/sim"
fi
exit $status
