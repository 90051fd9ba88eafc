# The console's own build: static, old ARM ABI, ARMv4T, on uClibc-ng and the
# libraries made by tools/arm/make-console-sysroot.sh.
#
#   tools/arm/make-console-sysroot.sh
#   cmake -S . -B build-console -DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/console.cmake
#
# PELMORA_CONSOLE_SYSROOT (cache or environment variable) names the sysroot;
# default /var/cache/pelmora-console/sysroot.

if(NOT DEFINED PELMORA_CONSOLE_SYSROOT AND DEFINED ENV{PELMORA_CONSOLE_SYSROOT})
  set(PELMORA_CONSOLE_SYSROOT "$ENV{PELMORA_CONSOLE_SYSROOT}")
endif()
if(NOT DEFINED PELMORA_CONSOLE_SYSROOT)
  set(PELMORA_CONSOLE_SYSROOT "/var/cache/pelmora-console/sysroot")
endif()
# The link named "sysroot" moves when the sysroot is rebuilt; the build
# follows it rather than keeping the folder it first saw.
set(PELMORA_CONSOLE_SYSROOT "${PELMORA_CONSOLE_SYSROOT}" CACHE PATH "Console sysroot")
set(ENV{PELMORA_CONSOLE_SYSROOT} "${PELMORA_CONSOLE_SYSROOT}")
if(NOT EXISTS "${PELMORA_CONSOLE_SYSROOT}/bin/arm-console-linux-gcc")
  message(FATAL_ERROR "No console sysroot at ${PELMORA_CONSOLE_SYSROOT}: "
                      "run tools/arm/make-console-sysroot.sh")
endif()

set(PELMORA_CONSOLE ON)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER "${PELMORA_CONSOLE_SYSROOT}/bin/arm-console-linux-gcc")
set(CMAKE_CXX_COMPILER "${PELMORA_CONSOLE_SYSROOT}/bin/arm-console-linux-g++")
set(CMAKE_AR "${PELMORA_CONSOLE_SYSROOT}/bin/arm-console-linux-ar" CACHE FILEPATH "")
set(CMAKE_RANLIB "${PELMORA_CONSOLE_SYSROOT}/bin/arm-console-linux-ranlib" CACHE FILEPATH "")
set(CMAKE_STRIP "${PELMORA_CONSOLE_SYSROOT}/bin/arm-console-linux-strip" CACHE FILEPATH "")
set(CMAKE_OBJDUMP "${PELMORA_CONSOLE_SYSROOT}/bin/arm-console-linux-objdump" CACHE FILEPATH "")

# SDL_gfx's header includes <SDL.h>, as SDL's own scripts expect.
set(CMAKE_C_FLAGS_INIT "-isystem ${PELMORA_CONSOLE_SYSROOT}/usr/include/SDL")
set(CMAKE_CXX_FLAGS_INIT "-isystem ${PELMORA_CONSOLE_SYSROOT}/usr/include/SDL")

set(CMAKE_FIND_ROOT_PATH "${PELMORA_CONSOLE_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_LIBRARY_SUFFIXES ".a")

# Everything is static: the libraries behind SDL's companions are named too.
set(PELMORA_STATIC_LIBS
  "${PELMORA_CONSOLE_SYSROOT}/usr/lib/libfreetype.a"
  "${PELMORA_CONSOLE_SYSROOT}/usr/lib/libpng16.a"
  "${PELMORA_CONSOLE_SYSROOT}/usr/lib/libvorbisidec.a"
  "${PELMORA_CONSOLE_SYSROOT}/usr/lib/libogg.a"
  "${PELMORA_CONSOLE_SYSROOT}/usr/lib/libz.a"
  -lm -lpthread)

# ti925t: an ARMv4T model that refuses any newer instruction, as the console would.
set(CMAKE_CROSSCOMPILING_EMULATOR "qemu-arm;-cpu;ti925t")

set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR} "${PELMORA_CONSOLE_SYSROOT}/usr/lib/pkgconfig")
