# The browser's page, in the build folder: index.html beside pelmora.js,
# pelmora.wasm and pelmora.data (the data/ folder, loaded before the game
# starts). Any static web server serves the folder as it is.
add_executable(pelmora src/core/global.cpp src/platform/web/web_main.cpp src/platform/web/web.cpp
  src/platform/web/web_keys.cpp src/platform/web/web_touch.cpp src/platform/web/web_pad.cpp
  src/platform/keys/desktop_input.cpp src/platform/keys/desktop_keys.cpp
  src/platform/web/glibc_random.cpp src/platform/web/web_random.cpp)
target_link_libraries(pelmora PRIVATE pelmora_game pelmora_warnings)
target_link_libraries(pelmora_game PRIVATE pelmora_warnings)
file(GLOB_RECURSE PELMORA_DATA_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
target_link_options(pelmora PRIVATE
  -sUSE_SDL=0 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  # The page calls Module._pelmoraTouch for each finger (web_touch.cpp).
  -sEXPORTED_FUNCTIONS=_main,_pelmoraTouch
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@data")
set_target_properties(pelmora PROPERTIES LINK_DEPENDS "${PELMORA_DATA_FILES}")
configure_file(${PROJECT_SOURCE_DIR}/src/platform/web/index.html ${PROJECT_BINARY_DIR}/index.html
  COPYONLY)
# EM_ASM's JavaScript is C++ tokens to the compiler: its $0 and an empty
# argument list are extensions that -Wpedantic names.
set_source_files_properties(src/platform/web/web.cpp src/platform/web/web_touch.cpp
  PROPERTIES COMPILE_OPTIONS
  "-Wno-dollar-in-identifier-extension;-Wno-gnu-zero-variadic-macro-arguments")
