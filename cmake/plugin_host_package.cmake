# plugin-host as a tool a plug-in's author installs: `cmake --install`
# puts the program in bin/ (it needs nothing else at run time: `--help`
# documents every command), and CPack makes the package of the tree's
# platform: a .deb of the native Linux x86-64 build, a ZIP of the Windows
# x86-64 one (scripts/package.sh makes both).  Included by
# host/CMakeLists.txt once plugin-host is a target.
install(TARGETS plugin-host RUNTIME DESTINATION bin COMPONENT plugin-host)

set(ZRK_NATIVE_LINUX_X64 OFF)
if(NOT WIN32 AND NOT CMAKE_CROSSCOMPILING AND NOT ZRK_SANITIZE
   AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  set(ZRK_NATIVE_LINUX_X64 ON)
endif()
if(NOT ZRK_NATIVE_LINUX_X64 AND NOT (WIN32 AND CMAKE_SYSTEM_PROCESSOR STREQUAL "AMD64"))
  return()
endif()

set(CPACK_PACKAGE_NAME plugin-host)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZRKNSControl")
set(CPACK_PACKAGE_CONTACT "ZRKNSControl maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "A stand-in for the Xojo host that loads a plug-in, records it and tests it")
set(CPACK_COMPONENTS_ALL plugin-host)
set(CPACK_STRIP_FILES ON)
if(ZRK_NATIVE_LINUX_X64)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  # The packages of the libraries the program links, with the versions its
  # symbols need, as dpkg-shlibdeps reads them from the program itself: a
  # list by hand fell behind once the drawing brought cairo in.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Under the summary, which CPack puts first.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "plugin-host inspect shows what a plug-in registers,
plugin-host run plays a scenario script against it, and plugin-host test
runs scenario files as tests, with a JUnit XML report for CI.")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME plugin-host-${PROJECT_VERSION}-windows-x86-64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # The program alone, at the top of the archive.
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
endif()
set(CPACK_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
include(CPack)
