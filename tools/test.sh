#!/bin/sh
# Runs the whole test suite headless. Expects tools/setup.sh to have built.
set -eu
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j"$(nproc)"
