/* The port's program asks the firmware's glibc only for what every glibc of
 * its architecture has (2.17 on aarch64, 2.4 on armhf), although it is built
 * against Debian 12's 2.36. The link wraps (--wrap) the few calls whose
 * default versions are newer and sends them here, to the old versions, which
 * glibc keeps for old programs:
 *   __libc_start_main  2.34 runs the program's constructors itself; older
 *                      ones run what they are handed, so they get them here
 *   stat, fstat        2.33 made them functions; before, __xstat64 and
 *                      __fxstat64 with the structure's version
 *   dlsym              2.34 moved it into libc, at a new version
 * and answers two that only static libstdc++'s unused parts name:
 *   __libc_single_threaded (2.32): "perhaps not", so libstdc++ always locks
 *   arc4random (2.36), getentropy (2.25): from /dev/urandom
 */
#define _GNU_SOURCE
#define _FILE_OFFSET_BITS 64
#include <fcntl.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__aarch64__)
#define FLOOR "GLIBC_2.17"
#define STAT_VERSION 0 /* _STAT_VER of the generic layout */
#elif defined(__arm__)
#define FLOOR "GLIBC_2.4"
#define STAT_VERSION 3 /* _STAT_VER_LINUX */
#else
#error "the port is aarch64 or armhf"
#endif

typedef int (*MainFunction)(int, char**, char**);
typedef void (*InitFunction)(int, char**, char**);

int oldStartMain(MainFunction, int, char**, InitFunction, void (*)(void), void (*)(void), void*);
int oldXstat(int, const char*, struct stat*);
int oldFxstat(int, int, struct stat*);
void* oldDlsym(void*, const char*);
__asm__(".symver oldStartMain,__libc_start_main@" FLOOR);
__asm__(".symver oldXstat,__xstat64@" FLOOR);
__asm__(".symver oldFxstat,__fxstat64@" FLOOR);
__asm__(".symver oldDlsym,dlsym@" FLOOR);

extern InitFunction __init_array_start[] __attribute__((visibility("hidden")));
extern InitFunction __init_array_end[] __attribute__((visibility("hidden")));
void _init(void);

/* What glibc before 2.34 had the program carry (__libc_csu_init). */
static void runConstructors(int argc, char** argv, char** environment) {
    _init();
    for (InitFunction* f = __init_array_start; f < __init_array_end; ++f)
        (*f)(argc, argv, environment);
}

int __wrap___libc_start_main(MainFunction main, int argc, char** argv, InitFunction init,
                             void (*fini)(void), void (*rtldFini)(void), void* stackEnd) {
    (void)init;
    (void)fini; /* the destructors are the loader's, on every version */
    return oldStartMain(main, argc, argv, runConstructors, NULL, rtldFini, stackEnd);
}

int __wrap_stat(const char* path, struct stat* info) {
    return oldXstat(STAT_VERSION, path, info);
}
int __wrap_stat64(const char* path, struct stat* info) {
    return oldXstat(STAT_VERSION, path, info);
}
int __wrap_fstat(int fd, struct stat* info) { return oldFxstat(STAT_VERSION, fd, info); }
int __wrap_fstat64(int fd, struct stat* info) { return oldFxstat(STAT_VERSION, fd, info); }

void* __wrap_dlsym(void* handle, const char* name) { return oldDlsym(handle, name); }

char __wrap___libc_single_threaded = 0;

int __wrap_getentropy(void* buffer, size_t length) {
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    size_t got = 0;
    while (got < length) {
        ssize_t n = read(fd, (char*)buffer + got, length - got);
        if (n <= 0) break;
        got += (size_t)n;
    }
    close(fd);
    return got == length ? 0 : -1;
}

uint32_t __wrap_arc4random(void) {
    uint32_t value = 0;
    __wrap_getentropy(&value, sizeof value);
    return value;
}
