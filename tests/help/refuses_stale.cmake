# plugin-host help with descriptions that name a property the host does
# not receive (and miss one it does): exit 1, both lines, no folder.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${PROGRAM} help ${LIBRARY} --descriptions ${DESCRIPTIONS} --out ${OUT}
  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE output)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "exit status ${status}, expected 1\n${output}${errors}")
endif()
foreach(line
    "help: NSControlZRK: property tag has no description"
    "help: NSControlZRK: the description of property tags names no member the host received")
  string(FIND "${errors}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no line \"${line}\" in:\n${errors}")
  endif()
endforeach()
if(EXISTS ${OUT})
  message(FATAL_ERROR "${OUT} was written")
endif()
