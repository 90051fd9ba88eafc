/* The emulated console's init: mounts, the button FIFO, the game and its
 * launcher, driven line by line from the serial port by the host's test.
 * Built for the console's C library (old ABI, ARMv4T), as the game is.
 *
 * Commands (one a line):  start vt|novt   b HEXWORD   t HEXWORD MS (a tap)
 *                         ps   time   clock SECONDS   kill SIG   run PATH   trace
 * Replies start with "@@ " so they stand apart from the game's own output. */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "guest.h"

#ifndef __WALL
#define __WALL 0x40000000
#endif

static int gpio = -1;
static pid_t game = -1;
/* The programs' output, passed on to the serial port less the game's
 * per-pass trace, which would flood it and slow the game down. */
static int output[2] = {-1, -1};
static char pending[4096];
static size_t pendingUsed;
static unsigned long traceLines;

static void say(const char *format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(line, sizeof line - 1, format, args);
    va_end(args);
    if (n < 0) return;
    if (n > (int)sizeof line - 2) n = sizeof line - 2;
    line[n++] = '\n';
    (void)!write(1, "@@ ", 3);
    (void)!write(1, line, n);
}

static void sleepMs(long ms) {
    struct timespec span = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&span, &span) != 0 && errno == EINTR) {
    }
}

static long field(const char *status, const char *name) {
    const char *at = strstr(status, name);
    return at ? strtol(at + strlen(name), NULL, 10) : -1;
}

/* Every user process but init: kernel threads have no command line. */
static void listProcesses(void) {
    DIR *proc = opendir("/proc");
    long pid;
    char status[1024], name[32];
    while (nextUserProcess(proc, 1, &pid, status, sizeof status, name)) {
        say("PROC %ld %ld %ld %s", pid, field(status, "\nTgid:\t"), field(status, "\nPPid:\t"), name);
    }
    if (proc) closedir(proc);
    say("PS END");
}

/* No virtual terminal at all: the game must start without one. */
static void removeTerminals(void) {
    char path[32];
    unlink("/dev/tty0");
    unlink("/dev/tty");
    for (int i = 1; i < 64; ++i) {
        snprintf(path, sizeof path, "/dev/tty%d", i);
        unlink(path);
    }
}

static pid_t startProgram(const char *dir, const char *program) {
    if (output[0] < 0) {
        if (pipe(output) != 0) say("pipe failed");
        fcntl(output[0], F_SETFD, FD_CLOEXEC);
        fcntl(output[1], F_SETFD, FD_CLOEXEC);
    }
    pid_t pid = fork();
    if (pid == 0) {
        char *argv[] = {(char *)program, NULL};
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(output[1], 1);
        dup2(output[1], 2);
        if (null > 2) close(null);
        /* What a launcher would pass on: no SDL settings of any kind. */
        char *envp[] = {"PATH=/bin", "HOME=/", NULL};
        setsid();
        if (chdir(dir) != 0) _exit(126);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, NULL);
        execve(program, argv, envp);
        _exit(127);
    }
    return pid;
}

static void passOutput(void) {
    ssize_t n = read(output[0], pending + pendingUsed, sizeof pending - pendingUsed);
    if (n <= 0) return;
    pendingUsed += (size_t)n;
    char *start = pending, *end;
    while ((end = memchr(start, '\n', pending + pendingUsed - start))) {
        size_t length = (size_t)(end - start) + 1;
        if (!strncmp(start, "SDL_GetTicks", 12))
            ++traceLines;
        else
            (void)!write(1, start, length);
        start = end + 1;
    }
    pendingUsed -= (size_t)(start - pending);
    memmove(pending, start, pendingUsed);
    if (pendingUsed == sizeof pending) {
        (void)!write(1, pending, pendingUsed);
        pendingUsed = 0;
    }
}

