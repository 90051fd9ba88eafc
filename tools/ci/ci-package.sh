#!/bin/sh
# The desktop game's Debian package: built from build/ (tools/setup.sh), its
# menu entry, metadata and the whole package checked, then installed with apt
# on a new bare Debian 12 root, started from / under Xvfb until its window
# shows (the window is kept as build/package-window.png), and removed, which
# must leave none of its files behind. As root.
set -eu
cd "$(dirname "$0")/../.."
. tools/ci/ci-root.sh

fail() { echo "ci-package: $*"; exit 1; }

ci_need file dpkg-dev lintian desktop-file-utils appstream
rm -f build/pelmora_*.deb
cmake --build build --target package
set -- build/pelmora_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one build/pelmora_*.deb, found: $*"
deb=$1
echo "$deb: $(wc -c < "$deb") bytes, $(dpkg-deb -f "$deb" Installed-Size) KiB installed"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

work=$(mktemp -d /var/tmp/pelmora-ci.XXXXXX)
cleanup() { ci_root_remove "$work" || exit 1; }
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

mkdir "$work/deb"
dpkg-deb -x "$deb" "$work/deb"
desktop-file-validate "$work"/deb/usr/share/applications/*.desktop
appstreamcli validate --no-net "$work"/deb/usr/share/metainfo/*.metainfo.xml
# Every line of the font's licence as data/LICENSES.md has it.
awk 'on; prev == "" && $0 == "License: Bitstream-Vera" { on = 1 } { prev = $0 }' \
        "$work/deb/usr/share/doc/pelmora/copyright" |
    while IFS= read -r line; do
        [ -z "$line" ] || grep -qxF -- "$line" data/LICENSES.md || fail "copyright: not in data/LICENSES.md: $line"
    done
# Errors fail; warnings are printed for review. Lintian warns when run as root.
status=0
lintian --fail-on error --display-info "$deb" > "$work/lintian" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian" || true
[ "$status" -eq 0 ] || fail "lintian reports errors"

root=$work/root
ci_root_new "$root"
cp "$deb" "$root/tmp/"
ci_root_mount "$root"
# What the root holds before the package, to compare after its removal.
listing='find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /var/cache -o -path /var/lib/apt/lists -o -path /var/log \) -prune -o -print | sort'
ci_root_run "$root" "
    set -e
    apt-get -o DPkg::Lock::Timeout=900 update -q > /dev/null
    export DEBIAN_FRONTEND=noninteractive
    # What looks at the window; not part of the package's dependencies.
    apt-get install -y -q --no-install-recommends xvfb xauth x11-utils x11-apps netpbm > /dev/null
    $listing > /tmp/before
    apt-get install -y -q --no-install-recommends /tmp/$(basename "$deb") > /tmp/install.log ||
        { cat /tmp/install.log; exit 1; }
    grep '^Setting up pelmora' /tmp/install.log
    dpkg -L pelmora > /tmp/files
"
# The game's window under Xvfb, started from / by a user as a player would;
# the CI root has no sound card. The process behind the window must be the game itself.
ci_root_run_offline "$root" '
    set -e
    cd /tmp
    # -noreset: SDL opens and closes a first connection to probe the
    # display, and a server resetting then may refuse the next one.
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3> /tmp/display > /tmp/xvfb.log 2>&1 &
    xvfb=$!
    for i in $(seq 300); do [ -s /tmp/display ] && break; sleep 0.1; done
    [ -s /tmp/display ] || { echo "Xvfb did not start"; cat /tmp/xvfb.log; exit 1; }
    display=:$(cat /tmp/display)
    export DISPLAY=$display
    useradd -m player
    setpriv --reuid=player --regid=player --init-groups env -i HOME=/home/player \
        PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games \
        DISPLAY=$display SDL_AUDIODRIVER=dummy sh -c "cd / && exec pelmora" > /tmp/game.log 2>&1 &
    game=$!
    shown=""
    for i in $(seq 100); do
        if xwininfo -name Pelmora > /tmp/window 2>/dev/null; then shown=1; break; fi
        sleep 0.2
    done
    sleep 3
    status=0
    if [ -n "$shown" ]; then
        # Read off the screen: xwdtopnm mistakes the colours of a dump of the window alone.
        x=$(sed -n "s/.*Absolute upper-left X: *//p" /tmp/window)
        y=$(sed -n "s/.*Absolute upper-left Y: *//p" /tmp/window)
        w=$(sed -n "s/.*Width: *//p" /tmp/window)
        h=$(sed -n "s/.*Height: *//p" /tmp/window)
        xwd -silent -root | xwdtopnm 2>/dev/null | pnmcut "$x" "$y" "$w" "$h" > /tmp/window.ppm
        pnmtopng /tmp/window.ppm > /tmp/window.png
        colours=$(ppmhist -noheader /tmp/window.ppm | wc -l)
        echo "window: $(pnmfile /tmp/window.ppm), $colours colours"
        [ "$colours" -ge 16 ] || { echo "the window is all but empty"; status=1; }
        exe=$(readlink /proc/$game/exe || true)
        echo "process: $exe, in $(readlink /proc/$game/cwd || true)"
        case "$exe" in */lib/games/pelmora/pelmora) ;; *) echo "the window is not the game process"; status=1 ;; esac
    else
        echo "no window named Pelmora"; status=1
    fi
    kill $game 2> /dev/null || true
    wait $game 2> /dev/null || true
    kill $xvfb 2> /dev/null || true
    wait $xvfb 2> /dev/null || true
    [ $status -eq 0 ] || { echo "-- the game said:"; head -n 40 /tmp/game.log; }
    exit $status
' || fail "the installed game did not show its window"
cp "$root/tmp/window.png" build/package-window.png
ci_root_run "$root" "
    set -e
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q pelmora > /dev/null
    if dpkg-query -W -f='\${Status}\n' pelmora 2> /dev/null | grep -q 'ok installed'; then exit 1; fi
    $listing > /tmp/after
    left=''
    while read -r f; do
        if [ -e \"\$f\" ] || [ -L \"\$f\" ]; then grep -qxF \"\$f\" /tmp/before || left=\"\$left \$f\"; fi
    done < /tmp/files
    new=\$(comm -13 /tmp/before /tmp/after | grep -i pelmora || true)
    [ -z \"\$left\$new\" ] || { echo \"left behind:\$left \$new\"; exit 1; }
    echo \"removed: none of its \$(wc -l < /tmp/files) paths left\"
" || fail "apt-get remove left files behind"
