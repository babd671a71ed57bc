#include "java/JniError.h"

#include <cstdio>
#include <cstdlib>

namespace javapart {

void jniFatal(const char* function, const std::string& what) {
    std::fprintf(stderr, "javapart: JNI error in %s: %s\n", function ? function : "?", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace javapart
