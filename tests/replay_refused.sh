#!/bin/sh
# A replay the simulator cannot play is refused in one line on standard
# error, with status 2.
#
#   replay_refused.sh SIM REPLAY WHAT
set -u
sim=$1 replay=$2 what=$3
out=$("$sim" --replay "$replay" 2>&1 > /dev/null)
status=$?
[ "$status" -eq 2 ] && [ "$out" = "pelmora-sim: $replay $what" ] ||
    { echo "status $status: $out"; exit 1; }
