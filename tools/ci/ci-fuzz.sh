#!/bin/sh
# Every fuzz target for 30 s from its seeds: the data files against Debian's
# libraries and against the console's (built for this machine with the
# sanitizers, cached under /var/cache/pelmora-fuzz), the script reader, the
# button gate and the desktop's keys. Installs its own packages; fails on
# any crash, hang or growth past 256 MB (tools/fuzz.sh).
set -eu
cd "$(dirname "$0")/../.."
exec tools/fuzz.sh "${PELMORA_FUZZ_SECONDS:-30}"
