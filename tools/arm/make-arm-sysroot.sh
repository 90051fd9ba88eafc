#!/usr/bin/env bash
# Builds an armel (ARM EABI soft-float) sysroot from Debian 12 packages.
#
#   tools/arm/make-arm-sysroot.sh [SYSROOT]      default: build-arm/sysroot
#
# Environment:
#   PELMORA_DEB_CACHE   where the .debs are kept (default: SYSROOT/../debs-armel)
#   PELMORA_SYSROOT_FORCE=1   rebuild even if the stamp matches
#
# Multiarch co-installation of the armel -dev packages does not resolve next
# to the amd64 ones, so the packages are only downloaded and unpacked here.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
SYSROOT=${1:-$ROOT/build-arm/sysroot}
mkdir -p "$SYSROOT"
SYSROOT=$(cd "$SYSROOT" && pwd)
CACHE=${PELMORA_DEB_CACHE:-$(dirname "$SYSROOT")/debs-armel}
STAMP=$SYSROOT/.pelmora-sysroot.stamp
ARCH=armel
TRIPLET=arm-linux-gnueabi

ROOTS=(libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev
       libsdl-gfx1.2-dev libgtest-dev zlib1g-dev libstdc++6 libc6-dev)

# Host-side tools, pure data, and libraries that are only ever dlopen()ed
# (Mesa's DRI drivers drag in LLVM, ~100 MB) have no place in a link/run sysroot.
SKIP_RE='^(dpkg|tar|debconf|debianutils|base-files|sysvinit-utils|lsb-base|install-info|perl-base|perl|media-types|readline-common|python3.*|libpython3.*|pkgconf|pkgconf-bin|pkg-config|libglib2\.0-bin|libglib2\.0-dev-bin|libglib2\.0-data|.*-soundfont|fluid-soundfont-.*|xkb-data|x11-common|xorg-sgml-doctools|libgl1-mesa-dri|libllvm[0-9]+|libz3-4|libicu[0-9]+|libxml2|libsensors.*)$'

HOST_PKGS=(gcc-arm-linux-gnueabi g++-arm-linux-gnueabi binutils-arm-linux-gnueabi qemu-user)

SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi

. "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"
LOG_NAME=arm-sysroot

# Only ever replace a tree this script made (or an empty one).
if [ -n "$(ls -A "$SYSROOT")" ] && [ ! -f "$STAMP" ]; then
    log "refusing to replace $SYSROOT: not empty and not made by this script"
    exit 1
fi

mkdir -p "$CACHE"
CACHE=$(cd "$CACHE" && pwd)

# --- host tools -------------------------------------------------------------
if ! dpkg --print-foreign-architectures | grep -qx "$ARCH"; then
    log "adding dpkg architecture $ARCH"
    $SUDO dpkg --add-architecture "$ARCH"
    $SUDO apt-get update -qq
fi
need_packages arm-sysroot "${HOST_PKGS[@]}"
updated=0

# Fast path: same script, same apt lists as when the stamp was written.
quick_key() {
    { cat "${BASH_SOURCE[0]}"; echo "$SYSROOT";
      find /var/lib/apt/lists -maxdepth 1 -name '*_Packages*' -printf '%f %s %T@\n' | sort; } |
        sha256sum | cut -d' ' -f1
}
QUICK=$(quick_key)
if [ "${PELMORA_SYSROOT_FORCE:-0}" != 1 ] && [ -f "$STAMP" ] && [ "$(head -n1 "$STAMP")" = "$QUICK" ]; then
    log "up to date: $SYSROOT"
    exit 0
fi

# --- resolve the armel closure ----------------------------------------------
# A private, empty dpkg status and armel as the only architecture make apt's
# own resolver pick exactly one alternative per dependency, as a real armel
# install would, without touching the host's package state.
EMPTY_STATUS=$(mktemp)
trap 'rm -f "$EMPTY_STATUS"' EXIT
APT_OPTS=(-o "Dir::State::status=$EMPTY_STATUS" -o "APT::Architecture=$ARCH"
          -o "APT::Architectures=$ARCH" -o Debug::NoLocking=1
          -o APT::Install-Recommends=0 -o APT::Install-Suggests=0)
[ "$(id -u)" -ne 0 ] || APT_OPTS+=(-o APT::Sandbox::User=root)

resolve() {
    apt-get install -s "${APT_OPTS[@]}" "${ROOTS[@]}" 2>&1 |
        awk '/^Inst /{ v=$3; sub(/^\(/, "", v); print $2 "=" v }' |
        grep -Ev "${SKIP_RE%\$}=" | sort
}
PKGS=$(resolve) || true
if [ -z "$PKGS" ] && [ "$updated" = 0 ]; then
    $SUDO apt-get update -qq; updated=1; PKGS=$(resolve) || true
