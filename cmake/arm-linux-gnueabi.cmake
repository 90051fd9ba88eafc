# Cross toolchain for 32-bit ARM Linux, EABI soft-float, little-endian.
#
#   tools/arm/make-arm-sysroot.sh
#   cmake -S . -B build-arm/build -DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/arm-linux-gnueabi.cmake
#
# Settings (cache variable, else environment variable of the same name):
#   PELMORA_CROSS_PREFIX  compiler prefix, may include a directory
#                         (default arm-linux-gnueabi-, Debian's cross gcc)
#   PELMORA_SYSROOT       target root with headers and libraries
#                         (default build-arm/sysroot, made by tools/arm/make-arm-sysroot.sh)
#   PELMORA_ARM_FLAGS     code generation flags (default -march=armv5te -mfloat-abi=soft -marm)
#   PELMORA_QEMU_CPU      CPU model for qemu-arm (default arm926)
#
# Debian's armel libraries are built for ARMv5TE, so -march=armv4t (ARM920T)
# only makes sense with a sysroot and toolchain that are themselves v4t.

# Settings come from the cache on the first run and from the environment inside
# try_compile(); exporting them keeps both in agreement.
foreach(_pelmora_setting PELMORA_CROSS_PREFIX PELMORA_SYSROOT PELMORA_ARM_FLAGS PELMORA_QEMU_CPU)
  if(NOT DEFINED ${_pelmora_setting} AND DEFINED ENV{${_pelmora_setting}})
    set(${_pelmora_setting} "$ENV{${_pelmora_setting}}")
  endif()
endforeach()
if(NOT DEFINED PELMORA_CROSS_PREFIX)
  set(PELMORA_CROSS_PREFIX "arm-linux-gnueabi-")
endif()
if(NOT DEFINED PELMORA_SYSROOT)
  get_filename_component(PELMORA_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build-arm/sysroot" ABSOLUTE)
endif()
if(NOT DEFINED PELMORA_ARM_FLAGS)
  set(PELMORA_ARM_FLAGS "-march=armv5te -mfloat-abi=soft -marm")
endif()
if(NOT DEFINED PELMORA_QEMU_CPU)
  set(PELMORA_QEMU_CPU "arm926")
endif()
set(PELMORA_CROSS_PREFIX "${PELMORA_CROSS_PREFIX}" CACHE STRING "Cross compiler prefix")
set(PELMORA_SYSROOT "${PELMORA_SYSROOT}" CACHE PATH "Target sysroot")
set(PELMORA_ARM_FLAGS "${PELMORA_ARM_FLAGS}" CACHE STRING "ARM code generation flags")
set(PELMORA_QEMU_CPU "${PELMORA_QEMU_CPU}" CACHE STRING "qemu-arm CPU model")
foreach(_pelmora_setting PELMORA_CROSS_PREFIX PELMORA_SYSROOT PELMORA_ARM_FLAGS PELMORA_QEMU_CPU)
  set(ENV{${_pelmora_setting}} "${${_pelmora_setting}}")
endforeach()

if(NOT EXISTS "${PELMORA_SYSROOT}/usr/include")
  message(FATAL_ERROR "No sysroot at ${PELMORA_SYSROOT}: run tools/arm/make-arm-sysroot.sh "
                      "or set PELMORA_SYSROOT")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)

set(CMAKE_C_COMPILER "${PELMORA_CROSS_PREFIX}gcc")
set(CMAKE_CXX_COMPILER "${PELMORA_CROSS_PREFIX}g++")
set(CMAKE_AR "${PELMORA_CROSS_PREFIX}ar" CACHE FILEPATH "")
set(CMAKE_RANLIB "${PELMORA_CROSS_PREFIX}ranlib" CACHE FILEPATH "")
set(CMAKE_STRIP "${PELMORA_CROSS_PREFIX}strip" CACHE FILEPATH "")

set(CMAKE_SYSROOT "${PELMORA_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${PELMORA_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_C_FLAGS_INIT "${PELMORA_ARM_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${PELMORA_ARM_FLAGS}")

# Libraries needed only by other libraries (libvorbisfile behind SDL_mixer,
# libpulsecommon in PulseAudio's private RUNPATH) must be found at link time.
# Debian's cross ld searches the sysroot by itself; device toolchains whose ld
# lacks the multiarch search dirs need these -rpath-link paths.
set(_pelmora_rpath_link "")
foreach(_pelmora_dir lib/arm-linux-gnueabi usr/lib/arm-linux-gnueabi
                     usr/lib/arm-linux-gnueabi/pulseaudio)
  if(IS_DIRECTORY "${PELMORA_SYSROOT}/${_pelmora_dir}")
    string(APPEND _pelmora_rpath_link " -Wl,-rpath-link,${PELMORA_SYSROOT}/${_pelmora_dir}")
  endif()
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_pelmora_rpath_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_pelmora_rpath_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_pelmora_rpath_link}")

# Tests (ctest) and custom commands run target programs under qemu; -L lets
# the target's /lib/ld-linux.so.3 and libraries come from the sysroot.
set(CMAKE_CROSSCOMPILING_EMULATOR "qemu-arm;-cpu;${PELMORA_QEMU_CPU};-L;${PELMORA_SYSROOT}")

# pkg-config must not see the host's .pc files.
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR}
    "${PELMORA_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig:${PELMORA_SYSROOT}/usr/lib/pkgconfig:${PELMORA_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${PELMORA_SYSROOT}")
