/* What the emulated console's own programs share. */
#ifndef PELMORA_GUEST_H
#define PELMORA_GUEST_H

#include <dirent.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

/* A small file (a /proc entry) whole, as a string; empty if it cannot be read. */
static inline void readSmall(const char *path, char *buffer, size_t size) {
    buffer[0] = '\0';
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ssize_t n = read(fd, buffer, size - 1);
    close(fd);
    buffer[n > 0 ? n : 0] = '\0';
}

/* The next user process in /proc but init and `skip`, with its status file
 * and name; 0 at the end. Kernel threads have no command line. */
static inline int nextUserProcess(DIR *proc, long skip, long *pid, char *status, size_t size,
                                  char name[32]) {
    struct dirent *entry;
    while (proc && (entry = readdir(proc))) {
        char path[64], cmdline[64];
        *pid = strtol(entry->d_name, NULL, 10);
        if (*pid <= 1 || *pid == skip) continue;
        snprintf(path, sizeof path, "/proc/%ld/cmdline", *pid);
        readSmall(path, cmdline, sizeof cmdline);
        if (!cmdline[0]) continue;
        snprintf(path, sizeof path, "/proc/%ld/status", *pid);
        readSmall(path, status, size);
        if (sscanf(status, "Name:\t%31s", name) != 1) name[0] = '\0';
        return 1;
    }
    return 0;
}

#endif
