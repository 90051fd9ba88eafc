/* Included ahead of every C++ file built for the console. libstdc++'s
   headers name a few things this C library (built without locales) lacks;
   declaring them is enough as long as nothing uses them. */
#ifndef CONSOLE_CXX_H
#define CONSOLE_CXX_H
extern "C" {
int at_quick_exit(void (*function)(void)) noexcept;
void quick_exit(int status) noexcept __attribute__((__noreturn__));
struct timespec;
int timespec_get(struct timespec* time, int base) noexcept;
struct __console_locale;
typedef struct __console_locale* __locale_t;
}
#endif
