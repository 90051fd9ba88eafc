#!/bin/sh
# The desktop game runs for a few seconds without a display: quiet by default
# and on without a sound card, with the console's trace when asked; its
# command line; and neither it nor the simulator touches the console's
# device files.
set -u
game=$1
watch=$2
sim=$3
log=$(mktemp)
out=$(mktemp)
err=$(mktemp)
home=$(mktemp -d)
trap 'rm -f "$log" "$out" "$err"; rm -rf "$home"' EXIT
# Settings and sound server lookups stay in a folder of the test's own.
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home"

fail() { echo "$1"; cat "$out" "$err"; exit 1; }

# The watch must be seen to work, or a preload that failed to load would pass.
PELMORA_OPEN_LOG=$log LD_PRELOAD=$watch "$sim" /dev/GPIO > /dev/null 2>&1
grep -qx /dev/GPIO "$log" || { echo "the open watch saw nothing"; exit 1; }
: > "$log"

# A default run, with an audio driver that finds no device.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=none PELMORA_OPEN_LOG=$log LD_PRELOAD=$watch \
    timeout 3 "$game" > "$out" 2>&1
status=$?
[ "$status" -eq 124 ] || fail "the game ended by itself with status $status"
grep -qx 'Pelmora' "$out" || fail "no banner"
grep -q '^No audio device (.*): playing without sound$' "$out" || fail "no line for the silence"
grep -q -e '^/dev/mem' -e '^mmap(' -e '^SDL_GetTicks' "$out" && fail "trace without --trace"
# timeout's SIGTERM is a request to end, answered as the menu's Quit.
[ "$(tail -n 1 "$out")" = "Game exited normally" ] || fail "no exit line after SIGTERM"

# No sound server and no card, SDL choosing its own driver: the libraries
# say nothing, the game its few lines.
env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=dummy PULSE_SERVER="unix:$home/no-server" \
    timeout 3 "$game" > "$out" 2>&1
grep -q 'ALSA' "$out" && fail "lines from ALSA"
[ "$(sed '/^Game exited normally$/,$d' "$out" | wc -l)" -le 4 ] || fail "more than four lines"
[ "$(tail -n 1 "$out")" = "Game exited normally" ] || fail "no exit line without a server"

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PELMORA_OPEN_LOG=$log LD_PRELOAD=$watch \
    timeout 3 "$game" --trace > "$out" 2>&1
grep -q '^/dev/mem stand-in (ordinary memory) opened successfully - fd = ' "$out" ||
    fail "no register trace naming the stand-in"
grep -q '^mmap(0, 10000, 3, 1, [0-9A-F]*, C0000000) ... OK! (' "$out" || fail "no mapping trace"
grep -q '^SDL_GetTicks(): [0-9]*  lastPress: 0  processed: [0-9]*$' "$out" || fail "no gate trace"

# The command line; a wrong argument opens no window (there is no display).
env -u DISPLAY "$game" --bogus > "$out" 2> "$err"
status=$?
[ "$status" -eq 2 ] || fail "a wrong argument gave status $status"
[ -s "$out" ] && fail "a wrong argument printed on standard output"
[ "$(cat "$err")" = "usage: pelmora [--trace] [--fullscreen[=WxH]] [--swap-button south|console] [--replay FILE] | --help | --version" ] ||
    fail "not the usage line"
env -u DISPLAY "$game" --version > "$out" 2> "$err" || fail "--version failed"
grep -qx 'pelmora [0-9][0-9.]*' "$out" || fail "no version"
env -u DISPLAY "$game" --help > "$out" 2> "$err" || fail "--help failed"
# What the keys in it say is held to the key map by pelmora-desktop-test.
grep -q '^Keys (console button: keyboard; pad, SDL joystick 0):$' "$out" || fail "no keys in --help"

printf 'wait 2000\nhold B\nwait 300\nrelease all\nwait 300\n' |
    PELMORA_OPEN_LOG=$log LD_PRELOAD=$watch "$sim" - > /dev/null 2>&1 || { echo "sim failed"; exit 1; }
if [ -s "$log" ]; then
    echo "device files opened:"; cat "$log"; exit 1
fi
echo "ok"
