#!/bin/sh
# The game reads data/ below its working directory: start it in the
# directory the package put data/ in, as the game itself (exec). A replay
# named by a relative path is named from where the command was started.
here=$(dirname "$(readlink -f "$0")")
after=""
for arg; do
    shift
    [ "$after" = --replay ] && case $arg in /*) ;; *) arg=$PWD/$arg ;; esac
    after=$arg
    set -- "$@" "$arg"
done
cd "$here/../share/games/pelmora" || exit 127
exec "$here/../lib/games/pelmora/pelmora" "$@"
