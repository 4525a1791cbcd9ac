# Copies scenario files with the block under each `load` line what the
# library's load prints now.  Fixtures of tests that check something else
# than what the test plug-in registers (a crash report, the test command's
# diff and counts) keep `load` alone in the source, so that a class or a
# member the plug-in gains changes none of them.
#   PROGRAM, RUNNER (may be empty), LIBRARY, SOURCES (a ;-list of scenario
#   files and folders of them), DESTINATION (a folder made anew: each file
#   and folder of SOURCES is copied into it under its own name, and
#   load_block.txt holds the block, one line a line).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${DESTINATION}")
file(MAKE_DIRECTORY "${DESTINATION}")

set(script "${DESTINATION}/load.script")
file(WRITE "${script}" "load\n")
execute_process(COMMAND ${RUNNER} ${PROGRAM} run ${LIBRARY} ${script}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE "${script}")
string(REPLACE "\r" "" out "${out}")
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "^load\n(([ \t]+[^\n]+\n)+)$")
  message(FATAL_ERROR "a load alone did not print its block (exit ${status}):\n${out}\n${err}")
endif()
set(block "${CMAKE_MATCH_1}")
file(WRITE "${DESTINATION}/load_block.txt" "${block}")
# As a replacement text: a backslash would start a reference.
string(REPLACE "\\" "\\\\" replacement "${block}")

function(zrk_fill scenario copy)
  file(READ "${scenario}" text)
  # Whatever stands under a load line is replaced, an outdated block too.
  string(REGEX REPLACE "\nload\n([ \t]+[^ \t\n][^\n]*\n)*" "\nload\n${replacement}" text "\n${text}")
  string(SUBSTRING "${text}" 1 -1 text)
  file(WRITE "${copy}" "${text}")
endfunction()

foreach(source IN LISTS SOURCES)
  get_filename_component(name "${source}" NAME)
  if(IS_DIRECTORY "${source}")
    file(GLOB_RECURSE scenarios RELATIVE "${source}" "${source}/*.scenario")
    foreach(scenario IN LISTS scenarios)
      zrk_fill("${source}/${scenario}" "${DESTINATION}/${name}/${scenario}")
    endforeach()
  else()
    zrk_fill("${source}" "${DESTINATION}/${name}")
  endif()
endforeach()
