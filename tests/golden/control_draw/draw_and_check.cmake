# Plays the draw scenario in a folder of its own and checks the picture
# it writes by its pixels.  PROGRAM, LIBRARY, SCENARIO, CHECK, WORK.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${PROGRAM}" run "${LIBRARY}" "${SCENARIO}"
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the draw scenario ended with ${status}: ${err}")
endif()
execute_process(COMMAND /usr/bin/python3 "${CHECK}" "${WORK}/dial.png" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the drawn picture is not what the control drew")
endif()
