# The handheld port's program and folder (included when cmake/port.cmake is
# the toolchain): the desktop program, its C++ library inside it, on any
# glibc of its architecture (tools/port/glibc_floor.c says how).
set(PELMORA_PORT_WRAPPED __libc_start_main stat stat64 fstat fstat64 dlsym
    __libc_single_threaded arc4random getentropy)
target_sources(pelmora PRIVATE tools/port/glibc_floor.c)
list(TRANSFORM PELMORA_PORT_WRAPPED PREPEND "LINKER:--wrap=")
# libdl: where glibc before 2.34 keeps dlsym.
target_link_options(pelmora PRIVATE -static-libstdc++ ${PELMORA_PORT_WRAPPED}
  LINKER:--gc-sections LINKER:--as-needed LINKER:--hash-style=both)
target_link_libraries(pelmora PRIVATE -Wl,--push-state,--no-as-needed -l:libdl.so.2 -Wl,--pop-state)
