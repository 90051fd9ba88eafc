#!/bin/bash
# Frame-cost benchmark: instructions per logic frame of the game, screen by
# screen, against the floor (bench/floor.cpp) that makes only the library
# calls the screen needs. x86 is counted with callgrind, ARM with qemu-arm
# and tools/arm/qemu-insncount.c.
#
#   bench/run.sh [X86_BUILD [ARM_BUILD]]     (defaults build-bench, build-bench-arm)
#   bench/run.sh --check BUILD               (a CTest: the pixel check alone, in a built tree)
#
# Each build directory is configured with -DPELMORA_BENCH=ON (the ARM one
# with cmake/arm-linux-gnueabi.cmake and PELMORA_SYSROOT, default
# build-arm/sysroot) and the three programs are built. ARM is left out when
# the sysroot, the cross compiler or qemu-arm is missing; BENCH_ARM=0 leaves
# it out too.
#
# A screen's cost is the difference between two simulator runs that differ
# only by the measured window (bench/sessions/NAME.sim, then the window),
# divided by its frames, so start-up and exit cancel. The floor is counted
# the same way (10 frames against 10 and the window's), from the game's own
# state at the window's start. SDL's threads (the mixer's, the timer's) are
# kept out of both by preloading bench/single_thread.c, so the counts do not
# depend on the wall clock; the mixer calls themselves still run.
set -eu
cd "$(dirname "$0")/.."
root=$PWD
# The floor keeps its own copy of the screens' layout; --check fails when it
# no longer draws what the game draws, so a layout change cannot quietly
# leave the benchmark measuring something else. No building, no counting.
check=0
if [ "${1:-}" = --check ]; then
    check=1
    shift
fi
x86=${1:-build-bench}
arm=${2:-build-bench-arm}
sysroot=${PELMORA_SYSROOT:-$root/build-arm/sysroot}
screens=${BENCH_SCREENS:-title title-second menu running explosions paused over pause-entry over-entry}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

build() {  # DIR [cmake options...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -DPELMORA_BENCH=ON "$@" > "$work/cmake.log" 2>&1 ||
        { cat "$work/cmake.log"; exit 1; }
    cmake --build "$dir" -j2 --target pelmora-sim pelmora-floor pelmora-single-thread pelmora-mixing-clock > "$work/build.log" 2>&1 ||
        { cat "$work/build.log"; exit 1; }
}

want_arm=${BENCH_ARM:-1}
[ "$check" = 1 ] && want_arm=0
if [ "$want_arm" = 1 ]; then
    if [ ! -d "$sysroot/usr/include" ] || ! command -v qemu-arm > /dev/null ||
        ! command -v arm-linux-gnueabi-g++ > /dev/null; then
        echo "ARM left out: no sysroot at $sysroot, qemu-arm or arm-linux-gnueabi-g++" >&2
        want_arm=0
    fi
fi
if [ "$check" = 0 ]; then
    command -v valgrind > /dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 1; }
    echo "building $x86" >&2
    build "$x86"
fi
if [ "$want_arm" = 1 ]; then
    echo "building $arm" >&2
    build "$arm" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/arm-linux-gnueabi.cmake" \
        -DPELMORA_SYSROOT="$sysroot"
    gcc -O2 -shared -fPIC tools/arm/qemu-insncount.c -o "$work/libinsncount.so"
fi

# Instructions of one run: count ARCH PROGRAM ARGS... (standard output dropped)
preload=libpelmora-single-thread.so
count() {
    local arch=$1
    shift
    if [ "$arch" = x86 ]; then
        LD_PRELOAD="$root/$x86/bench/$preload" \
            valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
            > /dev/null 2> "$work/count.log" || { cat "$work/count.log" >&2; exit 1; }
        sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$work/count.log"
    else
        qemu-arm -cpu arm926 -L "$sysroot" -E LD_PRELOAD="$root/$arm/bench/$preload" \
            -plugin "$work/libinsncount.so" -d plugin -D "$work/count.log" "$@" > /dev/null ||
            { echo "qemu run failed: $*" >&2; exit 1; }
        sed -n 's/^insns: *\([0-9]*\).*/\1/p' "$work/count.log"
    fi
}

# Instructions inside the gated button tests (x86 only): the diagnostic line
# is nearly all of it.
count_gated() {
    LD_PRELOAD="$root/$x86/bench/libpelmora-single-thread.so" \
        valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        '--toggle-collect=ButtonDevice::gatedPress(Button)' "$@" \
        > /dev/null 2> "$work/count.log" || { cat "$work/count.log" >&2; exit 1; }
    sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$work/count.log"
}

