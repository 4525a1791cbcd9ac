# Runs plugin-host once as a person would and checks what it printed.
#   PROGRAM, RUNNER (may be empty), ARGS (a ;-list, @LIBRARY@ stands for
#   LIBRARY), LIBRARY, EXPECT (0, "error", or the exact non-zero status of
#   a failure), EXPECTED (the file stdout must equal, optional; for a
#   failure a scenario file, which stdout must be the start of, the rest
#   being lines of the script that the run never reached; what was
#   printed otherwise is kept in the test's build folder, the failure
#   naming it), ERROR_TEXT (a regular expression the one error line must
#   match, optional), LINE (a line of EXPECTED, whole: @LINE@ in
#   ERROR_TEXT stands for its number there, optional),
#   OUTPUT_TEXT (a regular expression stdout must match, in place of
#   EXPECTED or, for a failure, of its being empty), TEMP (a folder made
#   empty and passed as TMPDIR, which must be empty again afterwards),
#   READER (a ;-list: a command that reads the program's stdout through a
#   pipe, in place of OUTPUT_TEXT and EXPECTED).  EXPECT may also be
#   "signal:REGEX": the program is ended by a signal CMake names so (or a
#   shell's 128 + n), writing nothing on stderr.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/keep_actual.cmake)
string(REPLACE "@LIBRARY@" "${LIBRARY}" args "${ARGS}")
# Set here rather than through `cmake -E env`, which would report a
# signal's end as its own exit 1.
set(environment "")
if(TEMP)
  file(REMOVE_RECURSE "${TEMP}")
  file(MAKE_DIRECTORY "${TEMP}")
  set(ENV{TMPDIR} "${TEMP}")
endif()
if(READER)
  execute_process(COMMAND ${environment} ${RUNNER} ${PROGRAM} ${args} COMMAND ${READER}
    RESULTS_VARIABLE statuses OUTPUT_VARIABLE out ERROR_VARIABLE err)
  list(GET statuses 0 status)
else()
  execute_process(COMMAND ${environment} ${RUNNER} ${PROGRAM} ${args}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if(TEMP)
  file(GLOB left "${TEMP}/*")
  if(left)
    message(FATAL_ERROR "left behind in the temporary folder: ${left}")
  endif()
endif()
string(REPLACE "\r" "" out "${out}")
string(REPLACE "\r" "" err "${err}")

if(EXPECT MATCHES "^signal:(.*)$")
  set(signal "${CMAKE_MATCH_1}")
  if(NOT status MATCHES "${signal}")
    message(FATAL_ERROR "expected the end by a signal (${signal}), got ${status}\n${err}")
  endif()
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "unexpected stderr:\n${err}")
  endif()
  return()
endif()

if(EXPECT STREQUAL "error" OR EXPECT MATCHES "^[1-9][0-9]*$")
  if(status EQUAL 0)
    message(FATAL_ERROR "expected a failure, got exit 0\n${out}")
  endif()
  if(NOT EXPECT STREQUAL "error" AND NOT status EQUAL EXPECT)
    message(FATAL_ERROR "expected exit ${EXPECT}, got ${status}\n${err}")
  endif()
  if(NOT err MATCHES "^plugin-host: [^\n]+\n$")
    message(FATAL_ERROR "expected one error line, got:\n${err}")
  endif()
  if(LINE)
    # The number a line has in the file as the run reads it, whatever
    # stands above it.
    file(READ "${EXPECTED}" text)
    string(REPLACE "\r" "" text "${text}")
    string(FIND "\n${text}" "\n${LINE}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${EXPECTED} has no line \"${LINE}\"")
    endif()
    string(SUBSTRING "${text}" 0 ${at} above)
    string(REGEX MATCHALL "\n" breaks "${above}")
    list(LENGTH breaks number)
    math(EXPR number "${number} + 1")
    string(REPLACE "@LINE@" "${number}" ERROR_TEXT "${ERROR_TEXT}")
  endif()
  if(ERROR_TEXT AND NOT err MATCHES "${ERROR_TEXT}")
    message(FATAL_ERROR "the error line lacks \"${ERROR_TEXT}\":\n${err}")
  endif()
  if(OUTPUT_TEXT)
    if(NOT out MATCHES "${OUTPUT_TEXT}")
      message(FATAL_ERROR "the output before the failure does not match \"${OUTPUT_TEXT}\":\n${out}")
    endif()
  elseif(EXPECTED)
    file(READ "${EXPECTED}" expected)
    string(REPLACE "\r" "" expected "${expected}")
    string(LENGTH "${out}" printed)
    string(LENGTH "${expected}" length)
    set(start "")
    set(rest "")
    if(printed LESS_EQUAL length)
      string(SUBSTRING "${expected}" 0 ${printed} start)
      string(SUBSTRING "${expected}" ${printed} -1 rest)
    endif()
    if(out STREQUAL "" OR NOT start STREQUAL out OR rest MATCHES "(^|\n)[ \t]+[^ \t\r\n]")
      zrk_keep_actual("${EXPECTED}" "${LIBRARY}" "${out}" actual)
      message(FATAL_ERROR "the output before the failure is not ${EXPECTED} up to the line "
        "that failed (see ${actual}):\n${out}")
    endif()
  elseif(NOT out STREQUAL "")
    message(FATAL_ERROR "a failure printed to stdout:\n${out}")
  endif()
  return()
endif()

if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit ${status}\n${err}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "unexpected stderr:\n${err}")
endif()
string(REPLACE "${LIBRARY}" "LIBRARY" out "${out}")
if(OUTPUT_TEXT)
  if(NOT out MATCHES "${OUTPUT_TEXT}")
    message(FATAL_ERROR "the output does not match \"${OUTPUT_TEXT}\":\n${out}")
  endif()
  return()
endif()
file(READ "${EXPECTED}" expected)
if(NOT out STREQUAL expected)
  zrk_keep_actual("${EXPECTED}" "${LIBRARY}" "${out}" actual)
  message(FATAL_ERROR "output differs from ${EXPECTED} (see ${actual}):\n${out}")
endif()
