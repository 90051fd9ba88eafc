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
exec tools/fuzz.sh png=1800000 wav=1600000 ogg=20000 ttf=10000 \
    console-png=70000 console-wav=230000 console-ogg=10000 console-ttf=4300 \
    sim-script=680000 buttons=770000 desktop-input=330000 replay=3500000
