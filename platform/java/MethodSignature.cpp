#include "java/MethodSignature.h"

namespace javapart {

const char* javaTypeName(JavaType type) {
    switch (type) {
        case JavaType::Void:
            return "void";
        case JavaType::Boolean:
            return "boolean";
        case JavaType::Short:
            return "short";
        case JavaType::Int:
            return "int";
        case JavaType::Long:
            return "long";
        case JavaType::Float:
            return "float";
        case JavaType::Double:
            return "double";
        case JavaType::String:
            return "String";
        case JavaType::ByteArray:
            return "byte[]";
    }
    return "?";
}

bool isReferenceType(JavaType type) { return type == JavaType::String || type == JavaType::ByteArray; }

namespace {

// Reads one field type at pos and moves pos past it.
std::optional<JavaType> readType(const std::string& s, std::size_t& pos, bool allowVoid) {
    if (pos >= s.size()) return std::nullopt;
    static const std::string kString = "Ljava/lang/String;";
    switch (s[pos]) {
        case 'V':
            if (!allowVoid) return std::nullopt;
            ++pos;
            return JavaType::Void;
        case 'Z':
            ++pos;
            return JavaType::Boolean;
        case 'S':
            ++pos;
            return JavaType::Short;
        case 'I':
            ++pos;
            return JavaType::Int;
        case 'J':
            ++pos;
            return JavaType::Long;
        case 'F':
            ++pos;
            return JavaType::Float;
        case 'D':
            ++pos;
            return JavaType::Double;
        case '[':
            if (s.compare(pos, 2, "[B") != 0) return std::nullopt;
            pos += 2;
            return JavaType::ByteArray;
        case 'L':
            if (s.compare(pos, kString.size(), kString) != 0) return std::nullopt;
            pos += kString.size();
            return JavaType::String;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<MethodSignature> MethodSignature::parse(const std::string& text) {
    MethodSignature sig;
    sig.text_ = text;
    std::size_t pos = 0;
    if (text.empty() || text[pos++] != '(') return std::nullopt;
    while (pos < text.size() && text[pos] != ')') {
        auto type = readType(text, pos, false);
        if (!type) return std::nullopt;
        sig.parameters_.push_back(*type);
    }
    if (pos >= text.size()) return std::nullopt;
    ++pos;  // ')'
    auto result = readType(text, pos, true);
    if (!result || pos != text.size()) return std::nullopt;
    sig.result_ = *result;
    return sig;
}

}  // namespace javapart
