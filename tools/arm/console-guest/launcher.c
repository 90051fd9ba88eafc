/* Stands in for the console's launcher: says what it was handed by the
 * game's hand-over, and whether the devices the real one uses are free. */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "guest.h"

/* "ok" or the error, one word, so the report stays NAME=VALUE pairs. */
static const char *tryOpen(const char *path, int flags, char *answer, size_t size) {
    int fd = open(path, flags | O_CLOEXEC);
    if (fd >= 0) {
        close(fd);
        return "ok";
    }
    snprintf(answer, size, "%s", strerror(errno));
    for (char *c = answer; *c; ++c)
        if (*c == ' ') *c = '_';
    return answer;
}

int main(int argc, char **argv) {
    (void)argc;
    char cwd[256] = "?", fds[512] = "", others[512] = "";
    if (!getcwd(cwd, sizeof cwd)) strcpy(cwd, "?");

    DIR *dir = opendir("/proc/self/fd");
    struct dirent *entry;
    while (dir && (entry = readdir(dir))) {
        if (entry->d_name[0] == '.' || atoi(entry->d_name) == dirfd(dir)) continue;
        size_t used = strlen(fds);
        snprintf(fds + used, sizeof fds - used, "%s%s", used ? "," : "", entry->d_name);
    }
    if (dir) closedir(dir);

    /* Any process but init and this one; kernel threads have no command line. */
    dir = opendir("/proc");
    long pid;
    char status[256], name[32];
    while (nextUserProcess(dir, getpid(), &pid, status, sizeof status, name)) {
        size_t used = strlen(others);
        snprintf(others + used, sizeof others - used, "%s%ld:%s", used ? "," : "", pid, name);
    }
    if (dir) closedir(dir);

    /* Non-blocking: a busy sound device would otherwise wait for its holder. */
    char dspError[64], fbError[64];
    const char *dsp = tryOpen("/dev/dsp", O_WRONLY | O_NONBLOCK, dspError, sizeof dspError);
    const char *fb = tryOpen("/dev/fb0", O_RDWR, fbError, sizeof fbError);
    printf("@@ LAUNCHER argv0=%s cwd=%s fds=%s others=%s dsp=%s fb0=%s\n", argv[0], cwd, fds,
           others[0] ? others : "none", dsp, fb);
    fflush(stdout);
    return 0;
}
