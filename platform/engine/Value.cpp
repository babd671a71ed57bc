/*
 * Holds one value as a type tag plus a field for each kind, and converts between kinds on reading.
 * Constructors set the tag and its field; the readers switch on the tag and fall back to zero,
 * false or empty. Vectors and maps sit behind owning pointers, so a copy is deep, while a move
 * passes the pointers on and leaves the source null. Text becomes a number through parseNumber(),
 * for the bool, int and double readers alike.
 */
#include "engine/Value.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// Returned by reference when a value is not a vector or map, so they must outlive the call; a
// local empty container would dangle.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Whole-text number parse; false when the text is not a number.
bool parseNumber(const std::string& text, double* out) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(begin, &end);
    // strtod used nothing. Without this test a text of blanks would be skipped by the loop below
    // and pass as 0.
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Trailing blanks are accepted, other leftovers are not: "12 " gives 12, "12px" fails.
    if (*end != '\0') return false;
    *out = v;
    return true;
}

// Casting a double outside int's range is undefined, so the limits are applied first: 3e9 gives
// INT_MAX, NaN gives 0, and -2.7 is cut to -2.
int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

std::string formatDouble(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    // Prefer the shortest text that reads back the same.
    for (int precision = 1; precision < 17; ++precision) {
        // 0.1 needs 17 digits to print as 0.10000000000000001, yet one digit already reads back
        // equal, so the result is "0.1". NaN equals nothing, so it ends up with the text in the
        // first buffer.
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, v);
        if (std::strtod(shorter, nullptr) == v) return shorter;
    }
    return buffer;
}

}  // namespace

const Value Value::Null;

Value::Value() = default;
Value::Value(bool v) : type_(Type::BOOLEAN), bool_(v) {}
Value::Value(int v) : type_(Type::INTEGER), int_(v) {}
Value::Value(double v) : type_(Type::DOUBLE), double_(v) {}
Value::Value(float v) : type_(Type::DOUBLE), double_(v) {}
// A std::string cannot be built from a null pointer; null becomes an empty STRING here, not NONE.
Value::Value(const char* v) : type_(Type::STRING), string_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::STRING), string_(std::move(v)) {}
Value::Value(ValueVector v) : type_(Type::VECTOR), vector_(new ValueVector(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::MAP), map_(new ValueMap(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      bool_(other.bool_),
      int_(other.int_),
      double_(other.double_),
      string_(std::move(other.string_)),
      vector_(std::move(other.vector_)),
      map_(std::move(other.map_)) {
    // The move empties the pointers but not the tag, so the tag is reset to make the source read
    // as null.
    other.type_ = Type::NONE;
}

Value::~Value() = default;

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The full copy is made before anything here changes. If it throws, this value is intact,
        // and `other` may even be an element of this value's own vector.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        type_ = other.type_;
        bool_ = other.bool_;
        int_ = other.int_;
        double_ = other.double_;
        string_ = std::move(other.string_);
        vector_ = std::move(other.vector_);
        map_ = std::move(other.map_);
        other.type_ = Type::NONE;
    }
    return *this;
}

// Clones the containers, so the two values share nothing; nested values are cloned the same way
// through the copy constructor.
void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    bool_ = other.bool_;
    int_ = other.int_;
    double_ = other.double_;
    string_ = other.string_;
    vector_.reset(other.vector_ ? new ValueVector(*other.vector_) : nullptr);
    map_.reset(other.map_ ? new ValueMap(*other.map_) : nullptr);
}

bool Value::asBool() const {
    switch (type_) {
        case Type::BOOLEAN:
            return bool_;
        case Type::INTEGER:
            return int_ != 0;
        case Type::DOUBLE:
            return double_ != 0.0;
        case Type::STRING: {
            if (string_ == "true") return true;
            if (string_ == "false") return false;
            double v = 0.0;
            // "0.0" gives false and "2" true; text that is no number gives false.
            return parseNumber(string_, &v) && v != 0.0;
        }
        default:
            return false;
    }
}

int Value::asInt() const {
    switch (type_) {
        case Type::BOOLEAN:
            return bool_ ? 1 : 0;
        case Type::INTEGER:
            return int_;
        case Type::DOUBLE:
            return clampToInt(double_);
        case Type::STRING: {
            // "false" needs no test of its own: it does not parse as a number, so it gives 0.
            if (string_ == "true") return 1;
            double v = 0.0;
            return parseNumber(string_, &v) ? clampToInt(v) : 0;
        }
        default:
            return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (type_) {
        case Type::BOOLEAN:
            return bool_ ? 1.0 : 0.0;
        case Type::INTEGER:
            return int_;
        case Type::DOUBLE:
            return double_;
        case Type::STRING: {
            if (string_ == "true") return 1.0;
            double v = 0.0;
            return parseNumber(string_, &v) ? v : 0.0;
        }
        default:
            return 0.0;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::BOOLEAN:
            return bool_ ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(int_);
        case Type::DOUBLE:
            return formatDouble(double_);
        case Type::STRING:
            return string_;
        default:
            return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    return type_ == Type::VECTOR && vector_ ? *vector_ : kEmptyVector;
}

const ValueMap& Value::asValueMap() const { return type_ == Type::MAP && map_ ? *map_ : kEmptyMap; }

bool Value::operator==(const Value& other) const {
    // No conversion takes place: INTEGER 1 and DOUBLE 1.0 differ, though asInt() gives 1 for both.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return bool_ == other.bool_;
        case Type::INTEGER:
            return int_ == other.int_;
        case Type::DOUBLE:
            return double_ == other.double_;
        case Type::STRING:
            return string_ == other.string_;
        case Type::VECTOR:
            // The container compares its elements with this same operator, so nested values are
            // compared in depth.
            return asValueVector() == other.asValueVector();
        case Type::MAP:
            return asValueMap() == other.asValueMap();
    }
    return false;
}

}  // namespace engine
