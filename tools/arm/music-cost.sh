#!/bin/sh
# Instructions per second of music on ARM: each file decoded whole under
# qemu-arm, minus a run that only opens it.
#   tools/arm/music-cost.sh            the console's Tremor (tools/arm/make-console-sysroot.sh)
#   tools/arm/music-cost.sh armel      Debian's float libvorbis (tools/arm/make-arm-sysroot.sh)
set -eu
cd "$(dirname "$0")/../.."
decoder=${1:-console}
out=build-$decoder/music-cost
mkdir -p "$out"
gcc -O2 -shared -fPIC tools/arm/qemu-insncount.c -o "$out/libinsncount.so"
case "$decoder" in
    console)
        SYSROOT=${PELMORA_CONSOLE_SYSROOT:-/var/cache/pelmora-console/sysroot}
        "$SYSROOT/bin/arm-console-linux-gcc" -O2 -DTREMOR tools/arm/music_decode_cost.c -o "$out/decode" \
            -lvorbisidec -logg
        run() { qemu-arm -cpu ti925t "$@"; }
        ;;
    armel)
        SYSROOT=${PELMORA_SYSROOT:-build-arm/sysroot}
        arm-linux-gnueabi-gcc -O2 --sysroot="$SYSROOT" -I"$SYSROOT/usr/include" \
            -L"$SYSROOT/usr/lib/arm-linux-gnueabi" -Wl,-rpath-link,"$SYSROOT/usr/lib/arm-linux-gnueabi" \
            tools/arm/music_decode_cost.c -o "$out/decode" -lvorbisfile -lvorbis -logg -lm
        run() { qemu-arm -cpu arm926 -L "$SYSROOT" "$@"; }
        ;;
    *) echo "usage: $0 [console|armel]" >&2; exit 2 ;;
esac
count() {
    run -plugin "$out/libinsncount.so" -d plugin "$@" 2>&1 | sed -n 's/^insns: *//p'
}
printf '%-26s %8s %12s %14s\n' file seconds instructions "per second"
for f in data/music/*.ogg; do
    seconds=$(run "$out/decode" "$f" | sed 's/.*, \([0-9.]*\) s decoded/\1/')
    full=$(count "$out/decode" "$f")
    open=$(count "$out/decode" "$f" open-only)
    awk -v f="$f" -v s="$seconds" -v a="$full" -v b="$open" \
        'BEGIN { printf "%-26s %8.2f %12.0f %12.1f M\n", f, s, a - b, (a - b) / s / 1e6 }'
done
