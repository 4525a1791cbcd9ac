# plugin-host help LIBRARY --target TARGET, made into OUT, against the
# pages kept in EXPECTED: the same files, byte for byte.  A change of the
# pages on purpose is kept by writing them into EXPECTED with the command
# this prints on a difference.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${PROGRAM} help ${LIBRARY} --target ${TARGET} --out ${OUT}
  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${output}${errors}")
endif()
file(GLOB made RELATIVE ${OUT} ${OUT}/*)
file(GLOB kept RELATIVE ${EXPECTED} ${EXPECTED}/*.html)
list(SORT made)
list(SORT kept)
set(faults "")
if(NOT made STREQUAL kept)
  string(APPEND faults "pages made: ${made}\npages kept: ${kept}\n")
endif()
foreach(page ${made})
  if(EXISTS ${EXPECTED}/${page})
    file(READ ${OUT}/${page} now)
    file(READ ${EXPECTED}/${page} before)
    if(NOT now STREQUAL before)
      string(APPEND faults "${page} differs from ${EXPECTED}/${page}\n")
    endif()
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}(to keep the new pages: rm ${EXPECTED}/*.html && "
    "${PROGRAM} help ${LIBRARY} --target '${TARGET}' --out ${EXPECTED})")
endif()
