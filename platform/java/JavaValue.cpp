#include "java/JavaValue.h"

#include <cstdio>
#include <ostream>
#include <stdexcept>

namespace javapart {

JavaValue::JavaValue(std::nullptr_t) : value_(NullTag{}) {}
JavaValue::JavaValue(bool value) : value_(value) {}
JavaValue::JavaValue(std::int32_t value) : value_(value) {}
JavaValue::JavaValue(std::int64_t value) : value_(value) {}
JavaValue::JavaValue(float value) : value_(value) {}
JavaValue::JavaValue(double value) : value_(value) {}
JavaValue::JavaValue(std::string value)
    : value_(Text{std::make_shared<const std::string>(std::move(value))}) {}
JavaValue::JavaValue(const char* value) {
    if (value)
        value_ = Text{std::make_shared<const std::string>(value)};
    else
        value_ = NullTag{};
}
JavaValue::JavaValue(std::vector<std::uint8_t> value) : value_(std::move(value)) {}

JavaValue::Kind JavaValue::kind() const { return static_cast<Kind>(value_.index()); }

const char* javaValueKindName(JavaValue::Kind kind) {
    switch (kind) {
        case JavaValue::Kind::None:
            return "none";
        case JavaValue::Kind::Null:
            return "null";
        case JavaValue::Kind::Boolean:
            return "boolean";
        case JavaValue::Kind::Int:
            return "int";
        case JavaValue::Kind::Long:
            return "long";
        case JavaValue::Kind::Float:
            return "float";
        case JavaValue::Kind::Double:
            return "double";
        case JavaValue::Kind::String:
            return "String";
        case JavaValue::Kind::Bytes:
            return "byte[]";
    }
    return "?";
}

namespace {

[[noreturn]] void wrongKind(const char* wanted, JavaValue::Kind actual) {
    throw std::logic_error(std::string("Java value is ") + javaValueKindName(actual) + ", not " + wanted);
}

}  // namespace

bool JavaValue::asBool() const {
    if (auto* v = std::get_if<bool>(&value_)) return *v;
    wrongKind("boolean", kind());
}

std::int32_t JavaValue::asInt() const {
    if (auto* v = std::get_if<std::int32_t>(&value_)) return *v;
    wrongKind("int", kind());
}

std::int64_t JavaValue::asLong() const {
    if (auto* v = std::get_if<std::int64_t>(&value_)) return *v;
    if (auto* v = std::get_if<std::int32_t>(&value_)) return *v;
    wrongKind("long", kind());
}

float JavaValue::asFloat() const {
    if (auto* v = std::get_if<float>(&value_)) return *v;
    if (auto* v = std::get_if<double>(&value_)) return static_cast<float>(*v);
    wrongKind("float", kind());
}

double JavaValue::asDouble() const {
    if (auto* v = std::get_if<double>(&value_)) return *v;
    if (auto* v = std::get_if<float>(&value_)) return *v;
    wrongKind("double", kind());
}

const std::string& JavaValue::asString() const {
    if (auto* v = std::get_if<Text>(&value_)) return *v->text;
    wrongKind("String", kind());
}

const std::vector<std::uint8_t>& JavaValue::asBytes() const {
    if (auto* v = std::get_if<std::vector<std::uint8_t>>(&value_)) return *v;
    wrongKind("byte[]", kind());
}

std::string JavaValue::describe() const {
    char buf[64];
    switch (kind()) {
        case Kind::None:
            return "(none)";
        case Kind::Null:
            return "null";
        case Kind::Boolean:
            return asBool() ? "true" : "false";
        case Kind::Int:
            return std::to_string(asInt());
        case Kind::Long:
            return std::to_string(asLong()) + "L";
        case Kind::Float:
            std::snprintf(buf, sizeof buf, "%gf", static_cast<double>(asFloat()));
            return buf;
        case Kind::Double:
            std::snprintf(buf, sizeof buf, "%g", asDouble());
            return buf;
        case Kind::String: {
            std::string out = "\"";
            for (unsigned char c : asString()) {
                if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
                    out += static_cast<char>(c);
                } else {
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                }
            }
            return out + "\"";
        }
        case Kind::Bytes: {
            const auto& bytes = asBytes();
            std::string out = "byte[" + std::to_string(bytes.size()) + "]{";
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", bytes[i]);
                out += buf;
            }
            return out + "}";
        }
    }
    return "?";
}

std::ostream& operator<<(std::ostream& out, const JavaValue& value) { return out << value.describe(); }

}  // namespace javapart