static void command(char *line) {
    char *arg = strchr(line, ' ');
    if (arg) *arg++ = '\0';
    if (!strcmp(line, "b") && arg) {
        uint32_t word = (uint32_t)strtoul(arg, NULL, 16);
        if (write(gpio, &word, sizeof word) != (ssize_t)sizeof word) say("GPIO write failed");
    } else if (!strcmp(line, "t") && arg) {
        /* A tap: held from the pass that reads it until MS later. */
        char *rest;
        uint32_t word = (uint32_t)strtoul(arg, &rest, 16), none = 0;
        long ms = strtol(rest, NULL, 10);
        int pending = 0, waited = 0;
        (void)!write(gpio, &word, sizeof word);
        while (ioctl(gpio, FIONREAD, &pending) == 0 && pending > 0 && waited < 5000) {
            sleepMs(2);
            waited += 2;
        }
        sleepMs(ms);
        (void)!write(gpio, &none, sizeof none);
        say("TAPPED %d", waited);
    } else if (!strcmp(line, "start") && arg) {
        if (!strcmp(arg, "novt")) removeTerminals();
        game = startProgram("/mnt/sd/pelmora", "./pelmora.gpe");
        say("STARTED %d", (int)game);
    } else if (!strcmp(line, "run") && arg) {
        say("STARTED %d", (int)startProgram("/", arg));
    } else if (!strcmp(line, "ps")) {
        listProcesses();
    } else if (!strcmp(line, "time")) {
        struct timeval now;
        gettimeofday(&now, NULL);
        say("TIME %ld.%06ld", (long)now.tv_sec, (long)now.tv_usec);
    } else if (!strcmp(line, "clock") && arg) {
        /* The game deals its well from the calendar second: the test picks it. */
        struct timeval then = {strtol(arg, NULL, 10), 0};
        say("CLOCK %d", settimeofday(&then, NULL));
    } else if (!strcmp(line, "trace")) {
        say("TRACE %lu", traceLines);
    } else if (!strcmp(line, "kill") && arg) {
        say("KILL %d", game > 0 ? kill(game, atoi(arg)) : -1);
    } else if (line[0]) {
        say("UNKNOWN %s", line);
    }
}

int main(void) {
    mount("proc", "/proc", "proc", 0, NULL);
    mount("devtmpfs", "/dev", "devtmpfs", 0, NULL);
    mount("tmpfs", "/tmp", "tmpfs", 0, NULL);
    int console = open("/dev/ttyAMA0", O_RDWR);
    if (console >= 0) {
        dup2(console, 0);
        dup2(console, 1);
        dup2(console, 2);
        if (console > 2) close(console);
    }
    struct termios raw;
    if (tcgetattr(0, &raw) == 0) {
        cfmakeraw(&raw);
        raw.c_oflag |= OPOST | ONLCR;
        tcsetattr(0, TCSANOW, &raw);
    }
    mkfifo("/dev/GPIO", 0600);
    /* Held open read-write so the game's reads never see an end. */
    gpio = open("/dev/GPIO", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    struct timeval epoch = {1000000000, 0};
    settimeofday(&epoch, NULL);
    say("READY");

    char line[256];
    size_t used = 0;
    for (;;) {
        int status;
        pid_t gone;
        /* What a program wrote before it ended is passed on before its end. */
        struct pollfd drain = {output[0], POLLIN, 0};
        while (output[0] >= 0 && poll(&drain, 1, 0) > 0 && (drain.revents & POLLIN)) passOutput();
        while ((gone = waitpid(-1, &status, WNOHANG | __WALL)) > 0)
            say("EXIT %d %d", (int)gone, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        struct pollfd in[2] = {{0, POLLIN, 0}, {output[0], POLLIN, 0}};
        if (poll(in, output[0] < 0 ? 1 : 2, 50) <= 0) continue;
        if (output[0] >= 0 && (in[1].revents & POLLIN)) passOutput();
        if (!(in[0].revents & POLLIN)) continue;
        char c;
        if (read(0, &c, 1) != 1) continue;
        if (c == '\r' || c == '\n') {
            line[used] = '\0';
            command(line);
            used = 0;
        } else if (used < sizeof line - 1) {
            line[used++] = c;
        }
    }
}
