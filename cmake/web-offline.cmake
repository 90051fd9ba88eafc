# Writes the browser page's service worker (DIR/sw.js) from TEMPLATE: the
# page's FILES ("|" between them, paths under DIR, each perhaps with
# ":plain" or ":packed", the variants a browser keeps only when it uses
# them), each with its SHA-256, and a version made of GAME_VERSION and a
# hash of them all, so that any change to any file is a new version.
#
#   cmake -DDIR=build-web -DTEMPLATE=src/platform/web/sw.js -DGAME_VERSION=1.0.0 \
#         -DFILES="index.html|pelmora.js" -P cmake/web-offline.cmake
cmake_minimum_required(VERSION 3.16)  # "@FILES@" stays a literal
string(REPLACE "|" ";" files "${FILES}")
set(all "")
set(entries "")
foreach(entry ${files})
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 file)
  list(LENGTH parts count)
  set(kind "")
  if(count GREATER 1)
    list(GET parts 1 kind)
  endif()
  file(SHA256 ${DIR}/${file} hash)
  string(APPEND all "${file} ${hash}\n")
  list(APPEND entries "  ['${file}', '${hash}', '${kind}']")
endforeach()
string(SHA256 total "${all}")
string(SUBSTRING "${total}" 0 12 short)
list(JOIN entries ",\n" joined)
file(READ ${TEMPLATE} text)
string(REPLACE "@VERSION@" "${GAME_VERSION}-${short}" text "${text}")
string(REPLACE "@FILES@" "[\n${joined}\n]" text "${text}")
file(WRITE ${DIR}/sw.js "${text}")
