# The browser's build: WebAssembly from Debian's emscripten, on the libraries
# made by tools/web/make-web-libs.sh.
#
#   tools/web/make-web-libs.sh
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/web.cmake
#   cmake --build build-web        index.html, pelmora.js, .wasm and .data
#
# PELMORA_WEB_LIBS (cache or environment variable) names the libraries;
# default /var/cache/pelmora-web/libs.

if(NOT DEFINED PELMORA_WEB_LIBS AND DEFINED ENV{PELMORA_WEB_LIBS})
  set(PELMORA_WEB_LIBS "$ENV{PELMORA_WEB_LIBS}")
endif()
if(NOT DEFINED PELMORA_WEB_LIBS)
  set(PELMORA_WEB_LIBS "/var/cache/pelmora-web/libs")
endif()
set(PELMORA_WEB_LIBS "${PELMORA_WEB_LIBS}" CACHE PATH "The browser's libraries")
if(NOT EXISTS "${PELMORA_WEB_LIBS}/lib/libSDL.a")
  message(FATAL_ERROR "No browser libraries at ${PELMORA_WEB_LIBS}: run tools/web/make-web-libs.sh")
endif()

# Debian's emcc finds its JavaScript helpers (acorn) only in Debian's node modules.
set(ENV{NODE_PATH} "/usr/share/nodejs")
set(PELMORA_EMCC_ENV env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${PELMORA_EMCC_ENV})
set(CMAKE_CXX_COMPILER_LAUNCHER ${PELMORA_EMCC_ENV})
set(CMAKE_C_LINKER_LAUNCHER ${PELMORA_EMCC_ENV})
set(CMAKE_CXX_LINKER_LAUNCHER ${PELMORA_EMCC_ENV})

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(PELMORA_WEB ON)
# A page is downloaded: no debug information, minified JavaScript.
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
set(PELMORA_TESTS OFF CACHE BOOL "" FORCE)

# Our SDL 1.2 and never emscripten's own SDL headers (another SDL_Rect) or
# its JavaScript SDL: every library by its path.
set(SDL_INCLUDE_DIR "${PELMORA_WEB_LIBS}/include" CACHE PATH "" FORCE)
foreach(lib SDL SDL_image SDL_mixer SDL_ttf SDL_gfx)
  set(LIB_${lib} "${PELMORA_WEB_LIBS}/lib/lib${lib}.a" CACHE FILEPATH "" FORCE)
endforeach()
set(ZLIB_INCLUDE_DIR "${PELMORA_WEB_LIBS}/include" CACHE PATH "" FORCE)
set(ZLIB_LIBRARY "${PELMORA_WEB_LIBS}/lib/libz.a" CACHE FILEPATH "" FORCE)
set(PELMORA_STATIC_LIBS
  "${PELMORA_WEB_LIBS}/lib/libfreetype.a"
  "${PELMORA_WEB_LIBS}/lib/libpng16.a"
  "${PELMORA_WEB_LIBS}/lib/libvorbisidec.a"
  "${PELMORA_WEB_LIBS}/lib/libogg.a"
  "${PELMORA_WEB_LIBS}/lib/libz.a")
# SDL_gfx's header includes <SDL.h>, as SDL's own scripts expect.
set(CMAKE_C_FLAGS_INIT "-I${PELMORA_WEB_LIBS}/include/SDL")
set(CMAKE_CXX_FLAGS_INIT "-I${PELMORA_WEB_LIBS}/include/SDL")
