# The browser's page, in the build folder: index.html beside pelmora.js,
# pelmora.wasm and pelmora.data (the data/ folder, loaded before the game
# starts), the three also gzipped, the late music, the service worker, the
# manifest and its icons. Any static web server serves the folder as it is.
add_executable(pelmora src/core/global.cpp src/platform/web/web_main.cpp src/platform/web/web.cpp
  src/platform/web/web_keys.cpp src/platform/web/web_input.cpp src/platform/web/web_pad.cpp
  src/platform/keys/desktop_input.cpp src/platform/keys/desktop_keys.cpp
  src/platform/web/glibc_random.cpp src/platform/web/web_random.cpp
  src/platform/web/web_settings.cpp src/platform/settings/settings_file.cpp
  src/platform/web/web_keep.cpp)
target_link_libraries(pelmora PRIVATE pelmora_game pelmora_keep pelmora_loop pelmora_null
  pelmora_warnings)
target_link_libraries(pelmora_game PRIVATE pelmora_warnings)
# The game's data/ in one tar, pelmora.data, which the page fetches while
# pelmora.js starts and writes where the game reads it before the game
# starts (web_data.js). Music the title does not play comes after the title
# shows instead (the page fetches it and input waits for it), and the text
# font is cut down to the characters the game draws (packaging/web/vera.ttf,
# tests/web_font.py): the first frame needs fewer bytes.
file(GLOB_RECURSE PELMORA_DATA_FILES CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/data/*)
set(PELMORA_WEB_LATE_FILES music/menu.ogg music/wood.ogg music/gameover.ogg)
foreach(late ${PELMORA_WEB_LATE_FILES})
  configure_file(${PROJECT_SOURCE_DIR}/data/${late} ${PROJECT_BINARY_DIR}/${late} COPYONLY)
  list(REMOVE_ITEM PELMORA_DATA_FILES data/${late})
endforeach()
list(SORT PELMORA_DATA_FILES)
set(PELMORA_WEB_DATA ${PROJECT_BINARY_DIR}/page-data)
foreach(file ${PELMORA_DATA_FILES})
  set(from ${PROJECT_SOURCE_DIR}/${file})
  if(file STREQUAL "data/fonts/vera.ttf")
    set(from ${PROJECT_SOURCE_DIR}/packaging/web/vera.ttf)
  endif()
  configure_file(${from} ${PELMORA_WEB_DATA}/${file} COPYONLY)
endforeach()
list(TRANSFORM PELMORA_DATA_FILES PREPEND ${PELMORA_WEB_DATA}/ OUTPUT_VARIABLE data_paths)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/pelmora.data
  COMMAND ${CMAKE_COMMAND} -E tar cf ${PROJECT_BINARY_DIR}/pelmora.data --format=paxr
    "--mtime=1970-01-01 UTC" -- ${PELMORA_DATA_FILES}
  WORKING_DIRECTORY ${PELMORA_WEB_DATA}
  # This file too: an older build's pelmora.data was another format.
  DEPENDS ${data_paths} ${CMAKE_CURRENT_LIST_FILE}
  VERBATIM)
set(PELMORA_WEB_PRE_JS src/platform/web/web_storage.js src/platform/web/web_data.js)
set(pre_js)
foreach(script ${PELMORA_WEB_PRE_JS})
  list(APPEND pre_js "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/${script}")
endforeach()
target_link_options(pelmora PRIVATE
  -sUSE_SDL=0 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS -lidbfs.js
  # The page calls Module._pelmoraTouch for each finger (web_input.cpp).
  -sEXPORTED_FUNCTIONS=_main,_pelmoraTouch
  ${pre_js})
list(TRANSFORM PELMORA_WEB_PRE_JS PREPEND ${PROJECT_SOURCE_DIR}/)
set_target_properties(pelmora PROPERTIES LINK_DEPENDS "${PELMORA_WEB_PRE_JS}")

# index.html with the page's scripts inside it (one request fewer; the
# first, page/early.js, in its head), the manifest and the home-screen icons.
set(PELMORA_WEB_SOURCE ${PROJECT_SOURCE_DIR}/src/platform/web)
set(PELMORA_PAGE_SCRIPTS core words audio parts layout input keep offline load)
set(PELMORA_PAGE_SCRIPT "")
foreach(script ${PELMORA_PAGE_SCRIPTS})
  file(READ ${PELMORA_WEB_SOURCE}/page/${script}.js text)
  string(APPEND PELMORA_PAGE_SCRIPT "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PELMORA_WEB_SOURCE}/page/${script}.js)
endforeach()
# The parts of the frame a phone's page shows on their own, from the game's
# own numbers (tools/web/page-regions.py reads src/gfx/layout.h and cell.h).
find_program(PELMORA_PYTHON python3 REQUIRED)
execute_process(COMMAND ${PELMORA_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web/page-regions.py
  OUTPUT_VARIABLE regions OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "/*@REGIONS@*/null" "${regions}" PELMORA_PAGE_SCRIPT "${PELMORA_PAGE_SCRIPT}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/tools/web/page-regions.py ${PROJECT_SOURCE_DIR}/tools/lib/layout.py
  ${PROJECT_SOURCE_DIR}/src/gfx/layout.h ${PROJECT_SOURCE_DIR}/src/board/cell.h)
