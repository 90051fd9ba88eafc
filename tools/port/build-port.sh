#!/usr/bin/env bash
# Builds the handheld port: the desktop program cross-compiled for aarch64
# and armhf against roots of Debian's packages (tools/port/make-port-root.sh),
# then the port's folder in the layout its port manager installs, and a zip:
#
#   tools/port/build-port.sh [--tests]
#
#   build-port/ports/pelmora/    port.json, README.md, gameinfo.xml,
#                                screenshot.png, Pelmora.sh, pelmora/
#   build-port/pelmora.zip       Pelmora.sh and pelmora/, to unpack in the
#                                device's ports folder
#
# The builds are in build-port-aarch64/ and build-port-armhf/; --tests builds
# their unit suites too. Run from anywhere; as root or with sudo available.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
TESTS=OFF
[ "${1:-}" = --tests ] && TESTS=ON
. tools/lib/common.sh
need_packages build-port cmake zip python3-pil

OUT=build-port/ports/pelmora
rm -rf build-port/ports build-port/pelmora.zip
mkdir -p "$OUT/pelmora/licenses"
WERROR=OFF
[ "${CI:-}" = true ] && WERROR=ON

for arch in aarch64 armhf; do
    case $arch in
        aarch64) debian=arm64 triplet=aarch64-linux-gnu ;;
        armhf) debian=armhf triplet=arm-linux-gnueabihf ;;
    esac
    root=$(tools/port/make-port-root.sh "$debian")
    build=build-port-$arch
    # A new root (a new package list) leaves the old one's paths in the cache.
    grep -qx "PELMORA_SYSROOT:STRING=$root" "$build/CMakeCache.txt" 2> /dev/null || rm -rf "$build"
    cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/port.cmake" \
        -DPELMORA_PORT_ARCH=$arch -DPELMORA_SYSROOT="$root" -DPELMORA_TESTS=$TESTS \
        -DPELMORA_WERROR=$WERROR -DCMAKE_BUILD_TYPE=Release > /dev/null
    if [ "$TESTS" = ON ]; then
        cmake --build "$build" -j"$(nproc)"
    else
        cmake --build "$build" -j"$(nproc)" --target pelmora
    fi
    "$triplet-strip" -o "$OUT/pelmora/pelmora.$arch" "$build/pelmora"
    /usr/bin/python3 tools/port/port_libs.py "$root" "$triplet" "$build/pelmora" \
        "$OUT/pelmora/libs.$arch" "$OUT/pelmora/licenses" "$(dirname "$root")/debs" > /dev/null
done

cp packaging/port/port.json packaging/port/README.md packaging/port/gameinfo.xml \
    packaging/port/Pelmora.sh "$OUT/"
cp -r data "$OUT/pelmora/"
cp LICENSE "$OUT/pelmora/licenses/pelmora.LICENSE"
cp data/LICENSES.md "$OUT/pelmora/licenses/data.LICENSES.md"
# Play, as the console draws it, twice as large (640 x 480, 4:3).
/usr/bin/python3 - "$OUT" << 'PY'
import sys
from PIL import Image
play = Image.open("docs/screenshots/play.png").convert("RGB")
big = play.resize((play.width * 2, play.height * 2), Image.NEAREST)
big.save(f"{sys.argv[1]}/screenshot.png")
big.save(f"{sys.argv[1]}/pelmora/screenshot.png")
PY

(cd "$OUT" && zip -q -r -X ../../pelmora.zip Pelmora.sh pelmora)
echo "build-port: $OUT ($(du -sk "$OUT" | cut -f1) kB), build-port/pelmora.zip" \
     "($(wc -c < build-port/pelmora.zip) bytes)"
