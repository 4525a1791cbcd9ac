# scripts/check-help-pages.py on a copy of good pages whose class page has
# lost its sample code: exit 1, the fault named.
file(REMOVE_RECURSE ${OUT})
file(COPY ${PAGES}/ DESTINATION ${OUT})
file(READ ${OUT}/ShapeZRK.html page)
string(REGEX REPLACE "<section id=\"sample-code\">.*</code></pre>\n</section>\n" "" page "${page}")
file(WRITE ${OUT}/ShapeZRK.html "${page}")
execute_process(COMMAND ${PYTHON} ${CHECK} ${OUT} --no-render
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "exit status ${status}, expected 1\n${output}${errors}")
endif()
string(FIND "${output}" "ShapeZRK.html: no section 'sample-code'\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the missing section is not named:\n${output}${errors}")
endif()
