# Cross toolchain for the handheld port: today's ARM handhelds, aarch64 or
# armhf, with Debian 12's cross compilers against a root of Debian's packages.
#
#   root=$(tools/port/make-port-root.sh arm64)
#   cmake -S . -B build-port-aarch64 -DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/port.cmake \
#         -DPELMORA_PORT_ARCH=aarch64 -DPELMORA_SYSROOT=$root
#
# Settings (cache variable, else environment variable of the same name):
#   PELMORA_PORT_ARCH  aarch64 or armhf
#   PELMORA_SYSROOT    the root of Debian's packages for it
# tools/port/build-port.sh does all of this and makes the port's folder.

foreach(_pelmora_setting PELMORA_PORT_ARCH PELMORA_SYSROOT)
  if(NOT DEFINED ${_pelmora_setting} AND DEFINED ENV{${_pelmora_setting}})
    set(${_pelmora_setting} "$ENV{${_pelmora_setting}}")
  endif()
  set(${_pelmora_setting} "${${_pelmora_setting}}" CACHE STRING "")
  set(ENV{${_pelmora_setting}} "${${_pelmora_setting}}")
endforeach()

if(PELMORA_PORT_ARCH STREQUAL "aarch64")
  set(_pelmora_triplet aarch64-linux-gnu)
  set(_pelmora_qemu qemu-aarch64)
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
elseif(PELMORA_PORT_ARCH STREQUAL "armhf")
  set(_pelmora_triplet arm-linux-gnueabihf)
  set(_pelmora_qemu qemu-arm)
  set(CMAKE_SYSTEM_PROCESSOR arm)
else()
  message(FATAL_ERROR "PELMORA_PORT_ARCH must be aarch64 or armhf, not '${PELMORA_PORT_ARCH}'")
endif()
if(NOT EXISTS "${PELMORA_SYSROOT}/usr/include/SDL/SDL.h")
  message(FATAL_ERROR "No root at '${PELMORA_SYSROOT}': run tools/port/make-port-root.sh")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_LIBRARY_ARCHITECTURE ${_pelmora_triplet})
set(CMAKE_C_COMPILER ${_pelmora_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${_pelmora_triplet}-g++)
set(CMAKE_STRIP ${_pelmora_triplet}-strip CACHE FILEPATH "")
set(CMAKE_SYSROOT "${PELMORA_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${PELMORA_SYSROOT}")
# Headers, libraries and packages from the root alone; programs from this machine.
foreach(_pelmora_kind LIBRARY INCLUDE PACKAGE)
  set(CMAKE_FIND_ROOT_PATH_MODE_${_pelmora_kind} ONLY)
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(PELMORA_PORT ON CACHE BOOL "The handheld port's build")

# The libraries behind the SDL companions (libvorbisfile behind SDL_mixer,
# libpulsecommon in PulseAudio's own folder) must be found at link time.
set(_pelmora_link "")
foreach(_pelmora_dir lib/${_pelmora_triplet} usr/lib/${_pelmora_triplet}
                     usr/lib/${_pelmora_triplet}/pulseaudio)
  string(APPEND _pelmora_link " -Wl,-rpath-link,${PELMORA_SYSROOT}/${_pelmora_dir}")
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_pelmora_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_pelmora_link}")

# Tests run the target's programs under qemu, its loader and libraries from the root.
set(CMAKE_CROSSCOMPILING_EMULATOR "${_pelmora_qemu};-L;${PELMORA_SYSROOT}")
