#!/bin/sh
# Builds every fuzz target (fuzz/) and runs them one after the other, in one
# of two ways:
#
#   tools/fuzz.sh TARGET=RUNS...  the verdict (CI's, tools/ci/ci-fuzz.sh): every
#                                 seed and kept finding through each target
#                                 named, once; then RUNS executions of it from
#                                 a fixed start (PELMORA_FUZZ_SEED, default 1)
#   tools/fuzz.sh SECONDS         a campaign: each target for SECONDS from a
#                                 random start
#
# Ends with one line per target,
#   <target>: <seeds> replayed, <executions> runs, <crashes> crashes (cov <edges>, ft <features>)
# and a non-zero status if any input crashed, hung (ran past
# PELMORA_FUZZ_TIMEOUT s of processor time, default 25) or took the target
# past 256 MB. The same tree gives the verdict's lines alike on every run.
#
# PELMORA_FUZZ_TARGETS: a campaign's choice of targets (default all).
# PELMORA_FUZZ_CORPUS: a folder that keeps a campaign's corpora between runs
#   (default: a temporary one, seeded afresh). Seeds are copies; nothing runs
#   against data/.
# Findings are kept in build-fuzz/findings/; a campaign's also go to
# fuzz/regressions/<kind>/ (kind: the target's name without "console-"),
# which every later verdict replays: commit them with the fix. Run from
# anywhere; as root or with sudo available for the packages.
set -eu
cd "$(dirname "$0")/.."
export LC_ALL=C  # file lists in one order everywhere
seconds=
case ${1:-} in
    *=*) ;;
    ''|*[!0-9]*|0)
        echo "usage: tools/fuzz.sh SECONDS (a whole number above 0) | TARGET=RUNS..." >&2
        exit 2 ;;
    *) seconds=$1 ;;
esac
limit=${PELMORA_FUZZ_TIMEOUT:-25}
seed=${PELMORA_FUZZ_SEED:-1}
LIMIT_MB=256
HARD_MB=2048

PACKAGES="clang-14 libclang-rt-14-dev cmake make patch pkgconf python3 libsdl1.2-dev
libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libx11-dev util-linux"
. tools/lib/common.sh
# shellcheck disable=SC2086 # one word a package
need_packages fuzz $PACKAGES

COMPILERS="-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14"
cmake -S fuzz -B build-fuzz $COMPILERS >/dev/null
cmake --build build-fuzz -j2
libs=$(fuzz/build-console-libs.sh)
cmake -S fuzz -B build-fuzz-console $COMPILERS -DPELMORA_FUZZ_LIBS="$libs" >/dev/null
cmake --build build-fuzz-console -j2

DATA_TARGETS="png wav ogg ttf"
ALL="$DATA_TARGETS console-png console-wav console-ogg console-ttf sim-script buttons \
desktop-input replay"
if [ -n "$seconds" ]; then
    plan=""
    for target in ${PELMORA_FUZZ_TARGETS:-$ALL}; do plan="$plan $target=0"; done
else
    plan="$*"
fi

# Every run in the same surroundings: the targets compare and hash values
# that hold addresses, so the address space is laid out alike each time (no
# randomisation; the same environment, folder names and arguments).
work=$(mktemp -d)
running=
trap '[ -z "$running" ] || kill -KILL "$running" 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
/usr/bin/python3 fuzz/make_seeds.py "$work/seeds"
findings=$PWD/build-fuzz/findings
mkdir -p "$findings" "$work/bin"
ln -s "$findings" "$work/findings"
cp fuzz/ubsan.supp "$work/"
cp -r fuzz/dict "$work/dict"
norandom="setarch $(uname -m) -R"
$norandom true 2>/dev/null || {
    echo "fuzz: the address space stays randomised here; runs may differ" >&2
    norandom=
}
# The data targets write each input to a file: in memory, where no file
# system stalls on discarding the last input's blocks.
scratch=/tmp
[ ! -d /dev/shm ] || [ ! -w /dev/shm ] || scratch=/dev/shm
# Every report ends the run, but for the libraries' own that fuzz/ubsan.supp
# names with its reason. A small quarantine: the limit is for what the
# game's path holds, not for freed blocks the sanitizer keeps back.
# The growth past LIMIT_MB is read from the run's peak afterwards. Past
# HARD_MB a watch from outside ends the run: a thread of the target's own
# (libFuzzer's -rss_limit_mb) maps memory of its own at a moment the
# scheduler picks, and moves the addresses of whatever is mapped after it.
fixed() {
    # shellcheck disable=SC2086 # the command's words
    (cd "$work" && exec env -i PATH=/usr/lib/llvm-14/bin:/usr/bin:/bin TMPDIR="$scratch" \
        PELMORA_FUZZ_CPU_SECONDS="$limit" \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=ubsan.supp \
        ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16 $norandom "$@") &
    running=$!
    (while kb=$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$running/status") &&
        [ -n "$kb" ]; do
        [ "$kb" -le $((HARD_MB * 1024)) ] ||
            { echo "fuzz: past $HARD_MB MB"; kill -KILL "$running"; }
        sleep 1
    done 2>/dev/null) &
    watch=$!
    ran=0
    wait "$running" || ran=$?
    running=
    kill "$watch" 2>/dev/null || true
    wait "$watch" 2>/dev/null || true
    return "$ran"
}