fi
if [ -z "$PKGS" ]; then
    apt-get install -s "${APT_OPTS[@]}" "${ROOTS[@]}" 2>&1 | tail -n 20 >&2 || true
    log "could not resolve the armel package closure"
    exit 1
fi

stamp_hash() { { cat "${BASH_SOURCE[0]}"; echo "$PKGS"; } | sha256sum | cut -d' ' -f1; }
HASH=$(stamp_hash)
if [ "${PELMORA_SYSROOT_FORCE:-0}" != 1 ] && [ -f "$STAMP" ] && [ "$(sed -n 2p "$STAMP")" = "$HASH" ]; then
    printf '%s\n%s\n' "$(quick_key)" "$HASH" > "$STAMP"
    log "up to date: $SYSROOT ($(wc -l <<<"$PKGS") packages)"
    exit 0
fi

# --- download (only what the cache lacks) -----------------------------------
# Sets FILES to the .deb file names of $PKGS; fetches those missing from the
# cache or failing their checksum (e.g. left by an interrupted run).
download_missing() {
    local uris bad want
    # shellcheck disable=SC2086
    uris=$(apt-get download --print-uris "${APT_OPTS[@]}" $PKGS) || return 1
    [ "$(wc -l <<<"$uris")" = "$(wc -l <<<"$PKGS")" ] || return 1
    FILES=$(awk '{ print $2 }' <<<"$uris")
    bad=$(cd "$CACHE" && awk '{ sub(/^SHA256:/, "", $4); print $4 "  " $2 }' <<<"$uris" |
              sha256sum -c 2>/dev/null | awk -F': ' '$2 != "OK" { print $1 }') || true
    [ -n "$bad" ] || return 0
    (cd "$CACHE" && xargs rm -f <<<"$bad")
    want=$(awk -F= 'NR == FNR { pinned[$1] = $0; next } { sub(/_.*/, ""); print pinned[$0] }' \
               <(echo "$PKGS") <(echo "$bad"))
    log "downloading $(wc -l <<<"$want") packages"
    # shellcheck disable=SC2086
    (cd "$CACHE" && apt-get download -q "${APT_OPTS[@]}" $want >/dev/null)
}
if ! download_missing; then
    [ "$updated" = 0 ] || exit 1
    log "download failed; refreshing package lists"
    $SUDO apt-get update -qq
    PKGS=$(resolve)
    HASH=$(stamp_hash)
    download_missing
fi

# --- unpack into a fresh tree, then swap it in -------------------------------
NEW=$SYSROOT.new
rm -rf "$NEW"
mkdir -p "$NEW"
log "unpacking $(wc -l <<<"$PKGS") packages"
# shellcheck disable=SC2016 # $0 and $@ belong to the inner sh
awk -v dir="$CACHE" '{ print dir "/" $0 }' <<<"$FILES" |
    xargs -P 2 -n 8 sh -c 'for d in "$@"; do dpkg -x "$d" "$0" || exit 255; done' "$NEW"

# Absolute symlinks (e.g. libfoo.so -> /lib/<triplet>/libfoo.so.1, or the
# loader /lib/ld-linux.so.3) would point into the host; make them relative.
find "$NEW" -type l -lname '/*' -print0 |
    while IFS= read -r -d '' link; do
        target=$(readlink "$link")
        ln -sfn "$(realpath -ms --relative-to="$(dirname "$link")" "$NEW$target")" "$link"
    done

# Report libraries whose DT_NEEDED entries the sysroot cannot satisfy, so a
# too-eager SKIP_RE shows up here rather than as a runtime failure under qemu.
READELF=$(command -v $TRIPLET-readelf || command -v readelf)
have=$(find "$NEW/lib" "$NEW/usr/lib" -name '*.so*' -printf '%f\n' 2>/dev/null | sort -u)
unresolved=$(
    find "$NEW/lib/$TRIPLET" "$NEW/usr/lib/$TRIPLET" -name '*.so*' -type f -print0 2>/dev/null |
        xargs -0 -r "$READELF" -d 2>/dev/null |
        sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u | comm -23 - <(echo "$have")
) || true
[ -z "$unresolved" ] || log "warning: not in sysroot (dlopen-only libraries are fine): ${unresolved//$'\n'/ }"

rm -rf "$SYSROOT"
mv "$NEW" "$SYSROOT"
printf '%s\n%s\n' "$(quick_key)" "$HASH" > "$STAMP"
log "done: $SYSROOT ($(du -sh "$SYSROOT" | cut -f1))"
