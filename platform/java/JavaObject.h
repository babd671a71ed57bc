#pragma once
// A Java object of the stand-in: what a jobject handle refers to. A String
// holds UTF-16 units, as a Java String does; the stand-in classes see its text
// as UTF-8, the way Java code would get and make it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace javapart {

class JavaObject {
public:
    // Object: a plain object of the class typeName (the app's class loader).
    enum class Kind { String, ByteArray, Class, Throwable, Object };

    // From UTF-8 as new String(bytes, UTF_8): a byte that is no valid UTF-8 gives U+FFFD.
    static std::shared_ptr<JavaObject> makeString(const std::string& utf8);
    static std::shared_ptr<JavaObject> makeString(std::u16string units);
    static std::shared_ptr<JavaObject> makeObject(std::string className);
    static std::shared_ptr<JavaObject> makeByteArray(std::vector<std::uint8_t> bytes);
    static std::shared_ptr<JavaObject> makeThrowable(std::string className, std::string message);

    virtual ~JavaObject() = default;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    Kind kind() const { return kind_; }
    // The Java class of this object: "java/lang/String", "[B", "java/lang/Class"
    // or the throwable's own class.
    const std::string& typeName() const { return typeName_; }

    // Throwable: its message.
    std::string& text() { return text_; }
    const std::string& text() const { return text_; }
    // String: its units, and its text in UTF-8 (a lone surrogate gives '?').
    std::u16string& units() { return units_; }
    const std::u16string& units() const { return units_; }
    std::string utf8() const;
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
    std::u16string units_;
    std::vector<std::uint8_t> bytes_;
};

const char* javaObjectKindName(JavaObject::Kind kind);

}  // namespace javapart
