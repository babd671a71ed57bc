/*
 * Tracks the local references of one thread as heap-allocated JavaReference objects, whose
 * addresses serve as the jobject handles. Each handle sits in the set of one frame, and a handle
 * is looked up in those sets before it is dereferenced, so a dead one is detected by its address
 * alone. The live count and the capacity span all frames together. Handles not found locally are
 * tried as globals of the machine.
 */
#include "java/JavaEnv.h"

#include <algorithm>

#include "java/JavaMachine.h"
#include "java/JniError.h"
#include "java/NativeInterface.h"

namespace javapart {

JavaEnv::JavaEnv(JavaMachine& machine, std::thread::id thread, bool javaThread)
    : machine_(machine), thread_(thread), javaThread_(javaThread) {
    functions = NativeInterface::table();
    // This base frame lasts as long as the env: popLocalFrame() refuses to run with fewer than two
    // frames.
    frames_.emplace_back();
    frames_.back().savedCapacity = kDefaultLocalCapacity;
}

JavaEnv::~JavaEnv() {
    for (auto& frame : frames_) {
        for (auto* ref : frame.refs) delete ref;
    }
}

JavaEnv& JavaEnv::from(JNIEnv* env, const char* function) {
    JavaEnv* current = JavaMachine::instance().currentEnv();
    if (env == nullptr) jniFatal(function, "called with a null JNIEnv");
    // On an unattached thread current is null and any non-null env differs from it, so passing
    // this test also proves that current can be dereferenced.
    if (env != current) {
        if (JavaMachine::instance().isLiveEnv(env)) {
            jniFatal(function, "JNIEnv used on a thread other than the one it belongs to");
        }
        jniFatal(function, "JNIEnv is not an env of an attached thread (detached, or not ours)");
    }
    return *current;
}

jobject JavaEnv::newLocal(std::shared_ptr<JavaObject> object, const char* function) {
    if (!object) return nullptr;
    // The test comes before the insert: with capacity 512 the 512th live reference is still
    // created, and the 513th ends the process.
    if (localRefCount() >= capacity_) {
        jniFatal(function, "local reference table overflow (capacity " + std::to_string(capacity_) +
                               "): local references are not being deleted");
    }
    auto* ref = new JavaReference{std::move(object), JavaReference::Scope::Local};
    frames_.back().refs.insert(ref);
    liveLocals_.fetch_add(1, std::memory_order_relaxed);
    return reinterpret_cast<jobject>(ref);
}

JavaReference* JavaEnv::findLocal(jobject handle) const {
    auto* ref = reinterpret_cast<JavaReference*>(handle);
    // Searches from the newest frame outwards, since references of outer frames stay usable while
    // an inner one is pushed.
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
        if (it->refs.count(ref)) return ref;
    }
    return nullptr;
}

std::shared_ptr<JavaObject> JavaEnv::resolve(jobject handle, const char* function) const {
    if (handle == nullptr) return nullptr;
    if (auto* ref = findLocal(handle)) return ref->object;
    if (auto object = machine_.resolveGlobal(handle)) return object;
    jniFatal(function,
             "reference is neither a live local reference of this thread nor a live "
             "global reference (deleted, from another thread, or not a reference)");
}

std::shared_ptr<JavaObject> JavaEnv::resolveAs(jobject handle, JavaObject::Kind kind,
                                               const char* function) const {
    auto object = resolve(handle, function);
    if (!object) jniFatal(function, std::string("null ") + javaObjectKindName(kind) + " reference");
    if (object->kind() != kind) {
        jniFatal(function,
                 std::string("expected a ") + javaObjectKindName(kind) + " but got " + object->describe());
    }
    return object;
}

void JavaEnv::deleteLocal(jobject handle, const char* function) {
    if (handle == nullptr) return;
    auto* ref = reinterpret_cast<JavaReference*>(handle);
    // The reference may belong to any frame, not just the top one. It leaves its set before it is
    // freed, so no set holds a dangling address.
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
        if (it->refs.erase(ref)) {
            delete ref;
            liveLocals_.fetch_sub(1, std::memory_order_relaxed);
            return;
        }
    }
    // Reached only when no frame had the handle; the global lookup just picks the more precise
    // message.
    if (machine_.resolveGlobal(handle)) jniFatal(function, "called with a global reference");
    jniFatal(function, "not a live local reference of this thread (deleted twice?)");
}

jint JavaEnv::ensureLocalCapacity(jint capacity) {
    if (capacity < 0) return JNI_ERR;
    // The request is for additional references on top of the live ones: with 500 live, asking for
    // 100 gives 600 and raises the capacity to 600; with 10 live it gives 110 and the capacity
    // stays 512.
    std::size_t wanted = localRefCount() + static_cast<std::size_t>(capacity);
    if (wanted > kMaxLocalCapacity) {
        throwNew("java/lang/OutOfMemoryError",
                 "cannot ensure " + std::to_string(capacity) + " local references");
        return JNI_ERR;
    }
    capacity_ = std::max(capacity_, wanted);
    return JNI_OK;
}

jint JavaEnv::pushLocalFrame(jint capacity) {
    if (capacity < 0) return JNI_ERR;
    std::size_t wanted = localRefCount() + static_cast<std::size_t>(capacity);
    if (wanted > kMaxLocalCapacity) {
        throwNew("java/lang/OutOfMemoryError",
                 "cannot push a frame of " + std::to_string(capacity) + " references");
        return JNI_ERR;
    }
    Frame frame;
    // Saved before the capacity is raised below, so that popping the frame takes the extra room
    // away again.
    frame.savedCapacity = capacity_;
    frames_.push_back(std::move(frame));
    capacity_ = std::max(capacity_, wanted);
    return JNI_OK;
}

jobject JavaEnv::popLocalFrame(jobject result) {
    if (frames_.size() < 2) jniFatal("PopLocalFrame", "no frame pushed with PushLocalFrame");
    // The result usually lives in the frame about to be freed, so its object is held here before
    // the references go. A null result stays null through to the return.
    auto kept = resolve(result, "PopLocalFrame");
    Frame& top = frames_.back();
    for (auto* ref : top.refs) delete ref;
    liveLocals_.fetch_sub(top.refs.size(), std::memory_order_relaxed);
    // Must be read before pop_back(), which destroys the frame that top refers to.
    capacity_ = top.savedCapacity;
    frames_.pop_back();
    // With the frame gone, this creates a new handle in the enclosing frame; the handle passed in
    // is dead if it belonged to the popped one.
    return newLocal(std::move(kept), "PopLocalFrame");
}

void JavaEnv::throwNew(const std::string& className, const std::string& message) {
    // An exception that is already pending is replaced, not chained.
    pending_ = JavaObject::makeThrowable(className, message);
}

void JavaEnv::requireNoPending(const char* function) const {
    if (pending_) {
        jniFatal(function, "called with a pending exception " + pending_->typeName() + ": " +
                               pending_->text() + " (check and clear it first)");
    }
}

}  // namespace javapart
