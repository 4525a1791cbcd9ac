# plugin-host with a package for LIBRARY (included by CMakeLists.txt).
if(WIN32 AND CMAKE_SYSTEM_PROCESSOR STREQUAL "ARM64")
  set(ZRK_OWN_PART "Windows arm64")
elseif(WIN32)
  set(ZRK_OWN_PART "Windows x86-64")
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "aarch64|arm64")
  set(ZRK_OWN_PART "Linux arm64")
else()
  set(ZRK_OWN_PART "Linux x86-64")
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZRK_PACKAGES ${CMAKE_CURRENT_BINARY_DIR}/packages)
add_custom_command(OUTPUT ${ZRK_PACKAGES}/made
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/make_packages.py ${ZRK_PACKAGES}
    ${ZRK_OWN_PART} $<TARGET_FILE:emu_writes_channel> $<TARGET_FILE:emu_crashes_at_startup>
    $<TARGET_FILE:emu_hostile>
  COMMAND ${CMAKE_COMMAND} -E touch ${ZRK_PACKAGES}/made
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_packages.py emu_writes_channel emu_crashes_at_startup
    emu_hostile
  COMMENT "Making the package fixtures"
  VERBATIM)
add_custom_target(emu_package_fixtures ALL DEPENDS ${ZRK_PACKAGES}/made)

# name, expected exit (0, or the status of a failure), package, arguments
# after it, and the regular expression the output (exit 0) or the one
# error line must match.  Where packages are extracted, each runs with a
# temporary folder of its own, which must be empty again afterwards (wine
# keeps its own files in TMPDIR, and the Windows builds extract nothing).
function(zrk_package_test name expect package args pattern)
  set(variable ERROR_TEXT)
  if(expect STREQUAL "0")
    set(variable OUTPUT_TEXT)
  endif()
  set(temp "")
  if(NOT WIN32)
    set(temp -DTEMP=${CMAKE_CURRENT_BINARY_DIR}/package_temp/${name})
  endif()
  add_test(NAME plugin_host_package_${name} COMMAND ${CMAKE_COMMAND}
    -DPROGRAM=$<TARGET_FILE:plugin-host>
    "-DRUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}"
    "-DARGS=inspect;@LIBRARY@;${args}"
    "-DLIBRARY=${package}"
    -DEXPECT=${expect}
    "-D${variable}=${pattern}"
    ${temp}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/run_cli.cmake)
endfunction()

set(p ${ZRK_PACKAGES})
set(listing "^package LIBRARY \\((ZIP|folder)\\): parts (Linux|Mac|Windows)[^\n]*; loading ${ZRK_OWN_PART}/emu_writes_channel[.](so|dll)\nLIBRARY in a Xojo 2021.03 host")
zrk_package_test(folder 0 ${p}/folder.xojo_plugin "" "${listing}")
zrk_package_test(no_such_part 1 ${p}/folder.xojo_plugin "--part;Linux sparc"
  "no part \"Linux sparc\" in the package; its parts: .*Mac arm64")
if(WIN32)
  zrk_package_test(zip_in_windows_build 1 ${p}/zip.xojo_plugin ""
    "reads packages in their folder form only")
else()
  #                name        exit package                  arguments       output or error line
  zrk_package_test(zip          0  ${p}/zip.xojo_plugin       ""              "${listing}")
  zrk_package_test(json         0  ${p}/zip.xojo_plugin       "--json"        "\"package\": {\n    \"path\": \"LIBRARY\",\n    \"form\": \"zip\",\n    \"parts\": \\[\n      \"Linux x86-64\",\n      \"Mac arm64\"")
  zrk_package_test(missing_part 1  ${p}/no_part.xojo_plugin   ""              "no part \"${ZRK_OWN_PART}\" in the package; its parts: Mac arm64\n$")
  zrk_package_test(other_part   1  ${p}/zip.xojo_plugin       "--part;Mac arm64" "cannot load SdkStyle/Build Resources/Mac arm64/libSdkStyle.dylib")
  zrk_package_test(link         1  ${p}/link.xojo_plugin      ""              "the entry \"SdkStyle/Build Resources/${ZRK_OWN_PART}/emu_writes_channel.so\" would leave the package")
  zrk_package_test(truncated    1  ${p}/truncated.xojo_plugin ""              "not a readable ZIP archive")
  zrk_package_test(corrupt      1  ${p}/corrupt.xojo_plugin   ""              "a damaged ZIP archive \\(CRC error\\)")
  # ../x, /x, C:/x, a\..\x, SdkStyle/../../x: each refuses the whole package.
  foreach(number RANGE 1 5)
    zrk_package_test(escape_${number} 1 ${p}/escape_${number}.xojo_plugin ""
      "the entry \"[^\"]+\" would leave the package\n$")
  endforeach()
  zrk_package_test(crash        3  ${p}/crash.xojo_plugin     ""              "^plugin-host: start-up: SIGSEGV")
  # A library is judged before it is written out: by its stated size
  # against the longest plugin-host takes, and by its headers.
  zrk_package_test(too_long     1  ${p}/big.xojo_plugin       ""              "the entry \"SdkStyle/Build Resources/${ZRK_OWN_PART}/big.so\" is 269484032 bytes, more than the 268435456 plugin-host takes\n$")
  zrk_package_test(text_library 1  ${p}/text.xojo_plugin      ""              "cannot load SdkStyle/Build Resources/${ZRK_OWN_PART}/text.so: invalid ELF header\n$")
  # Control characters in a part's or a library's name show as \xNN: the
  # summary and each error stay one line.
  zrk_package_test(control_names 0 ${p}/control.xojo_plugin   ""              "^package LIBRARY \\(ZIP\\): parts ${ZRK_OWN_PART}, Mac\\\\x0Aarm64; loading ")
  zrk_package_test(control_part 1  ${p}/control.xojo_plugin   "--part;Mac
arm64" "cannot load SdkStyle/Build Resources/Mac\\\\x0Aarm64/lib\\\\x1B\\[2JSdkStyle.dylib: ")
  zrk_package_test(control_list 1  ${p}/control.xojo_plugin   "--part;Linux sparc" "its parts: ${ZRK_OWN_PART}, Mac\\\\x0Aarm64\n$")
endif()
# A file is checked before the loader sees it: a FIFO is no file (and
# does not block), a library cut short is refused with one line rather
# than met as a bus error.
#            name             library        arguments           error text
zrk_cli_test(cut_library      1 ${p}/cut.so  "inspect;@LIBRARY@" "cannot load [^\n]*cut.so: cut short: a (segment|section) ends at byte [0-9]+ of 4096\n$")
if(NOT WIN32)
  zrk_cli_test(fifo_library   1 ${p}/fifo.so "inspect;@LIBRARY@" "cannot load [^\n]*fifo.so: not a file\n$")
  set_tests_properties(plugin_host_fifo_library PROPERTIES TIMEOUT 10)
endif()

zrk_package_test(part_of_no_package 1 $<TARGET_FILE:emu_writes_channel> "--part;Linux x86-64"
  "--part chooses a part of a package")

# The package the shipping build packs, when it is there.
if(NOT WIN32)
  add_test(NAME plugin_host_built_package COMMAND ${CMAKE_COMMAND}
    -DPROGRAM=$<TARGET_FILE:plugin-host>
    -DPACKAGE=${CMAKE_SOURCE_DIR}/build/ZRKNSControl.xojo_plugin
    "-DPART=${ZRK_OWN_PART}"
    -P ${CMAKE_CURRENT_SOURCE_DIR}/built_package.cmake)
  set_tests_properties(plugin_host_built_package PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
endif()
