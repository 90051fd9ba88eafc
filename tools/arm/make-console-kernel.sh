#!/usr/bin/env bash
# Builds the emulated console's kernel: Debian's linux-source-6.1 for
# qemu-system-arm -M versatilepb -cpu ti925t (ARM925T, ARMv4T), with the old
# ABI accepted, a PL111 framebuffer, a virtual terminal, PL041 sound with OSS
# and /dev/mem open, all code built for ARMv4T.
#
#   tools/arm/make-console-kernel.sh       prints the kernel's folder
#
# The folder (zImage, versatile-pb.dtb, .config) is cached under
# PELMORA_KERNEL_CACHE (default /var/cache/pelmora-kernel) in a folder named
# by a hash of this script, tools/arm/console-kernel/ and
# tools/arm/console-patches/kernel/ and the Debian packages' versions;
# "current" links to it. PELMORA_KERNEL_FORCE=1 rebuilds anyway.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
CACHE=${PELMORA_KERNEL_CACHE:-/var/cache/pelmora-kernel}
JOBS=${PELMORA_JOBS:-2}
FRAGMENT=$ROOT/tools/arm/console-kernel/kernel.config
PATCHES=$ROOT/tools/arm/console-patches/kernel
HOST_PKGS=(linux-source-6.1 gcc-arm-linux-gnueabi binutils-arm-linux-gnueabi make flex bison bc
           libssl-dev libelf-dev cpio xz-utils kmod)

. "$ROOT/tools/lib/common.sh"
LOG_NAME=console-kernel
FORCE=${PELMORA_KERNEL_FORCE:-0}
need_packages console-kernel "${HOST_PKGS[@]}"

KEY=$({
    cache_inputs "${BASH_SOURCE[0]}"
    cat "$FRAGMENT"
    find "$PATCHES" -type f | LC_ALL=C sort | xargs sha256sum | sed "s|$PATCHES/||"
    dpkg-query -W -f='${Package} ${Version}\n' "${HOST_PKGS[@]}" |
        grep -E '^(linux-source-6.1|gcc-arm-linux-gnueabi|binutils-arm-linux-gnueabi) '
} | cache_hash)
OUT=$CACHE/$KEY
if cache_ready "$KEY" current; then
    echo "$OUT"
    exit 0
fi
cache_begin "$KEY"
START=$SECONDS
log "unpacking linux-source-6.1"
tar -xJf /usr/src/linux-source-6.1.tar.xz -C "$WORK"
SRC=$(echo "$WORK"/linux-source-6.1)
for p in "$PATCHES"/*.patch; do patch -d "$SRC" -p1 -s --no-backup-if-mismatch < "$p"; done
MAKE=(make -C "$SRC" -s ARCH=arm CROSS_COMPILE=arm-linux-gnueabi- KBUILD_BUILD_TIMESTAMP=@0
      KBUILD_BUILD_USER=pelmora KBUILD_BUILD_HOST=pelmora)
"${MAKE[@]}" versatile_defconfig >/dev/null
"$SRC/scripts/kconfig/merge_config.sh" -m -O "$SRC" "$SRC/.config" "$FRAGMENT" >"$WORK/config.log" 2>&1
"${MAKE[@]}" olddefconfig >/dev/null
# Every line of the fragment must have survived Kconfig's dependencies.
lost=$(grep -E '^(CONFIG_|# CONFIG_)' "$FRAGMENT" | while read -r line; do
           grep -qxF "$line" "$SRC/.config" || echo "$line"
       done)
if [ -n "$lost" ]; then log "the kernel's configuration refused:"; echo "$lost" >&2; exit 1; fi
log "building"
nice -n 10 "${MAKE[@]}" -j"$JOBS" zImage dtbs >"$WORK/build.log" 2>&1 ||
    { tail -n 40 "$WORK/build.log" >&2; exit 1; }
# ARMv4T throughout: the ARM925T takes no ARMv5 instruction.
newer=$(arm-linux-gnueabi-objdump -d "$SRC/vmlinux" |
            grep -E '^\s+[0-9a-f]+:\s+[0-9a-f]{8}\s+(clz|blx|ldrd|strd|pld|qadd|qsub|smla[bt]|smul[bt]|ldrex|strex)\s' |
            head -n 5) || true
if [ -n "$newer" ]; then log "instructions above ARMv4T in vmlinux:"; echo "$newer" >&2; exit 1; fi
cp "$SRC/arch/arm/boot/zImage" "$SRC/arch/arm/boot/dts/versatile-pb.dtb" "$OUT/"
cp "$SRC/.config" "$OUT/config"
cache_finish "$KEY" current
log "done in $((SECONDS - START)) s: $CACHE/current -> $KEY"
echo "$OUT"
