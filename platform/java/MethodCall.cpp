#include "java/MethodCall.h"

#include <stdexcept>

namespace javapart {

std::string MethodCall::simpleClassName() const {
    auto slash = className.rfind('/');
    return slash == std::string::npos ? className : className.substr(slash + 1);
}

const JavaValue& MethodCall::arg(std::size_t i) const {
    if (i >= args.size()) {
        throw std::out_of_range(describe() + " has no argument " + std::to_string(i));
    }
    return args[i];
}

std::string MethodCall::describe() const {
    std::string out = simpleClassName() + "." + methodName + signature + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += args[i].describe();
    }
    return out + ")";
}

}  // namespace javapart
