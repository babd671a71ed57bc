#pragma once
// What a jobject handle points at: one local or global reference to an object.
// Distinct references to one object are distinct handles, as in a JVM.
#include <memory>

#include "java/JavaObject.h"

namespace javapart {

struct JavaReference {
    enum class Scope { Local, Global };

    std::shared_ptr<JavaObject> object;
    Scope scope = Scope::Local;
};

}  // namespace javapart
