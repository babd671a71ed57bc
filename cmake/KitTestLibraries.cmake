# The test build links the library into two shared objects that every test program
# uses, instead of linking each static library into each program: with the
# sanitizers, a program that holds the whole library weighs some 350 MB, and there
# are dozens of programs. Each object holds its part once, so every singleton still
# exists once per process:
#   kit_platform_shared  the engine stand-in, the renderer, the Java-part stand-in and
#                        the simulated controller and modules;
#   kit_library_shared   every subsystem library of Classes/ and the simulated server
#                        (which uses the library's helpers), on top of the first.
# kit_add_test maps the static libraries a test names onto these.
set(KIT_PLATFORM_PARTS engine engine_render javapart sim_controller sim_modules)
set(KIT_LIBRARY_PARTS kit_app kit_config kit_bridge kit_link kit_link_commands kit_program kit_control
    kit_cards kit_mesh kit_net kit_screens kit_update kit_wireless sim_server)

# Each object holds the parts' own object files; the parts are linked as well, only for
# what they need in turn (system libraries), which the object files then already define.
function(_kit_shared_from NAME)
  set(_objects)
  foreach(_p IN LISTS ARGN)
    list(APPEND _objects $<TARGET_OBJECTS:${_p}>)
  endforeach()
  add_library(${NAME} SHARED ${_objects})
  foreach(_p IN LISTS ARGN)
    target_include_directories(${NAME} PUBLIC $<TARGET_PROPERTY:${_p},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${NAME} PUBLIC $<TARGET_PROPERTY:${_p},INTERFACE_COMPILE_DEFINITIONS>)
  endforeach()
endfunction()

_kit_shared_from(kit_platform_shared ${KIT_PLATFORM_PARTS})
_kit_shared_from(kit_library_shared ${KIT_LIBRARY_PARTS})
# The platform object comes first on the link line, so the engine's symbols are taken
# from it and the static engine library that the subsystems name is never pulled again.
target_link_libraries(kit_platform_shared PUBLIC rapidjson jni_headers Threads::Threads ${CMAKE_DL_LIBS}
                      PRIVATE ${KIT_PLATFORM_PARTS})
target_link_libraries(kit_library_shared PUBLIC kit_platform_shared PRIVATE ${KIT_LIBRARY_PARTS})
# Test programs that call a system library themselves found it through the static
# libraries before; the shared objects pass them on.
foreach(_system CURL::libcurl Freetype::Freetype PkgConfig::LIBZIP PkgConfig::TINYXML2 SQLite::SQLite3
                PkgConfig::CAIRO)
  if(TARGET ${_system})
    target_link_libraries(kit_platform_shared PUBLIC ${_system})
  endif()
endforeach()

# kit_map_test_libraries(OUT lib ...): the libraries a test program links in this build.
function(kit_map_test_libraries OUT)
  set(_out)
  foreach(_l IN LISTS ARGN)
    if(_l IN_LIST KIT_LIBRARY_PARTS)
      list(APPEND _out kit_library_shared)
    elseif(_l IN_LIST KIT_PLATFORM_PARTS)
      list(APPEND _out kit_platform_shared)
    else()
      list(APPEND _out ${_l})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _out)
  set(${OUT} ${_out} PARENT_SCOPE)
endfunction()
