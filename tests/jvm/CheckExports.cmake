# The shared library exports exactly what a JVM looks up in it: JNI_OnLoad and
# JNI_OnUnload, the start-up entry point and one native for each native method of the Java part
# (JAVA_SOURCES, without the test build's own TestEngine), and nothing else: no
# engine or library symbol another library could bind to or clash with.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                RESULT_VARIABLE _status OUTPUT_VARIABLE _symbols ERROR_VARIABLE _errors)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "nm failed: ${_errors}")
endif()

set(_expected JNI_OnLoad JNI_OnUnload app_native_startup)
file(GLOB _sources ${JAVA_SOURCES}/*.java)
foreach(_source IN LISTS _sources)
  get_filename_component(_class ${_source} NAME_WE)
  if(_class STREQUAL "TestEngine")
    continue()
  endif()
  file(STRINGS ${_source} _lines REGEX "^ *public static native ")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "native [A-Za-z0-9_]+ ([A-Za-z0-9_]+)\\(")
      list(APPEND _expected "Java_org_robokit_companion_${_class}_${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()

set(_exported "")
string(REPLACE "\n" ";" _lines "${_symbols}")
foreach(_line IN LISTS _lines)
  if(_line STREQUAL "" OR _line MATCHES " A ")
    continue()  # version nodes
  endif()
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" _name "${_line}")
  string(REGEX REPLACE "@.*$" "" _name "${_name}")
  list(APPEND _exported "${_name}")
endforeach()

set(_extra ${_exported})
list(REMOVE_ITEM _extra ${_expected})
set(_missing ${_expected})
list(REMOVE_ITEM _missing ${_exported})
if(_extra OR _missing)
  list(JOIN _extra ", " _extra_text)
  list(JOIN _missing ", " _missing_text)
  message(FATAL_ERROR "exported but not looked up: ${_extra_text}\nlooked up but not exported: ${_missing_text}")
endif()
list(LENGTH _expected _count)
message("the library exports exactly the ${_count} symbols a JVM looks up")
