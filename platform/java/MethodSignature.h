#pragma once
// A JNI method signature such as "(Ljava/lang/String;I)Z", limited to the
// types that cross the bridge between the library and the Java part.
#include <optional>
#include <string>
#include <vector>

namespace javapart {

enum class JavaType { Void, Boolean, Short, Int, Long, Float, Double, String, ByteArray };

// "void", "boolean", "short", "int", "long", "float", "double", "String", "byte[]".
const char* javaTypeName(JavaType type);

// True for the types passed as object references (String, byte[]).
bool isReferenceType(JavaType type);

class MethodSignature {
public:
    // Nothing when the text is malformed or uses a type outside the set above.
    static std::optional<MethodSignature> parse(const std::string& text);

    const std::vector<JavaType>& parameters() const { return parameters_; }
    JavaType result() const { return result_; }
    const std::string& text() const { return text_; }

private:
    std::vector<JavaType> parameters_;
    JavaType result_ = JavaType::Void;
    std::string text_;
};

}  // namespace javapart
