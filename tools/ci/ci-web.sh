#!/bin/sh
# CI for the browser: its libraries (cached), the page built with warnings as
# errors into build-web/, served on 127.0.0.1 and played in Debian's chromium,
# headless, through puppeteer-core (from npm, pointed at Debian's chromium; it
# downloads no browser). The title, the menu, How to play and a game's start
# must equal pelmora-sim's pictures at the same calendar second, pixel for
# pixel; then a whole game is played with keys. Last, one walk from the
# title to game over and back is played with keys in Chromium, Firefox ESR
# and WebKitGTK alike, and by touch in Firefox, every screen equal to the
# simulator's; the phone's checks, a whole game by touch among them; and the
# kept games: a game by keys and one by touch, each replay
# the page kept played by pelmora-sim to its score and last picture, the
# records across a reload, a replay watched, a damaged table; and the game's
# logic frames a second at each display rate, as pelmora-sim's. Run from
# anywhere, after tools/setup.sh (the x86 build in build/); as root or with
# sudo available.
set -eu
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=build-web
CACHE=${PELMORA_WEB_CACHE:-/var/cache/pelmora-web}
CALENDAR=1700000000
. tools/lib/common.sh
laps_begin ci-web
need_packages ci-web emscripten chromium python3-pil firefox-esr webkit2gtk-driver xvfb pulseaudio
# The machine may bring its own node and npm; Debian's then stay out.
command -v npm >/dev/null || need_packages ci-web npm
lap "packages"

tools/web/make-web-libs.sh
lap "libraries"

cmake -S . -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/web.cmake" -DPELMORA_WERROR=ON >/dev/null
cmake --build "$BUILD" -j2
for f in index.html pelmora.js pelmora.wasm pelmora.data; do
    [ -s "$BUILD/$f" ] || { echo "ci-web: $BUILD/$f missing"; exit 1; }
done
lap "build"

# puppeteer-core and what it needs, from the lock file, kept by its hash.
LOCK_KEY=$(cat tools/web/package.json tools/web/package-lock.json | sha256sum | cut -c1-16)
MODULES=$CACHE/npm-$LOCK_KEY
if [ ! -f "$MODULES/.complete" ]; then
    rm -rf "$MODULES"
    mkdir -p "$MODULES"
    cp tools/web/package.json tools/web/package-lock.json "$MODULES/"
    (cd "$MODULES" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund \
        --loglevel=error)
    touch "$MODULES/.complete"
    for old in "$CACHE"/npm-*; do [ "$old" = "$MODULES" ] || rm -rf "$old"; done
fi
lap "puppeteer-core"

WORK=$(mktemp -d)
SERVER=
BROWSER=
finish() {
    [ -z "$BROWSER" ] || kill "$BROWSER" 2>/dev/null || true
    [ -z "$SERVER" ] || kill "$SERVER" 2>/dev/null || true
    end_started "${XVFB_PID:-}" "${PULSE_PID:-}" || true
    [ -z "$BROWSER" ] || wait "$BROWSER" 2>/dev/null || true
    [ -z "$SERVER" ] || wait "$SERVER" 2>/dev/null || true
    # The browser's helpers may still be leaving its profile for a moment.
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        rm -rf "$WORK" 2>/dev/null && break
        sleep 0.5
    done
}
trap finish EXIT
trap 'exit 1' INT TERM

# --- the simulator's pictures, at the same calendar second ------------------
# A press is one logic frame long, as the desktop's key logic makes a key
# press in the page; the first comes after the start's 200 ms button gate.
[ -x build/pelmora-sim ] ||
    { echo "ci-web: no x86 build in build/ (tools/setup.sh makes it)"; exit 1; }
