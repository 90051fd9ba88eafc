#!/bin/sh
# The game reads data/ below its working directory: start it in the
# directory the package put data/ in, as the game itself (exec).
here=$(dirname "$(readlink -f "$0")")
cd "$here/../share/games/pelmora" || exit 127
exec "$here/../lib/games/pelmora/pelmora" "$@"
