# Runs `plugin-host validate` once as CI would and checks what it printed.
#   PROGRAM, RUNNER (may be empty), ARGS (a ;-list, @LIBRARY@ stands for
#   LIBRARY), LIBRARY, EXPECT (the exit status, a regular expression),
#   EXPECTED (the file stdout must equal once LIBRARY reads "LIBRARY",
#   optional), OUTPUT_TEXT (a ;-list of regular expressions stdout must
#   each match, optional), ALLOWED (a regular expression each FAILED line
#   must match, optional), TEMP (a folder made empty and passed as
#   TMPDIR, which must be empty again afterwards, optional).  A LIBRARY
#   that does not exist yet (a package not built) skips the test.
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${LIBRARY}")
  message("SKIPPED: no ${LIBRARY} yet")
  return()
endif()
string(REPLACE "@LIBRARY@" "${LIBRARY}" args "${ARGS}")
if(TEMP)
  file(REMOVE_RECURSE "${TEMP}")
  file(MAKE_DIRECTORY "${TEMP}")
  set(ENV{TMPDIR} "${TEMP}")
endif()
execute_process(COMMAND ${RUNNER} ${PROGRAM} ${args}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(TEMP)
  file(GLOB left "${TEMP}/*")
  if(left)
    message(FATAL_ERROR "left behind in the temporary folder: ${left}")
  endif()
endif()
string(REPLACE "\r" "" out "${out}")
if(NOT status MATCHES "^(${EXPECT})$")
  message(FATAL_ERROR "expected exit ${EXPECT}, got ${status}\n${err}\n${out}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "unexpected stderr:\n${err}")
endif()
string(REPLACE "${LIBRARY}" "LIBRARY" out "${out}")
foreach(text IN LISTS OUTPUT_TEXT)
  if(NOT out MATCHES "${text}")
    message(FATAL_ERROR "the output does not match \"${text}\":\n${out}")
  endif()
endforeach()
if(DEFINED ALLOWED)
  # A fault line holds "; ", which a CMake list would split at.
  string(REPLACE ";" "," lines "${out}")
  string(REGEX MATCHALL "FAILED: [^\n]*" failures "${lines}")
  foreach(failure IN LISTS failures)
    if(NOT failure MATCHES "${ALLOWED}")
      message(FATAL_ERROR "an unexpected failure: ${failure}\n${out}")
    endif()
  endforeach()
endif()
if(EXPECTED)
  file(READ "${EXPECTED}" expected)
  if(NOT out STREQUAL expected)
    file(WRITE "${EXPECTED}.actual" "${out}")
    message(FATAL_ERROR "output differs from ${EXPECTED} (see ${EXPECTED}.actual):\n${out}")
  endif()
endif()
