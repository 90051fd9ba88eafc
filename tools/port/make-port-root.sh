#!/usr/bin/env bash
# Makes a root of Debian 12's arm64 or armhf packages for the handheld port:
# what the game links (the SDL 1.2 API through sdl12-compat, its image, mixer,
# font and drawing companions, zlib, GoogleTest for the unit suite) and what
# it runs on under qemu (Debian's SDL2 standing in for the device's, glibc).
# The packages are downloaded and unpacked, never installed.
#
#   tools/port/make-port-root.sh ARCH      ARCH: arm64 or armhf
#
# Prints the root's path. The root lives under PELMORA_PORT_CACHE-ARCH
# (default /var/cache/pelmora-port-ARCH) in a folder named by a hash of the
# packages' names and versions (and this script); "root" there links to the
# current one, and the .debs stay in debs/ for the next list.
# PELMORA_PORT_FORCE=1 makes it anew.
set -euo pipefail

ARCH=${1:?usage: make-port-root.sh arm64|armhf}
case "$ARCH" in
    arm64) TRIPLET=aarch64-linux-gnu ;;
    armhf) TRIPLET=arm-linux-gnueabihf ;;
    *) echo "make-port-root: no such architecture: $ARCH" >&2; exit 2 ;;
esac
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
CACHE=${PELMORA_PORT_CACHE:-/var/cache/pelmora-port}-$ARCH
FORCE=${PELMORA_PORT_FORCE:-0}
. "$ROOT/tools/lib/common.sh"
LOG_NAME=port-root-$ARCH

# Runtime packages, with everything they need: apt chooses the alternatives.
RUN=(libsdl1.2-compat-shim libsdl-image1.2 libsdl-mixer1.2 libsdl-ttf2.0-0 libsdl-gfx1.2-5
     libsdl2-2.0-0 zlib1g-dev libc6-dev libgtest-dev libx11-dev)
# Headers, .so links and pkg-config files only: their own dependencies (the
# SDL2 development tree, ~200 packages) are nothing the game compiles against.
DEV=(libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev
     libsdl-gfx1.2-dev)
# Never run or linked by the port: host tools, data and drivers only dlopen()ed.
SKIP='^(dpkg|tar|debconf|debianutils|base-files|perl-base|libc-bin|libc-dev-bin|media-types'
SKIP+='|readline-common|install-info|.*-soundfont|fluid-soundfont-.*|xkb-data|x11-common'
SKIP+='|libgl1-mesa-dri|libllvm[0-9]+|libz3-4|libicu[0-9]+|libxml2|libsensors.*|libgl1|libglx.*'
SKIP+='|libegl.*|libgles.*|libvulkan1|mesa-.*|adduser|passwd|libpam.*|init-system-helpers'
SKIP+='|lsb-base|sensible-utils|ucf|libaudit.*|libsemanage.*|libselinux1-dev)='

if ! dpkg --print-foreign-architectures | grep -qx "$ARCH"; then
    log "adding dpkg architecture $ARCH"
    dpkg --add-architecture "$ARCH"
    apt-get -o DPkg::Lock::Timeout=900 update -qq
fi
need_packages "$LOG_NAME" qemu-user "g++-$TRIPLET"

# An empty dpkg status and ARCH as the only architecture: apt resolves as a
# fresh ARCH system would, without touching this machine's packages.
STATUS=$(mktemp)
trap 'rm -f "$STATUS"' EXIT
APT=(-o "Dir::State::status=$STATUS" -o "APT::Architecture=$ARCH" -o "APT::Architectures=$ARCH"
     -o Debug::NoLocking=1 -o APT::Install-Recommends=0 -o APT::Install-Suggests=0
     -o APT::Sandbox::User=root)
resolve() {
    apt-get install -s "${APT[@]}" "${RUN[@]}" 2>/dev/null |
        awk '/^Inst /{ v = $3; sub(/^\(/, "", v); print $2 "=" v }' | grep -Ev "$SKIP" || true
    apt-cache "${APT[@]}" policy "${DEV[@]}" 2>/dev/null |
        awk '/^[^ ]/{ p = $1; sub(/:$/, "", p) } /Candidate:/{ print p "=" $2 }'
}
PKGS=$(resolve | LC_ALL=C sort -u)
if ! grep -q '^libsdl1.2-compat=' <<<"$PKGS"; then
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    PKGS=$(resolve | LC_ALL=C sort -u)
fi
grep -q '^libsdl1.2-compat=' <<<"$PKGS" || { log "cannot resolve the $ARCH packages"; exit 1; }

KEY=$({ cat "${BASH_SOURCE[0]}"; echo "$ARCH"; echo "$PKGS"; } | cache_hash)
if cache_ready "$KEY" root 2>/dev/null; then echo "$CACHE/$KEY"; exit 0; fi
cache_begin "$KEY"
NEW=$CACHE/$KEY
DEBS=$CACHE/debs
mkdir -p "$DEBS"

# Only what debs/ lacks, each checked against its list's checksum.
# shellcheck disable=SC2086 # one word a package
URIS=$(apt-get download --print-uris "${APT[@]}" $PKGS)
WANT=$(awk '{ sub(/^SHA256:/, "", $4); print $2, $4 }' <<<"$URIS" |
    while read -r file sum; do
        [ -f "$DEBS/$file" ] && echo "$sum  $DEBS/$file" | sha256sum -c --quiet 2>/dev/null ||
            echo "$file"
    done)
if [ -n "$WANT" ]; then
    log "downloading $(wc -l <<<"$WANT") of $(wc -l <<<"$PKGS") packages"
    # The file is NAME_VERSION_ARCH.deb; apt-get download wants NAME=VERSION.
    NAMES=$(awk -F= 'NR == FNR { pinned[$1] = $0; next } { sub(/_.*/, ""); print pinned[$0] }' \
        <(echo "$PKGS") <(echo "$WANT"))
    # shellcheck disable=SC2086
    (cd "$DEBS" && apt-get download -q "${APT[@]}" $NAMES >/dev/null)
fi
log "unpacking $(wc -l <<<"$PKGS") packages"
awk '{ print $2 }' <<<"$URIS" | sed "s|^|$DEBS/|" |
    xargs -P 4 -n 8 sh -c 'for d in "$@"; do dpkg -x "$d" "$0" || exit 255; done' "$NEW"

# Links that name the host's root (libfoo.so -> /lib/..., the loader) would
# leave the root: make them relative.
find "$NEW" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    ln -sfn "$(realpath -ms --relative-to="$(dirname "$link")" "$NEW$(readlink "$link")")" "$link"
done
# usrmerge: the loader's path (/lib/ld-linux-*.so) exists in both places.
for dir in lib lib64; do
    [ -e "$NEW/$dir" ] || [ ! -d "$NEW/usr/$dir" ] || ln -s "usr/$dir" "$NEW/$dir"
done
echo "$PKGS" > "$NEW/.packages"
cache_finish "$KEY" root
log "done: $NEW ($(du -sh "$NEW" | cut -f1))"
echo "$NEW"
