#!/bin/sh
# CI for the console: its sysroot (cached), the console build with warnings
# as errors, its tests under an emulated ARMv4T (qemu-arm -cpu ti925t), the
# SD-card package, checked; then the console's simulator against the x86 one
# on every scenario: the same @-lines and pixel-identical pictures; and the
# game's fonts, glyph by glyph, through the console's FreeType and Debian's.
# Run from anywhere, after tools/setup.sh (the x86 build in build/); as root
# or with sudo available. Builds in build-console.
set -eu
cd "$(dirname "$0")/../.."
BUILD=build-console
. tools/lib/common.sh
laps_begin ci-console

tools/arm/make-console-sysroot.sh
lap "sysroot"

cmake -S . -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/console.cmake" -DPELMORA_WERROR=ON >/dev/null
cmake --build "$BUILD" -j2
lap "build"

# A failing test does not hide the package's and the comparison's findings.
failed=0
ctest --test-dir "$BUILD" --output-on-failure -j2 || failed=1
lap "tests under qemu-arm -cpu ti925t"

# --- the package --------------------------------------------------------------
cmake --build "$BUILD" --target package-handheld
PACKAGE=$BUILD/pelmora-handheld.tar.gz
check_handheld_package ci-console "$PACKAGE" pelmora/licences/SDL-1.2.16-dev.txt
GPE=$CHECK/pelmora/pelmora.gpe
READELF=arm-linux-gnueabi-readelf
OBJDUMP=arm-linux-gnueabi-objdump
flags=$($READELF -h "$GPE" | sed -n 's/^ *Flags: *\(0x[0-9a-f]*\).*/\1/p')
[ "$flags" = 0x600 ] || { echo "ci-console: pelmora.gpe has ELF flags $flags, not 0x600 (old ABI)"; exit 1; }
if $READELF -l "$GPE" | grep -q 'INTERP\|DYNAMIC'; then
    echo "ci-console: pelmora.gpe is not static"; exit 1
fi
arch=$($READELF -A "$GPE" | sed -n 's/^ *Tag_CPU_arch: *//p')
[ "$arch" = v4T ] || { echo "ci-console: pelmora.gpe is built for $arch, not v4T"; exit 1; }
# The instructions of the program as linked (its mapping symbols tell code
# from literal pools, which the stripped copy no longer can): none above
# ARMv4T, and every system call an old-ABI swi 0x9000xx.
code=$($OBJDUMP -d "$BUILD/pelmora-handheld" | grep -E '^ +[0-9a-f]+:\s+[0-9a-f]{8}\s')
newer=$(echo "$code" |
            grep -E '^ +[0-9a-f]+:\s+[0-9a-f]{8}\s+(clz|blx|ldrd|strd|pld|bkpt|smla[bt]|smlaw|smulw|smul[bt]|smlal[bt]|qadd|qsub|qdadd|qdsub|mcrr|mrrc|ldrex|strex|rev|sxt|uxt|sel|usat|ssat|mcr2|mrc2|ldc2|stc2|cdp2)' |
            head -n 5) || true
if [ -n "$newer" ]; then
    echo "ci-console: instructions above ARMv4T in pelmora.gpe:"; echo "$newer"; exit 1
fi
swi=$(echo "$code" | grep -E '\s(swi|svc)\s' | grep -vE '\s(swi|svc)\s+0x009[0-9a-f]{5}\b' | head -n 5) || true
if [ -n "$swi" ]; then echo "ci-console: system calls not in the old ABI:"; echo "$swi"; exit 1; fi
# Quit must end LinuxThreads' other threads before the launcher starts; a
# weak reference that found nothing would quietly leave them running.
arm-linux-gnueabi-nm "$BUILD/pelmora-handheld" | grep -q ' [TW] pthread_kill_other_threads_np$' ||
    { echo "ci-console: pthread_kill_other_threads_np is not linked into pelmora.gpe"; exit 1; }
echo "pelmora.gpe: $(wc -c < "$GPE") bytes, ELF flags $flags, $arch, static"
echo "$PACKAGE: $(wc -c < "$PACKAGE") bytes"
lap "package"

# --- the console's simulator against the x86 one ------------------------------
[ -x build/pelmora-sim ] || { echo "ci-console: no x86 build in build/ (tools/setup.sh makes it)"; exit 1; }
compare=$(mktemp -d)
trap 'rm -rf "$CHECK" "$compare"' EXIT
differ=0
for scenario in tests/scenarios/*.sim; do
    name=$(basename "$scenario" .sim)
    for side in x86 console; do
        mkdir -p "$compare/$side/out"
        ln -sfn "$PWD/data" "$compare/$side/data"
    done
    # A scenario may end with a status of its own; it is compared too.
    (cd "$compare/x86" && { SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$OLDPWD/build/pelmora-sim" "$OLDPWD/$scenario" > "$name.out" 2>&1 && st=0 || st=$?
        echo "status $st" >> "$name.out"; })
    (cd "$compare/console" && { qemu-arm -cpu ti925t "$OLDPWD/$BUILD/pelmora-sim" "$OLDPWD/$scenario" \
        > "$name.out" 2>&1 && st=0 || st=$?
        echo "status $st" >> "$name.out"; })
    for side in x86 console; do grep '^@\|^status' "$compare/$side/$name.out" > "$compare/$side/$name.at"; done
    cmp -s "$compare/x86/$name.at" "$compare/console/$name.at" ||
        { echo "ci-console: @-lines differ in $name:"; diff "$compare/x86/$name.at" "$compare/console/$name.at" | head; differ=1; }
done
shots=0
for shot in "$compare"/x86/out/*.png; do
    [ -e "$shot" ] || continue
    shots=$((shots + 1))
    cmp -s "$shot" "$compare/console/out/$(basename "$shot")" ||
        { echo "ci-console: $(basename "$shot") differs between x86 and the console"; differ=1; }
done
[ "$(ls "$compare/console/out" | wc -l)" = "$(ls "$compare/x86/out" | wc -l)" ] ||
    { echo "ci-console: the two simulators wrote different sets of pictures"; differ=1; }
# Every Latin-1 glyph at the game's fonts and sizes, not only those the
# scenarios happen to show: the console's FreeType against Debian's.
SYSROOT=${PELMORA_CONSOLE_SYSROOT:-${PELMORA_CONSOLE_CACHE:-/var/cache/pelmora-console}/sysroot}
cc -O2 -std=c99 -o "$compare/glyphs-x86" tests/glyph_bitmaps.c $(pkg-config --cflags --libs freetype2)
"$SYSROOT/bin/arm-console-linux-gcc" -O2 -std=c99 -I"$SYSROOT/usr/include/freetype2" \
    -o "$compare/glyphs-console" tests/glyph_bitmaps.c -lfreetype -lm
for font in "vera.ttf 10 16 32" "pixel.ttf 16"; do
    set -- $font
    file=data/fonts/$1; shift
    "$compare/glyphs-x86" "$file" "$@" > "$compare/glyphs.x86"
    qemu-arm -cpu ti925t "$compare/glyphs-console" "$file" "$@" > "$compare/glyphs.console"
    cmp -s "$compare/glyphs.x86" "$compare/glyphs.console" ||
        { echo "ci-console: glyphs of $file differ between x86 and the console:"
          diff "$compare/glyphs.x86" "$compare/glyphs.console" | head -n 20; differ=1; }
done
lap "console against x86"
[ "$differ" = 0 ] || exit 1
echo "console simulator: @-lines and $shots pictures identical to x86"
exit $failed
