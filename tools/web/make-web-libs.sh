#!/usr/bin/env bash
# Builds the libraries the browser's game links, as WebAssembly with Debian's
# emscripten: the SDL 1.2 family with its own software video (the dummy
# driver) and our Web Audio driver, SDL_image with libpng and zlib,
# SDL_mixer with libogg and Tremor, SDL_ttf with FreeType and SDL_gfx.
#
#   tools/web/make-web-libs.sh          prints nothing else on success
#
# Inputs: Debian's emscripten, the library sources in ../shared/third_party/
# (the console's), the console's FreeType fixes (the text must come out as on
# Debian) and tools/web/sdl-webaudio/. The result is cached under
# PELMORA_WEB_CACHE (default /var/cache/pelmora-web) in a folder named by a
# hash of all of those; "libs" there links to the current one. It is rebuilt
# only when an input changes. PELMORA_WEB_FORCE=1 rebuilds anyway.
#
# emscripten's own SDL (-lSDL, -sUSE_SDL) is a JavaScript imitation that
# draws and blends differently; nothing here or in the game uses it.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
THIRD_PARTY=${PELMORA_THIRD_PARTY:-$ROOT/../shared/third_party}
THIRD_PARTY=$(cd "$THIRD_PARTY" && pwd)
FT_PATCHES=$ROOT/tools/arm/console-patches/freetype
AUDIO=$ROOT/tools/web/sdl-webaudio
CACHE=${PELMORA_WEB_CACHE:-/var/cache/pelmora-web}
JOBS=${PELMORA_JOBS:-2}
HOST_PKGS=(emscripten make patch cmake)

