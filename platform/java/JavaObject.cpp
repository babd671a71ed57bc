#include "java/JavaObject.h"

#include "java/JavaText.h"

namespace javapart {

namespace {

// make_shared needs a public constructor; the factories are the only way in.
struct ConcreteObject : JavaObject {
    ConcreteObject(Kind kind, std::string typeName) : JavaObject(kind, std::move(typeName)) {}
};

}  // namespace

std::shared_ptr<JavaObject> JavaObject::makeString(const std::string& utf8) {
    return makeString(javatext::fromUtf8(utf8));
}

std::shared_ptr<JavaObject> JavaObject::makeString(std::u16string units) {
    auto object = std::make_shared<ConcreteObject>(Kind::String, "java/lang/String");
    object->units() = std::move(units);
    return object;
}

std::shared_ptr<JavaObject> JavaObject::makeObject(std::string className) {
    return std::make_shared<ConcreteObject>(Kind::Object, std::move(className));
}

std::string JavaObject::utf8() const { return javatext::toUtf8(units_); }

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
