# Runs a program headless and checks both its exit status and what it says
# at its stop: cmake -DPROGRAM=... [-DOPTIONS=...] -DSCRIPT=... -DSTORAGE=...
# -DEXPECT=regex -P headless_run.cmake. The menu demo's run includes it.
execute_process(COMMAND "${PROGRAM}" ${OPTIONS} --headless --script "${SCRIPT}" --storage "${STORAGE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}, not 0")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "no line matching '${EXPECT}'")
endif()
