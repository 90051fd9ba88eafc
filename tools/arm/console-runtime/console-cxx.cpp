// The little of a C++ runtime that the game needs on the console, where it
// is built without exceptions, RTTI or a C++ library: allocation on malloc,
// and the library's error paths, which end the program with their message.
#include <bits/functexcept.h>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
[[noreturn]] void fail(const char* what, const char* detail) {
    std::fprintf(stderr, "fatal: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    std::fflush(nullptr);
    std::abort();
}

void* allocate(std::size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) fail("out of memory", nullptr);
    return block;
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

extern "C" void __cxa_pure_virtual() { fail("pure virtual call", nullptr); }
extern "C" void __cxa_deleted_virtual() { fail("deleted virtual call", nullptr); }

namespace std {
void __throw_bad_exception() { fail("bad exception", nullptr); }
void __throw_bad_alloc() { fail("out of memory", nullptr); }
void __throw_bad_array_new_length() { fail("bad array length", nullptr); }
void __throw_bad_cast() { fail("bad cast", nullptr); }
void __throw_bad_typeid() { fail("bad typeid", nullptr); }
void __throw_logic_error(const char* s) { fail("logic error", s); }
void __throw_domain_error(const char* s) { fail("domain error", s); }
void __throw_invalid_argument(const char* s) { fail("invalid argument", s); }
void __throw_length_error(const char* s) { fail("length error", s); }
void __throw_out_of_range(const char* s) { fail("out of range", s); }
void __throw_out_of_range_fmt(const char* s, ...) { fail("out of range", s); }
void __throw_runtime_error(const char* s) { fail("runtime error", s); }
void __throw_range_error(const char* s) { fail("range error", s); }
void __throw_overflow_error(const char* s) { fail("overflow", s); }
void __throw_underflow_error(const char* s) { fail("underflow", s); }
void __throw_bad_function_call() { fail("bad function call", nullptr); }
}  // namespace std

// The C++ library would hold std::string's code; the headers only declare it.
#include <string>
template class std::basic_string<char>;
