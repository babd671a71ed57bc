# Third-party libraries, all from Debian packages installed by scripts/setup.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Freetype REQUIRED)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(rapidjson INTERFACE)
target_include_directories(rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})
target_compile_definitions(rapidjson INTERFACE RAPIDJSON_HAS_STDSTRING=1)

# Debian builds cpp-httplib as a shared library; its header expects it linked.
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(httplib INTERFACE)
target_link_libraries(httplib INTERFACE PkgConfig::CPPHTTPLIB Threads::Threads)

# Only the JDK's jni.h is used, for its types and function-table layout; no JVM is linked.
file(GLOB _jdk_includes /usr/lib/jvm/*/include)
find_path(JNI_HEADER_DIR jni.h HINTS ${_jdk_includes} $ENV{JAVA_HOME}/include REQUIRED)
add_library(jni_headers INTERFACE)
target_include_directories(jni_headers SYSTEM INTERFACE ${JNI_HEADER_DIR} ${JNI_HEADER_DIR}/linux)

if(KIT_TESTS OR KIT_BENCH)
  find_package(GTest REQUIRED)
endif()
if(KIT_BENCH)
  find_package(benchmark REQUIRED)
endif()
