#include "java/NativeCall.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "java/ClassRegistry.h"
#include "java/JavaMachine.h"
#include "java/JniError.h"

namespace javapart {

namespace {

void appendEscaped(std::string& out, unsigned unit) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "_0%04x", unit & 0xFFFFu);
    out += buf;
}

bool isAsciiAlnum(unsigned c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Next code point of a UTF-8 text; a stray byte stands for itself.
unsigned nextCodePoint(const std::string& s, std::size_t& i) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    auto cont = [&](std::size_t at) { return at < s.size() && (byte(at) & 0xC0) == 0x80; };
    unsigned c = byte(i);
    if (c >= 0xC2 && c <= 0xDF && cont(i + 1)) {
        unsigned cp = ((c & 0x1F) << 6) | (byte(i + 1) & 0x3F);
        i += 2;
        return cp;
    }
    if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
        unsigned cp = ((c & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
        i += 3;
        return cp;
    }
    if (c >= 0xF0 && c <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        unsigned cp = ((c & 0x07) << 18) | ((byte(i + 1) & 0x3F) << 12) | ((byte(i + 2) & 0x3F) << 6) |
                      (byte(i + 3) & 0x3F);
        i += 4;
        return cp;
    }
    i += 1;
    return c;
}

std::mutex cacheMutex;
std::unordered_map<std::string, void*>& nativeCache() {
    static auto* cache = new std::unordered_map<std::string, void*>;
    return *cache;
}

}  // namespace

std::string jniMangle(const std::string& name) {
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        unsigned cp = nextCodePoint(name, i);
        if (cp < 0x80 && isAsciiAlnum(cp))
            out += static_cast<char>(cp);
        else if (cp == '/')
            out += '_';
        else if (cp == '_')
            out += "_1";
        else if (cp == ';')
            out += "_2";
        else if (cp == '[')
            out += "_3";
        else if (cp < 0x10000)
            appendEscaped(out, cp);
        else {
            cp -= 0x10000;
            appendEscaped(out, 0xD800 + (cp >> 10));
            appendEscaped(out, 0xDC00 + (cp & 0x3FF));
        }
    }
    return out;
}

std::string nativeSymbolName(const std::string& className, const std::string& methodName) {
    return "Java_" + jniMangle(ClassRegistry::fullName(className)) + "_" + jniMangle(methodName);
}

void* findNative(const std::string& className, const std::string& methodName) {
    const std::string symbol = nativeSymbolName(className, methodName);
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto& cache = nativeCache();
    auto it = cache.find(symbol);
    if (it != cache.end()) return it->second;
    void* entry = dlsym(RTLD_DEFAULT, symbol.c_str());
    if (entry) cache.emplace(symbol, entry);  // absent ones are looked up again: nothing to gain
    return entry;
}

bool hasNative(const std::string& className, const std::string& methodName) {
    return findNative(className, methodName) != nullptr;
}

NativeCall::NativeCall(const std::string& className, const std::string& methodName)
    : className_(ClassRegistry::fullName(className)), methodName_(methodName) {
    entry_ = findNative(className_, methodName_);
    if (!entry_) {
        throw std::runtime_error("the program has no native entry point " +
                                 nativeSymbolName(className_, methodName_));
    }
    JavaEnv& env = JavaMachine::instance().attachCurrentThread();
    if (env.pending()) {
        jniFatal("callNative",
                 "native " + methodName_ + " called while an exception is pending on this thread");
    }
    env.pushLocalFrame(16);
    depth_ = env.frameDepth();
    env.enterNative();
    env_ = &env;
    cls_ = static_cast<jclass>(env.newLocal(env.machine().classNamed(className_), "callNative"));
}

NativeCall::~NativeCall() {
    if (finished_ || !env_) return;
    // Left by a C++ exception: end the frame without reporting anything more.
    auto& env = static_cast<JavaEnv&>(*env_);
    env.leaveNative();
    env.clearPending();
    endFrame();
}

void NativeCall::endFrame() {
    auto& env = static_cast<JavaEnv&>(*env_);
    // Frames the native pushed and did not pop go with its own, as in a JVM.
    while (env.frameDepth() > depth_) env.popLocalFrame(nullptr);
    env.popLocalFrame(nullptr);
}

void* NativeCall::entry() const { return entry_; }

jstring NativeCall::newString(const char* text) {
    if (!text) return nullptr;
    return static_cast<jstring>(
        static_cast<JavaEnv&>(*env_).newLocal(JavaObject::makeString(text), "callNative"));
}

jbyteArray NativeCall::newBytes(const std::vector<std::uint8_t>& bytes) {
    return static_cast<jbyteArray>(
        static_cast<JavaEnv&>(*env_).newLocal(JavaObject::makeByteArray(bytes), "callNative"));
}

std::string NativeCall::readString(jstring text) {
    auto object = static_cast<JavaEnv&>(*env_).resolve(text, "callNative");
    if (!object) return std::string();
    if (object->kind() != JavaObject::Kind::String) {
        jniFatal("callNative",
                 "native " + methodName_ + " returned a " + object->describe() + ", not a String");
    }
    return object->utf8();
}

void NativeCall::finish() {
    auto& env = static_cast<JavaEnv&>(*env_);
    finished_ = true;
    env.leaveNative();
    auto pending = env.pending();
    env.clearPending();
    endFrame();
    if (pending) throw JavaException(pending->typeName(), pending->text());
}

}  // namespace javapart
