/* What the emulated console's own programs share. */
#ifndef PELMORA_GUEST_H
#define PELMORA_GUEST_H

#include <fcntl.h>
#include <stddef.h>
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

#endif
