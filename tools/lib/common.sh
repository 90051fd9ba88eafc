# shellcheck shell=bash
# Shell helpers that the set-up, build and CI scripts share. Sourced, never
# run: . "$ROOT/tools/lib/common.sh". need_packages and the laps work in a
# plain sh; the library builders' helpers below them need bash.

# need_packages LABEL PACKAGE...: installs those of Debian's packages that
# are missing, quietly, as root or through sudo.
need_packages() {
    _np_label=$1
    shift
    _np_missing=""
    for _np in "$@"; do
        dpkg-query -W -f='${Status}' "$_np" 2>/dev/null | grep -q 'install ok installed' ||
            _np_missing="$_np_missing $_np"
    done
    [ -n "$_np_missing" ] || return 0
    _np_sudo=""
    [ "$(id -u)" -eq 0 ] || _np_sudo=sudo
    echo "$_np_label: installing$_np_missing" >&2
    $_np_sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
    # shellcheck disable=SC2086 # one word a package
    DEBIAN_FRONTEND=noninteractive $_np_sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
        --no-install-recommends $_np_missing >/dev/null
}

# unpack_debs DIR PACKAGE...: Debian's packages fetched (not installed) into
# DIR/debs, once each, and unpacked into DIR/root, for programs run against
# them by LD_LIBRARY_PATH.
unpack_debs() {
    _ud=$1
    shift
    mkdir -p "$_ud/debs" "$_ud/root"
    for _udp in "$@"; do
        ls "$_ud/debs/${_udp}_"*.deb > /dev/null 2>&1 && continue
        (cd "$_ud/debs" && apt-get download -qq "$_udp" 2> /dev/null) ||
            { echo "could not fetch $_udp" >&2; return 1; }
    done
    for _udd in "$_ud"/debs/*.deb; do dpkg -x "$_udd" "$_ud/root" || return 1; done
}

# laps_begin NAME, then lap WHAT after each stage: "== NAME: WHAT took N s".
laps_begin() {
    LAP_NAME=$1
    LAP_START=$(date +%s)
    LAP_LAST=$LAP_START
}
lap() {
    _lap_now=$(date +%s)
    echo "== $LAP_NAME: $1 took $((_lap_now - LAP_LAST)) s ($((_lap_now - LAP_START)) s in all)"
    LAP_LAST=$_lap_now
}

# check_handheld_package LABEL PACKAGE ENTRY...: unpacks the SD-card package
# into CHECK (removed on exit) and checks that it holds the program, its notes,
# the ENTRYs and the very data/ of this tree.
check_handheld_package() {
    _hp=$1
    CHECK=$(mktemp -d)
    trap 'rm -rf "$CHECK"' EXIT
    tar -xzf "$2" -C "$CHECK"
    shift 2
    for _hpe in pelmora/pelmora.gpe pelmora/INSTALL.txt pelmora/data "$@"; do
        [ -e "$CHECK/$_hpe" ] || { echo "$_hp: $_hpe missing from the package"; exit 1; }
    done
    [ -x "$CHECK/pelmora/pelmora.gpe" ] || { echo "$_hp: pelmora.gpe is not executable"; exit 1; }
    diff -r data "$CHECK/pelmora/data" || { echo "$_hp: the packaged data differs from data/"; exit 1; }
}

# --- a desktop under test: a private display and sound server ---------------
# need_tools STATUS COMMAND...: leaves with STATUS (77: skipped) when one is missing.
need_tools() {
    _nt=$1
    shift
    for _ntc in "$@"; do
        command -v "$_ntc" > /dev/null || { echo "no $_ntc" >&2; exit "$_nt"; }
    done
}

# end_started PID...: ends the processes this script started (empty: none).
end_started() {
    for _es in "$@"; do
        [ -z "$_es" ] || kill "$_es" 2> /dev/null
    done
}

# end_game_then PID...: ends the game started as $pid first, waiting up to
# 3 s before it is killed (under sdl12-compat a game whose X display goes
# first spins), then the other processes this script started.
end_game_then() {
    if [ -n "${pid:-}" ]; then
        kill "$pid" 2> /dev/null
        for _eg in $(seq 30); do
            kill -0 "$pid" 2> /dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2> /dev/null || :
    fi
    end_started "$@"
}

# start_xvfb DIR GEOMETRY: an X display of its own (XVFB_PID); exports DISPLAY.
start_xvfb() {
    rm -f "$1/display"  # a display before it would be taken for it
    # -noreset: each xdotool call would otherwise reset the display as it
    # leaves, and a game connecting just then finds none.
    Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp -noreset 3> "$1/display" 2> /dev/null &
    XVFB_PID=$!
    # A busy machine may take seconds.
    for _sx in $(seq 400); do [ -s "$1/display" ] && break; sleep 0.05; done
    [ -s "$1/display" ] || { echo "Xvfb did not start"; return 1; }
    DISPLAY=:$(cat "$1/display")
    export DISPLAY
}

# start_pulse DIR LOG-OPTIONS...: a PulseAudio daemon with a null sink, its
# socket at DIR/socket and all its state under DIR (PULSE_PID); nothing
# reaches the user's own sound server.
start_pulse() {
    _sp=$1
    shift
    mkdir -p "$_sp"
    PULSE_RUNTIME_PATH="$_sp/runtime" PULSE_STATE_PATH="$_sp/state" \
        pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --system=false \
        -L "module-null-sink sink_name=quiet" \
        -L "module-native-protocol-unix socket=$_sp/socket auth-anonymous=1" \
        "$@" > /dev/null 2>&1 &
    PULSE_PID=$!
    for _sx in $(seq 100); do [ -S "$_sp/socket" ] && break; sleep 0.05; done
    [ -S "$_sp/socket" ] || { echo "pulseaudio did not start"; return 1; }
}

# ended TENTHS: waits up to TENTHS tenths of a second for the game started
# as $pid to end, its exit status in status; false, the game ended by
# SIGTERM, when it did not. Clears pid either way.
ended() {
    for _e in $(seq "$1"); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2> /dev/null; then kill "$pid"; wait "$pid"; pid=""; return 1; fi
    wait "$pid"
    status=$?
    pid=""
}

# need_compat FOLDER: COMPAT, the folder of libSDL-1.2.so.0 in the sdl12-compat
# unpacked under FOLDER; leaves with 77 (skipped) when there is none.
need_compat() {
    COMPAT=$(find "$1" -name libSDL-1.2.so.0 2> /dev/null | head -n 1)
    [ -n "$COMPAT" ] || { echo "no sdl12-compat in $1 (tools/setup.sh unpacks it)"; exit 77; }
    COMPAT=$(dirname "$COMPAT")
}

# line_comes OUT PATTERN TENTHS: waits up to TENTHS tenths of a second for a
# line matching PATTERN in the file OUT; false when none came. A game run
# with --trace prints a gate line ('^SDL_GetTicks') once its loop runs.
line_comes() {
    for _lc in $(seq "$3"); do
        grep -q "$2" "$1" && return 0
        sleep 0.1
    done
    return 1
}

# focus_game_window: waits for the game's window and gives it the keyboard
# (WINDOW); false when none came.
focus_game_window() {
    WINDOW=""
    for _sx in $(seq 200); do
        WINDOW=$(xdotool search --onlyvisible --name '^Pelmora$' 2> /dev/null | head -n 1)
        [ -n "$WINDOW" ] && xdotool windowfocus --sync "$WINDOW" 2> /dev/null && return 0
        WINDOW=""
        sleep 0.05
    done
    return 1
}

# --- bash only: the cached library builders ---------------------------------
# They set LOG_NAME, CACHE, THIRD_PARTY and, once building, WORK and LIC.

log() { printf '[%s %4ds] %s\n' "$LOG_NAME" "$SECONDS" "$*" >&2; }

# What a build's cache key always holds: the builder itself and the helpers
# below that shape what it builds (not the logging or the cache's upkeep).
# Callers pipe their own inputs after it into cache_hash.
cache_inputs() {
    cat "$1"
    declare -f unpack licence apply_patches run_logged build_autoconf ogg_tremor pkgconfig_file
}
cache_hash() { sha256sum | cut -c1-16; }

# cache_ready KEY LINK: true when $CACHE/KEY is complete (FORCE=1 says
# rebuild); points $CACHE/LINK at it.
cache_ready() {
    [ "${FORCE:-0}" != 1 ] && [ -f "$CACHE/$1/.complete" ] || return 1
    [ "$(readlink "$CACHE/$2" 2>/dev/null)" = "$1" ] || ln -sfn "$1" "$CACHE/$2"
    log "up to date: $CACHE/$2 -> $1"
}

# cache_begin KEY: a clean $CACHE/KEY and work folder; a failure keeps the
# work folder for a look.
cache_begin() {
    mkdir -p "$CACHE"
    rm -rf "${CACHE:?}/$1" "$CACHE/work-$1"
    WORK=$CACHE/work-$1
    mkdir -p "$CACHE/$1" "$WORK"
    trap 'log "failed; the partial tree stays in $WORK for a look"' ERR
}

# cache_finish KEY LINK: marks $CACHE/KEY complete, points LINK at it, and
# removes older builds and the work folders of failed runs, nothing else.
cache_finish() {
    rm -rf "$WORK"
    touch "$CACHE/$1/.complete"
    [ -z "$2" ] || ln -sfn "$1" "$CACHE/$2"
    local old
    for old in "$CACHE"/*; do
        case "$(basename "$old")" in
            "$1"|"$2") ;;
            work-????????????????|????????????????) [ -L "$old" ] || rm -rf "$old" ;;
        esac
    done
    trap - ERR
}

# unpack NAME: a library's source from ../shared/third_party into $WORK.
unpack() { tar -xzf "$THIRD_PARTY/$1.tar.gz" -C "$WORK"; echo "$WORK/$1"; }

# licence DIR NAME FILE...: the library's licence texts, as $LIC/NAME.txt.
licence() {
    local dir=$1 name=$2
    shift 2
    (cd "$dir" && cat "$@") > "$LIC/$name.txt"
}

# apply_patches DIR FOLDER: every patch in FOLDER, in order (-p0).
apply_patches() {
    local p
    for p in "$2"/*.patch; do
        [ -e "$p" ] || continue
        patch -d "$1" -p0 -s --no-backup-if-mismatch < "$p"
    done
}

# run_logged NAME COMMAND...: output to $WORK/NAME.log, its tail on failure.
run_logged() {
    local name=$1
    shift
    "$@" >>"$WORK/$name.log" 2>&1 || { tail -n 40 "$WORK/$name.log" >&2; exit 1; }
}

# build_autoconf DIR NAME ARGS...: configure with $CONF and ARGS, make, install.
build_autoconf() {
    local dir=$1 name=$2
    shift 2
    (cd "$dir" && run_logged "$name" ./configure "${CONF[@]}" "$@" &&
        run_logged "$name" nice -n 10 make -j"$JOBS" && run_logged "$name" make install)
    log "$name done"
}

# libogg and Tremor, whose build systems would need autotools or guess the
# host: a few C files each. ogg_tremor CC-COMMAND PREFIX AR TREMOR-FLAGS
ogg_tremor() {
    local cc=$1 prefix=$2 ar=$3 tremor_flags=$4 d f
    d=$(unpack libogg-1.3.6)
    [ -z "${LIC:-}" ] || licence "$d" libogg-1.3.6 COPYING
    mkdir -p "$prefix/include/ogg" "$prefix/lib/pkgconfig"
    sed -e 's/@INCLUDE_INTTYPES_H@/0/; s/@INCLUDE_STDINT_H@/1/; s/@INCLUDE_SYS_TYPES_H@/1/' \
        -e 's/@SIZE16@/int16_t/; s/@USIZE16@/uint16_t/; s/@SIZE32@/int32_t/; s/@USIZE32@/uint32_t/' \
        -e 's/@SIZE64@/int64_t/; s/@USIZE64@/uint64_t/' \
        "$d/include/ogg/config_types.h.in" > "$prefix/include/ogg/config_types.h"
    cp "$d/include/ogg/ogg.h" "$d/include/ogg/os_types.h" "$prefix/include/ogg/"
    for f in bitwise framing; do $cc -I"$prefix/include" -c "$d/src/$f.c" -o "$d/src/$f.o"; done
    $ar rcs "$prefix/lib/libogg.a" "$d"/src/*.o
    pkgconfig_file "$prefix" ogg ogg 1.3.6 "" -logg
    log "libogg done"

    d=$(unpack libvorbisidec-1.2.1)
    [ -z "${LIC:-}" ] || licence "$d" libvorbisidec-1.2.1 COPYING
    mkdir -p "$prefix/include/tremor"
    for f in mdct block window synthesis info floor1 floor0 vorbisfile res012 mapping0 registry \
             codebook sharedbook; do
        $cc $tremor_flags -fsigned-char -I"$prefix/include" -c "$d/$f.c" -o "$d/$f.o"
    done
    $ar rcs "$prefix/lib/libvorbisidec.a" "$d"/*.o
    cp "$d/ivorbiscodec.h" "$d/ivorbisfile.h" "$d/config_types.h" "$prefix/include/tremor/"
    pkgconfig_file "$prefix" vorbisidec tremor 1.2.1 "Requires: ogg" -lvorbisidec
    log "Tremor done"
}

# pkgconfig_file PREFIX NAME DESCRIPTION VERSION EXTRA-LINE LIBS
pkgconfig_file() {
    {
        printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\n' "$1"
        printf 'Name: %s\nDescription: %s\nVersion: %s\n' "$2" "$3" "$4"
        [ -z "$5" ] || printf '%s\n' "$5"
        printf 'Libs: -L${libdir} %s\nCflags: -I${includedir}\n' "$6"
    } > "$1/lib/pkgconfig/$2.pc"
}