. "$ROOT/tools/lib/common.sh"
LOG_NAME=web-libs
FORCE=${PELMORA_WEB_FORCE:-0}
need_packages web-libs "${HOST_PKGS[@]}"
# Debian's emcc loads its JavaScript helpers (acorn) from Debian's node
# modules, which another node on PATH does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- the cache key: everything that goes into the libraries -----------------
KEY=$({
    cache_inputs "${BASH_SOURCE[0]}"
    for dir in "$FT_PATCHES" "$AUDIO"; do
        find "$dir" -type f | LC_ALL=C sort | xargs sha256sum | sed "s|$ROOT/||"
    done
    (cd "$THIRD_PARTY" && sha256sum ./*.tar.gz)
    dpkg-query -W -f='${Package} ${Version}\n' emscripten
} | cache_hash)
cache_ready "$KEY" libs && exit 0
cache_begin "$KEY"
SR=$CACHE/$KEY
mkdir -p "$SR/include" "$SR/lib"
START=$SECONDS
CC=emcc
OPT=-O2
# Each archive comes from plain objects, in the order given.
archive() { # NAME OBJECT...
    local name=$1; shift
    rm -f "$SR/lib/$name"
    emar rcs "$SR/lib/$name" "$@"
}
compile_all() { # LOGNAME FLAGS... -- SOURCES...; objects land beside the sources
    local name=$1; shift
    local flags=()
    while [ "$1" != -- ]; do flags+=("$1"); shift; done
    shift
    printf '%s\n' "$@" | nice -n 10 xargs -P "$JOBS" -I{} sh -c \
        "$CC $OPT ${flags[*]} -c {} -o \$(dirname {})/\$(basename {} .c).o" >>"$WORK/$name.log" 2>&1 ||
        { tail -n 40 "$WORK/$name.log" >&2; exit 1; }
}

LIC=$SR/share/licences
mkdir -p "$LIC"
# --- zlib, libpng, libogg, Tremor: a handful of C files each ----------------
d=$(unpack zlib-1.3.1)
licence "$d" zlib-1.3.1 LICENSE
zsrc=()
for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
         inftrees trees uncompr zutil; do zsrc+=("$d/$f.c"); done
compile_all zlib -DHAVE_UNISTD_H -DHAVE_STDARG_H -- "${zsrc[@]}"
archive libz.a "${zsrc[@]/%.c/.o}"
cp "$d/zlib.h" "$d/zconf.h" "$SR/include/"
log "zlib done"

d=$(unpack libpng-1.6.58)
licence "$d" libpng-1.6.58 LICENSE
cp "$d/scripts/pnglibconf.h.prebuilt" "$d/pnglibconf.h"
psrc=()
for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans \
         pngwio pngwrite pngwtran pngwutil; do psrc+=("$d/$f.c"); done
compile_all libpng -I"$SR/include" -DPNG_ARM_NEON_OPT=0 -- "${psrc[@]}"
archive libpng16.a "${psrc[@]/%.c/.o}"
cp "$d/png.h" "$d/pngconf.h" "$d/pnglibconf.h" "$SR/include/"
log "libpng done"

ogg_tremor "$CC $OPT" "$SR" emar ""

# --- FreeType, with the console's fixes --------------------------------------
d=$(unpack freetype-2.14.3)
licence "$d" freetype-2.14.3 LICENSE.TXT docs/FTL.TXT
apply_patches "$d" "$FT_PATCHES"
(emcmake cmake -S "$d" -B "$d/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$SR" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$WORK/freetype.log" 2>&1 &&
    nice -n 10 cmake --build "$d/build" -j"$JOBS" >>"$WORK/freetype.log" 2>&1 &&
    cmake --install "$d/build" >>"$WORK/freetype.log" 2>&1) || { tail -n 40 "$WORK/freetype.log" >&2; exit 1; }
log "freetype done"

# --- SDL 1.2: software video only, our Web Audio driver, no threads ---------
d=$(unpack SDL-1.2.16-dev)
licence "$d" SDL-1.2.16-dev COPYING
patch -d "$d" -p1 -s --no-backup-if-mismatch < "$AUDIO/01-bootstrap.patch"
# A page has no threads without cross-origin isolation, which plain static
# servers do not give; the audio driver and the game's loop need none. A
# "gnu" host is a Unix without Linux's joystick driver: SDL takes its dummy
# one, and the game's SDL_INIT_JOYSTICK finds no pad.
(cd "$d" && CFLAGS="$OPT -DSDL_AUDIO_DRIVER_WEBAUDIO=1" emconfigure ./configure \
    --host=wasm32-unknown-gnu --prefix="$SR" --disable-shared --enable-static \
    --disable-threads --disable-pthreads --disable-cdrom --disable-loadso \
    --disable-video-x11 --disable-video-directfb --disable-video-dga --disable-video-opengl \
    --disable-video-svga --disable-video-ggi --disable-video-aalib --disable-video-caca \
    --disable-video-ps2gs --disable-video-ps3 --disable-video-nanox --disable-video-qtopia \
    --disable-video-picogui --disable-video-wscons --disable-video-vgl --disable-video-fbcon \
    --enable-video-dummy --disable-oss --enable-dummyaudio --disable-alsa --disable-esd \
    --disable-sndio --disable-pulseaudio --disable-arts --disable-nas --disable-diskaudio \
    --disable-input-events --disable-input-tslib --disable-sdl-dlopen --disable-assembly \
    --disable-nasm --disable-altivec --disable-arm-simd --disable-arm-neon --disable-rpath \
    --disable-stdio-redirect --without-x >"$WORK/SDL.log" 2>&1) ||
    { tail -n 40 "$WORK/SDL.log" >&2; exit 1; }
# Our driver first: it needs only the configured headers, and fails fastest.
$CC $OPT -I"$d/include" -I"$d/src/audio" -I"$d/src" -c "$AUDIO/SDL_webaudio.c" \
    -o "$WORK/SDL_webaudio.o"
(cd "$d" && nice -n 10 emmake make -j"$JOBS" >>"$WORK/SDL.log" 2>&1 &&
    make install >>"$WORK/SDL.log" 2>&1) || { tail -n 40 "$WORK/SDL.log" >&2; exit 1; }
emar rs "$SR/lib/libSDL.a" "$WORK/SDL_webaudio.o"
log "SDL done"

SDLINC=(-I"$SR/include/SDL" -I"$SR/include")
d=$(unpack SDL_image-1.2.13-dev)
licence "$d" SDL_image-1.2.13-dev COPYING
isrc=()
for f in "$d"/IMG*.c; do isrc+=("$f"); done
compile_all SDL_image "${SDLINC[@]}" -DLOAD_PNG -- "${isrc[@]}"
archive libSDL_image.a "${isrc[@]/%.c/.o}"
cp "$d/SDL_image.h" "$SR/include/SDL/"
log "SDL_image done"

d=$(unpack SDL_mixer-1.2.13-dev)
licence "$d" SDL_mixer-1.2.13-dev COPYING
msrc=()
for f in mixer music effects_internal effect_position effect_stereoreverse load_aiff load_voc \
         wavestream music_ogg load_ogg dynamic_ogg; do msrc+=("$d/$f.c"); done
compile_all SDL_mixer "${SDLINC[@]}" -DWAV_MUSIC -DOGG_MUSIC -DOGG_USE_TREMOR -DHAVE_SIGNAL_H \
    -DHAVE_SETBUF -- "${msrc[@]}"
archive libSDL_mixer.a "${msrc[@]/%.c/.o}"
cp "$d/SDL_mixer.h" "$SR/include/SDL/"
log "SDL_mixer done"

d=$(unpack SDL_ttf-2.0.12-dev)
licence "$d" SDL_ttf-2.0.12-dev COPYING
compile_all SDL_ttf "${SDLINC[@]}" -I"$SR/include/freetype2" -- "$d/SDL_ttf.c"
archive libSDL_ttf.a "$d/SDL_ttf.o"
cp "$d/SDL_ttf.h" "$SR/include/SDL/"
log "SDL_ttf done"

d=$(unpack SDL_gfx-2.0.27)
licence "$d" SDL_gfx-2.0.27 LICENSE
gsrc=()
for f in SDL_framerate SDL_gfxBlitFunc SDL_gfxPrimitives SDL_imageFilter SDL_rotozoom; do
    gsrc+=("$d/$f.c")
done
compile_all SDL_gfx "${SDLINC[@]}" -- "${gsrc[@]}"
archive libSDL_gfx.a "${gsrc[@]/%.c/.o}"
cp "$d"/SDL_framerate.h "$d"/SDL_gfxPrimitives.h "$d"/SDL_gfxBlitFunc.h "$d"/SDL_imageFilter.h \
    "$d"/SDL_rotozoom.h "$SR/include/SDL/"
log "SDL_gfx done"

# --- checks ------------------------------------------------------------------
# Every archive holds WebAssembly objects; SDL carries our audio driver and
# no thread or emscripten SDL code; a program using them all links.
for lib in libz libpng16 libogg libvorbisidec libfreetype libSDL libSDL_image libSDL_mixer \
           libSDL_ttf libSDL_gfx; do
    [ -s "$SR/lib/$lib.a" ] || { log "missing $lib.a"; exit 1; }
done
grep -q "WEBAUDIO_bootstrap" <(emnm "$SR/lib/libSDL.a" 2>/dev/null) ||
    { log "libSDL.a lacks the Web Audio driver"; exit 1; }
cat > "$WORK/check.c" <<'EOF'
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <SDL_gfxPrimitives.h>
#include <zlib.h>
#include <stdlib.h>
int main(void) {
    /* SDL 1.2's own layout, not emscripten's SDL headers'. */
    SDL_Rect r = {1, 2, 3, 4};
    if (sizeof r != 8 || r.y != 2) return 1;
    /* What the game starts: timer, video on the dummy driver, the pad. */
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) return 3;
    if (!SDL_SetVideoMode(320, 240, 16, SDL_HWSURFACE | SDL_DOUBLEBUF)) return 4;
    return (IMG_Linked_Version() && Mix_Linked_Version() &&
            TTF_Init() == 0 && zlibVersion() && &boxRGBA != 0) ? 0 : 2;
}
EOF
# Synchronous start: node's fetch does not take the file path emscripten 3.1.6 gives it.
(cd "$WORK" && $CC -O2 -sUSE_SDL=0 -sWASM_ASYNC_COMPILATION=0 "${SDLINC[@]}" check.c -o check.js \
    "$SR"/lib/libSDL_image.a "$SR"/lib/libSDL_mixer.a "$SR"/lib/libSDL_ttf.a \
    "$SR"/lib/libSDL_gfx.a "$SR"/lib/libSDL.a "$SR"/lib/libfreetype.a "$SR"/lib/libpng16.a \
    "$SR"/lib/libvorbisidec.a "$SR"/lib/libogg.a "$SR"/lib/libz.a >"$WORK/check.log" 2>&1 &&
    node check.js >>"$WORK/check.log" 2>&1) || { tail -c 3000 "$WORK/check.log" >&2; log "check failed"; exit 1; }

cache_finish "$KEY" libs
log "done in $((SECONDS - START)) s: $CACHE/libs -> $KEY ($(du -sh "$SR" | cut -f1))"
