# `plugin-host validate` from the outside, on a small plug-in made for it
# (plugins/validate_target.cpp), on the third-party-style one and on the
# library itself.
zrk_test_plugin(emu_validate_target plugins/validate_target.cpp)
target_include_directories(emu_validate_target PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/plugins)
zrk_test_plugin(emu_validate_faults plugins/validate_target.cpp)
target_include_directories(emu_validate_faults PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/plugins)
target_compile_definitions(emu_validate_faults PRIVATE VALIDATE_TARGET_FAULTS)
foreach(plugin emu_validate_target emu_validate_faults)
  if(ZRK_SANITIZE MATCHES "undefined")
    target_compile_options(${plugin} PRIVATE -fno-sanitize=function)
  endif()
endforeach()

function(zrk_validate_test name expect library args)
  set(allowed "")
  if(DEFINED failures)
    set(allowed "-DALLOWED=${failures}")
  endif()
  set(folder "")
  if(temp)
    set(folder ${temp}/${name})
  endif()
  add_test(NAME plugin_host_validate_${name} COMMAND ${CMAKE_COMMAND}
    -DPROGRAM=$<TARGET_FILE:plugin-host>
    "-DRUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}"
    "-DARGS=${args}"
    "-DLIBRARY=${library}"
    -DEXPECT=${expect}
    "-DEXPECTED=${expected}"
    "-DOUTPUT_TEXT=${ARGN}"
    "-DTEMP=${folder}"
    "-DJUNIT=${junit}"
    ${allowed}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/validate_cli.cmake)
  set_tests_properties(plugin_host_validate_${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
endfunction()

if(WIN32)
  set(ZRK_NULL_WRITE "access violation \\(0xC0000005\\)")
else()
  set(ZRK_NULL_WRITE "SIGSEGV \\(invalid memory access\\)")
endif()

# The whole output of a small plug-in at the highest strictness, its
# values drawn from a fixed seed: the one leak it has is the one failure.
set(expected ${CMAKE_CURRENT_SOURCE_DIR}/expected/validate_target.txt)
zrk_validate_test(golden 1 $<TARGET_FILE:emu_validate_target>
  "validate;@LIBRARY@;--strictness;10;--seed;42")
unset(expected)
# The same run's JUnit report holds each case printed.
set(junit ${CMAKE_CURRENT_BINARY_DIR}/validate_target.xml)
zrk_validate_test(junit 1 $<TARGET_FILE:emu_validate_target>
  "validate;@LIBRARY@;--strictness;10;--seed;42;--junit;@JUNIT@")
unset(junit)

# The test plug-ins' own exports: Zig's linker exports its unwinder from
# a DLL that links it in (README, "How the Windows DLLs are linked"), and
# the sanitizers' builds export type information; the library itself is
# held to the one export below.
set(ZRK_TEST_EXPORTS "its ([A-Za-z0-9 -]+ )?library exports only REALPluginMain: ")

# A member that crashes and one that hangs are a failed case each, and
# the run goes on to its end; the leak of Keep is one other failure, and
# Greet's crash on an entry it asks for only when called the last.
set(failures "^FAILED: (MeasureZRK\\.(Crash|Hang|Keep)|without REALBuildString,|${ZRK_TEST_EXPORTS})")
zrk_validate_test(crash_and_hang 1 $<TARGET_FILE:emu_validate_faults>
  "validate;@LIBRARY@;--seed;1;--timeout;2"
  "\nFAILED: MeasureZRK.Crash\\(\\): line 2 \\(call MeasureZRK.Crash\\): ${ZRK_NULL_WRITE} in MeasureZRK \"Crash\\(\\)\"; asked for and not given: none\n"
  "\nFAILED: MeasureZRK.Hang\\(\\): timed out after 2 s, and was ended\n"
  "\nok: without PluginRegisterModule\n"
  "\nFAILED: without REALBuildString, in the [0-9]+ cases that asked for it: in case [0-9]+ \\(MeasureZRK.Greet\\(\\)\\): line 3 \\(call MeasureZRK.Greet\\): ${ZRK_NULL_WRITE}"
  "\nok: without REALLockString, in the case that asked for it\n"
  "\n[0-9]+ passed, [0-9]+ failed\n$")
unset(failures)

# The third-party-style plug-in: its crashing member is one failed case
# among the others.
zrk_validate_test(sdk_style 1 $<TARGET_FILE:emu_sdk_style>
  "validate;@LIBRARY@;--seed;3;--timeout;10"
  "\nFAILED: RecordsModule13.NullWrite\\(\\): line 2 \\(call RecordsModule13.NullWrite\\): ${ZRK_NULL_WRITE}"
  "\nok: ShapeZRK.Hold\\(ShapeZRK\\) with a new ShapeZRK\n"
  "\n[0-9]+ passed, [0-9]+ failed\n$")

# Global methods are called by their names alone, as a program calls them.
zrk_validate_test(interfaces 0 $<TARGET_FILE:emu_interfaces>
  "validate;@LIBRARY@;--strictness;7;--seed;4"
  "\nok: TwiceIF\\(Integer\\) with 0\n"
  "\nok: TwiceIF\\(Integer\\) with -1\n"
  "\n[0-9]+ passed, 0 failed\n$")

# The library passes everything at the highest strictness, built here and
# (once scripts/build-package.sh has run) as its package.  Under the
# emulated ARM64 Windows, where each case's child costs some twenty times
# what it does natively, the library gets the middle level's first step:
# the highest level's cases are the same on every platform, and run
# natively and under wine on x86-64.
set(ZRK_LIBRARY_STRICTNESS 10)
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(ARM64|arm64|aarch64)$")
  set(ZRK_LIBRARY_STRICTNESS 4)
endif()
zrk_validate_test(library 0 $<TARGET_FILE:ZRKNSControl>
  "validate;@LIBRARY@;--strictness;${ZRK_LIBRARY_STRICTNESS};--seed;5"
  "\nok: NSSegmentedControlZRK.labelForSegment\\(Integer\\) with "
  "\n[0-9]+ passed, 0 failed\n$")
if(NOT WIN32)
  zrk_validate_test(package 0 ${CMAKE_SOURCE_DIR}/build/ZRKNSControl.xojo_plugin
    "validate;@LIBRARY@;--strictness;10;--seed;5"
    "\nok: its part folders are named as the host names them\n"
    "\n[0-9]+ passed, 0 failed\n$")
endif()

# Packages: each case opens the package again in its child, and every
# private copy is gone at the end (the Windows builds read the folder
# form and extract nothing).  A part folder no host knows fails the
# layout; a start-up that crashes fails its cases, and the run goes on to
# its count without reading the members.
if(WIN32)
  set(ZRK_GOOD_PACKAGE ${ZRK_PACKAGES}/folder.xojo_plugin)
else()
  set(ZRK_GOOD_PACKAGE ${ZRK_PACKAGES}/zip.xojo_plugin)
  set(temp ${CMAKE_CURRENT_BINARY_DIR}/package_temp/validate)  # a folder per test
endif()
set(failures "^FAILED: ${ZRK_TEST_EXPORTS}")
zrk_validate_test(good_package "[01]" ${ZRK_GOOD_PACKAGE} "validate;@LIBRARY@;--strictness;10;--seed;8"
  "\nok: its help is index.html and pages beside it\n"
  "\nok: without REALinRuntime\n")
if(NOT WIN32)
  set(failures "^FAILED: (${ZRK_TEST_EXPORTS}|its part folders are named)")
  zrk_validate_test(control_package 1 ${ZRK_PACKAGES}/control.xojo_plugin
    "validate;@LIBRARY@;--strictness;1"
    "\nFAILED: its part folders are named as the host names them: no host knows the part folder \"Mac\\\\x0Aarm64\"\n")
  set(failures "^FAILED: (${ZRK_TEST_EXPORTS}|loads (at|as)|its records|every entry)")
  zrk_validate_test(crash_package 1 ${ZRK_PACKAGES}/crash.xojo_plugin "validate;@LIBRARY@;--seed;2"
    "\nFAILED: loads at host version 2019.01: line 2 \\(load\\): ${ZRK_NULL_WRITE} in REALPluginMain;"
    "\n[0-9]+ passed, [0-9]+ failed\n$")
endif()
unset(failures)
unset(temp)

# Bad usage is exit 2.
foreach(bad "--strictness;0" "--strictness;11" "--timeout;0" "--seed;x")
  string(REPLACE ";" "_" label "${bad}")
  zrk_cli_test(validate_bad${label} 2 ${channel} "validate;@LIBRARY@;${bad}" "")
endforeach()

# The parts the validator knows agree with the shipped targets' table.
target_include_directories(zrk_emulator_tests PRIVATE ${ZRK_GENERATED_INCLUDE})
# The sanitizers' builds export their type information from the test
# plug-ins.
if(ZRK_SANITIZE)
  target_compile_definitions(zrk_emulator_tests PRIVATE ZRK_SANITIZED_PLUGINS)
endif()
