#!/bin/sh
# The console's own program under an emulated ARMv4T, with stand-in device
# files at the real paths: a private mount namespace gets its own /dev with a
# FIFO as /dev/GPIO and a sparse file as /dev/mem. The program must reach its
# main loop (reading the buttons frame after frame, with the register block
# mapped) and make only system calls that the console's Linux 2.4 has.
# Usage: console_smoke.sh PROGRAM   (from the project root; root, or user
# namespaces allowed)
set -eu
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

# Every system call the run may make; each is in Linux 2.4's ARM table.
# Newer ones (exit_group, set_tid_address, futex, clock_gettime, openat,
# statx, getrandom, ...) must not appear.
ALLOWED="access brk chdir clone close execve exit fcntl fcntl64 fstat64 getcwd
getdents getdents64 getegid32 geteuid32 getgid32 getpid getppid getuid32
gettimeofday ioctl kill lseek _llseek lstat64 mmap2 mprotect mremap munmap
nanosleep _newselect open pipe poll pread64 read readlink rt_sigaction rt_sigprocmask
rt_sigreturn rt_sigsuspend sched_getparam sched_getscheduler sched_setscheduler
sched_yield select setrlimit sigaction sigprocmask sigreturn stat64 time
ugetrlimit uname write writev"

if [ "${CONSOLE_SMOKE_INSIDE:-}" != 1 ]; then
    if [ "$(id -u)" -eq 0 ]; then share="unshare --mount"; else share="unshare --mount --map-root-user"; fi
    if ! $share true 2>/dev/null; then
        echo "console_smoke: no private mount namespace here; skipped"
        exit 77
    fi
    CONSOLE_SMOKE_INSIDE=1 exec $share --propagation private sh "$0" "$program"
fi

work=$(mktemp -d)
trap 'umount -R /dev 2>/dev/null || true; umount -R "$work/dev" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/dev"
mount -t tmpfs stand-in "$work/dev"
mkfifo "$work/dev/GPIO"
truncate -s $((0xC0010000)) "$work/dev/mem"
for node in null zero urandom; do
    touch "$work/dev/$node"
    mount --bind "/dev/$node" "$work/dev/$node"
done
mount --rbind "$work/dev" /dev
[ -p /dev/GPIO ] && [ -f /dev/mem ] && [ -c /dev/null ] || { echo "console_smoke: stand-in /dev not in place"; exit 1; }

log=$work/strace.log
# SDL takes SIGTERM as a quit request, so the run is ended by SIGKILL; the
# timeout keeps the log small whatever happens below.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout -s KILL 120 qemu-arm -cpu ti925t -strace -D "$log" "$program" > "$work/out" 2>&1 &
pid=$!

# The main loop reads the button device every frame, a word at a time and
# without blocking (the FIFO stays empty), and never sleeps: the log grows
# fast, so it is looked at often and the run ended soon. The threads' lines
# interleave, so a call and its result may be apart.
button_read=' read([0-9]*,0x[0-9a-f]*,4) = -1 errno=11 '
reads=0
waited=0
while [ "$waited" -lt 1000 ] && kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    # Under load qemu may not have made its log yet: that is no reads, not
    # a reason to stop waiting.
    reads=$(grep -c -m 50 "$button_read" "$log" 2>/dev/null || true)
    reads=${reads:-0}
    [ "$reads" -lt 50 ] || break
done
kill -KILL $(ps -o pid= --ppid "$pid") 2>/dev/null || true
wait "$pid" 2>/dev/null || true

fail=0
if [ "$reads" -lt 50 ]; then
    echo "console_smoke: the main loop was not reached ($reads reads of /dev/GPIO); output:"
    cat "$work/out"
    tail -n 20 "$log"
    fail=1
fi
# O_CLOEXEC is a bit Linux 2.4 does not know and leaves alone.
grep -qE ' open\("/dev/GPIO",O_RDWR\|O_LARGEFILE\|O_NONBLOCK(\|O_CLOEXEC)?\)' "$log" ||
    { echo "console_smoke: /dev/GPIO was not opened read-write, non-blocking"; fail=1; }
grep -qE ' open\("/dev/mem",O_RDWR\|O_LARGEFILE(\|O_CLOEXEC)?\)' "$log" ||
    { echo "console_smoke: /dev/mem was not opened"; fail=1; }
grep -q ' mmap2(NULL,65536,PROT_READ|PROT_WRITE,MAP_SHARED,[0-9]*,0xc0000)' "$log" ||
    { echo "console_smoke: the register block was not mapped shared at 0xC0000000"; fail=1; }

# qemu names each call after the caller's id; threads' lines may interleave.
# An unknown or newer call is a failure.
calls=$(grep -oE '[0-9]+ [a-z_][a-z0-9_]*\(' "$log" | sed 's/^[0-9]* //; s/($//' | sort -u)
for call in $calls; do
    case " $(echo $ALLOWED) " in
        *" $call "*) ;;
        *) echo "console_smoke: system call not in the 2.4 list: $call"; fail=1 ;;
    esac
done
if grep -q 'Unknown syscall' "$log"; then
    echo "console_smoke: a system call qemu does not know:"
    grep 'Unknown syscall' "$log" | sort -u | head
    fail=1
fi
echo "console_smoke: $reads reads of /dev/GPIO; system calls: $(echo $calls)"
exit $fail
