#pragma once
// A dynamically typed value for property lists and settings: null, bool,
// int, double, string, vector or map.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, DOUBLE, STRING, VECTOR, MAP };

    static const Value Null;

    Value();
    explicit Value(bool v);
    explicit Value(int v);
    explicit Value(double v);
    explicit Value(float v);
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }

    // Conversions: numbers and bools convert to each other; a string is
    // read as a number ("12", "1.5") or a bool ("true", "false", a number);
    // anything else gives 0, false or "".
    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // Empty for other types.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    void copyFrom(const Value& other);

    Type type_ = Type::NONE;
    bool bool_ = false;
    int int_ = 0;
    double double_ = 0.0;
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
