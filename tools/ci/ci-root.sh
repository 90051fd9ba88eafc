# Fresh minimal Debian 12 roots for CI; sourced by the steps that use one
# (ci-fresh-root.sh, ci-package.sh).
#
# A bare root (debootstrap --variant=minbase bookworm, plus git) is made once
# from the package sources this machine's apt already uses and kept as a
# tarball under $PELMORA_CI_CACHE (default /var/cache/pelmora-ci), named by a
# hash of what went into it. Every run unpacks a new copy.
#
#   ci_root_new DIR      unpack a new root into DIR (made here, must not exist)
#   ci_root_mount DIR    bind /proc, /sys and /dev into it (rslave)
#   ci_root_run DIR CMD  run sh -c CMD inside, as root, CI=true, no stdin
#   ci_root_run_offline DIR CMD   the same in a network namespace of its own
#   ci_root_remove DIR   unmount everything below DIR, then delete it; refuses
#                        to delete while anything is still mounted there
#
# Needs root. The mounts are what make a careless delete dangerous: a plain
# rm -rf of a root with /dev bound inside empties the machine's own /dev.

CI_CACHE=${PELMORA_CI_CACHE:-/var/cache/pelmora-ci}
CI_SUITE=bookworm
CI_VARIANT=minbase
CI_INCLUDE=git,ca-certificates

ci_log() { echo "== ci-root: $*"; }

# The host's Debian sources for the suite and its updates and security
# suites, as "URI SUITE COMPONENT" lines, read through apt from /etc/apt.
ci_host_sources() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(ORIGIN)' \
        'Created-By: Packages' "Architecture: $(dpkg --print-architecture)" |
        awk -v s="$CI_SUITE" '$4 == "Debian" && ($2 == s || $2 == s "-updates" || $2 == s "-security") {
            print $1, $2, $3 }' |
        sort -u
}

ci_mirror() {
    ci_host_sources | awk -v s="$CI_SUITE" '$2 == s { print $1; exit }'
}

# Writes the host's sources into the root, so apt inside sees what the host sees.
ci_write_sources() {
    root=$1
    rm -f "$root/etc/apt/sources.list"
    ci_host_sources | awk '
        { key = $1 " " $2; if (!(key in comps)) order[n++] = key; comps[key] = comps[key] " " $3 }
        END { for (i = 0; i < n; i++) { split(order[i], f, " ");
                print "Types: deb\nURIs: " f[1] "\nSuites: " f[2] "\nComponents:" comps[order[i]] "\n" } }' \
        > "$root/etc/apt/sources.list.d/debian.sources"
}

. tools/lib/common.sh  # sourced from the project root
ci_need() { need_packages ci-root "$@"; }

# Prints the path of the bare root's tarball, making it first if the cache
# has none for this recipe.
ci_bare_tarball() {
    mirror=$(ci_mirror)
    if [ -z "$mirror" ]; then
        # apt lists only the sources whose indexes it has fetched.
        apt-get -o DPkg::Lock::Timeout=900 update -q >&2
        mirror=$(ci_mirror)
    fi
    if [ -z "$mirror" ]; then
        ci_log "no $CI_SUITE source in this machine's apt sources" >&2
        return 1
    fi
    ci_need debootstrap >&2
    arch=$(dpkg --print-architecture)
    # The archive's own date, as this machine last saw it: a new point release
    # or update makes a new bare root.
    release=/var/lib/apt/lists/$(echo "$mirror" | sed 's#^[a-z+]*://##; s#/*$##; s#/#_#g')_dists_${CI_SUITE}_InRelease
    archive_date=$(sed -n 's/^Date: //p' "$release" 2>/dev/null | head -n 1)
    key=$(printf '%s\n' "$CI_SUITE" "$CI_VARIANT" "$CI_INCLUDE" "$arch" "$mirror" "$archive_date" \
              "$(dpkg-query -W -f='${Version}' debootstrap)" | sha256sum | cut -c1-16)
    tarball=$CI_CACHE/bare-$CI_SUITE-$arch-$key.tar.gz
    mkdir -p "$CI_CACHE"
    # One maker at a time; a second run waits and then finds the tarball.
    (
        flock 9
        [ -s "$tarball" ] && exit 0
        # What an interrupted maker left.
        for old in "$CI_CACHE"/make.*; do
            [ ! -e "$old" ] || ci_root_remove "$old" >&2 || exit 1
        done
        ci_log "making the bare root ($CI_SUITE, $CI_VARIANT + $CI_INCLUDE) from $mirror" >&2
        work=$(mktemp -d "$CI_CACHE/make.XXXXXX")
        if ! debootstrap --variant="$CI_VARIANT" --include="$CI_INCLUDE" "$CI_SUITE" \
                "$work/root" "$mirror" >"$work/log" 2>&1; then
            tail -n 30 "$work/log" >&2
            [ -f "$work/root/debootstrap/debootstrap.log" ] && tail -n 30 "$work/root/debootstrap/debootstrap.log" >&2
            ci_root_remove "$work" >&2
            exit 1
        fi
        # debootstrap leaves no mounts behind on success; make sure before packing.
        if ci_mounts_under "$work" | grep -q .; then
            ci_log "mounts left under $work after debootstrap" >&2
            exit 1
        fi
        rm -rf "$work/root/var/cache/apt/archives/"*.deb
        tar -C "$work/root" --numeric-owner -czf "$work/bare.tar.gz" .
        mv "$work/bare.tar.gz" "$tarball"
        ci_root_remove "$work" >&2
        # Older recipes' tarballs.
        find "$CI_CACHE" -maxdepth 1 -name "bare-*.tar.gz" ! -path "$tarball" -delete
    ) 9>"$CI_CACHE/.lock" || return 1
    echo "$tarball"
}

