# Makes OUTPUT, a .tar.gz holding pelmora/pelmora.gpe (PROGRAM, stripped),
# pelmora/data/ and pelmora/INSTALL.txt (INSTALL_TEXT, default
# cmake/handheld-INSTALL.txt), and with LICENCES set, pelmora/licences/ (the
# libraries' licence texts). Run by the package-handheld target:
#   cmake -DSTRIP=... -DPROGRAM=... -DSOURCE=... -DOUTPUT=... [-DINSTALL_TEXT=...]
#         [-DLICENCES=...] -P package-handheld.cmake
foreach(setting STRIP PROGRAM SOURCE OUTPUT)
  if(NOT ${setting})
    message(FATAL_ERROR "package-handheld: ${setting} not set")
  endif()
endforeach()

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
set(stage "${output_dir}/package-handheld")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}/pelmora")

execute_process(COMMAND "${STRIP}" -o "${stage}/pelmora/pelmora.gpe" "${PROGRAM}"
                RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "package-handheld: ${STRIP} failed: ${status}")
endif()
file(COPY "${SOURCE}/data" DESTINATION "${stage}/pelmora")
if(NOT INSTALL_TEXT)
  set(INSTALL_TEXT "${SOURCE}/cmake/handheld-INSTALL.txt")
endif()
configure_file("${INSTALL_TEXT}" "${stage}/pelmora/INSTALL.txt" COPYONLY)
if(LICENCES)
  file(GLOB licence_files "${LICENCES}/*.txt")
  if(NOT licence_files)
    message(FATAL_ERROR "package-handheld: no licence texts in ${LICENCES}")
  endif()
  file(COPY ${licence_files} DESTINATION "${stage}/pelmora/licences")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E tar czf "${OUTPUT}" pelmora
                WORKING_DIRECTORY "${stage}" RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "package-handheld: tar failed: ${status}")
endif()
message(STATUS "package-handheld: ${OUTPUT}")
