#include "java/NativeInterface.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>

#include "java/CallLog.h"
#include "java/ClassRegistry.h"
#include "java/JavaEnv.h"
#include "java/JavaMachine.h"
#include "java/JavaText.h"
#include "java/JniError.h"

namespace javapart {

namespace {

using Kind = JavaObject::Kind;

// Slot names in the order of the JDK's table; a newer jni.h may add slots past them.
const char* const kSlotNames[] = {
    "reserved0",
    "reserved1",
    "reserved2",
    "reserved3",
    "GetVersion",
    "DefineClass",
    "FindClass",
    "FromReflectedMethod",
    "FromReflectedField",
    "ToReflectedMethod",
    "GetSuperclass",
    "IsAssignableFrom",
    "ToReflectedField",
    "Throw",
    "ThrowNew",
    "ExceptionOccurred",
    "ExceptionDescribe",
    "ExceptionClear",
    "FatalError",
    "PushLocalFrame",
    "PopLocalFrame",
    "NewGlobalRef",
    "DeleteGlobalRef",
    "DeleteLocalRef",
    "IsSameObject",
    "NewLocalRef",
    "EnsureLocalCapacity",
    "AllocObject",
    "NewObject",
    "NewObjectV",
    "NewObjectA",
    "GetObjectClass",
    "IsInstanceOf",
    "GetMethodID",
    "CallObjectMethod",
    "CallObjectMethodV",
    "CallObjectMethodA",
    "CallBooleanMethod",
    "CallBooleanMethodV",
    "CallBooleanMethodA",
    "CallByteMethod",
    "CallByteMethodV",
    "CallByteMethodA",
    "CallCharMethod",
    "CallCharMethodV",
    "CallCharMethodA",
    "CallShortMethod",
    "CallShortMethodV",
    "CallShortMethodA",
    "CallIntMethod",
    "CallIntMethodV",
    "CallIntMethodA",
    "CallLongMethod",
    "CallLongMethodV",
    "CallLongMethodA",
    "CallFloatMethod",
    "CallFloatMethodV",
    "CallFloatMethodA",
    "CallDoubleMethod",
    "CallDoubleMethodV",
    "CallDoubleMethodA",
    "CallVoidMethod",
    "CallVoidMethodV",
    "CallVoidMethodA",
    "CallNonvirtualObjectMethod",
    "CallNonvirtualObjectMethodV",
    "CallNonvirtualObjectMethodA",
    "CallNonvirtualBooleanMethod",
    "CallNonvirtualBooleanMethodV",
    "CallNonvirtualBooleanMethodA",
    "CallNonvirtualByteMethod",
    "CallNonvirtualByteMethodV",
    "CallNonvirtualByteMethodA",
    "CallNonvirtualCharMethod",
    "CallNonvirtualCharMethodV",
    "CallNonvirtualCharMethodA",
    "CallNonvirtualShortMethod",
    "CallNonvirtualShortMethodV",
    "CallNonvirtualShortMethodA",
    "CallNonvirtualIntMethod",
    "CallNonvirtualIntMethodV",
    "CallNonvirtualIntMethodA",
    "CallNonvirtualLongMethod",
    "CallNonvirtualLongMethodV",
    "CallNonvirtualLongMethodA",
    "CallNonvirtualFloatMethod",
    "CallNonvirtualFloatMethodV",
    "CallNonvirtualFloatMethodA",
    "CallNonvirtualDoubleMethod",
    "CallNonvirtualDoubleMethodV",
    "CallNonvirtualDoubleMethodA",
    "CallNonvirtualVoidMethod",
    "CallNonvirtualVoidMethodV",
    "CallNonvirtualVoidMethodA",
    "GetFieldID",
    "GetObjectField",
    "GetBooleanField",
    "GetByteField",
    "GetCharField",
    "GetShortField",
    "GetIntField",
    "GetLongField",
    "GetFloatField",
    "GetDoubleField",
    "SetObjectField",
    "SetBooleanField",
    "SetByteField",
    "SetCharField",
    "SetShortField",
    "SetIntField",
    "SetLongField",
    "SetFloatField",
    "SetDoubleField",
    "GetStaticMethodID",
    "CallStaticObjectMethod",
    "CallStaticObjectMethodV",
    "CallStaticObjectMethodA",
    "CallStaticBooleanMethod",
    "CallStaticBooleanMethodV",
    "CallStaticBooleanMethodA",
    "CallStaticByteMethod",
    "CallStaticByteMethodV",
    "CallStaticByteMethodA",
    "CallStaticCharMethod",
    "CallStaticCharMethodV",
    "CallStaticCharMethodA",
    "CallStaticShortMethod",
    "CallStaticShortMethodV",
    "CallStaticShortMethodA",
    "CallStaticIntMethod",
    "CallStaticIntMethodV",
    "CallStaticIntMethodA",
    "CallStaticLongMethod",
    "CallStaticLongMethodV",
    "CallStaticLongMethodA",
    "CallStaticFloatMethod",
    "CallStaticFloatMethodV",
    "CallStaticFloatMethodA",
    "CallStaticDoubleMethod",
    "CallStaticDoubleMethodV",
    "CallStaticDoubleMethodA",
    "CallStaticVoidMethod",
    "CallStaticVoidMethodV",
    "CallStaticVoidMethodA",
    "GetStaticFieldID",
    "GetStaticObjectField",
    "GetStaticBooleanField",
    "GetStaticByteField",
    "GetStaticCharField",
    "GetStaticShortField",
    "GetStaticIntField",
    "GetStaticLongField",
    "GetStaticFloatField",
    "GetStaticDoubleField",
    "SetStaticObjectField",
    "SetStaticBooleanField",
    "SetStaticByteField",
    "SetStaticCharField",
    "SetStaticShortField",
    "SetStaticIntField",
    "SetStaticLongField",
    "SetStaticFloatField",
    "SetStaticDoubleField",
    "NewString",
    "GetStringLength",
    "GetStringChars",
    "ReleaseStringChars",
    "NewStringUTF",
    "GetStringUTFLength",
    "GetStringUTFChars",
    "ReleaseStringUTFChars",
    "GetArrayLength",
    "NewObjectArray",
    "GetObjectArrayElement",
    "SetObjectArrayElement",
    "NewBooleanArray",
    "NewByteArray",
    "NewCharArray",
    "NewShortArray",
    "NewIntArray",
    "NewLongArray",
    "NewFloatArray",
    "NewDoubleArray",
    "GetBooleanArrayElements",
    "GetByteArrayElements",
    "GetCharArrayElements",
    "GetShortArrayElements",
    "GetIntArrayElements",
    "GetLongArrayElements",
    "GetFloatArrayElements",
    "GetDoubleArrayElements",
    "ReleaseBooleanArrayElements",
    "ReleaseByteArrayElements",
    "ReleaseCharArrayElements",
    "ReleaseShortArrayElements",
    "ReleaseIntArrayElements",
    "ReleaseLongArrayElements",
    "ReleaseFloatArrayElements",
    "ReleaseDoubleArrayElements",
    "GetBooleanArrayRegion",
    "GetByteArrayRegion",
    "GetCharArrayRegion",
    "GetShortArrayRegion",
    "GetIntArrayRegion",
    "GetLongArrayRegion",
    "GetFloatArrayRegion",
    "GetDoubleArrayRegion",
    "SetBooleanArrayRegion",
    "SetByteArrayRegion",
    "SetCharArrayRegion",
    "SetShortArrayRegion",
    "SetIntArrayRegion",
    "SetLongArrayRegion",
    "SetFloatArrayRegion",
    "SetDoubleArrayRegion",
    "RegisterNatives",
    "UnregisterNatives",
    "MonitorEnter",
    "MonitorExit",
    "GetJavaVM",
    "GetStringRegion",
    "GetStringUTFRegion",
    "GetPrimitiveArrayCritical",
    "ReleasePrimitiveArrayCritical",
    "GetStringCritical",
    "ReleaseStringCritical",
    "NewWeakGlobalRef",
    "DeleteWeakGlobalRef",
    "ExceptionCheck",
    "NewDirectByteBuffer",
    "GetDirectBufferAddress",
    "GetDirectBufferCapacity",
    "GetObjectRefType",
    "GetModule",
    "IsVirtualThread",
    "GetStringUTFLengthAsLong",
};

constexpr std::size_t kSlotCount = sizeof(JNINativeInterface_) / sizeof(void*);
static_assert(sizeof(JNINativeInterface_) % sizeof(void*) == 0, "the JNI table is a table of pointers");
constexpr std::size_t kReservedSlots = 4;

[[noreturn]] void unsupported(std::size_t slot) {
    std::string name = NativeInterface::slotName(slot);
    jniFatal(name.c_str(),
             "this JNI function (slot " + std::to_string(slot) +
                 ") is not part of the Java-part stand-in; add it there if the library needs it");
}

// Reached through pointers of every slot's own type; a function-type sanitizer
// must not get in before the message that names the slot.
#if defined(__clang__)
#define KIT_ANY_SLOT_TYPE __attribute__((no_sanitize("function")))
#else
#define KIT_ANY_SLOT_TYPE
#endif

template <std::size_t Slot>
KIT_ANY_SLOT_TYPE void JNICALL unsupportedSlot() {
    unsupported(Slot);
}

using SlotFunction = void (*)();

template <std::size_t... Slots>
constexpr std::array<SlotFunction, sizeof...(Slots)> makeUnsupportedSlots(std::index_sequence<Slots...>) {
    return {{&unsupportedSlot<Slots>...}};
}

std::shared_ptr<JavaClass> asClass(const std::shared_ptr<JavaObject>& object) {
    // Only JavaClass objects have the Class kind.
    return std::static_pointer_cast<JavaClass>(object);
}

// ---- classes and methods

jclass JNICALL findClass(JNIEnv* e, const char* name) {
    auto& env = JavaEnv::from(e, "FindClass");
    env.requireNoPending("FindClass");
    if (!name) jniFatal("FindClass", "null class name");
    // Without a Java caller the system class loader answers, which has none of the app's classes.
    auto cls = env.isJavaThread() ? env.machine().findClass(name) : env.machine().findSystemClass(name);
    if (!cls) {
        env.throwNew("java/lang/NoClassDefFoundError", name);
        return nullptr;
    }
    return static_cast<jclass>(env.newLocal(cls, "FindClass"));
}

jmethodID JNICALL getStaticMethodID(JNIEnv* e, jclass c, const char* name, const char* sig) {
    auto& env = JavaEnv::from(e, "GetStaticMethodID");
    env.requireNoPending("GetStaticMethodID");
    auto cls = asClass(env.resolveAs(c, Kind::Class, "GetStaticMethodID"));
    if (!name || !sig) jniFatal("GetStaticMethodID", "null method name or signature");
    const auto* method = ClassRegistry::instance().findStaticMethod(*cls, name, sig);
    if (!method) {
        env.throwNew("java/lang/NoSuchMethodError",
                     std::string("no static method \"") + cls->name() + "." + name + sig + "\"");
        return nullptr;
    }
    return reinterpret_cast<jmethodID>(const_cast<JavaClass::Method*>(method));
}

jclass JNICALL getObjectClass(JNIEnv* e, jobject obj) {
    auto& env = JavaEnv::from(e, "GetObjectClass");
    env.requireNoPending("GetObjectClass");
    auto object = env.resolve(obj, "GetObjectClass");
    if (!object) jniFatal("GetObjectClass", "null object");
    return static_cast<jclass>(env.newLocal(env.machine().classOf(*object), "GetObjectClass"));
}

// ---- the two instance methods of the class-loader road

// Class.getClassLoader and ClassLoader.loadClass, the only instance methods the
// stand-in has: a native library keeps the app's class loader to find the
// app's classes from threads where FindClass cannot.
struct InstanceMethod {
    static constexpr std::uint32_t kMagic = 0x494e5354;
    std::uint32_t magic = kMagic;
    const char* owner;
    const char* name;
    const char* signature;
};

const InstanceMethod kGetClassLoader{InstanceMethod::kMagic, "java/lang/Class", "getClassLoader",
                                     "()Ljava/lang/ClassLoader;"};
const InstanceMethod kLoadClass{InstanceMethod::kMagic, "java/lang/ClassLoader", "loadClass",
                                "(Ljava/lang/String;)Ljava/lang/Class;"};

jmethodID JNICALL getMethodID(JNIEnv* e, jclass c, const char* name, const char* sig) {
    auto& env = JavaEnv::from(e, "GetMethodID");
    env.requireNoPending("GetMethodID");
    auto cls = asClass(env.resolveAs(c, Kind::Class, "GetMethodID"));
    if (!name || !sig) jniFatal("GetMethodID", "null method name or signature");
    for (const InstanceMethod* method : {&kGetClassLoader, &kLoadClass}) {
        if (cls->name() == method->owner && std::strcmp(name, method->name) == 0 &&
            std::strcmp(sig, method->signature) == 0) {
            return reinterpret_cast<jmethodID>(const_cast<InstanceMethod*>(method));
        }
    }
    env.throwNew("java/lang/NoSuchMethodError", cls->name() + "." + name + sig);
    return nullptr;
}

jobject callInstanceObject(JNIEnv* e, jobject obj, jmethodID id, const char* function, jobject argument) {
    auto& env = JavaEnv::from(e, function);
    env.requireNoPending(function);
    auto object = env.resolve(obj, function);
    if (!object) jniFatal(function, "null object");
    const auto* method = reinterpret_cast<const InstanceMethod*>(id);
    if (!method || (method != &kGetClassLoader && method != &kLoadClass)) {
        jniFatal(function, "not a jmethodID of GetMethodID (a static method's id?)");
    }
    if (method == &kGetClassLoader) {
        if (object->kind() != Kind::Class)
            jniFatal(function, "getClassLoader called on " + object->describe());
        auto cls = asClass(object);
        // The app's classes come from the app's loader; the system classes from the bootstrap one (null).
        if (ClassRegistry::instance().findClass(cls->name()) != cls) return nullptr;
        return env.newLocal(env.machine().appClassLoader(), function);
    }
    if (object != env.machine().appClassLoader())
        jniFatal(function, "loadClass called on " + object->describe());
    auto nameObject = env.resolve(argument, function);
    if (!nameObject) {
        env.throwNew("java/lang/NullPointerException", "loadClass(null)");
        return nullptr;
    }
    if (nameObject->kind() != Kind::String) jniFatal(function, "loadClass given a " + nameObject->describe());
    std::string binaryName = nameObject->utf8();
    for (char& ch : binaryName) {
        if (ch == '.') ch = '/';
    }
    auto cls = env.machine().findClass(binaryName);
    if (!cls) {
        env.throwNew("java/lang/ClassNotFoundException", nameObject->utf8());
        return nullptr;
    }
    return env.newLocal(cls, function);
}

jobject JNICALL callObjectMethod(JNIEnv* e, jobject obj, jmethodID id, ...) {
    va_list args;
    va_start(args, id);
    jobject argument =
        reinterpret_cast<const InstanceMethod*>(id) == &kLoadClass ? va_arg(args, jobject) : nullptr;
    va_end(args);
    return callInstanceObject(e, obj, id, "CallObjectMethod", argument);
}

jobject JNICALL callObjectMethodV(JNIEnv* e, jobject obj, jmethodID id, va_list given) {
    va_list args;
    va_copy(args, given);
    jobject argument =
        reinterpret_cast<const InstanceMethod*>(id) == &kLoadClass ? va_arg(args, jobject) : nullptr;
    va_end(args);
    return callInstanceObject(e, obj, id, "CallObjectMethodV", argument);
}

jobject JNICALL callObjectMethodA(JNIEnv* e, jobject obj, jmethodID id, const jvalue* given) {
    jobject argument =
        reinterpret_cast<const InstanceMethod*>(id) == &kLoadClass && given ? given[0].l : nullptr;
    return callInstanceObject(e, obj, id, "CallObjectMethodA", argument);
}

// ---- static calls

enum class CallForm { Void, Boolean, Int, Long, Float, Double, Object };

const char* callFormName(CallForm form) {
    switch (form) {
        case CallForm::Void:
            return "Void";
        case CallForm::Boolean:
            return "Boolean";
        case CallForm::Int:
            return "Int";
        case CallForm::Long:
            return "Long";
        case CallForm::Float:
            return "Float";
        case CallForm::Double:
            return "Double";
        case CallForm::Object:
            return "Object";
    }
    return "?";
}

bool formFits(CallForm form, JavaType result) {
    switch (form) {
        case CallForm::Void:
            return result == JavaType::Void;
        case CallForm::Boolean:
            return result == JavaType::Boolean;
        case CallForm::Int:
            return result == JavaType::Int;
        case CallForm::Long:
            return result == JavaType::Long;
        case CallForm::Float:
            return result == JavaType::Float;
        case CallForm::Double:
            return result == JavaType::Double;
        case CallForm::Object:
            return isReferenceType(result);
    }
    return false;
}

// Where the arguments come from: the "..." or va_list forms, or a jvalue array.
class ArgSource {
public:
    virtual ~ArgSource() = default;
    virtual jvalue next(JavaType type) = 0;
};

class VaArgSource : public ArgSource {
public:
    explicit VaArgSource(va_list& args) : args_(args) {}
    jvalue next(JavaType type) override {
        jvalue v;
        std::memset(&v, 0, sizeof v);
        switch (type) {
            case JavaType::Boolean:
                v.z = static_cast<jboolean>(va_arg(args_, int));
                break;
            case JavaType::Short:
                v.s = static_cast<jshort>(va_arg(args_, int));  // promoted to int, as varargs are
                break;
            case JavaType::Int:
                v.i = va_arg(args_, jint);
                break;
            case JavaType::Long:
                v.j = va_arg(args_, jlong);
                break;
            case JavaType::Float:
                v.f = static_cast<jfloat>(va_arg(args_, double));
                break;
            case JavaType::Double:
                v.d = va_arg(args_, double);
                break;
            case JavaType::String:
            case JavaType::ByteArray:
                v.l = va_arg(args_, jobject);
                break;
            case JavaType::Void:
                break;
        }
        return v;
    }

private:
    va_list& args_;
};

class ArrayArgSource : public ArgSource {
public:
    explicit ArrayArgSource(const jvalue* args) : args_(args) {}
    jvalue next(JavaType) override {
        if (!args_) jniFatal("CallStatic*MethodA", "null argument array for a method with parameters");
        return args_[index_++];
    }

private:
    const jvalue* args_;
    std::size_t index_ = 0;
};

JavaValue decodeArg(JavaEnv& env, JavaType type, const jvalue& v, const char* function) {
    switch (type) {
        case JavaType::Boolean:
            return JavaValue(v.z != JNI_FALSE);
        case JavaType::Short:
            return JavaValue(static_cast<std::int32_t>(v.s));
        case JavaType::Int:
            return JavaValue(static_cast<std::int32_t>(v.i));
        case JavaType::Long:
            return JavaValue(static_cast<std::int64_t>(v.j));
        case JavaType::Float:
            return JavaValue(static_cast<float>(v.f));
        case JavaType::Double:
            return JavaValue(static_cast<double>(v.d));
        case JavaType::String: {
            if (!v.l) return JavaValue(nullptr);
            return JavaValue(env.resolveAs(v.l, Kind::String, function)->utf8());
        }
        case JavaType::ByteArray: {
            if (!v.l) return JavaValue(nullptr);
            return JavaValue(env.resolveAs(v.l, Kind::ByteArray, function)->bytes());
        }
        case JavaType::Void:
            break;
    }
    return JavaValue();
}

// Checks what a method body answered against its declared result.
JavaValue checkResult(const JavaClass::Method& method, JavaValue value) {
    using VK = JavaValue::Kind;
    const JavaType type = method.signature.result();
    bool fits = false;
    switch (type) {
        case JavaType::Void:
            return JavaValue();
        case JavaType::Boolean:
            fits = value.kind() == VK::Boolean;
            break;
        case JavaType::Short:
        case JavaType::Int:
            fits = value.kind() == VK::Int;
            break;
        case JavaType::Long:
            fits = value.kind() == VK::Int || value.kind() == VK::Long;
            break;
        case JavaType::Float:
        case JavaType::Double:
            fits = value.kind() == VK::Float || value.kind() == VK::Double;
            break;
        case JavaType::String:
            fits = value.kind() == VK::String || value.kind() == VK::Null;
            break;
        case JavaType::ByteArray:
            fits = value.kind() == VK::Bytes || value.kind() == VK::Null;
            break;
    }
    if (!fits) {
        jniFatal("CallStatic*Method", "the stand-in method " + method.owner->name() + "." + method.name +
                                          method.signature.text() + " answered " + value.describe() +
                                          ", which does not fit its result type " + javaTypeName(type));
    }
    return value;
}

const JavaClass::Method& checkMethod(jmethodID id, const JavaClass& cls, const char* function) {
    if (!id) jniFatal(function, "null jmethodID");
    const auto* method = reinterpret_cast<const JavaClass::Method*>(id);
    if (method->magic != JavaClass::Method::kMagic) jniFatal(function, "not a jmethodID of the stand-in");
    if (method->owner != &cls) {
        jniFatal(function,
                 "method " + method->owner->name() + "." + method->name + " called on " + cls.name());
    }
    return *method;
}

JavaValue invokeStatic(JNIEnv* e, jclass c, jmethodID id, const char* function, CallForm form,
                       ArgSource& source) {
    auto& env = JavaEnv::from(e, function);
    env.requireNoPending(function);
    auto cls = asClass(env.resolveAs(c, Kind::Class, function));
    const auto& method = checkMethod(id, *cls, function);
    const auto& sig = method.signature;
    if (!formFits(form, sig.result())) {
        jniFatal(function, std::string("CallStatic") + callFormName(form) + "Method used for " + cls->name() +
                               "." + method.name + sig.text() + ", which returns " +
                               javaTypeName(sig.result()));
    }

    MethodCall call;
    call.className = cls->name();
    call.methodName = method.name;
    call.signature = sig.text();
    for (JavaType type : sig.parameters())
        call.args.push_back(decodeArg(env, type, source.next(type), function));

    auto body = ClassRegistry::instance().bodyOf(method);
    if (!body)
        jniFatal(function, "method " + cls->name() + "." + method.name + sig.text() + " was unregistered");
    CallLog::instance().record(call);

    JavaValue result;
    try {
        result = (*body)(call);
    } catch (const std::exception& ex) {
        env.throwNew("java/lang/RuntimeException", ex.what());
    } catch (...) {
        env.throwNew("java/lang/RuntimeException", "unknown C++ exception in " + call.describe());
    }
    if (env.pending()) return JavaValue();  // a throwing call answers zero or null
    return checkResult(method, std::move(result));
}

template <typename T>
T toJni(JNIEnv* e, const JavaValue& value);

template <>
jboolean toJni<jboolean>(JNIEnv*, const JavaValue& v) {
    return v.isNone() ? JNI_FALSE : (v.asBool() ? JNI_TRUE : JNI_FALSE);
}
template <>
jint toJni<jint>(JNIEnv*, const JavaValue& v) {
    return v.isNone() ? 0 : v.asInt();
}
template <>
jlong toJni<jlong>(JNIEnv*, const JavaValue& v) {
    return v.isNone() ? 0 : v.asLong();
}
template <>
jfloat toJni<jfloat>(JNIEnv*, const JavaValue& v) {
    return v.isNone() ? 0.0f : v.asFloat();
}
template <>
jdouble toJni<jdouble>(JNIEnv*, const JavaValue& v) {
    return v.isNone() ? 0.0 : v.asDouble();
}
template <>
jobject toJni<jobject>(JNIEnv* e, const JavaValue& v) {
    auto& env = static_cast<JavaEnv&>(*e);
    switch (v.kind()) {
        case JavaValue::Kind::String:
            return env.newLocal(JavaObject::makeString(v.asString()), "CallStaticObjectMethod");
        case JavaValue::Kind::Bytes:
            return env.newLocal(JavaObject::makeByteArray(v.asBytes()), "CallStaticObjectMethod");
        default:
            return nullptr;
    }
}

template <typename T>
T callVariadic(JNIEnv* e, jclass c, jmethodID m, const char* function, CallForm form, va_list& args) {
    VaArgSource source(args);
    return toJni<T>(e, invokeStatic(e, c, m, function, form, source));
}

template <typename T>
T callArray(JNIEnv* e, jclass c, jmethodID m, const char* function, CallForm form, const jvalue* args) {
    ArrayArgSource source(args);
    return toJni<T>(e, invokeStatic(e, c, m, function, form, source));
}

void JNICALL callStaticVoidMethod(JNIEnv* e, jclass c, jmethodID m, ...) {
    va_list args;
    va_start(args, m);
    VaArgSource source(args);
    invokeStatic(e, c, m, "CallStaticVoidMethod", CallForm::Void, source);
    va_end(args);
}

void JNICALL callStaticVoidMethodV(JNIEnv* e, jclass c, jmethodID m, va_list given) {
    va_list args;
    va_copy(args, given);
    VaArgSource source(args);
    invokeStatic(e, c, m, "CallStaticVoidMethodV", CallForm::Void, source);
    va_end(args);
}

void JNICALL callStaticVoidMethodA(JNIEnv* e, jclass c, jmethodID m, const jvalue* given) {
    ArrayArgSource source(given);
    invokeStatic(e, c, m, "CallStaticVoidMethodA", CallForm::Void, source);
}

// The three forms of a static call with a result.
#define KIT_STATIC_CALL_FORMS(Name, Type)                                                              \
    Type JNICALL callStatic##Name##Method(JNIEnv* e, jclass c, jmethodID m, ...) {                     \
        va_list args;                                                                                  \
        va_start(args, m);                                                                             \
        Type result = callVariadic<Type>(e, c, m, "CallStatic" #Name "Method", CallForm::Name, args);  \
        va_end(args);                                                                                  \
        return result;                                                                                 \
    }                                                                                                  \
    Type JNICALL callStatic##Name##MethodV(JNIEnv* e, jclass c, jmethodID m, va_list given) {          \
        va_list args;                                                                                  \
        va_copy(args, given);                                                                          \
        Type result = callVariadic<Type>(e, c, m, "CallStatic" #Name "MethodV", CallForm::Name, args); \
        va_end(args);                                                                                  \
        return result;                                                                                 \
    }                                                                                                  \
    Type JNICALL callStatic##Name##MethodA(JNIEnv* e, jclass c, jmethodID m, const jvalue* given) {    \
        return callArray<Type>(e, c, m, "CallStatic" #Name "MethodA", CallForm::Name, given);          \
    }

KIT_STATIC_CALL_FORMS(Boolean, jboolean)
KIT_STATIC_CALL_FORMS(Int, jint)
KIT_STATIC_CALL_FORMS(Long, jlong)
KIT_STATIC_CALL_FORMS(Float, jfloat)
KIT_STATIC_CALL_FORMS(Double, jdouble)
KIT_STATIC_CALL_FORMS(Object, jobject)
#undef KIT_STATIC_CALL_FORMS

// ---- strings

jstring JNICALL newStringUTF(JNIEnv* e, const char* utf) {
    auto& env = JavaEnv::from(e, "NewStringUTF");
    env.requireNoPending("NewStringUTF");
    if (!utf) return nullptr;
    return static_cast<jstring>(
        env.newLocal(JavaObject::makeString(javatext::fromModifiedUtf8(utf)), "NewStringUTF"));
}

jstring JNICALL newString(JNIEnv* e, const jchar* units, jsize length) {
    auto& env = JavaEnv::from(e, "NewString");
    env.requireNoPending("NewString");
    if (length < 0) jniFatal("NewString", "negative length " + std::to_string(length));
    if (length > 0 && !units) jniFatal("NewString", "null units");
    auto text =
        JavaObject::makeString(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length));
    return static_cast<jstring>(env.newLocal(std::move(text), "NewString"));
}

const char* JNICALL getStringUTFChars(JNIEnv* e, jstring s, jboolean* isCopy) {
    auto& env = JavaEnv::from(e, "GetStringUTFChars");
    env.requireNoPending("GetStringUTFChars");
    auto object = env.resolveAs(s, Kind::String, "GetStringUTFChars");
    const std::string text = object->modifiedUtf8();
    char* chars = new char[text.size() + 1];
    std::memcpy(chars, text.data(), text.size());
    chars[text.size()] = '\0';
    env.machine().pin(chars, object);
    if (isCopy) *isCopy = JNI_TRUE;
    return chars;
}

void JNICALL releaseStringUTFChars(JNIEnv* e, jstring s, const char* chars) {
    auto& env = JavaEnv::from(e, "ReleaseStringUTFChars");
    auto object = env.resolveAs(s, Kind::String, "ReleaseStringUTFChars");
    auto owner = env.machine().pinnedOwner(chars);
    if (!owner) jniFatal("ReleaseStringUTFChars", "not a buffer of GetStringUTFChars (released twice?)");
    if (owner != object) jniFatal("ReleaseStringUTFChars", "the buffer belongs to another object");
    env.machine().unpin(chars);
    delete[] chars;
}

jsize JNICALL getStringUTFLength(JNIEnv* e, jstring s) {
    auto& env = JavaEnv::from(e, "GetStringUTFLength");
    env.requireNoPending("GetStringUTFLength");
    return static_cast<jsize>(env.resolveAs(s, Kind::String, "GetStringUTFLength")->modifiedUtf8().size());
}

jsize JNICALL getStringLength(JNIEnv* e, jstring s) {
    auto& env = JavaEnv::from(e, "GetStringLength");
    env.requireNoPending("GetStringLength");
    return static_cast<jsize>(env.resolveAs(s, Kind::String, "GetStringLength")->length());
}

const jchar* JNICALL getStringChars(JNIEnv* e, jstring s, jboolean* isCopy) {
    auto& env = JavaEnv::from(e, "GetStringChars");
    env.requireNoPending("GetStringChars");
    auto object = env.resolveAs(s, Kind::String, "GetStringChars");
    const std::size_t length = object->length();
    // Always a copy, so a missing release shows up as a leak.
    auto* chars = new jchar[length + 1];
    object->copyUnits(0, length, reinterpret_cast<char16_t*>(chars));
    chars[length] = 0;
    env.machine().pin(chars, object);
    if (isCopy) *isCopy = JNI_TRUE;
    return chars;
}

void JNICALL releaseStringChars(JNIEnv* e, jstring s, const jchar* chars) {
    auto& env = JavaEnv::from(e, "ReleaseStringChars");
    auto object = env.resolveAs(s, Kind::String, "ReleaseStringChars");
    auto owner = env.machine().pinnedOwner(chars);
    if (!owner) jniFatal("ReleaseStringChars", "not a buffer of GetStringChars (released twice?)");
    if (owner != object) jniFatal("ReleaseStringChars", "the buffer belongs to another object");
    env.machine().unpin(chars);
    delete[] chars;
}

// False (with StringIndexOutOfBoundsException pending) when the region leaves the string.
bool stringRegionFits(JavaEnv& env, std::size_t size, jsize start, jsize length) {
    if (start < 0 || length < 0 ||
        static_cast<std::size_t>(start) + static_cast<std::size_t>(length) > size) {
        env.throwNew("java/lang/StringIndexOutOfBoundsException",
                     "length=" + std::to_string(size) + "; regionStart=" + std::to_string(start) +
                         "; regionLength=" + std::to_string(length));
        return false;
    }
    return true;
}

void JNICALL getStringRegion(JNIEnv* e, jstring s, jsize start, jsize length, jchar* buf) {
    auto& env = JavaEnv::from(e, "GetStringRegion");
    env.requireNoPending("GetStringRegion");
    auto object = env.resolveAs(s, Kind::String, "GetStringRegion");
    if (!stringRegionFits(env, object->length(), start, length)) return;
    if (length > 0 && !buf) jniFatal("GetStringRegion", "null buffer");
    if (length > 0)
        object->copyUnits(static_cast<std::size_t>(start), static_cast<std::size_t>(length),
                          reinterpret_cast<char16_t*>(buf));
}

// ---- byte arrays

jbyteArray JNICALL newByteArray(JNIEnv* e, jsize length) {
    auto& env = JavaEnv::from(e, "NewByteArray");
    env.requireNoPending("NewByteArray");
    if (length < 0) {
        env.throwNew("java/lang/NegativeArraySizeException", std::to_string(length));
        return nullptr;
    }
    auto array = JavaObject::makeByteArray(std::vector<std::uint8_t>(static_cast<std::size_t>(length), 0));
    return static_cast<jbyteArray>(env.newLocal(std::move(array), "NewByteArray"));
}

jsize JNICALL getArrayLength(JNIEnv* e, jarray a) {
    auto& env = JavaEnv::from(e, "GetArrayLength");
    env.requireNoPending("GetArrayLength");
    return static_cast<jsize>(env.resolveAs(a, Kind::ByteArray, "GetArrayLength")->bytes().size());
}

// False (with ArrayIndexOutOfBoundsException pending) when the region leaves the array.
bool regionFits(JavaEnv& env, std::size_t size, jsize start, jsize length) {
    if (start < 0 || length < 0 ||
        static_cast<std::size_t>(start) + static_cast<std::size_t>(length) > size) {
        env.throwNew("java/lang/ArrayIndexOutOfBoundsException",
                     "length=" + std::to_string(size) + "; regionStart=" + std::to_string(start) +
                         "; regionLength=" + std::to_string(length));
        return false;
    }
    return true;
}

void JNICALL setByteArrayRegion(JNIEnv* e, jbyteArray a, jsize start, jsize length, const jbyte* buf) {
    auto& env = JavaEnv::from(e, "SetByteArrayRegion");
    env.requireNoPending("SetByteArrayRegion");
    auto array = env.resolveAs(a, Kind::ByteArray, "SetByteArrayRegion");
    auto& bytes = array->bytes();
    if (!regionFits(env, bytes.size(), start, length)) return;
    if (length > 0 && !buf) jniFatal("SetByteArrayRegion", "null buffer");
    if (length > 0) std::memcpy(bytes.data() + start, buf, static_cast<std::size_t>(length));
}

void JNICALL getByteArrayRegion(JNIEnv* e, jbyteArray a, jsize start, jsize length, jbyte* buf) {
    auto& env = JavaEnv::from(e, "GetByteArrayRegion");
    env.requireNoPending("GetByteArrayRegion");
    auto array = env.resolveAs(a, Kind::ByteArray, "GetByteArrayRegion");
    const auto& bytes = array->bytes();
    if (!regionFits(env, bytes.size(), start, length)) return;
    if (length > 0 && !buf) jniFatal("GetByteArrayRegion", "null buffer");
    if (length > 0) std::memcpy(buf, bytes.data() + start, static_cast<std::size_t>(length));
}

jbyte* JNICALL getByteArrayElements(JNIEnv* e, jbyteArray a, jboolean* isCopy) {
    auto& env = JavaEnv::from(e, "GetByteArrayElements");
    env.requireNoPending("GetByteArrayElements");
    auto array = env.resolveAs(a, Kind::ByteArray, "GetByteArrayElements");
    const auto& bytes = array->bytes();
    // Always a copy, so a missing release shows up as a leak and writes after it are lost.
    jbyte* elements = new jbyte[bytes.empty() ? 1 : bytes.size()];
    if (!bytes.empty()) std::memcpy(elements, bytes.data(), bytes.size());
    env.machine().pin(elements, array);
    if (isCopy) *isCopy = JNI_TRUE;
    return elements;
}

void JNICALL releaseByteArrayElements(JNIEnv* e, jbyteArray a, jbyte* elements, jint mode) {
    auto& env = JavaEnv::from(e, "ReleaseByteArrayElements");
    auto array = env.resolveAs(a, Kind::ByteArray, "ReleaseByteArrayElements");
    auto owner = env.machine().pinnedOwner(elements);
    if (!owner)
        jniFatal("ReleaseByteArrayElements", "not a buffer of GetByteArrayElements (released twice?)");
    if (owner != array) jniFatal("ReleaseByteArrayElements", "the buffer belongs to another object");
    if (mode != 0 && mode != JNI_COMMIT && mode != JNI_ABORT) {
        jniFatal("ReleaseByteArrayElements", "unknown mode " + std::to_string(mode));
    }
    auto& bytes = array->bytes();
    if (mode != JNI_ABORT && !bytes.empty()) std::memcpy(bytes.data(), elements, bytes.size());
    if (mode != JNI_COMMIT) {
        env.machine().unpin(elements);
        delete[] elements;
    }
}

// ---- references

void JNICALL deleteLocalRef(JNIEnv* e, jobject obj) {
    JavaEnv::from(e, "DeleteLocalRef").deleteLocal(obj, "DeleteLocalRef");
}

jobject JNICALL newLocalRef(JNIEnv* e, jobject obj) {
    auto& env = JavaEnv::from(e, "NewLocalRef");
    env.requireNoPending("NewLocalRef");
    return env.newLocal(env.resolve(obj, "NewLocalRef"), "NewLocalRef");
}

jobject JNICALL newGlobalRef(JNIEnv* e, jobject obj) {
    auto& env = JavaEnv::from(e, "NewGlobalRef");
    env.requireNoPending("NewGlobalRef");
    return env.machine().newGlobal(env.resolve(obj, "NewGlobalRef"));
}

void JNICALL deleteGlobalRef(JNIEnv* e, jobject obj) {
    auto& env = JavaEnv::from(e, "DeleteGlobalRef");
    if (!obj || env.machine().deleteGlobal(obj)) return;
    jniFatal("DeleteGlobalRef", "not a live global reference (a local one, or deleted twice?)");
}

jboolean JNICALL isSameObject(JNIEnv* e, jobject a, jobject b) {
    auto& env = JavaEnv::from(e, "IsSameObject");
    env.requireNoPending("IsSameObject");
    return env.resolve(a, "IsSameObject") == env.resolve(b, "IsSameObject") ? JNI_TRUE : JNI_FALSE;
}

jint JNICALL ensureLocalCapacity(JNIEnv* e, jint capacity) {
    auto& env = JavaEnv::from(e, "EnsureLocalCapacity");
    env.requireNoPending("EnsureLocalCapacity");
    return env.ensureLocalCapacity(capacity);
}

jint JNICALL pushLocalFrame(JNIEnv* e, jint capacity) {
    return JavaEnv::from(e, "PushLocalFrame").pushLocalFrame(capacity);
}

jobject JNICALL popLocalFrame(JNIEnv* e, jobject result) {
    return JavaEnv::from(e, "PopLocalFrame").popLocalFrame(result);
}

// ---- exceptions

jboolean JNICALL exceptionCheck(JNIEnv* e) {
    return JavaEnv::from(e, "ExceptionCheck").pending() ? JNI_TRUE : JNI_FALSE;
}

void JNICALL exceptionClear(JNIEnv* e) { JavaEnv::from(e, "ExceptionClear").clearPending(); }

jthrowable JNICALL exceptionOccurred(JNIEnv* e) {
    auto& env = JavaEnv::from(e, "ExceptionOccurred");
    return static_cast<jthrowable>(env.newLocal(env.pending(), "ExceptionOccurred"));
}

void JNICALL exceptionDescribe(JNIEnv* e) {
    auto& env = JavaEnv::from(e, "ExceptionDescribe");
    if (!env.pending()) return;
    std::string name = env.pending()->typeName();
    for (char& ch : name) {
        if (ch == '/') ch = '.';
    }
    std::ostringstream thread;
    thread << env.thread();
    std::fprintf(stderr, "Exception in thread \"%s\" %s: %s\n", thread.str().c_str(), name.c_str(),
                 env.pending()->text().c_str());
    env.clearPending();  // as in a JVM, describing clears it
}

JNINativeInterface_ buildTable() {
    JNINativeInterface_ table;
    std::memset(&table, 0, sizeof table);
    constexpr auto stubs = makeUnsupportedSlots(std::make_index_sequence<kSlotCount>{});
    for (std::size_t slot = kReservedSlots; slot < kSlotCount; ++slot) {
        std::memcpy(reinterpret_cast<char*>(&table) + slot * sizeof(void*), &stubs[slot],
                    sizeof(SlotFunction));
    }
    table.FindClass = findClass;
    table.GetStaticMethodID = getStaticMethodID;
    table.GetObjectClass = getObjectClass;
    table.GetMethodID = getMethodID;
    table.CallObjectMethod = callObjectMethod;
    table.CallObjectMethodV = callObjectMethodV;
    table.CallObjectMethodA = callObjectMethodA;

    table.CallStaticVoidMethod = callStaticVoidMethod;
    table.CallStaticVoidMethodV = callStaticVoidMethodV;
    table.CallStaticVoidMethodA = callStaticVoidMethodA;
    table.CallStaticBooleanMethod = callStaticBooleanMethod;
    table.CallStaticBooleanMethodV = callStaticBooleanMethodV;
    table.CallStaticBooleanMethodA = callStaticBooleanMethodA;
    table.CallStaticIntMethod = callStaticIntMethod;
    table.CallStaticIntMethodV = callStaticIntMethodV;
    table.CallStaticIntMethodA = callStaticIntMethodA;
    table.CallStaticLongMethod = callStaticLongMethod;
    table.CallStaticLongMethodV = callStaticLongMethodV;
    table.CallStaticLongMethodA = callStaticLongMethodA;
    table.CallStaticFloatMethod = callStaticFloatMethod;
    table.CallStaticFloatMethodV = callStaticFloatMethodV;
    table.CallStaticFloatMethodA = callStaticFloatMethodA;
    table.CallStaticDoubleMethod = callStaticDoubleMethod;
    table.CallStaticDoubleMethodV = callStaticDoubleMethodV;
    table.CallStaticDoubleMethodA = callStaticDoubleMethodA;
    table.CallStaticObjectMethod = callStaticObjectMethod;
    table.CallStaticObjectMethodV = callStaticObjectMethodV;
    table.CallStaticObjectMethodA = callStaticObjectMethodA;

    table.NewStringUTF = newStringUTF;
    table.GetStringUTFChars = getStringUTFChars;
    table.ReleaseStringUTFChars = releaseStringUTFChars;
    table.GetStringUTFLength = getStringUTFLength;
    table.GetStringLength = getStringLength;
    table.NewString = newString;
    table.GetStringChars = getStringChars;
    table.ReleaseStringChars = releaseStringChars;
    table.GetStringRegion = getStringRegion;

    table.NewByteArray = newByteArray;
    table.GetArrayLength = getArrayLength;
    table.SetByteArrayRegion = setByteArrayRegion;
    table.GetByteArrayRegion = getByteArrayRegion;
    table.GetByteArrayElements = getByteArrayElements;
    table.ReleaseByteArrayElements = releaseByteArrayElements;

    table.DeleteLocalRef = deleteLocalRef;
    table.NewLocalRef = newLocalRef;
    table.NewGlobalRef = newGlobalRef;
    table.DeleteGlobalRef = deleteGlobalRef;
    table.IsSameObject = isSameObject;
    table.EnsureLocalCapacity = ensureLocalCapacity;
    table.PushLocalFrame = pushLocalFrame;
    table.PopLocalFrame = popLocalFrame;

    table.ExceptionCheck = exceptionCheck;
    table.ExceptionClear = exceptionClear;
    table.ExceptionOccurred = exceptionOccurred;
    table.ExceptionDescribe = exceptionDescribe;
    return table;
}

}  // namespace

const JNINativeInterface_* NativeInterface::table() {
    static const JNINativeInterface_ table = buildTable();
    return &table;
}

std::size_t NativeInterface::slotCount() { return kSlotCount; }

const char* NativeInterface::slotName(std::size_t index) {
    constexpr std::size_t known = sizeof(kSlotNames) / sizeof(kSlotNames[0]);
    if (index < known) return kSlotNames[index];
    static thread_local std::string unnamed;
    unnamed = "slot " + std::to_string(index);
    return unnamed.c_str();
}

}  // namespace javapart