ci_root_new() {
    root=$1
    tarball=$(ci_bare_tarball) || return 1
    mkdir "$root"
    tar -C "$root" --numeric-owner -xzf "$tarball"
    ci_write_sources "$root"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # A root that lives for one run need not sync every file dpkg writes.
    echo force-unsafe-io > "$root/etc/dpkg/dpkg.cfg.d/ci-unsafe-io"
}

# Mount points at or below DIR, deepest first.
ci_mounts_under() {
    dir=$(realpath -m "$1")
    awk -v d="$dir" '{ m = $5; gsub(/\\040/, " ", m); if (m == d || index(m, d "/") == 1) print m }' \
        /proc/self/mountinfo | sort -r
}

ci_root_mount() {
    root=$1
    for fs in proc sys dev; do
        mkdir -p "$root/$fs"
        mount --rbind "/$fs" "$root/$fs"
        mount --make-rslave "$root/$fs"
    done
}

ci_root_run() {
    root=$1
    shift
    $CI_ROOT_NETWORK chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI=true \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/sh -c "$*" </dev/null
}

# The same without the machine's network. X clients try the abstract socket
# @/tmp/.X11-unix/XN first, which lives in the network namespace: without one
# of its own, a client in the root can reach another X server on the machine.
ci_root_run_offline() {
    CI_ROOT_NETWORK="unshare --net"
    status=0
    ci_root_run "$@" || status=$?
    CI_ROOT_NETWORK=""
    return $status
}
CI_ROOT_NETWORK=""

# Processes whose root directory is DIR or below: what a run started in the
# root and left behind (dpkg under apt's pseudo-terminal has its own session,
# so a signal to the run's process group misses it).
ci_pids_in() {
    dir=$(realpath -m "$1")
    [ "$dir" != / ] || return 1
    for p in /proc/[0-9]*; do
        r=$(readlink "$p/root" 2>/dev/null) || continue
        case "$r" in "$dir" | "$dir"/*) echo "${p#/proc/}" ;; esac
    done
}

ci_root_remove() {
    root=$1
    [ -e "$root" ] || return 0
    case $(realpath -m "$root") in /) ci_log "refusing to remove /" >&2; return 1 ;; esac
    for try in 1 2 3 4 5; do
        pids=$(ci_pids_in "$root")
        [ -z "$pids" ] || kill $([ "$try" -lt 3 ] && echo -TERM || echo -KILL) $pids 2>/dev/null || true
        for m in $(ci_mounts_under "$root"); do
            umount -R "$m" 2>/dev/null || true
        done
        [ -n "$(ci_mounts_under "$root")" ] || break
        sleep 1
    done
    left=$(ci_mounts_under "$root")
    if [ -n "$left" ]; then
        ci_log "refusing to delete $root, still mounted there:" >&2
        echo "$left" >&2
        return 1
    fi
    # --one-file-system: should a mount appear after the check, rm stops at it.
    rm -rf --one-file-system "$root"
}
