#pragma once
// One Java value as the stand-in classes see it: the arguments of a static
// call decoded from its signature, and what a stand-in method answers.
#include <cstdint>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace javapart {

class JavaValue {
public:
    // None is "no value" (a void result); Null is a null String or byte[].
    enum class Kind { None, Null, Boolean, Int, Long, Float, Double, String, Bytes };

    JavaValue() = default;
    JavaValue(std::nullptr_t);
    JavaValue(bool value);
    JavaValue(std::int32_t value);
    JavaValue(std::int64_t value);
    JavaValue(float value);
    JavaValue(double value);
    JavaValue(std::string value);
    JavaValue(const char* value);  // a null pointer gives Null
    JavaValue(std::vector<std::uint8_t> value);

    Kind kind() const;
    bool isNone() const { return kind() == Kind::None; }
    bool isNull() const { return kind() == Kind::Null; }

    // Each accessor throws std::logic_error when the value is of another kind;
    // asLong also takes an int, asFloat and asDouble take either width.
    bool asBool() const;
    std::int32_t asInt() const;
    std::int64_t asLong() const;
    float asFloat() const;
    double asDouble() const;
    const std::string& asString() const;
    const std::vector<std::uint8_t>& asBytes() const;

    // Readable form for logs and test failures; bytes outside printable ASCII
    // are shown as \xNN.
    std::string describe() const;

    friend bool operator==(const JavaValue& a, const JavaValue& b) { return a.value_ == b.value_; }
    friend bool operator!=(const JavaValue& a, const JavaValue& b) { return !(a == b); }

private:
    struct NullTag {
        bool operator==(const NullTag&) const { return true; }
    };
    // A text is never changed once made; copies of the value (the call log
    // keeps every argument) share it, so a long statement is not copied again.
    struct Text {
        std::shared_ptr<const std::string> text;
        bool operator==(const Text& other) const { return *text == *other.text; }
    };
    using Storage = std::variant<std::monostate, NullTag, bool, std::int32_t, std::int64_t, float, double,
                                 Text, std::vector<std::uint8_t>>;
    Storage value_;
};

const char* javaValueKindName(JavaValue::Kind kind);
std::ostream& operator<<(std::ostream& out, const JavaValue& value);

}  // namespace javapart