per_frame() { echo $(( ($2 - $1) / $3 )); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

[ "$check" = 1 ] || printf '%-12s %6s | %10s %10s %6s | %10s %10s %6s | %9s %9s %9s\n' \
    screen frames "x86 game" "x86 floor" ratio "ARM game" "ARM floor" ratio \
    "diag x86" "floor x86" "floor ARM"
for screen in $screens; do
    session=bench/sessions/$screen.sim
    frames=$(sed -n 's/^# frames: *//p' "$session")
    press=$(sed -n 's/^# press: *//p' "$session")
    changes=$(sed -n 's/^# changes: *//p' "$session")
    # A session may name the floor's screen, or none for a frame it cannot model.
    floor_screen=$(sed -n 's/^# floor: *//p' "$session")
    floor_screen=${floor_screen:-${screen%%-*}}
    { cat "$session"; echo dump; } > "$work/a.sim"
    cp "$work/a.sim" "$work/b.sim"
    if [ -n "$press" ]; then
        printf 'hold %s\nwait 16\nrelease all\nwait %d\n' "$press" $(( 16 * (frames - 1) )) >> "$work/b.sim"
    else
        printf 'wait %d\n' $(( 16 * frames )) >> "$work/b.sim"
    fi
    { cat "$work/b.sim"; echo dump; echo "shot $work/game.png"; } > "$work/c.sim"

    # The game's state at the window's start and end, for the floor, and its
    # last frame, which the floor's must equal.
    "$x86/pelmora-sim" "$work/c.sim" | grep -E '^@(state|row|next)' > "$work/state"
    if [ -z "$press" ] && [ -z "$changes" ]; then
        sed 's/ tick=[0-9]*//' "$work/state" | awk -v n=15 \
            '{ line[NR] = $0 } END { for (i = 1; i <= n; ++i) if (line[i] != line[i + n]) exit 1 }' ||
            echo "warning: $screen changed during its window" >&2
    fi
    tick=$(sed -n '1s/.* tick=\([0-9]*\).*/\1/p' "$work/state")
    # The floor draws some frames before the window, as the game has.
    warm=10
    first=$(( (tick + 15) / 16 * 16 - 16 * warm ))
    floor_args=("$floor_screen" "$first")
    same=""
    if [ "$floor_screen" != none ]; then
        if "$x86/bench/pelmora-floor" "${floor_args[@]}" $((warm + frames)) "$work/state" \
            --compare "$work/game.png" > /dev/null; then
            same="the floor draws what the game draws"
        else
            mismatch=1
            echo "warning: $screen: the floor does not draw what the game draws" >&2
        fi
    fi
    if [ "$check" = 1 ]; then
        [ -z "$same" ] || echo "$screen: $same"
        continue
    fi

    results=()
    for arch in x86 arm; do
        if [ "$arch" = arm ] && [ "$want_arm" != 1 ]; then
            results+=("-" "-" "-")
            continue
        fi
        dir=$x86
        [ "$arch" = arm ] && dir=$arm
        game_a=$(count $arch "$dir/pelmora-sim" "$work/a.sim")
        game_b=$(count $arch "$dir/pelmora-sim" "$work/b.sim")
        game=$(per_frame "$game_a" "$game_b" "$frames")
        if [ "$floor_screen" = none ]; then
            results+=("$game" "-" "-")
            if [ "$arch" = x86 ]; then diag_floor_x86=-; else diag_floor_arm=-; fi
            continue
        fi
        floor_a=$(count $arch "$dir/bench/pelmora-floor" "${floor_args[@]}" $warm "$work/state")
        floor_b=$(count $arch "$dir/bench/pelmora-floor" "${floor_args[@]}" $((warm + frames)) "$work/state")
        bare_a=$(count $arch "$dir/bench/pelmora-floor" "${floor_args[@]}" $warm "$work/state" --no-diag)
        bare_b=$(count $arch "$dir/bench/pelmora-floor" "${floor_args[@]}" $((warm + frames)) "$work/state" --no-diag)
        floor=$(per_frame "$floor_a" "$floor_b" "$frames")
        results+=("$game" "$floor" "$(ratio "$game" "$floor")")
        diag=$(( floor - $(per_frame "$bare_a" "$bare_b" "$frames") ))
        if [ "$arch" = x86 ]; then diag_floor_x86=$diag; else diag_floor_arm=$diag; fi
    done
    gated=$(per_frame "$(count_gated "$x86/pelmora-sim" "$work/a.sim")" \
        "$(count_gated "$x86/pelmora-sim" "$work/b.sim")" "$frames")
    printf '%-12s %6d | %10s %10s %6s | %10s %10s %6s | %9s %9s %9s\n' "$screen" "$frames" \
        "${results[@]}" "$gated" "$diag_floor_x86" "${diag_floor_arm:--}"
done
if [ "$check" = 1 ]; then exit "${mismatch:-0}"; fi
# The whole process in running play, mixing and music decoding included:
# ten seconds more of running.sim, with the sound device's callback run as
# simulated time passes (bench/mixing_clock.c).
preload=libpelmora-mixing-clock.so
cp bench/sessions/running.sim "$work/a.sim"
{ cat bench/sessions/running.sim; echo "wait 10000"; } > "$work/b.sim"
whole=()
for arch in x86 arm; do
    if [ "$arch" = arm ] && [ "$want_arm" != 1 ]; then
        whole+=("-")
        continue
    fi
    dir=$x86
    [ "$arch" = arm ] && dir=$arm
    whole+=($(( ($(count $arch "$dir/pelmora-sim" "$work/b.sim") - $(count $arch "$dir/pelmora-sim" "$work/a.sim")) / 10 )))
done
printf '\nwhole process, running play, instructions per second: x86 %s, ARM %s\n' "${whole[@]}"
cat <<'EOF'

Instructions per logic frame (16 main-loop passes of the simulator).
ratio: game / floor, the floor making per frame only the library calls of
a screen whose unchanged pictures and texts are kept (bench/floor.cpp);
"-" where a session's frame is one the floor does not model. diag x86: the
game's gated button tests (callgrind, inclusive: the diagnostic line and
the gate); floor x86 / floor ARM: the floor's share for the same
diagnostic lines (included in its figure). The whole process's figure
counts 16 main-loop passes per frame, as the simulator makes them.
EOF
