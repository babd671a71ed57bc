#pragma once
// A use of JNI that a checking JVM would refuse ends the process with a message
// naming the function, so the fault is found where it happens.
#include <string>

namespace javapart {

[[noreturn]] void jniFatal(const char* function, const std::string& what);

}  // namespace javapart
