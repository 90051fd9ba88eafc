#!/usr/bin/env bash
# CI for the handheld port: builds both ports (tools/port/build-port.sh),
# checks the folder and every ELF in it, runs the unit suites as aarch64 and
# armhf code under qemu, then plays the port on a stand-in device: the
# launch script with a stand-in PortMaster control.txt (and once without),
# the program under qemu-aarch64 / qemu-arm (no binfmt) whose root holds
# only what a firmware brings (glibc, the GCC runtime, Debian's SDL2 for the
# device's), on Xvfb at 640x480, 720x720 and 1280x720. Title, menu and a
# game's first screen must equal the simulator's frames, enlarged by the
# largest whole scale and centred on black, at RGB565 precision; keys (as
# gptokeyb gives them) play through the menus into a game and out; the
# settings, records and replays are in the port's folder, and the x86
# pelmora-sim --replay reaches the recorded score. Run as root, after
# tools/setup.sh (the x86 simulator).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
. tools/lib/common.sh
laps_begin ci-port
need_packages ci-port xvfb xauth xdotool x11-apps python3-pil python3-numpy qemu-user
[ -x build/pelmora-sim ] || tools/setup.sh > /dev/null

tools/port/build-port.sh --tests
PORT=build-port/ports/pelmora
lap "both ports, their unit suites and the folder"

/usr/bin/python3 tools/port/check_port.py "$PORT"
lap "the folder's files, names and ELF files"

# Tests that cannot run as the port's code, and why:
#  - the scenarios' and replays' pinned pictures are classic SDL 1.2's:
#    sdl12-compat blends translucent surfaces by SDL2's arithmetic, one step
#    of RGB565 apart in about a third of the pixels (their @ lines are
#    checked all the same by the x86 and console runs);
#  - desktop.headless_run watches the program's files through an LD_PRELOAD
#    of x86 code.
CANNOT='^(scenario\.|sim\.replay_from_|desktop\.headless_run)'
for arch in aarch64 armhf; do
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        ctest --test-dir "build-port-$arch" -j"$(nproc)" -E "$CANNOT" --output-on-failure |
        tail -n 3
done
lap "unit suites under qemu-aarch64 and qemu-arm"

work=$(mktemp -d)
xvfb=""
gamepid=""
cleanup() {
    [ -z "$gamepid" ] || end_started $(ps -o pid= --ppid "$gamepid") "$gamepid"
    end_started "$xvfb"
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "ci-port: $*"
    cat "$device/ports/pelmora/log.txt" 2> /dev/null | tail -n 20
    exit 1
}

