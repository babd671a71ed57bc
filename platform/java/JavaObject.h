#pragma once
// A Java object of the stand-in: what a jobject handle refers to. A String
// holds UTF-16 units, as a Java String does; the stand-in classes see its text
// as UTF-8, the way Java code would get and make it. As on the phone's
// runtime, a String of plain ASCII (no NUL) keeps one byte a unit; what JNI
// shows of it is the same UTF-16 either way.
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
    static std::shared_ptr<JavaObject> makeString(const char16_t* units, std::size_t length);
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
    // String: its length in units, units [start, start + count) (which the
    // caller has checked lie inside it), all its units, its text in UTF-8 (a
    // lone surrogate gives '?') and in modified UTF-8.
    std::size_t length() const { return compact_ ? ascii_.size() : units_.size(); }
    void copyUnits(std::size_t start, std::size_t count, char16_t* out) const;
    std::u16string units() const;
    std::string utf8() const;
    std::string modifiedUtf8() const;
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
    bool compact_ = false;
    std::string ascii_;  // the units of a compact String
    std::u16string units_;
    std::vector<std::uint8_t> bytes_;
};

const char* javaObjectKindName(JavaObject::Kind kind);

}  // namespace javapart
