#include "java/JavaObject.h"

#include <cstdint>
#include <cstring>

#include "java/JavaText.h"

namespace javapart {

namespace {

// make_shared needs a public constructor; the factories are the only way in.
struct ConcreteObject : JavaObject {
    ConcreteObject(Kind kind, std::string typeName) : JavaObject(kind, std::move(typeName)) {}
};

// Every unit in 1..0x7F; tested a block at a time without a branch per unit.
bool isCompactable(const char16_t* units, std::size_t length) {
    constexpr std::size_t kBlock = 256;
    for (std::size_t start = 0; start < length; start += kBlock) {
        const std::size_t end = length - start < kBlock ? length : start + kBlock;
        bool outside = false;
        for (std::size_t i = start; i < end; ++i)
            outside |= static_cast<std::uint32_t>(units[i]) - 1u >= 0x7Fu;
        if (outside) return false;
    }
    return true;
}

// Every byte in 1..0x7F, eight at a time.
bool isCompactable(const std::string& bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (((word | ((word - kOnes) & ~word)) & (kOnes << 7)) != 0) return false;
    }
    for (; i < n; ++i) {
        if (static_cast<unsigned char>(bytes[i]) - 1u >= 0x7Fu) return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<JavaObject> JavaObject::makeString(const std::string& utf8) {
    if (!isCompactable(utf8)) return makeString(javatext::fromUtf8(utf8));
    auto object = std::make_shared<ConcreteObject>(Kind::String, "java/lang/String");
    object->compact_ = true;
    object->ascii_ = utf8;
    return object;
}

std::shared_ptr<JavaObject> JavaObject::makeString(std::u16string units) {
    if (isCompactable(units.data(), units.size())) return makeString(units.data(), units.size());
    auto object = std::make_shared<ConcreteObject>(Kind::String, "java/lang/String");
    object->units_ = std::move(units);
    return object;
}

std::shared_ptr<JavaObject> JavaObject::makeString(const char16_t* units, std::size_t length) {
    auto object = std::make_shared<ConcreteObject>(Kind::String, "java/lang/String");
    if (isCompactable(units, length)) {
        object->compact_ = true;
        object->ascii_.resize(length);
        char* ascii = &object->ascii_[0];
        for (std::size_t i = 0; i < length; ++i) ascii[i] = static_cast<char>(units[i]);
    } else {
        object->units_.assign(units, length);
    }
    return object;
}

void JavaObject::copyUnits(std::size_t start, std::size_t count, char16_t* out) const {
    if (!compact_) {
        if (count > 0) std::memcpy(out, units_.data() + start, count * sizeof(char16_t));
        return;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(ascii_.data()) + start;
    for (std::size_t i = 0; i < count; ++i) out[i] = bytes[i];
}

std::u16string JavaObject::units() const {
    if (!compact_) return units_;
    std::u16string out(ascii_.size(), u'\0');
    copyUnits(0, ascii_.size(), &out[0]);
    return out;
}

// Plain ASCII without NUL is its own UTF-8 and modified UTF-8.
std::string JavaObject::modifiedUtf8() const { return compact_ ? ascii_ : javatext::toModifiedUtf8(units_); }

std::shared_ptr<JavaObject> JavaObject::makeObject(std::string className) {
    return std::make_shared<ConcreteObject>(Kind::Object, std::move(className));
}

std::string JavaObject::utf8() const { return compact_ ? ascii_ : javatext::toUtf8(units_); }

std::shared_ptr<JavaObject> JavaObject::makeByteArray(std::vector<std::uint8_t> bytes) {
    auto object = std::make_shared<ConcreteObject>(Kind::ByteArray, "[B");
    object->bytes() = std::move(bytes);
    return object;
}

std::shared_ptr<JavaObject> JavaObject::makeThrowable(std::string className, std::string message) {
    auto object = std::make_shared<ConcreteObject>(Kind::Throwable, std::move(className));
    object->text() = std::move(message);
    return object;
}

std::string JavaObject::describe() const {
    switch (kind_) {
        case Kind::String:
            return "String";
        case Kind::ByteArray:
            return "byte[" + std::to_string(bytes_.size()) + "]";
        case Kind::Class:
            return "class";
        case Kind::Throwable:
            return typeName_;
        case Kind::Object:
            return typeName_;
    }
    return "object";
}

const char* javaObjectKindName(JavaObject::Kind kind) {
    switch (kind) {
        case JavaObject::Kind::String:
            return "String";
        case JavaObject::Kind::ByteArray:
            return "byte[]";
        case JavaObject::Kind::Class:
            return "Class";
        case JavaObject::Kind::Throwable:
            return "Throwable";
        case JavaObject::Kind::Object:
            return "Object";
    }
    return "object";
}

}  // namespace javapart
