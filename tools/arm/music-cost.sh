#!/bin/sh
# Instructions per second of music on ARM, with the Vorbis decoder the ARM
# build links: each file decoded whole under qemu-arm, minus a run that only
# opens it. Needs the sysroot (tools/arm/make-arm-sysroot.sh).
set -eu
cd "$(dirname "$0")/../.."
SYSROOT=${PELMORA_SYSROOT:-build-arm/sysroot}
out=build-arm/music-cost
mkdir -p "$out"
gcc -O2 -shared -fPIC tools/arm/qemu-insncount.c -o "$out/libinsncount.so"
arm-linux-gnueabi-gcc -O2 --sysroot="$SYSROOT" -I"$SYSROOT/usr/include" \
    -L"$SYSROOT/usr/lib/arm-linux-gnueabi" -Wl,-rpath-link,"$SYSROOT/usr/lib/arm-linux-gnueabi" \
    tools/arm/music_decode_cost.c -o "$out/decode" -lvorbisfile -lvorbis -logg -lm
count() {
    qemu-arm -cpu arm926 -L "$SYSROOT" -plugin "$out/libinsncount.so" -d plugin "$@" 2>&1 |
        sed -n 's/^insns: *//p'
}
printf '%-26s %8s %12s %14s\n' file seconds instructions "per second"
for f in data/music/*.ogg; do
    seconds=$(qemu-arm -cpu arm926 -L "$SYSROOT" "$out/decode" "$f" | sed 's/.*, \([0-9.]*\) s decoded/\1/')
    full=$(count "$out/decode" "$f")
    open=$(count "$out/decode" "$f" open-only)
    awk -v f="$f" -v s="$seconds" -v a="$full" -v b="$open" \
        'BEGIN { printf "%-26s %8.2f %12.0f %12.1f M\n", f, s, a - b, (a - b) / s / 1e6 }'
done
