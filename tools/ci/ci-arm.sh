#!/bin/sh
# CI for the handheld: the ARM build with warnings as errors, every test
# under qemu-arm (an ARM926, ARMv5TE), then the SD-card package, checked.
# Run from anywhere; as root or with sudo available. Builds in build-arm/build.
set -eu
cd "$(dirname "$0")/../.."
BUILD=build-arm/build
. tools/lib/common.sh
laps_begin ci-arm

tools/arm/make-arm-sysroot.sh
if ! command -v file >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends file
fi
lap "sysroot and host tools"

cmake -S . -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/arm-linux-gnueabi.cmake" \
    -DPELMORA_WERROR=ON >/dev/null
cmake --build "$BUILD" -j2
lap "build"

# SDL_*DRIVER for the programs that do not choose the dummy drivers themselves.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --test-dir "$BUILD" --output-on-failure -j2
lap "tests under qemu-arm"

cmake --build "$BUILD" --target package-handheld
PACKAGE=$BUILD/pelmora-handheld.tar.gz
check_handheld_package ci-arm "$PACKAGE"
kind=$(file -b "$CHECK/pelmora/pelmora.gpe")
echo "pelmora.gpe: $kind"
case "$kind" in
    *"ELF 32-bit LSB"*"ARM, EABI5"*", stripped"*) ;;
    *) echo "ci-arm: pelmora.gpe is not a stripped 32-bit ARM EABI executable"; exit 1 ;;
esac
echo "$PACKAGE: $(wc -c < "$PACKAGE") bytes"
lap "package"
