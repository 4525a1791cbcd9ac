# plugin-host reads the package that scripts/build-package.sh packs: it
# lists the package's parts and loads this platform's part as the library
# itself loads (or, in a package without that part, extracts the Windows
# ARM64 DLL, which this platform's loader refuses).  Skipped until the
# package is built.
#   PROGRAM, RUNNER (may be empty), PACKAGE, PART (this platform's)
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${PACKAGE}")
  message("SKIPPED: no ${PACKAGE} yet (run scripts/build-package.sh)")
  return()
endif()

execute_process(COMMAND ${RUNNER} ${PROGRAM} inspect ${PACKAGE} --part "No such part"
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT err MATCHES "its parts: ([^\n]*)\n$")
  message(FATAL_ERROR "expected the list of parts, got exit ${status}:\n${err}")
endif()
set(parts "${CMAKE_MATCH_1}")
if(NOT parts MATCHES "(^|, )Windows arm64(,|$)")
  message(FATAL_ERROR "no Windows arm64 part among: ${parts}")
endif()

string(REPLACE ", " ";" parts "${parts}")
if(PART IN_LIST parts)
  execute_process(COMMAND ${RUNNER} ${PROGRAM} inspect ${PACKAGE}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out MATCHES "plug-in SDK version 13; 4 classes"
     OR NOT out MATCHES "\nClass NSControlZRK Inherits NSViewZRK")
    message(FATAL_ERROR "the ${PART} part did not load as the library does: exit ${status}\n${err}\n${out}")
  endif()
else()
  execute_process(COMMAND ${RUNNER} ${PROGRAM} inspect ${PACKAGE} --part "Windows arm64"
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 1 OR NOT err MATCHES
     "cannot load ZRKNSControl/Build Resources/Windows arm64/libZRKNSControl.Win64-arm.dll: ")
    message(FATAL_ERROR "expected the extracted DLL to be refused by this platform's loader, got exit ${status}:\n${err}")
  endif()
endif()
