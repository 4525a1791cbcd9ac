# plugin-host against a plug-in that ends its host every way it can
# (emu_hostile), included by CMakeLists.txt after the package fixtures.
# Each way out leaves the temporary folder empty (the package's private
# copy removed) and each fatal one writes its one line, exit 3.  Where
# packages are extracted the plug-in comes in one; elsewhere (the Windows
# builds) as its file.
if(WIN32)
  set(ZRK_HOSTILE $<TARGET_FILE:emu_hostile>)
else()
  set(ZRK_HOSTILE ${ZRK_PACKAGES}/hostile.xojo_plugin)
endif()
set(ZRK_HOSTILE_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/hostile_scripts)

# name, expected exit (a status, or signal:REGEX), the script's lines
# after `load` (a ;-list), the regular expression the one error line must
# match; READER after them, when the output goes through a pipe.
function(zrk_hostile_test name expect lines pattern)
  list(JOIN lines "\n" text)
  set(script ${ZRK_HOSTILE_SCRIPTS}/${name}.script)
  file(WRITE ${script} "# ${name}\nload\n${text}\n")
  set(temp "")
  if(NOT WIN32)
    set(temp -DTEMP=${CMAKE_CURRENT_BINARY_DIR}/hostile_temp/${name})
  endif()
  add_test(NAME plugin_host_hostile_${name} COMMAND ${CMAKE_COMMAND}
    -DPROGRAM=$<TARGET_FILE:plugin-host>
    "-DRUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}"
    "-DARGS=run;@LIBRARY@;${script}"
    "-DLIBRARY=${ZRK_HOSTILE}"
    -DEXPECT=${expect}
    "-DERROR_TEXT=${pattern}"
    "-DOUTPUT_TEXT=\ncall HostileZRK"
    "-DREADER=${ARGN}"
    ${temp}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/run_cli.cmake)
endfunction()

set(in "in HostileZRK")
set(end "; asked for and not given: none\n$")
#                name              exit  after load                          error line
zrk_hostile_test(abort             3 "call HostileZRK.Abort"                 "(SIGABRT \\(abort\\)|abort\\(\\) called) ${in} \"Abort\\(\\)\"${end}")
zrk_hostile_test(exit              3 "call HostileZRK.Exit(0)"               ": exit\\(\\) called ${in} \"Exit\\(status As Integer\\)\"${end}")
zrk_hostile_test(throw             3 "call HostileZRK.Throw(\"boom\")"       ": a C\\+\\+ exception \\(std::runtime_error: boom\\) ${in} \"Throw\\(what As CString\\)\"${end}")
zrk_hostile_test(throw_other       3 "call HostileZRK.ThrowInt"              ": a C\\+\\+ exception \\(int\\) ${in} \"ThrowInt\\(\\)\"${end}")
# An overflow is reported on an alternate stack on POSIX; under wine,
# which ends the overflowing thread before any filter runs, by the watcher
# that sees the thread end.  A thread that entered the host and ends as
# threads do draws no line.
set(overflow "stack overflow \\((SIGSEGV|0xC00000FD)\\)")
zrk_hostile_test(overflow          3 "call HostileZRK.Overflow"              "line 3 \\(call HostileZRK.Overflow\\): ${overflow} ${in} \"Overflow\\(\\)\"${end}")
zrk_hostile_test(thread_overflow   3 "call HostileZRK.OverflowInThread(True)" ": ${overflow} ${in} \"OverflowInThread\\(enterHost As Boolean\\)\"${end}")
zrk_hostile_test(thread_ends       0 "call HostileZRK.TalkInThread;call HostileZRK.TalkInThread" "")
if(NOT WIN32)
  zrk_hostile_test(quick_exit      3 "call HostileZRK.QuickExit(0)"          ": quick_exit\\(\\) called ${in}")
  # A thread that never entered the host has no alternate stack: its
  # overflow cannot be reported, but leaves nothing behind.
  # (AddressSanitizer gives every thread an alternate stack of its own,
  # and there the line comes.)
  if(NOT ZRK_SANITIZE)
    zrk_hostile_test(silent_thread_overflow "signal:^(Segmentation fault|139)$" "call HostileZRK.OverflowInThread(False)" "")
  endif()
  foreach(signal SIGUSR1 SIGALRM SIGXCPU)
    zrk_hostile_test(${signal}     3 "call HostileZRK.Raise(\"${signal}\")"  ": ${signal} \\([a-zA-Z0-9 ]+\\) ${in} \"Raise\\(name As CString\\)\"${end}")
  endforeach()
  zrk_hostile_test(SIGTERM "signal:^(Subprocess terminated|Terminated|143)$" "call HostileZRK.Raise(\"SIGTERM\")" "")
  # A reader that goes away ends the run quietly, before and after load.
  string(REPEAT "environment HOSTILE_ZRK_UNUSED=1;" 4000 settings)
  zrk_hostile_test(closed_pipe_after_load "signal:^(SIGPIPE|Broken pipe|141)$" "call HostileZRK.Chatter(20000)" "" head -c 1)
  zrk_hostile_test(closed_pipe_before_load "signal:^(SIGPIPE|Broken pipe|141)$" "${settings}load" "" head -c 1)
endif()

# REALPluginMain that throws: blamed on the plug-in, at start-up.
file(WRITE ${ZRK_HOSTILE_SCRIPTS}/startup_throw.script "environment HOSTILE_ZRK_THROW=1\nload\n")
add_test(NAME plugin_host_hostile_startup_throw COMMAND ${CMAKE_COMMAND}
  -DPROGRAM=$<TARGET_FILE:plugin-host>
  "-DRUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}"
  "-DARGS=run;@LIBRARY@;${ZRK_HOSTILE_SCRIPTS}/startup_throw.script"
  "-DLIBRARY=${ZRK_HOSTILE}"
  -DEXPECT=3
  "-DERROR_TEXT=line 2 \\(load\\): a C\\+\\+ exception \\(std::runtime_error: thrown by REALPluginMain\\) in REALPluginMain${end}"
  "-DOUTPUT_TEXT=\nload\n$"
  -P ${CMAKE_CURRENT_SOURCE_DIR}/run_cli.cmake)
