#!/usr/bin/env bash
# Builds the console's own sysroot: a static C library and every library the
# game links, for the ARM920T (ARMv4T) under Linux 2.4 with the old ARM ABI.
#
#   tools/arm/make-console-sysroot.sh          prints nothing else on success
#
# Inputs: Debian's uclibc-source (uClibc-ng), gcc-12-source (libgcc's
# routines), the armel cross compiler and kernel headers, the library
# sources in ../shared/third_party/, and the fixes in tools/arm/console-patches/.
# The sysroot is cached under PELMORA_CONSOLE_CACHE (default
# /var/cache/pelmora-console) in a folder named by a hash of all of those;
# "sysroot" there links to the current one. It is rebuilt only when an input
# changes. PELMORA_CONSOLE_FORCE=1 rebuilds anyway.
#
# The sysroot's bin/ holds arm-console-linux-gcc and -g++: Debian's cross
# compiler with the console's code generation flags, the sysroot's headers
# and libraries only, and static links with this C library and libgcc.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
THIRD_PARTY=${PELMORA_THIRD_PARTY:-$ROOT/../shared/third_party}
THIRD_PARTY=$(cd "$THIRD_PARTY" && pwd)
PATCHES=$ROOT/tools/arm/console-patches
CACHE=${PELMORA_CONSOLE_CACHE:-/var/cache/pelmora-console}
JOBS=${PELMORA_JOBS:-2}
TRIPLET=arm-linux-gnueabi
# Old ABI (APCS, swi 0x900000+n), ARMv4T, soft float, fixed addresses.
CONSOLE_FLAGS="-mabi=apcs-gnu -march=armv4t -mtune=arm920t -marm -mfloat-abi=soft -fno-pie"
HOST_PKGS=(uclibc-source gcc-12-source gcc-arm-linux-gnueabi g++-arm-linux-gnueabi
           binutils-arm-linux-gnueabi linux-libc-dev-armel-cross qemu-user make patch
           xz-utils cmake pkgconf file)

. "$ROOT/tools/lib/common.sh"
LOG_NAME=console-sysroot
FORCE=${PELMORA_CONSOLE_FORCE:-0}
need_packages console-sysroot "${HOST_PKGS[@]}"

UCLIBC_TAR=$(ls /usr/src/uClibc-ng-*.tar.xz | head -n1)
GCC_TAR=$(ls /usr/src/gcc-12/gcc-12*.tar.xz | grep -v gm2 | head -n1)
GCC_INC=$($TRIPLET-gcc -print-file-name=include)
CXX_INC=$(cd "$(dirname "$(command -v $TRIPLET-g++)")/../$TRIPLET/include/c++/12" 2>/dev/null && pwd) ||
    CXX_INC=/usr/$TRIPLET/include/c++/12

