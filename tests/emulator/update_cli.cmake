# plugin-host run --update as a person uses it: a scenario file whose
# expectations are stale (here: none) gets those of the run, and a run
# that stops at a line leaves its file as it was.
#   PROGRAM, RUNNER (may be empty), LIBRARY, SCENARIO (a scenario file the
#   library passes), FOLDER (made empty for the copies)
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
file(READ "${SCENARIO}" expected)
string(REPLACE "\r" "" expected "${expected}")

# The script alone: the scenario without the lines it printed.
string(REGEX REPLACE "\n[ \t]+[^\n]*" "" script "\n${expected}")
string(REGEX REPLACE "\nend of run\n$" "\n" script "${script}")
string(SUBSTRING "${script}" 1 -1 script)
set(copy "${FOLDER}/stale.scenario")
file(WRITE "${copy}" "${script}")
execute_process(COMMAND ${RUNNER} ${PROGRAM} run ${LIBRARY} ${copy} --update
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r" "" out "${out}")
file(READ "${copy}" updated)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "exit ${status}\n${err}")
endif()
if(NOT updated STREQUAL expected OR NOT out STREQUAL expected)
  message(FATAL_ERROR "the updated file or the output is not ${SCENARIO}:\n${updated}\n----\n${out}")
endif()
file(GLOB left "${FOLDER}/*")
list(LENGTH left files)
if(NOT files EQUAL 1)
  message(FATAL_ERROR "left beside the file: ${left}")
endif()

# A line that cannot be carried out: the file stays as it was.
set(failing "${FOLDER}/failing.scenario")
set(before "${script}  = stale\ncall NoSuchThing.Here\n")
file(WRITE "${failing}" "${before}")
execute_process(COMMAND ${RUNNER} ${PROGRAM} run ${LIBRARY} ${failing} --update
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ "${failing}" after)
if(status EQUAL 0 OR NOT after STREQUAL before)
  message(FATAL_ERROR "a failed run (exit ${status}) changed the file:\n${after}")
endif()
