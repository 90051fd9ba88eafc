#!/bin/sh
# Every fuzz target's verdict (tools/fuzz.sh): each seed and kept finding
# (fuzz/regressions/) once, then a fixed number of runs from a fixed start,
# about 30 s apiece on one core: the data files against Debian's libraries
# and against the console's (built for this machine with the sanitizers,
# cached under /var/cache/pelmora-fuzz), the script reader, the button gate,
# the desktop's keys and the replay reader. The same tree prints the same
# lines on every run. Installs its own packages; fails on any crash, hang or
# growth past 256 MB. A developer's longer look from a random start:
# tools/fuzz.sh SECONDS.
set -eu
cd "$(dirname "$0")/../.."
exec tools/fuzz.sh png=250000 wav=215000 ogg=16000 ttf=8500 \
    console-png=32000 console-wav=100000 console-ogg=8000 console-ttf=4300 \
    sim-script=600000 buttons=720000 desktop-input=450000 replay=3200000
