# A bounded, repeatable fuzz run for the test command:
#   cmake -DFUZZER=... -DSEEDS=... -DWORK=... -DRUNS=... -P run_fuzzer.cmake
# Starts from the committed seeds alone each time (new inputs go to WORK,
# which is emptied first) and fails when the fuzzer finds a fault.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=4096 -print_final_stats=1 ${WORK} ${SEEDS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a fault (exit ${status}); the input is in the working directory")
endif()