SIM=$WORK/sim
mkdir -p "$SIM/out"
ln -s "$ROOT/data" "$SIM/data"
press() { printf 'hold %s\nwait 16\nrelease all\nwait %s\n' "$1" "${2:-300}"; }
# The page's calendar stands still; the simulator's runs on from its last
# `time`, so the scripts set it again before it reaches the next second.
{
    echo "time $CALENDAR"
    echo "wait 150"; echo "shot out/title.png"
    echo "wait 500"; echo "time $CALENDAR"
    echo "wait 500"; echo "shot out/title-blink.png"
    echo "wait 250"; echo "time $CALENDAR"
    press B 600; echo "shot out/menu.png"
    echo "wait 750"; echo "time $CALENDAR"
    echo "wait 750"; echo "time $CALENDAR"
    press DOWN; press B 400; echo "shot out/how-to-play.png"
} > "$SIM/menus.sim"
{
    echo "time $CALENDAR"
    echo "wait 400"
    for key in B B DOWN; do press $key; echo "time $CALENDAR"; done
    press B 300; echo "shot out/play.png"
} > "$SIM/play.sim"
for script in menus play; do
    (cd "$SIM" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$ROOT/build/pelmora-sim" "$script.sim" > "$script.out" 2>&1) ||
        { echo "ci-web: pelmora-sim $script failed"; cat "$SIM/$script.out"; exit 1; }
done
lap "simulator pictures"

# --- the page, served and played ----------------------------------------------
PORT=$(/usr/bin/python3 -c \
    'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$BUILD" \
    > "$WORK/server.log" 2>&1 &
SERVER=$!
/usr/lib/chromium/chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$WORK/profile" --remote-debugging-address=127.0.0.1 --remote-debugging-port=0 \
    about:blank > "$WORK/chromium.log" 2>&1 &
BROWSER=$!
ws=
for _ in $(seq 1 300); do
    ws=$(sed -n 's/^DevTools listening on \(ws:.*\)$/\1/p' "$WORK/chromium.log" | head -n1)
    [ -n "$ws" ] && break
    kill -0 "$BROWSER" 2>/dev/null || break
    sleep 0.1
done
[ -n "$ws" ] || { echo "ci-web: chromium did not start"; cat "$WORK/chromium.log"; exit 1; }
for _ in $(seq 1 100); do
    /usr/bin/python3 -c \
        "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$PORT/index.html')" \
        2>/dev/null && break
    sleep 0.1
done
WEB=$WORK/web
mkdir -p "$WEB"
failed=0
# A browser that stops answering ends the check, not the CI run.
NODE_PATH=$MODULES/node_modules timeout 600 node tools/web/check-page.js "$ws" \
    "http://127.0.0.1:$PORT/index.html" "$WEB" "$CALENDAR" || failed=1
lap "browser"
# PELMORA_WEB_SHOTS=DIR keeps both sides' pictures for a look.
if [ -n "${PELMORA_WEB_SHOTS:-}" ]; then
    mkdir -p "$PELMORA_WEB_SHOTS/web" "$PELMORA_WEB_SHOTS/sim"
    cp "$WEB"/* "$PELMORA_WEB_SHOTS/web/" 2>/dev/null || true
    cp "$SIM"/out/* "$PELMORA_WEB_SHOTS/sim/"
fi
cat "$WEB/report.json" 2>/dev/null && echo || true
[ "$failed" = 0 ] || { echo "ci-web: the page's play failed"; exit 1; }

# --- what the browser showed against the simulator -----------------------------
/usr/bin/python3 tools/web/compare-shots.py "$SIM/out" "$WEB" || failed=1
lap "comparison"

# --- one walk in the three engines players use ----------------------------------
# Chromium (the one above), Firefox ESR and WebKitGTK's MiniBrowser, on a
# display and a sound server of their own.
start_xvfb "$WORK" 1280x1024x24
start_pulse "$WORK/pulse"
PULSE_SERVER=unix:$WORK/pulse/socket NODE_PATH=$MODULES/node_modules timeout 1800 \
    node tools/web/engine-walk.js build/pelmora-sim data "$WORK/engines" \
    "http://127.0.0.1:$PORT/index.html" "chromium=$ws" firefox webkitgtk || failed=1
[ -z "${PELMORA_WEB_SHOTS:-}" ] || cp -r "$WORK/engines" "$PELMORA_WEB_SHOTS/"
lap "three engines"

# --- on a phone: layout, touch, sound, offline, updates, settings, pads --------
timeout 900 tools/web/check-phone.sh "$ws" "$BUILD" "$MODULES" "$WORK/phone" "$CALENDAR" ||
    failed=1
lap "phone"

# --- the kept games: recorded, replayed by the simulator, shown, played back ---
# PELMORA_BROWSER_REPLAY=FILE copies the touch game's replay there, to renew
# tests/replays/browser-touch.replay.
NODE_PATH=$MODULES/node_modules timeout 900 node tools/web/check-keep.js "$ws" "$BUILD" \
    "$ROOT/build/pelmora-sim" "$WORK/keep" ${PELMORA_BROWSER_REPLAY:-} || failed=1
lap "kept games"

# --- the game's pace on every display, as the console's ------------------------
NODE_PATH=$MODULES/node_modules timeout 600 node tools/web/check-rates.js "$BUILD" \
    "$ROOT/build/pelmora-sim" "$ws" || failed=1
lap "display rates"
[ "$failed" = 0 ] || exit 1
echo "ci-web: the page plays and shows what pelmora-sim shows"
