#!/bin/sh
# The simulator's memory once a script has run: the C heap in use (glibc's
# malloc_stats, asked through gdb) and the resident size, with the sim still
# alive and waiting for its next line. Needs gdb (Debian package gdb).
# Usage: tools/ci/heap_after.sh SIM SCRIPT   (from the project root)
set -eu
sim=$1
script=$2
dir=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$dir"' EXIT
mkfifo "$dir/in"
# The game's per-frame button lines are dropped on the way.
sh -c 'echo $$ > "$1/pid"; exec "$2" - < "$1/in" 2> "$1/err"' sh "$dir" "$sim" |
    grep --line-buffered -v '^SDL_GetTicks' > "$dir/out" &
exec 3> "$dir/in"
# The wait flushes the dump: every frame prints and flushes button lines.
{ cat "$script"; echo "dump"; echo "wait 32"; } >&3
# The sim prints @next last in a dump; the script's own dumps come before.
want=$(( $(grep -c '^dump' "$script" || true) + 1 ))
while [ "$(grep -c '^@next' "$dir/out" || true)" -lt "$want" ]; do
    sleep 1
    kill -0 "$(cat "$dir/pid")" 2>/dev/null || { echo "the sim ended early"; tail "$dir/out"; exit 1; }
done
sleep 1  # past the dump, blocked on the next line
pid=$(cat "$dir/pid")
gdb -p "$pid" -batch -ex 'call (void) malloc_stats()' > /dev/null 2>&1
sleep 1
in_use=$(grep 'in use bytes' "$dir/err" | tail -n 1 | awk '{print $NF}')
system=$(grep 'system bytes' "$dir/err" | tail -n 1 | awk '{print $NF}')
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
tick=$(grep '^@state' "$dir/out" | tail -n 1 | sed 's/.*tick=//')
echo "$script: tick $tick, heap in use $in_use B (arenas $system B), RSS $rss kB, peak RSS $hwm kB"
exec 3>&-
wait