# A firmware's root: the Debian root less every library the port ships, so
# that what libs.ARCH lacks cannot be found.
firmware_root() { # ARCH DEBIAN-ARCH
    local root fw
    root=$(tools/port/make-port-root.sh "$2" 2> /dev/null)
    fw=$work/firmware-$1
    cp -al "$root" "$fw"
    for lib in "$PORT/pelmora/libs.$1"/*; do
        find "$fw" -name "$(basename "$lib")*" ! -type d -delete
    done
    echo "$fw"
}

# The game's time() held at one second, so its deal is the simulator's.
fixed_time() { # ARCH TRIPLET
    "$2-gcc" -shared -fPIC -O2 -o "$work/fixed-time-$1.so" tests/fixed_time.c
    echo "$work/fixed-time-$1.so"
}

# As gptokeyb gives them: a key down, then up, to the focused window.
tap() { xdotool keydown "$1"; sleep 0.05; xdotool keyup "$1"; sleep 0.4; }
watch() { /usr/bin/python3 tools/port/port_screens.py watch "$refs" "$1" "${2:-60}" "$work/x86"; }

# One run of the launch script on a fresh device with the port copied onto
# it. PortMaster's stand-in control.txt sets the architecture and screen;
# NOCONTROL=1 leaves it out.
start_port() { # ARCH GEOMETRY
    device=$work/device-$1-$2
    rm -rf "$device"
    mkdir -p "$device/ports" "$device/share/PortMaster"
    cp -r "$PORT/Pelmora.sh" "$PORT/pelmora" "$device/ports/"
    mkdir -p "$device/ports/pelmora/saves/pelmora"
    printf 'difficulty=3\n' > "$device/ports/pelmora/saves/pelmora/settings"
    local width=${2%x*} height=${2#*x}
    if [ "${NOCONTROL:-0}" != 1 ]; then
        cat > "$device/share/PortMaster/control.txt" << EOF
controlfolder="$device/share/PortMaster"
directory=ports
ESUDO=""
CFW_NAME=standin
DEVICE_ARCH=$1
DISPLAY_WIDTH=$width
DISPLAY_HEIGHT=$height
GPTOKEYB="\$controlfolder/gptokeyb"
get_controls() { ANALOG_STICKS=2; sdl_controllerconfig=""; }
pm_finish() { echo finished > "\$controlfolder/finished"; }
EOF
        printf '#!/bin/sh\necho "$@" > "$(dirname "$0")/gptokeyb.args"\n' \
            > "$device/share/PortMaster/gptokeyb"
        chmod +x "$device/share/PortMaster/gptokeyb"
    fi
    start_xvfb "$device" "${2}x24" || fail "no Xvfb"
    xvfb=$XVFB_PID
    env XDG_DATA_HOME="$device/share" HOME="$device" DEVICE_ARCH="$([ "${NOCONTROL:-0}" = 1 ] &&
        echo "$1")" PELMORA_EMULATOR="$emulator" QEMU_LD_PREFIX="$firmware" \
        QEMU_SET_ENV="LD_PRELOAD=$fixed,PELMORA_TEST_TIME=1700000000,PELMORA_RECORDS=hidden" \
        SDL_AUDIODRIVER=dummy bash "$device/ports/Pelmora.sh" &
    gamepid=$!
    focus_game_window || fail "$1 at $2: no window"
}

# The launch script and the game it started (its child, under qemu).
stop_port() {
    [ -z "$gamepid" ] || end_started $(ps -o pid= --ppid "$gamepid") "$gamepid"
    wait "$gamepid" 2> /dev/null || true
    gamepid=""
    end_started "$xvfb"
    xvfb=""
}

# Leaves by the menu's Quit: the program's end, the script's status 0.
quit_by_menu() {
    tap b
    for _ in 1 2 3 4 5 6; do tap Down; done
    tap b
    for _ in $(seq 300); do kill -0 "$gamepid" 2> /dev/null || break; sleep 0.1; done
    kill -0 "$gamepid" 2> /dev/null && fail "still running 30 s after the menu's Quit"
    wait "$gamepid" || fail "the launch script ended with status $?"
    gamepid=""
    grep -q "Game exited normally" "$device/ports/pelmora/log.txt" || fail "no normal exit logged"
}

# The emulator, the firmware's root, the time library and the simulator's
# frames (the port's own simulator, same libraries) of one architecture.
use_arch() { # ARCH
    case $1 in
        aarch64) debian=arm64 triplet=aarch64-linux-gnu emulator=qemu-aarch64 ;;
        armhf) debian=armhf triplet=arm-linux-gnueabihf emulator=qemu-arm ;;
    esac
    firmware=$work/firmware-$1
    fixed=$work/fixed-time-$1.so
    refs=$work/refs-$1
    [ -d "$refs" ] && return 0
    firmware_root "$1" $debian > /dev/null
    fixed_time "$1" $triplet > /dev/null
    /usr/bin/python3 tools/port/port_screens.py refs "$emulator" -L "$firmware" \
        -E "LD_LIBRARY_PATH=$PWD/$PORT/pelmora/libs.$1" "build-port-$1/pelmora-sim" -- "$refs"
}

/usr/bin/python3 tools/port/port_screens.py refs build/pelmora-sim -- "$work/x86"
for arch in aarch64 armhf; do
    use_arch $arch
    for geometry in 640x480 720x720 1280x720; do
        start_port $arch $geometry
        watch title 120 || fail "$arch at $geometry: no title"
        tap b
        watch menu || fail "$arch at $geometry: no menu"
        tap b
        tap Down
        tap b
        watch game || fail "$arch at $geometry: no game"
        if [ $geometry = 640x480 ]; then
            # The deal's group one swap to the left, then raises to the end.
            watch play || fail "$arch: the countdown did not end"
            tap Left
            tap b
            for _ in $(seq 40); do tap l; done
            sleep 2
            tap b
            watch title 60 || fail "$arch: no title after the game"
            quit_by_menu
            saves=$device/ports/pelmora/saves/pelmora
            [ -f "$device/share/PortMaster/finished" ] || fail "pm_finish was not called"
            [ -s "$saves/settings" ] && [ -s "$saves/records" ] || fail "no settings or records"
            score=$(sed -n 's/^3 \([0-9]*\) .*/\1/p' "$saves/records")
            [ -n "$score" ] && [ "$score" -gt 0 ] || fail "no record of the game's group"
            replay=$saves/replays/$(sed -n 's/^3 [0-9]* [0-9]* //p' "$saves/records")
            build/pelmora-sim --replay "$replay" > "$work/replay.out" 2>&1 ||
                { cat "$work/replay.out"; fail "x86 pelmora-sim did not replay the port's game"; }
            grep -qx "@replay reached score $score" "$work/replay.out" || fail "not score $score"
            echo "$arch: the port's game of score $score replayed by the x86 simulator"
        else
            # Paused (START) once the countdown is over, left (SELECT) for the title.
            watch play || fail "$arch at $geometry: the countdown did not end"
            tap Return
            tap Escape
            watch title 60 || fail "$arch at $geometry: no title after leaving the game"
            quit_by_menu
        fi
        stop_port
        lap "$arch at $geometry"
    done
done

# Without PortMaster: the architecture from the environment, the screen from SDL.
use_arch aarch64
NOCONTROL=1 start_port aarch64 640x480
watch title 120 || fail "without control.txt: no title"
quit_by_menu
stop_port
lap "without control.txt"
