#!/bin/sh
# The README's two commands as a new player would run them: on a new
# copy of a bare Debian 12 root (minbase and git), with this tree's HEAD
# cloned into it and /proc, /sys and /dev bound inside. As root.
set -eu
cd "$(dirname "$0")/../.."
. tools/ci/ci-root.sh

work=$(mktemp -d /var/tmp/pelmora-ci.XXXXXX)
cleanup() { ci_root_remove "$work" || exit 1; }
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

ci_root_new "$work/root"
git clone -q --no-local . "$work/root/root/pelmora"
ci_root_mount "$work/root"
ci_root_run "$work/root" 'cd /root/pelmora && tools/setup.sh && tools/test.sh'
# And the other one, tools/setup.sh && build/pelmora: the game keeps running
# under Xvfb until stopped (a CI machine has no sound card).
ci_root_run_offline "$work/root" 'set -e; cd /root/pelmora; tools/setup.sh > /dev/null
    # -noreset: SDL opens and closes a first connection to probe the
    # display, and a server resetting then may refuse the next one.
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3> /tmp/display > /tmp/xvfb.log 2>&1 &
    xvfb=$!
    for i in $(seq 300); do [ -s /tmp/display ] && break; sleep 0.1; done
    [ -s /tmp/display ] || { echo "Xvfb did not start"; cat /tmp/xvfb.log; exit 1; }
    status=0
    DISPLAY=:$(cat /tmp/display) SDL_AUDIODRIVER=dummy timeout 5 build/pelmora > /tmp/game.log 2>&1 || status=$?
    kill $xvfb; wait $xvfb || true
    [ "$status" -eq 124 ] || { echo "build/pelmora ended by itself with status $status"; cat /tmp/game.log; exit 1; }
    echo "build/pelmora: still playing after 5 s"'
