#!/bin/sh
# CI for the console as a whole machine: qemu-system-arm -M versatilepb
# -cpu ti925t (an ARMv4T) boots our kernel (tools/arm/make-console-kernel.sh,
# cached) with a root holding the game's package as shipped, our own init
# and a stand-in launcher (tools/arm/make-console-root.sh). The game runs
# with SDL's fbcon and OSS drivers; tools/ci/console_system.py plays it
# through the button FIFO and checks the screens against pelmora-sim's, the
# sound in the WAV, the threads, and the hand-over to the launcher.
# Run after tools/ci/ci-console.sh (its build-console) and tools/setup.sh (build/).
set -eu
cd "$(dirname "$0")/../.."
. tools/lib/common.sh
laps_begin ci-console-system
need_packages ci-console-system qemu-system-arm python3-pil python3-numpy sox libsox-fmt-base bc

tools/arm/make-console-sysroot.sh
KERNEL=$(tools/arm/make-console-kernel.sh)
lap "sysroot and kernel"

BUILD=build-console
PACKAGE=$BUILD/pelmora-handheld.tar.gz
if [ ! -f "$PACKAGE" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/console.cmake" >/dev/null
    cmake --build "$BUILD" -j2 --target package-handheld
fi
[ -x build/pelmora-sim ] || { echo "ci-console-system: no x86 build in build/ (tools/setup.sh makes it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tools/arm/make-console-root.sh "$PACKAGE" "$work/root.cpio.gz"
lap "root"

# The sound must reach the WAV at no less than a quarter of the music's own
# level at the game's starting volume (96 of 128).
music=$(for f in data/music/*.ogg; do sox "$f" -n stat 2>&1 | sed -n 's/^RMS *amplitude: *//p'; done |
            sort -g | head -n 1)
level=$(echo "$music * 32767 * 96 / 128 / 4" | bc -l)
status=0
/usr/bin/python3 tools/ci/console_system.py --kernel "$KERNEL" --root "$work/root.cpio.gz" \
    --sim build/pelmora-sim --data data --work "$work" --level "$level" \
    ${PELMORA_CONSOLE_ICOUNT:+--icount "$PELMORA_CONSOLE_ICOUNT"} || status=$?
if [ "$status" != 0 ] && [ -n "${PELMORA_CONSOLE_SYSTEM_KEEP:-}" ]; then
    rm -rf "$PELMORA_CONSOLE_SYSTEM_KEEP"
    cp -r "$work" "$PELMORA_CONSOLE_SYSTEM_KEEP"
    echo "ci-console-system: the run's files are in $PELMORA_CONSOLE_SYSTEM_KEEP"
fi
lap "emulated console"
exit $status
