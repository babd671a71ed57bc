#include "java/JavaObject.h"

namespace javapart {

namespace {

// make_shared needs a public constructor; the factories are the only way in.
struct ConcreteObject : JavaObject {
    ConcreteObject(Kind kind, std::string typeName) : JavaObject(kind, std::move(typeName)) {}
};

}  // namespace

std::shared_ptr<JavaObject> JavaObject::makeString(std::string utf8) {
    auto object = std::make_shared<ConcreteObject>(Kind::String, "java/lang/String");
    object->text() = std::move(utf8);
    return object;
}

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
    case Kind::String: return "String";
    case Kind::ByteArray: return "byte[" + std::to_string(bytes_.size()) + "]";
    case Kind::Class: return "class";
    case Kind::Throwable: return typeName_;
    }
    return "object";
}

const char* javaObjectKindName(JavaObject::Kind kind) {
    switch (kind) {
    case JavaObject::Kind::String: return "String";
    case JavaObject::Kind::ByteArray: return "byte[]";
    case JavaObject::Kind::Class: return "Class";
    case JavaObject::Kind::Throwable: return "Throwable";
    }
    return "object";
}

}  // namespace javapart
