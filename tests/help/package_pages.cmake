# plugin-host help with a package: the pages take the package's name and
# name each of its parts with the first Xojo that reads it.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${PROGRAM} help ${PACKAGE} --out ${OUT}
  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${output}${errors}")
endif()
file(READ ${OUT}/index.html index)
foreach(text
    "<title>SdkStyle help</title>"
    "<tr><td>Linux x86-64</td><td>before 2020</td></tr>\n<tr><td>Mac arm64</td><td>not known</td></tr>")
  string(FIND "${index}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no \"${text}\" in ${OUT}/index.html:\n${index}")
  endif()
endforeach()
