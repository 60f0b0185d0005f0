# Runs one replay script and compares its digest lines with the expected ones.
# -DDRIVER=<orbellan_replay> -DSCRIPT=<script> -DEXPECTED=<expected digests> -DWORKDIR=<where to run>
# In the sanitizer build the leak check at exit sometimes fails in itself on a loaded machine ("Tracer
# caught signal 11", then "LeakSanitizer has encountered a fatal error"): its helper that stops the threads
# crashed before it looked at any memory. That happens after the last digest is printed and says nothing
# about the game, so such a run is played once more and, if the checker fails again, its digests are still
# compared. A leak report, a sanitizer error or any other failure fails the test.
set(checker_failed "LeakSanitizer has encountered a fatal error")
set(real_faults "ERROR: LeakSanitizer|ERROR: AddressSanitizer|runtime error")
foreach(attempt 1 2)
  execute_process(
    COMMAND ${DRIVER} ${SCRIPT}
    WORKING_DIRECTORY ${WORKDIR}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(status EQUAL 0 OR NOT errors MATCHES "${checker_failed}" OR errors MATCHES "${real_faults}")
    break()
  endif()
  message(STATUS "the leak checker itself failed at exit (attempt ${attempt}):\n${errors}")
endforeach()
if(NOT status EQUAL 0 AND errors MATCHES "${checker_failed}" AND NOT errors MATCHES "${real_faults}")
  message(STATUS "the leak checker failed in itself twice; comparing the digests all the same")
elseif(NOT status EQUAL 0)
  message(FATAL_ERROR "orbellan_replay ${SCRIPT} ended with ${status}\n${errors}\n${output}")
endif()

# Only the digest lines count: without assets the game prints its texture error lines on the same stream.
string(REGEX MATCHALL "frame [0-9]+: digest [^\n]*" actual "${output}")
file(READ ${EXPECTED} expected_text)
string(REGEX MATCHALL "frame [0-9]+: digest [^\n]*" expected "${expected_text}")
if(NOT actual STREQUAL expected)
  list(LENGTH expected expected_count)
  list(LENGTH actual actual_count)
  set(report "digests differ from ${EXPECTED} (${expected_count} expected, ${actual_count} printed)\n")
  foreach(line IN LISTS expected)
    list(FIND actual "${line}" found)
    if(found EQUAL -1)
      string(APPEND report "  expected: ${line}\n")
    endif()
  endforeach()
  foreach(line IN LISTS actual)
    list(FIND expected "${line}" found)
    if(found EQUAL -1)
      string(APPEND report "  printed:  ${line}\n")
    endif()
  endforeach()
  message(FATAL_ERROR "${report}")
endif()
list(LENGTH actual count)
message(STATUS "${SCRIPT}: ${count} digests match")
