#!/usr/bin/env bash
# The console's libraries, from the same sources and with the same patches as
# its sysroot (tools/arm/make-console-sysroot.sh), built for this machine
# with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage,
# so that the fuzz targets linked with them test the console's own code.
#
#   fuzz/build-console-libs.sh      prints the prefix (lib/, include/)
#
# Cached under PELMORA_FUZZ_CACHE (default /var/cache/pelmora-fuzz) in a
# folder named by a hash of this script, the patches, the source tarballs
# and the compiler. Differences from the console's build: x86 instead of
# ARM (Tremor without its ARM assembly), glibc instead of uClibc-ng, SDL
# with only its dummy video and audio drivers.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
THIRD_PARTY=${PELMORA_THIRD_PARTY:-$ROOT/../shared/third_party}
THIRD_PARTY=$(cd "$THIRD_PARTY" && pwd)
PATCHES=$ROOT/tools/arm/console-patches
CACHE=${PELMORA_FUZZ_CACHE:-/var/cache/pelmora-fuzz}
JOBS=${PELMORA_JOBS:-2}
export CC=clang-14 CXX=clang++-14
SAN="-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer"

. "$ROOT/tools/lib/common.sh"
LOG_NAME=fuzz-libs

LIBRARIES="zlib libpng freetype libogg libvorbisidec SDL SDL_image SDL_mixer SDL_ttf"
KEY=$({
    cache_inputs "${BASH_SOURCE[0]}"
    # Only the libraries' own patches: the kernel's and the C library's
    # do not reach these builds.
    (cd "$PATCHES" && find $LIBRARIES -type f 2>/dev/null | LC_ALL=C sort | xargs -r sha256sum)
    (cd "$THIRD_PARTY" && sha256sum ./*.tar.gz)
    $CC --version | head -n1
} | cache_hash)
PREFIX=$CACHE/$KEY
if [ -f "$PREFIX/.complete" ]; then
    echo "$PREFIX"
    exit 0
fi
cache_begin "$KEY"
mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include"
export CFLAGS="-O1 -g $SAN" CXXFLAGS="-O1 -g $SAN" LDFLAGS="-fsanitize=address,undefined"
export PKG_CONFIG_PATH= PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig

# Every patch the console carries for a library, as the sysroot applies them.
patch_library() { apply_patches "$1" "$PATCHES/$2"; }
CONF=(--prefix="$PREFIX" --disable-shared --enable-static)

d=$(unpack zlib-1.3.1)
patch_library "$d" zlib
(cd "$d" && run_logged zlib ./configure --prefix="$PREFIX" --static &&
    run_logged zlib nice -n 10 make -j"$JOBS" libz.a && run_logged zlib make install)
log "zlib done"

d=$(unpack libpng-1.6.58)
patch_library "$d" libpng
build_autoconf "$d" libpng --without-binconfigs --disable-hardware-optimizations \
    CPPFLAGS="-I$PREFIX/include" LDFLAGS="$LDFLAGS -L$PREFIX/lib"

d=$(unpack freetype-2.14.3)
patch_library "$d" freetype
run_logged freetype cmake -S "$d" -B "$d/build" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS="-O1 $SAN" -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
run_logged freetype nice -n 10 cmake --build "$d/build" -j"$JOBS"
run_logged freetype cmake --install "$d/build"
log "freetype done"

# libogg and Tremor: their few C files, as the sysroot compiles them.
ogg_tremor "$CC $CFLAGS" "$PREFIX" ar ""

d=$(unpack SDL-1.2.16-dev)
patch_library "$d" SDL
build_autoconf "$d" SDL \
    --disable-video-x11 --disable-video-directfb --disable-video-dga --disable-video-opengl \
    --disable-video-svga --disable-video-ggi --disable-video-aalib --disable-video-caca \
    --disable-video-fbcon --disable-video-ps2gs --disable-video-ps3 --disable-video-nanox \
    --disable-video-qtopia --disable-video-picogui --disable-video-wscons --disable-video-vgl \
    --enable-video-dummy --disable-oss --enable-dummyaudio \
    --disable-alsa --disable-esd --disable-sndio --disable-pulseaudio --disable-arts --disable-nas \
    --disable-diskaudio --disable-cdrom --disable-loadso --disable-sdl-dlopen \
    --disable-input-tslib --disable-assembly --disable-nasm --disable-pth --enable-pthreads \
    --disable-rpath --disable-stdio-redirect --without-x

SDLCONF=(SDL_CONFIG="$PREFIX/bin/sdl-config" --with-sdl-prefix="$PREFIX" --disable-sdltest)
d=$(unpack SDL_image-1.2.13-dev)
patch_library "$d" SDL_image
build_autoconf "$d" SDL_image "${SDLCONF[@]}" \
    --enable-png --disable-png-shared --disable-bmp --disable-gif --disable-jpg --disable-lbm \
    --disable-pcx --disable-pnm --disable-tga --disable-tif --disable-xcf --disable-xpm \
    --disable-xv --disable-webp --disable-imageio CPPFLAGS="-I$PREFIX/include" \
    LDFLAGS="$LDFLAGS -L$PREFIX/lib"
d=$(unpack SDL_mixer-1.2.13-dev)
patch_library "$d" SDL_mixer
build_autoconf "$d" SDL_mixer "${SDLCONF[@]}" \
    --enable-music-wave --enable-music-ogg --enable-music-ogg-tremor --disable-music-ogg-shared \
    --disable-music-cmd --disable-music-mod --disable-music-mod-modplug --disable-music-midi \
    --disable-music-flac --disable-music-mp3 --disable-music-mp3-mad-gpl \
    CPPFLAGS="-I$PREFIX/include" LDFLAGS="$LDFLAGS -L$PREFIX/lib"
d=$(unpack SDL_ttf-2.0.12-dev)
patch_library "$d" SDL_ttf
build_autoconf "$d" SDL_ttf "${SDLCONF[@]}" --disable-freetypetest --without-x \
    CPPFLAGS="-I$PREFIX/include" LDFLAGS="$LDFLAGS -L$PREFIX/lib"

cache_finish "$KEY" ""
log "done: $PREFIX"
echo "$PREFIX"