list(JOIN PELMORA_WEB_LATE_FILES "\", \"" late_json)
string(REPLACE "/*@LATE_FILES@*/[]" "[\"${late_json}\"]" PELMORA_PAGE_SCRIPT
  "${PELMORA_PAGE_SCRIPT}")
file(READ ${PELMORA_WEB_SOURCE}/page/early.js early)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PELMORA_WEB_SOURCE}/page/early.js)
file(READ ${PELMORA_WEB_SOURCE}/index.html text)
string(REPLACE "/*@EARLY_SCRIPT@*/\n" "${early}" text "${text}")
string(REPLACE "/*@PAGE_SCRIPT@*/\n" "${PELMORA_PAGE_SCRIPT}" text "${text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PELMORA_WEB_SOURCE}/index.html)
file(WRITE ${PROJECT_BINARY_DIR}/CMakeFiles/index.html "${text}")
configure_file(${PROJECT_BINARY_DIR}/CMakeFiles/index.html ${PROJECT_BINARY_DIR}/index.html
  COPYONLY)
configure_file(${PELMORA_WEB_SOURCE}/manifest.json ${PROJECT_BINARY_DIR}/manifest.json COPYONLY)
foreach(size 192 512)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/web/icon-${size}.png
    ${PROJECT_BINARY_DIR}/icon-${size}.png COPYONLY)
endforeach()

# The three big files gzipped as well, unpacked by the page as they arrive
# (page/load.js): a plain server sends them as they are.
find_program(PELMORA_GZIP gzip REQUIRED)
set(PELMORA_WEB_PACKED)
foreach(file pelmora.js pelmora.wasm pelmora.data)
  list(APPEND PELMORA_WEB_PACKED ${PROJECT_BINARY_DIR}/${file}.gz)
endforeach()
# gzip gives each file its source's time; the touch makes them newer than it.
add_custom_command(OUTPUT ${PELMORA_WEB_PACKED}
  COMMAND ${PELMORA_GZIP} -9 -n -f -k ${PROJECT_BINARY_DIR}/pelmora.js
  COMMAND ${PELMORA_GZIP} -9 -n -f -k ${PROJECT_BINARY_DIR}/pelmora.wasm
  COMMAND ${PELMORA_GZIP} -9 -n -f -k ${PROJECT_BINARY_DIR}/pelmora.data
  COMMAND ${CMAKE_COMMAND} -E touch ${PELMORA_WEB_PACKED}
  DEPENDS pelmora ${PROJECT_BINARY_DIR}/pelmora.wasm ${PROJECT_BINARY_DIR}/pelmora.data
  VERBATIM)

# The service worker, written after each link: it names this build's files
# with their hashes (cmake/web-offline.cmake); the plain and the packed big
# files are cached by the browsers that use them.
set(PELMORA_WEB_CACHED index.html pelmora.js:plain pelmora.wasm:plain pelmora.data:plain
  pelmora.js.gz:packed pelmora.wasm.gz:packed pelmora.data.gz:packed manifest.json
  icon-192.png icon-512.png ${PELMORA_WEB_LATE_FILES})
string(REPLACE ";" "|" cached "${PELMORA_WEB_CACHED}")
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DDIR=${PROJECT_BINARY_DIR} -DTEMPLATE=${PELMORA_WEB_SOURCE}/sw.js
    -DGAME_VERSION=${PROJECT_VERSION} -DFILES=${cached}
    -P ${PROJECT_SOURCE_DIR}/cmake/web-offline.cmake
  DEPENDS pelmora ${PELMORA_WEB_PACKED} ${PROJECT_BINARY_DIR}/index.html ${PROJECT_BINARY_DIR}/manifest.json
    ${PELMORA_WEB_SOURCE}/sw.js ${PROJECT_SOURCE_DIR}/cmake/web-offline.cmake
  VERBATIM)
add_custom_target(pelmora-offline ALL DEPENDS ${PROJECT_BINARY_DIR}/sw.js)

# EM_ASM's JavaScript is C++ tokens to the compiler: its $0 and an empty
# argument list are extensions that -Wpedantic names.
set_source_files_properties(src/platform/web/web.cpp src/platform/web/web_input.cpp
  src/platform/web/web_settings.cpp src/platform/web/web_keep.cpp
  PROPERTIES COMPILE_OPTIONS
  "-Wno-dollar-in-identifier-extension;-Wno-gnu-zero-variadic-macro-arguments")
