#!/bin/sh
# The emulated console's root (an initramfs), made only from the console's
# sysroot and the game's package: our own init, the package as shipped at
# /mnt/sd/pelmora, a stand-in launcher at /usr/gp2x/gp2xmenu and a sound
# check, all static old-ABI ARMv4T programs. No Debian busybox: it is ARMv5
# EABI and would not run on the console's CPU.
#
#   tools/arm/make-console-root.sh PACKAGE.tar.gz OUT.cpio.gz
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SYSROOT=${PELMORA_CONSOLE_SYSROOT:-${PELMORA_CONSOLE_CACHE:-/var/cache/pelmora-console}/sysroot}
PACKAGE=$1
OUT=$2
CC=$SYSROOT/bin/arm-console-linux-gcc
GUEST=$ROOT/tools/arm/console-guest
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/bin" "$tree/dev" "$tree/proc" "$tree/tmp" "$tree/mnt/sd" "$tree/usr/gp2x"
$CC -O2 -Wall -Wextra -std=gnu99 -o "$tree/init" "$GUEST/init.c"
$CC -O2 -Wall -Wextra -std=gnu99 -o "$tree/usr/gp2x/gp2xmenu" "$GUEST/launcher.c"
$CC -O2 -Wall -Wextra -std=gnu99 -I"$SYSROOT/usr/include/SDL" -Wl,--wrap=write \
    -o "$tree/bin/audio-retry" "$GUEST/audio_retry.c" -lSDL -lpthread -lm
tar -xzf "$PACKAGE" -C "$tree/mnt/sd"
[ -x "$tree/mnt/sd/pelmora/pelmora.gpe" ] || { echo "make-console-root: no pelmora.gpe in $PACKAGE" >&2; exit 1; }
# Every program in the root is old ABI (ELF flags 0x600).
for program in "$tree/init" "$tree/usr/gp2x/gp2xmenu" "$tree/bin/audio-retry" "$tree/mnt/sd/pelmora/pelmora.gpe"; do
    flags=$(arm-linux-gnueabi-readelf -h "$program" | sed -n 's/^ *Flags: *\(0x[0-9a-f]*\).*/\1/p')
    [ "$flags" = 0x600 ] || { echo "make-console-root: $program has ELF flags $flags" >&2; exit 1; }
done
/usr/bin/python3 "$GUEST/cpio.py" "$tree" "$OUT"
