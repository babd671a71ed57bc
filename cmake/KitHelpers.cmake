# Adds a sub-folder when it has a CMakeLists.txt, so folders can appear one by one.
function(kit_add_folder dir)
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
    add_subdirectory(${dir})
  endif()
endfunction()

# Adds every direct sub-folder that has a CMakeLists.txt, in name order.
function(kit_add_subfolders)
  file(GLOB _entries RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT _entries)
  foreach(_e IN LISTS _entries)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${_e}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_e}/CMakeLists.txt")
      add_subdirectory(${_e})
    endif()
  endforeach()
endfunction()

# kit_add_test(NAME name SOURCES ... LIBS ... [LABELS ...])
# LABELS "threads" marks programs that the ThreadSanitizer build runs.
# One GoogleTest program; ctest runs each of its tests in a process of its own,
# so every test starts with fresh singletons.
function(kit_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_compile_options(${T_NAME} PRIVATE ${KIT_TEST_CODE_OPTIONS})
  # A program that links the library fails each test during which a text key without a
  # text in a shipped language file was asked for.
  foreach(_lib IN LISTS T_LIBS)
    if(_lib MATCHES "^kit_" AND NOT _lib STREQUAL "kit_link_commands")
      target_link_libraries(${T_NAME} PRIVATE kit_missing_text_check)
      break()
    endif()
  endforeach()
  if(COMMAND kit_map_test_libraries)
    kit_map_test_libraries(T_LIBS ${T_LIBS})
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  set_target_properties(${T_NAME} PROPERTIES ENABLE_EXPORTS ON)
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120 LABELS "${T_LABELS}")
endfunction()

# kit_add_bench(NAME name SOURCES ... LIBS ...)
function(kit_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  # One main for all: a benchmark that reports an error fails its program.
  add_executable(${B_NAME} ${B_SOURCES} ${CMAKE_SOURCE_DIR}/bench/support/BenchMain.cpp)
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
  set_target_properties(${B_NAME} PROPERTIES ENABLE_EXPORTS ON)
  set_property(GLOBAL APPEND PROPERTY KIT_BENCHMARKS ${B_NAME})
endfunction()

# kit_add_fuzz(NAME name SOURCES ... LIBS ... [WIRED])
# A target links only what its reader reaches: libFuzzer scans and clears a counter for
# every edge linked in, on every input. WIRED keeps the library's entry points, and with
# them the hooks the library sets when it is loaded, for a reader that calls them.
function(kit_add_fuzz)
  cmake_parse_arguments(F "WIRED" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${F_NAME} PROPERTIES ENABLE_EXPORTS ON)
  if(NOT F_WIRED)
    set_target_properties(${F_NAME} PROPERTIES KIT_NO_ENTRY_POINTS ON)
  endif()
endfunction()

# kit_library(NAME name [DIRS sub ...] [DEPS ...])
# A library of every .cpp file in this folder (and the named sub-folders). A
# folder that has no sources yet still gives a target others can link.
function(kit_library)
  cmake_parse_arguments(L "" "NAME" "DIRS;DEPS" ${ARGN})
  set(_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_d IN LISTS L_DIRS)
    list(APPEND _globs ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/*.cpp)
  endforeach()
  file(GLOB _sources CONFIGURE_DEPENDS ${_globs})
  if(_sources)
    add_library(${L_NAME} STATIC ${_sources})
    target_include_directories(${L_NAME} PUBLIC ${KIT_INCLUDE_ROOTS})
    target_link_libraries(${L_NAME} PUBLIC ${L_DEPS})
  else()
    add_library(${L_NAME} INTERFACE)
    target_include_directories(${L_NAME} INTERFACE ${KIT_INCLUDE_ROOTS})
    target_link_libraries(${L_NAME} INTERFACE ${L_DEPS})
  endif()
endfunction()

# kit_test_group(NAME program GLOB pattern LIBS ... [LABELS ...])
# One test program from the files of this folder that match the pattern; nothing
# when none exists yet.
function(kit_test_group)
  cmake_parse_arguments(G "" "NAME;GLOB" "LIBS;LABELS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${G_GLOB})
  if(_src)
    kit_add_test(NAME ${G_NAME} SOURCES ${_src} LIBS ${G_LIBS} LABELS ${G_LABELS})
  endif()
endfunction()

# kit_keep_entry_points(TARGET t FILES f ...)
# Entry points that the Java part (or the engine's load hook) finds by name at run
# time are never referenced from C++, so a static link would drop them. Every
# program that links the target asks the linker for each of them by name: the
# JNI natives declared in the files, and the start-up entry point when defined there.
# A program whose KIT_NO_ENTRY_POINTS property is on (a fuzz target that no Java part
# calls) links only what its own code reaches.
function(kit_keep_entry_points)
  cmake_parse_arguments(K "" "TARGET" "FILES" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${K_FILES})
  set(_keep)
  foreach(_file IN LISTS K_FILES)
    file(STRINGS ${_file} _lines REGEX "JNICALL Java_[A-Za-z0-9_]+|void app_native_startup\\(")
    foreach(_line IN LISTS _lines)
      string(REGEX MATCH "Java_[A-Za-z0-9_]+|app_native_startup" _symbol "${_line}")
      list(APPEND _keep "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:KIT_NO_ENTRY_POINTS>>>:LINKER:--undefined=${_symbol}>")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _keep)
  target_link_options(${K_TARGET} INTERFACE ${_keep})
endfunction()

# kit_heavy_tests(PROGRAM program TIMEOUT seconds [PROCESSORS n] TESTS name ...)
# Tests of this folder that do much work (long programs, long transfers) get the time
# they were measured to need under the sanitizers, with room for a machine three times
# as loaded, and count as n of ctest's parallel slots, so that few run at once. They
# start first (their cost is their time limit until ctest has measured them): a test
# that needs two free slots otherwise waits for the end of the run and runs alone. Their
# names are set here after ctest has discovered the program's tests; a name that the
# program does not hold stops ctest, so a renamed test is noticed.
function(kit_heavy_tests)
  cmake_parse_arguments(H "" "PROGRAM;TIMEOUT;PROCESSORS" "TESTS" ${ARGN})
  if(NOT H_PROCESSORS)
    set(H_PROCESSORS 1)
  endif()
  string(MD5 _key "${H_TESTS}")
  set(_file ${CMAKE_CURRENT_BINARY_DIR}/heavy_${_key}.cmake)
  set(_text "cmake_policy(PUSH)\ncmake_policy(SET CMP0057 NEW)\n")
  foreach(_t IN LISTS H_TESTS)
    # A program not built yet has no list (ctest shows it as not built).
    string(APPEND _text "if(DEFINED ${H_PROGRAM}_TESTS AND NOT [==[${_t}]==] IN_LIST ${H_PROGRAM}_TESTS)\n"
                        "  message(FATAL_ERROR [==[heavy test ${_t} is not a test of ${H_PROGRAM}]==])\n"
                        "endif()\n")
    string(APPEND _text "set_tests_properties([==[${_t}]==] PROPERTIES TIMEOUT ${H_TIMEOUT} PROCESSORS ${H_PROCESSORS} COST ${H_TIMEOUT} LABELS heavy)\n")
  endforeach()
  string(APPEND _text "cmake_policy(POP)\n")
  file(WRITE ${_file} "${_text}")
  # After the discovered tests' own include files, which gtest_discover_tests added before.
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_file})
endfunction()
