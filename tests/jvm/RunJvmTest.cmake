# Runs the Java test part on the test build of the library under -Xcheck:jni.
# Fails on the exit status, on a missing pass line, and on any complaint of the
# JVM's JNI checks or of the sanitizers in the output, which the JVM does not
# turn into an exit status by itself.
foreach(_var JAVA LAUNCHER APP LIBRARY RESOURCES WORK)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "RunJvmTest.cmake needs -D${_var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(_env "")
if(PRELOAD)
  # The JVM takes SIGSEGV for its own null checks and safepoints, keeps memory
  # until exit, and installs its own signal handlers; the sanitizer must let it.
  list(APPEND _env
    "LD_PRELOAD=${PRELOAD}"
    "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:allow_user_segv_handler=1:detect_leaks=0:use_sigaltstack=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${_env}
          ${JAVA} -Xcheck:jni -Xmx256m -XX:+UseSerialGC -XX:TieredStopAtLevel=1
          -cp ${LAUNCHER} org.robokit.jvmtest.Launcher ${APP}
          ${LIBRARY} ${WORK} ${RESOURCES}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE _status
  OUTPUT_VARIABLE _output
  ERROR_VARIABLE _output
  TIMEOUT 200)
message("${_output}")

set(_problems "")
if(NOT _status STREQUAL "0")
  list(APPEND _problems "the JVM ended with ${_status}")
endif()
if(NOT _output MATCHES "JVM TEST PASSED")
  list(APPEND _problems "the test did not report a pass")
endif()
foreach(_complaint "WARNING in native method" "FATAL ERROR" "WARNING: JNI" "ERROR: AddressSanitizer"
                   "runtime error:" "UnsatisfiedLinkError")
  string(FIND "${_output}" "${_complaint}" _at)
  if(NOT _at EQUAL -1)
    list(APPEND _problems "the output holds \"${_complaint}\"")
  endif()
endforeach()
if(_problems)
  list(JOIN _problems "; " _text)
  message(FATAL_ERROR "JVM test failed: ${_text}")
endif()