# --- the cache key: everything that goes into the sysroot -------------------
KEY=$({
    cache_inputs "${BASH_SOURCE[0]}"
    find "$PATCHES" -type f -not -path "$PATCHES/kernel/*" | LC_ALL=C sort | xargs sha256sum | sed "s|$PATCHES/||"
    (cd "$THIRD_PARTY" && sha256sum ./*.tar.gz)
    dpkg-query -W -f='${Package} ${Version}\n' "${HOST_PKGS[@]}" | grep -v '^qemu-user\|^file\|^cmake\|^pkgconf'
} | cache_hash)
cache_ready "$KEY" sysroot && exit 0
cache_begin "$KEY"
SR=$CACHE/$KEY
mkdir -p "$SR/bin" "$SR/usr/include" "$SR/usr/lib"
START=$SECONDS

# --- compiler wrappers -------------------------------------------------------
# Debian's cross gcc would search its own glibc headers and libraries, and its
# libgcc.a is EABI ARMv5TE; the wrappers keep to the sysroot's.
for tool in ar ranlib nm objdump objcopy readelf strip ld as strings size; do
    ln -sfn "$(command -v $TRIPLET-$tool)" "$SR/bin/arm-console-linux-$tool"
done
write_wrapper() { # NAME DRIVER LANGUAGE-INCLUDES EXTRA-COMPILE EXTRA-LIBS
    cat > "$SR/bin/$1" <<EOF
#!/bin/sh
# $1: $2 for the console (uClibc-ng, old ABI, ARMv4T, static).
sr=\$(cd "\$(dirname "\$0")/.." && pwd)
link=yes
for a in "\$@"; do
    case "\$a" in
        -c|-S|-E|-M|-MM|-v|--version|-dumpversion|-dumpmachine|-print-*|--print-*|-shared|-r) link=no ;;
    esac
done
set -- $CONSOLE_FLAGS -nostdinc $3 -isystem "$GCC_INC" -isystem "\$sr/usr/include" $4 "\$@"
if [ \$link = yes ]; then
    exec $2 -static -no-pie -nostdlib -L"\$sr/usr/lib" "\$sr/usr/lib/crt1.o" "\$sr/usr/lib/crti.o" \\
        "\$@" -Wl,--start-group $5 -lc -lgcc -Wl,--end-group "\$sr/usr/lib/crtn.o"
fi
exec $2 "\$@"
EOF
    chmod +x "$SR/bin/$1"
}
write_wrapper arm-console-linux-gcc "$TRIPLET-gcc" "" "" ""
write_wrapper arm-console-linux-g++ "$TRIPLET-g++" \
    "-isystem $CXX_INC -isystem $CXX_INC/$TRIPLET -isystem $CXX_INC/backward" \
    "-fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-gnu-unique -include \"\$sr/usr/include/console-cxx.h\"" \
    "-lconsole-cxx -lm"
export PATH=$SR/bin:$PATH
CC=arm-console-linux-gcc
CXX=arm-console-linux-g++

# --- uClibc-ng ---------------------------------------------------------------
log "uClibc-ng from $(basename "$UCLIBC_TAR")"
mkdir -p "$SR/kernel/include"
for d in linux asm asm-generic mtd sound; do
    cp -a "/usr/$TRIPLET/include/$d" "$SR/kernel/include/"
done
tar -xJf "$UCLIBC_TAR" -C "$WORK"
UC=$(echo "$WORK"/uClibc-ng-*)
for p in "$PATCHES"/uclibc-ng/*.patch; do
    patch -d "$UC" -p0 -s --no-backup-if-mismatch < "$p"
done
make -C "$UC" -s ARCH=arm defconfig >/dev/null
/usr/bin/python3 - "$UC/.config" "$CONSOLE_FLAGS" "$SR/kernel/include" <<'PY'
import re, sys
path, flags, headers = sys.argv[1:]
want = {
    'ARCH_WANTS_BIG_ENDIAN': None, 'ARCH_BIG_ENDIAN': None,
    'ARCH_WANTS_LITTLE_ENDIAN': 'y', 'ARCH_LITTLE_ENDIAN': 'y',
    'CONFIG_ARM_EABI': None, 'UCLIBC_HAS_FPU': None,
    'HAVE_SHARED': None, 'DOPIC': None,
    'HAS_NO_THREADS': None, 'UCLIBC_HAS_THREADS': 'y',
    'UCLIBC_HAS_LINUXTHREADS': 'y', 'UCLIBC_HAS_THREADS_NATIVE': None,
    'DO_C99_MATH': 'y', 'UCLIBC_HAS_WCHAR': 'y', 'UCLIBC_HAS_LOCALE': None,
    'UCLIBC_HAS_SSP': None, 'UCLIBC_BUILD_RELRO': None, 'UCLIBC_HAS_CONTEXT_FUNCS': None,
    'DOSTRIP': None, 'UCLIBC_SUSV4_LEGACY': 'y',
    'KERNEL_HEADERS': '"%s"' % headers, 'CROSS_COMPILER_PREFIX': '"arm-linux-gnueabi-"',
    'UCLIBC_EXTRA_CFLAGS': '"%s"' % flags,
    'RUNTIME_PREFIX': '"/"', 'DEVEL_PREFIX': '"/usr/"',
}
text = open(path).read()
for name, value in want.items():
    text = re.sub(r'^(# )?%s(=.*| is not set)\n' % name, '', text, flags=re.M)
    text += ('%s=%s\n' % (name, value)) if value else ('# %s is not set\n' % name)
open(path, 'w').write(text)
PY
{ yes "" || true; } | make -C "$UC" -s ARCH=arm oldconfig >/dev/null 2>&1
for name in CONFIG_ARM_EABI HAVE_SHARED UCLIBC_HAS_FPU; do
    if grep -q "^$name=y" "$UC/.config"; then log "uClibc-ng: $name is still on"; exit 1; fi
done
nice -n 10 make -C "$UC" -s -j"$JOBS" ARCH=arm >"$WORK/uclibc.log" 2>&1 ||
    { tail -n 30 "$WORK/uclibc.log" >&2; exit 1; }
make -C "$UC" -s ARCH=arm PREFIX="$SR" install >>"$WORK/uclibc.log" 2>&1
cp -a "$SR/kernel/include/." "$SR/usr/include/"
log "uClibc-ng done"

# --- libgcc's routines, old ABI ----------------------------------------------
log "libgcc routines from $(basename "$GCC_TAR")"
tar -xJf "$GCC_TAR" -C "$WORK" --wildcards '*/libgcc' '*/include' '*/COPYING3' '*/COPYING.RUNTIME'
G=$(echo "$WORK"/gcc-12*/libgcc)
LG=$WORK/libgcc
mkdir -p "$LG/inc"
: > "$LG/inc/tconfig.h"; : > "$LG/inc/coretypes.h"; : > "$LG/inc/libgcc_tm.h"
printf '#include <stddef.h>\n#include <float.h>\nextern void abort(void);\n' > "$LG/inc/tsystem.h"
printf '#define MIN_UNITS_PER_WORD 4\n#define UNITS_PER_WORD 4\n#define BITS_PER_UNIT 8\n' > "$LG/inc/tm.h"
LG_FLAGS=(-O2 -fomit-frame-pointer -fbuilding-libgcc -DIN_LIBGCC2 -I "$LG/inc" -I "$G" -I "$G/../include")
# _arm_muldf3/_arm_mulsf3 are EABI-only; _arm_muldiv* hold multiplication too.
for f in _udivsi3 _divsi3 _umodsi3 _modsi3 _dvmd_lnx _clzsi2 _clzdi2 _ctzsi2 \
         _lshrdi3 _ashrdi3 _ashldi3 \
         _arm_negdf2 _arm_addsubdf3 _arm_muldivdf3 _arm_cmpdf2 _arm_unorddf2 \
         _arm_fixdfsi _arm_fixunsdfsi _arm_truncdfsf2 \
         _arm_negsf2 _arm_addsubsf3 _arm_muldivsf3 _arm_cmpsf2 _arm_unordsf2 \
         _arm_fixsfsi _arm_fixunssfsi; do
    $CC "${LG_FLAGS[@]}" -DL$f -c "$G/config/arm/lib1funcs.S" -o "$LG/$f.o" 2>>"$WORK/libgcc.log"
done
for f in _muldi3 _negdi2 _cmpdi2 _ucmpdi2 _absvsi2 _absvdi2 _addvsi3 _addvdi3 _subvsi3 \
         _subvdi3 _mulvsi3 _mulvdi3 _negvsi2 _negvdi2 _ffssi2 _ffsdi2 _clz _ctzdi2 \
         _popcount_tab _popcountsi2 _popcountdi2 _paritysi2 _paritydi2 _powisf2 _powidf2 \
         _mulsc3 _muldc3 _divsc3 _divdc3 _bswapsi2 _bswapdi2 _clrsbsi2 _clrsbdi2 \
         _fixsfdi _fixdfdi _fixunssfdi _fixunsdfdi \
         _divdi3 _moddi3 _divmoddi4 _udivdi3 _umoddi3 _udivmoddi4; do
    $CC "${LG_FLAGS[@]}" -DL$f -c "$G/libgcc2.c" -o "$LG/$f.o" 2>>"$WORK/libgcc.log"
done
echo 'void *__dso_handle = 0;' > "$LG/dso_handle.c"
$CC -O2 -c "$LG/dso_handle.c" -o "$LG/dso_handle.o"
rm -f "$SR/usr/lib/libgcc.a"
arm-console-linux-ar rcs "$SR/usr/lib/libgcc.a" "$LG"/*.o

# --- C++ without a C++ library -----------------------------------------------
cp "$ROOT/tools/arm/console-runtime/console-cxx.h" "$SR/usr/include/"
$CXX -O2 -std=c++17 -c "$ROOT/tools/arm/console-runtime/console-cxx.cpp" -o "$LG/console-cxx.o"
arm-console-linux-ar rcs "$SR/usr/lib/libconsole-cxx.a" "$LG/console-cxx.o"
log "runtime helpers done"

# --- the libraries ------------------------------------------------------------
# The licences travel with the program built from these (share/licences).
LIC=$SR/share/licences
mkdir -p "$LIC"
cp "$UC/COPYING.LIB" "$LIC/uClibc-ng.LGPL-2.1.txt"
cat "$G/../COPYING.RUNTIME" "$G/../COPYING3" > "$LIC/libgcc.GPL-3-with-runtime-exception.txt"
export PKG_CONFIG_PATH= PKG_CONFIG_LIBDIR=$SR/usr/lib/pkgconfig PKG_CONFIG_SYSROOT_DIR=
export CFLAGS="-O2" CXXFLAGS="-O2"
CONF=(--host=arm-console-linux --prefix="$SR/usr" --disable-shared --enable-static)
export CC CXX
d=$(unpack zlib-1.3.1)
licence "$d" zlib-1.3.1 LICENSE
(cd "$d" && CC=$CC AR=arm-console-linux-ar RANLIB=arm-console-linux-ranlib CHOST=arm-console-linux \
    ./configure --prefix="$SR/usr" --static >"$WORK/zlib.log" 2>&1 &&
    nice -n 10 make -j"$JOBS" libz.a >>"$WORK/zlib.log" 2>&1 && make install >>"$WORK/zlib.log" 2>&1) ||
    { tail -n 40 "$WORK/zlib.log" >&2; exit 1; }
log "zlib done"

d=$(unpack libpng-1.6.58)
licence "$d" libpng-1.6.58 LICENSE
build_autoconf "$d" libpng --enable-arm-neon=no --without-binconfigs \
    CPPFLAGS="-I$SR/usr/include" LDFLAGS="-L$SR/usr/lib"

d=$(unpack freetype-2.14.3)
licence "$d" freetype-2.14.3 LICENSE.TXT docs/FTL.TXT
# Text must come out pixel for pixel as with Debian's FreeType on the desktop.
apply_patches "$d" "$PATCHES/freetype"
cat > "$WORK/console.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER $SR/bin/arm-console-linux-gcc)
set(CMAKE_CXX_COMPILER $SR/bin/arm-console-linux-g++)
set(CMAKE_AR $SR/bin/arm-console-linux-ar)
set(CMAKE_RANLIB $SR/bin/arm-console-linux-ranlib)
set(CMAKE_FIND_ROOT_PATH $SR)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
EOF
(cmake -S "$d" -B "$d/build" -DCMAKE_TOOLCHAIN_FILE="$WORK/console.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$SR/usr" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$WORK/freetype.log" 2>&1 &&
    nice -n 10 cmake --build "$d/build" -j"$JOBS" >>"$WORK/freetype.log" 2>&1 &&
    cmake --install "$d/build" >>"$WORK/freetype.log" 2>&1) || { tail -n 40 "$WORK/freetype.log" >&2; exit 1; }
log "freetype done"

ogg_tremor "$CC -O2" "$SR/usr" arm-console-linux-ar -D_ARM_ASSEM_

d=$(unpack SDL-1.2.16-dev)
licence "$d" SDL-1.2.16-dev COPYING
# The console has no mouse and may have no terminal; a failed sound write
# costs a buffer, not the sound.
apply_patches "$d" "$PATCHES/sdl"
build_autoconf "$d" SDL \
    --disable-video-x11 --disable-video-directfb --disable-video-dga --disable-video-opengl \
    --disable-video-svga --disable-video-ggi --disable-video-aalib --disable-video-caca \
    --disable-video-ps2gs --disable-video-ps3 --disable-video-nanox --disable-video-qtopia \
    --disable-video-picogui --disable-video-wscons --disable-video-vgl \
    --enable-video-fbcon --enable-video-dummy --enable-oss --enable-dummyaudio \
    --disable-alsa --disable-esd --disable-sndio --disable-pulseaudio --disable-arts --disable-nas \
    --disable-diskaudio --disable-cdrom --disable-loadso --disable-sdl-dlopen \
    --disable-input-tslib --disable-clock_gettime --disable-arm-simd --disable-arm-neon \
    --disable-pth --enable-pthreads --disable-rpath --disable-stdio-redirect --without-x

SDLCONF=(SDL_CONFIG="$SR/usr/bin/sdl-config" --with-sdl-prefix="$SR/usr" --disable-sdltest)
d=$(unpack SDL_image-1.2.13-dev)
licence "$d" SDL_image-1.2.13-dev COPYING
build_autoconf "$d" SDL_image "${SDLCONF[@]}" \
    --enable-png --disable-png-shared --disable-bmp --disable-gif --disable-jpg --disable-lbm \
    --disable-pcx --disable-pnm --disable-tga --disable-tif --disable-xcf --disable-xpm \
    --disable-xv --disable-webp --disable-imageio
d=$(unpack SDL_mixer-1.2.13-dev)
licence "$d" SDL_mixer-1.2.13-dev COPYING
build_autoconf "$d" SDL_mixer "${SDLCONF[@]}" \
    --enable-music-wave --enable-music-ogg --enable-music-ogg-tremor --disable-music-ogg-shared \
    --disable-music-cmd --disable-music-mod --disable-music-mod-modplug --disable-music-midi \
    --disable-music-flac --disable-music-mp3 --disable-music-mp3-mad-gpl
d=$(unpack SDL_ttf-2.0.12-dev)
licence "$d" SDL_ttf-2.0.12-dev COPYING
build_autoconf "$d" SDL_ttf "${SDLCONF[@]}" --disable-freetypetest --without-x
d=$(unpack SDL_gfx-2.0.27)
licence "$d" SDL_gfx-2.0.27 LICENSE
build_autoconf "$d" SDL_gfx "${SDLCONF[@]}" --disable-mmx

# --- checks ------------------------------------------------------------------
# Every object must be old ABI (EABI version 0) and use nothing above ARMv4T.
bad=$(arm-console-linux-objdump -d "$SR"/usr/lib/*.a 2>/dev/null |
          grep -E '^\s+[0-9a-f]+:\s+[0-9a-f]{8}\s+(clz|blx|ldrd|strd|pld|bkpt|smla[bt]|smul[bt]|qadd|qsub|qdadd|qdsub|mcrr|mrrc|ldrex|strex)' |
          head -n 5) || true
if [ -n "$bad" ]; then log "instructions above ARMv4T in the sysroot:"; echo "$bad" >&2; exit 1; fi
eabi=$(arm-console-linux-readelf -h "$SR"/usr/lib/*.a "$SR"/usr/lib/*.o 2>/dev/null |
           grep 'Flags:' | grep -v '0x600,\|0x200,\|0x0$' | sort -u) || true
if [ -n "$eabi" ]; then log "objects that are not old ABI:"; echo "$eabi" >&2; exit 1; fi

rm -rf "$SR/kernel"
cache_finish "$KEY" sysroot
log "done in $((SECONDS - START)) s: $CACHE/sysroot -> $KEY ($(du -sh "$SR" | cut -f1))"
