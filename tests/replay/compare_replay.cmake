# Runs one replay script and compares its digest lines with the expected ones.
# -DDRIVER=<orbellan_replay> -DSCRIPT=<script> -DEXPECTED=<expected digests> -DWORKDIR=<where to run>
# In the sanitizer build the leak check at exit very rarely fails in itself on a loaded machine ("Tracer
# caught signal 11" and "LeakSanitizer has encountered a fatal error": its own thread-stopping helper
# crashed, before it looked at any memory). That says nothing about the game, so such a run is played once
# more; a leak report, a failed replay or a wrong digest is never retried.
foreach(attempt 1 2)
  execute_process(
    COMMAND ${DRIVER} ${SCRIPT}
    WORKING_DIRECTORY ${WORKDIR}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(status EQUAL 0 OR NOT errors MATCHES "LeakSanitizer has encountered a fatal error")
    break()
  endif()
  message(STATUS "the leak checker itself failed; playing ${SCRIPT} once more:\n${errors}")
endforeach()
if(NOT status EQUAL 0)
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
