#!/bin/sh
# Installs what Pelmora needs from Debian's packages (only what is missing),
# then configures and builds it in build/. Run from anywhere; as root or
# with sudo available.
set -eu
cd "$(dirname "$0")/.."

# The build and the tests; the asset tools (fonts, images, sound); the Debian
# package (dpkg-shlibdeps reads the programs' kind with file), its checks and
# CI's fresh roots; the desktop benchmark and the heap tool; a PulseAudio
# daemon for the desktop's sound test; SDL2, under the SDL 1.2 over SDL2
# (sdl12-compat, as today's handhelds run the game) that the desktop's tests
# use from build/sdl12-compat. The ARM build installs its own cross tools
# (tools/arm/make-arm-sysroot.sh).
PACKAGES="build-essential cmake pkg-config libsdl1.2-dev libsdl-image1.2-dev
libsdl-mixer1.2-dev libsdl-ttf2.0-dev libsdl-gfx1.2-dev libfreetype-dev zlib1g-dev libgtest-dev
python3 python3-pil python3-numpy python3-fonttools fonts-dejavu-extra sox vorbis-tools
file dpkg-dev lintian desktop-file-utils appstream debootstrap
xvfb xauth xdotool x11-apps x11-utils gdb pulseaudio libsdl2-2.0-0"

. tools/lib/common.sh
# shellcheck disable=SC2086 # one word a package
need_packages setup $PACKAGES

WERROR=OFF
[ "${CI:-}" = "true" ] && WERROR=ON
cmake -S . -B build -DPELMORA_WERROR="$WERROR" >/dev/null
cmake --build build -j"$(nproc)"
# Fetched and unpacked, never installed: it would stand in for SDL 1.2 only
# where a program is pointed at it.
unpack_debs build/sdl12-compat libsdl1.2-compat
