# Makes OUTPUT, a .tar.gz holding pelmora/pelmora.gpe (PROGRAM, stripped),
# pelmora/data/ and pelmora/INSTALL.txt. Run by the package-handheld target:
#   cmake -DSTRIP=... -DPROGRAM=... -DSOURCE=... -DOUTPUT=... -P package-handheld.cmake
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
file(COPY "${SOURCE}/cmake/handheld-INSTALL.txt" DESTINATION "${stage}/pelmora")
file(RENAME "${stage}/pelmora/handheld-INSTALL.txt" "${stage}/pelmora/INSTALL.txt")

execute_process(COMMAND "${CMAKE_COMMAND}" -E tar czf "${OUTPUT}" pelmora
                WORKING_DIRECTORY "${stage}" RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "package-handheld: tar failed: ${status}")
endif()
message(STATUS "package-handheld: ${OUTPUT}")
