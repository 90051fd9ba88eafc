#!/bin/sh
# The README's set-up-and-test command as a new player would run it: on a new
# copy of a bare Debian 12 root (minbase and git), with this tree's HEAD
# cloned into it and /proc, /sys and /dev bound inside. As root.
set -eu
cd "$(dirname "$0")/.."
. tools/ci-root.sh

work=$(mktemp -d /var/tmp/pelmora-ci.XXXXXX)
cleanup() { ci_root_remove "$work" || exit 1; }
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

ci_root_new "$work/root"
git clone -q --no-local . "$work/root/root/pelmora"
ci_root_mount "$work/root"
ci_root_run "$work/root" 'cd /root/pelmora && tools/setup.sh && tools/test.sh'
