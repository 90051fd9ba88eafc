# The desktop game as a Debian package:
#   cmake --build build --target package   ->   build/pelmora_<version>_<arch>.deb
# The game goes to /usr/lib/games/pelmora, its data to /usr/share/games/pelmora
# and /usr/games/pelmora starts it there from any working directory.
# The version and date are those of the newest entry in packaging/changelog.

set(PELMORA_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(PELMORA_APP_ID org.pelmora.Pelmora)

file(STRINGS ${PELMORA_PACKAGING}/changelog PELMORA_CHANGELOG_TOP LIMIT_COUNT 1)
string(REGEX REPLACE "^pelmora \\(([^)]+)\\).*" "\\1" PELMORA_VERSION "${PELMORA_CHANGELOG_TOP}")
file(STRINGS ${PELMORA_PACKAGING}/changelog PELMORA_CHANGELOG_DATE REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE ".*  [A-Za-z]+, ([0-9]+) ([A-Za-z]+) ([0-9]+) .*" "\\3-\\2-\\1"
       PELMORA_RELEASE_DATE "${PELMORA_CHANGELOG_DATE}")
foreach(month Jan-01 Feb-02 Mar-03 Apr-04 May-05 Jun-06 Jul-07 Aug-08 Sep-09 Oct-10 Nov-11 Dec-12)
  string(REPLACE "-" ";" pair ${month})
  list(GET pair 0 name)
  list(GET pair 1 number)
  string(REPLACE "-${name}-" "-${number}-" PELMORA_RELEASE_DATE "${PELMORA_RELEASE_DATE}")
endforeach()
string(REGEX REPLACE "-([0-9])$" "-0\\1" PELMORA_RELEASE_DATE "${PELMORA_RELEASE_DATE}")
if(NOT PELMORA_RELEASE_DATE MATCHES "^[0-9]+-[0-9][0-9]-[0-9][0-9]$")
  message(FATAL_ERROR "packaging/changelog: no date in the newest entry's trailer line")
endif()
if(PROJECT_VERSION AND NOT PROJECT_VERSION VERSION_EQUAL PELMORA_VERSION)
  message(FATAL_ERROR "project version ${PROJECT_VERSION} is not the changelog's ${PELMORA_VERSION}")
endif()

# Files that carry the version, the compressed manual page and changelog.
set(PELMORA_PKG ${PROJECT_BINARY_DIR}/packaging)
set(VERSION ${PELMORA_VERSION})
set(DATE ${PELMORA_RELEASE_DATE})
configure_file(${PELMORA_PACKAGING}/${PELMORA_APP_ID}.metainfo.xml
               ${PELMORA_PKG}/${PELMORA_APP_ID}.metainfo.xml @ONLY)
configure_file(${PELMORA_PACKAGING}/pelmora.6 ${PELMORA_PKG}/pelmora.6 @ONLY)
unset(VERSION)
unset(DATE)

find_program(PELMORA_GZIP gzip)
add_custom_command(
  OUTPUT ${PELMORA_PKG}/pelmora.6.gz ${PELMORA_PKG}/changelog.gz
  COMMAND ${PELMORA_GZIP} -9nc ${PELMORA_PKG}/pelmora.6 > ${PELMORA_PKG}/pelmora.6.gz
  COMMAND ${PELMORA_GZIP} -9nc ${PELMORA_PACKAGING}/changelog > ${PELMORA_PKG}/changelog.gz
  DEPENDS ${PELMORA_PKG}/pelmora.6 ${PELMORA_PACKAGING}/changelog
  VERBATIM)
add_custom_target(pelmora-package-files ALL
  DEPENDS ${PELMORA_PKG}/pelmora.6.gz ${PELMORA_PKG}/changelog.gz)

install(TARGETS pelmora RUNTIME DESTINATION lib/games/pelmora)
install(PROGRAMS ${PELMORA_PACKAGING}/pelmora.sh DESTINATION games RENAME pelmora)
# The text font (vera.ttf) is Debian's own file: a link to it, and a dependency on its
# package, rather than a second copy (the copyright file has the licences).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data DESTINATION share/games/pelmora
        PATTERN LICENSES.md EXCLUDE
        PATTERN vera.ttf EXCLUDE)
file(CREATE_LINK ../../../../fonts/truetype/dejavu/DejaVuSansCondensed.ttf
     ${PELMORA_PKG}/vera.ttf SYMBOLIC)
install(FILES ${PELMORA_PKG}/vera.ttf DESTINATION share/games/pelmora/data/fonts)
install(DIRECTORY ${PELMORA_PACKAGING}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${PELMORA_PACKAGING}/${PELMORA_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PELMORA_PKG}/${PELMORA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${PELMORA_PKG}/pelmora.6.gz DESTINATION share/man/man6)
install(FILES ${PELMORA_PACKAGING}/copyright ${PELMORA_PKG}/changelog.gz
        DESTINATION share/doc/pelmora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelmora)
set(CPACK_PACKAGE_VERSION ${PELMORA_VERSION})
set(CPACK_PACKAGE_VENDOR "The Pelmora developers")
set(CPACK_PACKAGE_CONTACT "The Pelmora developers <pelmora@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "block-swapping puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Swap two cells of the well: four or more blocks of one colour that
touch along their edges explode, blocks above fall, and new groups they form
explode in turn. The stack rises from below, and the game ends when a push
would lift a block into the spikes.

Made for a Linux handheld with a 320x240 screen; here it plays in a window
scaled up to four times, with the keyboard or a game pad.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-extra)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