# The names of TARGET's crashes, leaks, hangs and growths in the findings
# (not libFuzzer's notes of slow inputs, which a busy machine makes).
artifacts() {
    for _a in "$findings/$1"-crash-* "$findings/$1"-leak-* "$findings/$1"-timeout-* \
        "$findings/$1"-oom-*; do
        [ ! -e "$_a" ] || echo "${_a##*/}"
    done
}

summary=""
failed=0
for step in $plan; do
    target=${step%%=*}
    runs=${step#*=}
    case " $ALL " in *" $target "*) ;; *) echo "fuzz: no target $target" >&2; exit 2 ;; esac
    kind=${target#console-}
    case $target in
        console-*) ln -sf "$PWD/build-fuzz-console/$target" "$work/bin/$target" ;;
        *) ln -sf "$PWD/build-fuzz/$target" "$work/bin/$target" ;;
    esac
    # Past the processor-time limit the target ends the input itself; the
    # wall-clock one is for an input that waits without working.
    set -- -timeout=$((10 * limit)) -rss_limit_mb=0 -malloc_limit_mb=$LIMIT_MB \
        -print_final_stats=1 -artifact_prefix="findings/$target-"
    [ -f "fuzz/dict/$kind.dict" ] && set -- "$@" -dict="dict/$kind.dict"
    # The script reader writes a line for every error; the others' own
    # messages are kept.
    if [ "$target" = sim-script ]; then set -- "$@" -close_fd_mask=3; else set -- "$@" -close_fd_mask=1; fi
    log=$work/$target.log
    started=$(date +%s)
    before=$(artifacts "$target")
    status=0
    replayed=0
    if [ -n "$seconds" ]; then
        echo "== fuzz: $target for $seconds s"
        corpus=${PELMORA_FUZZ_CORPUS:+$PELMORA_FUZZ_CORPUS/$target}
        corpus=${corpus:-$work/corpus/$target}
        mkdir -p "$corpus"
        corpus=$(cd "$corpus" && pwd)  # the runs start in a folder of their own
        cp -n "$work/seeds/$kind"/* "$corpus/" 2>/dev/null || true
        fixed "bin/$target" "$@" -max_total_time="$seconds" "$corpus" > "$log" 2>&1 || status=$?
    else
        echo "== fuzz: $target, the seeds, then $runs runs from seed $seed"
        (cd "$work" && ls "seeds/$kind"/*) | paste -sd, > "$work/$kind.list"
        # shellcheck disable=SC2046 # a seed a word (no spaces in their names)
        fixed "bin/$target" "$@" $(cd "$work" && ls "seeds/$kind"/*) > "$log" 2>&1 || status=$?
        # The seeds in a list of their own: a folder's are taken in the order
        # its file system lists them. Nothing is written back nor read again.
        [ "$status" -ne 0 ] ||
            fixed "bin/$target" "$@" -seed="$seed" -runs="$runs" -seed_inputs="@$kind.list" \
                -reload=0 -purge_allocator_interval=-1 >> "$log" 2>&1 || status=$?
    fi
    # The verdict's log: the replay's statistics, then the exploration's.
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    if [ -n "$seconds" ]; then
        done_runs=$units
    else
        replayed=$(echo "$units" | sed -n 1p)
        done_runs=$(echo "$units" | sed -n 2p)
    fi
    peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | sort -n | tail -n1)
    echo "== fuzz: $target took $(( $(date +%s) - started )) s, ${peak:-?} MB at most"
    cov=$(sed -n 's/^#[0-9]*[[:space:]]*DONE *cov: \([0-9]*\) ft: \([0-9]*\).*/cov \1, ft \2/p' \
        "$log" | tail -n1)
    new=$(artifacts "$target" | grep -vxF "$before" || true)
    found=$(printf '%s' "$new" | grep -c . || true)
    if [ "$status" -ne 0 ] && [ "$found" -eq 0 ]; then found=1; fi
    if [ "${peak:-0}" -gt "$LIMIT_MB" ]; then
        echo "fuzz: $target grew to $peak MB"
        [ "$found" -ne 0 ] || found=1
    fi
    if [ "$found" -ne 0 ]; then
        failed=1
        grep -E -A25 \
            '^fuzz:|ERROR|invariant|Sanitizer|runtime error|timeout|out-of-memory|processor time' \
            "$log" | head -n 60
        cp "$log" "$findings/$target.log"
    fi
    if [ -n "$seconds" ] && [ -n "$new" ]; then
        mkdir -p "fuzz/regressions/$kind"
        for name in $new; do
            cp "$findings/$name" "fuzz/regressions/$kind/$name"
            echo "fuzz: kept as a regression case: fuzz/regressions/$kind/$name"
        done
    fi
    line="$target: ${replayed:-0} replayed, ${done_runs:-0} runs, $found crashes"
    summary="$summary$line${cov:+ ($cov)}
"
done
printf '%s' "$summary"
[ "$failed" -eq 0 ] || echo "fuzz: findings in $findings"
exit "$failed"
