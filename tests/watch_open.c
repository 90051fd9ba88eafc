/* Preloaded into a desktop or simulator run: any attempt to open /dev/mem or
 * /dev/GPIO is written to the file named by PELMORA_OPEN_LOG and refused.
 * Every opening call a program or library can reach through the dynamic
 * linker is watched: the open and openat families, their fortified forms,
 * and fopen. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int forbidden(const char* path) {
    if (!path || (strcmp(path, "/dev/mem") != 0 && strcmp(path, "/dev/GPIO") != 0)) return 0;
    const char* log = getenv("PELMORA_OPEN_LOG");
    FILE* f = log ? fopen(log, "a") : NULL;
    if (f) {
        fprintf(f, "%s\n", path);
        fclose(f);
    }
    return 1;
}

#define WATCH(name)                                                           \
    int name(const char* path, int flags, ...) {                              \
        static int (*real)(const char*, int, ...);                            \
        if (!real) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #name); \
        if (forbidden(path)) {                                                \
            errno = EACCES;                                                   \
            return -1;                                                        \
        }                                                                     \
        va_list args;                                                         \
        va_start(args, flags);                                                \
        int mode = va_arg(args, int);                                         \
        va_end(args);                                                         \
        return real(path, flags, mode);                                       \
    }

WATCH(open)
WATCH(open64)

#define WATCH_AT(name)                                                        \
    int name(int dir, const char* path, int flags, ...) {                     \
        static int (*real)(int, const char*, int, ...);                       \
        if (!real) real = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, #name); \
        if (forbidden(path)) {                                                \
            errno = EACCES;                                                   \
            return -1;                                                        \
        }                                                                     \
        va_list args;                                                         \
        va_start(args, flags);                                                \
        int mode = va_arg(args, int);                                         \
        va_end(args);                                                         \
        return real(dir, path, flags, mode);                                  \
    }

WATCH_AT(openat)
WATCH_AT(openat64)

#define WATCH_FORTIFIED(name)                                                 \
    int name(const char* path, int flags) {                                   \
        static int (*real)(const char*, int);                                 \
        if (!real) real = (int (*)(const char*, int))dlsym(RTLD_NEXT, #name); \
        if (forbidden(path)) {                                                \
            errno = EACCES;                                                   \
            return -1;                                                        \
        }                                                                     \
        return real(path, flags);                                             \
    }

WATCH_FORTIFIED(__open_2)
WATCH_FORTIFIED(__open64_2)

#define WATCH_STREAM(name)                                                    \
    FILE* name(const char* path, const char* how) {                           \
        static FILE* (*real)(const char*, const char*);                       \
        if (!real) real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, #name); \
        if (forbidden(path)) {                                                \
            errno = EACCES;                                                   \
            return NULL;                                                      \
        }                                                                     \
        return real(path, how);                                               \
    }

WATCH_STREAM(fopen)
WATCH_STREAM(fopen64)
