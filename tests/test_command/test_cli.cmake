# Runs `plugin-host test` once and checks its exit status and output.
#   PROGRAM, RUNNER (may be empty), ARGS (a ;-list; @LIBRARY@, @DIR@ and
#   @WORK@ stand for LIBRARY, DIR and WORK), EXPECT (the exit status),
#   EXPECTED (a file stdout must equal, with DIR and WORK written as @DIR@
#   and @WORK@), OUTPUT_TEXT (a regular expression stdout must match),
#   ERROR_TEXT (one the one stderr line must match; without it stderr must
#   be empty), COPY (a folder copied to WORK, made anew, before the run),
#   SAME (FILE=WANT pairs, separated by commas: a file under WORK and the
#   file it must then equal), LOAD_BLOCK (the block fill_load_blocks.cmake
#   put under the fixtures' load lines: @N@ in EXPECTED and OUTPUT_TEXT is
#   line N of a fixture as its source has it, N after its load line, and
#   reads N plus the block's lines).
cmake_minimum_required(VERSION 3.25)

# A fixture's line as the run numbers it: the block under load pushes
# every later line down by its length.
function(zrk_fixture_lines variable)
  set(text "${${variable}}")
  if(NOT LOAD_BLOCK)
    return()
  endif()
  file(READ "${LOAD_BLOCK}" block)
  string(REGEX MATCHALL "\n" lines "${block}")
  list(LENGTH lines lines)
  string(REGEX MATCHALL "@[0-9]+@" numbers "${text}")
  list(REMOVE_DUPLICATES numbers)
  foreach(number IN LISTS numbers)
    string(REPLACE "@" "" line "${number}")
    math(EXPR line "${line} + ${lines}")
    string(REPLACE "${number}" "${line}" text "${text}")
  endforeach()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
if(COPY)
  file(REMOVE_RECURSE "${WORK}")
  file(COPY "${COPY}/" DESTINATION "${WORK}")
endif()
set(args "")
foreach(arg IN LISTS ARGS)
  string(REPLACE "@LIBRARY@" "${LIBRARY}" arg "${arg}")
  string(REPLACE "@DIR@" "${DIR}" arg "${arg}")
  string(REPLACE "@WORK@" "${WORK}" arg "${arg}")
  list(APPEND args "${arg}")
endforeach()
execute_process(COMMAND ${RUNNER} ${PROGRAM} ${args}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r" "" out "${out}")
string(REPLACE "\r" "" err "${err}")
if(DIR)
  string(REPLACE "${DIR}" "@DIR@" out "${out}")
endif()
if(WORK)
  string(REPLACE "${WORK}" "@WORK@" out "${out}")
endif()
if(NOT status STREQUAL EXPECT)
  message(FATAL_ERROR "expected exit ${EXPECT}, got ${status}\n${out}\n${err}")
endif()
if(ERROR_TEXT)
  if(NOT err MATCHES "^plugin-host: [^\n]+\n$" OR NOT err MATCHES "${ERROR_TEXT}")
    message(FATAL_ERROR "expected one error line matching \"${ERROR_TEXT}\", got:\n${err}")
  endif()
elseif(NOT err STREQUAL "")
  message(FATAL_ERROR "unexpected stderr:\n${err}")
endif()
if(EXPECTED)
  file(READ "${EXPECTED}" expected)
  zrk_fixture_lines(expected)
  if(NOT out STREQUAL expected)
    # In the test's own folder (two tests can share an expected file),
    # never in the source tree.
    get_filename_component(name "${EXPECTED}" NAME)
    file(WRITE "${WORK}/actual/${name}" "${out}")
    message(FATAL_ERROR "stdout differs from ${EXPECTED} (see ${WORK}/actual/${name}):\n${out}")
  endif()
endif()
zrk_fixture_lines(OUTPUT_TEXT)
if(OUTPUT_TEXT AND NOT out MATCHES "${OUTPUT_TEXT}")
  message(FATAL_ERROR "stdout does not match \"${OUTPUT_TEXT}\":\n${out}")
endif()
string(REPLACE "," ";" SAME "${SAME}")
foreach(pair IN LISTS SAME)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 file)
  list(GET pair 1 want)
  file(READ "${WORK}/${file}" got)
  file(READ "${want}" wanted)
  if(NOT got STREQUAL wanted)
    message(FATAL_ERROR "${file} is not ${want} after the run:\n${got}")
  endif()
endforeach()
