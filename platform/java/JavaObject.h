#pragma once
// A Java object of the stand-in: what a jobject handle refers to. Strings keep
// their text as the UTF-8 bytes they were made from, so any byte round-trips.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace javapart {

class JavaObject {
public:
    enum class Kind { String, ByteArray, Class, Throwable };

    static std::shared_ptr<JavaObject> makeString(std::string utf8);
    static std::shared_ptr<JavaObject> makeByteArray(std::vector<std::uint8_t> bytes);
    static std::shared_ptr<JavaObject> makeThrowable(std::string className, std::string message);

    virtual ~JavaObject() = default;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    Kind kind() const { return kind_; }
    // The Java class of this object: "java/lang/String", "[B", "java/lang/Class"
    // or the throwable's own class.
    const std::string& typeName() const { return typeName_; }

    // String: its text; Throwable: its message.
    std::string& text() { return text_; }
    const std::string& text() const { return text_; }
    // ByteArray: its elements (the length is fixed at creation).
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // e.g. "String", "byte[20]", "class BluetoothUtils", "java/lang/NoSuchMethodError"
    virtual std::string describe() const;

protected:
    JavaObject(Kind kind, std::string typeName) : kind_(kind), typeName_(std::move(typeName)) {}

private:
    Kind kind_;
    std::string typeName_;
    std::string text_;
    std::vector<std::uint8_t> bytes_;
};

const char* javaObjectKindName(JavaObject::Kind kind);

}  // namespace javapart
