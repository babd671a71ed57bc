#pragma once
// One static call into a stand-in Java class: what the method body receives
// and what the call log keeps.
#include <cstdint>
#include <string>
#include <vector>

#include "java/JavaValue.h"

namespace javapart {

class MethodCall {
public:
    std::string className;  // full name, e.g. "org/robokit/companion/BluetoothUtils"
    std::string methodName;
    std::string signature;  // e.g. "([B)V"
    std::vector<JavaValue> args;

    // The class name after its package, e.g. "BluetoothUtils".
    std::string simpleClassName() const;

    // Typed access to argument i; each throws std::out_of_range past the end
    // and std::logic_error for an argument of another kind (a null String or
    // byte[] included: test isNull() on arg(i) first where null may come).
    const JavaValue& arg(std::size_t i) const;
    bool boolArg(std::size_t i) const { return arg(i).asBool(); }
    std::int32_t intArg(std::size_t i) const { return arg(i).asInt(); }
    std::int64_t longArg(std::size_t i) const { return arg(i).asLong(); }
    float floatArg(std::size_t i) const { return arg(i).asFloat(); }
    double doubleArg(std::size_t i) const { return arg(i).asDouble(); }
    const std::string& stringArg(std::size_t i) const { return arg(i).asString(); }
    const std::vector<std::uint8_t>& bytesArg(std::size_t i) const { return arg(i).asBytes(); }

    // "BluetoothUtils.connect(Ljava/lang/String;)Z(\"AA:BB\")"
    std::string describe() const;
};

}  // namespace javapart
