#pragma once
// The JNIEnv of one attached thread: its local references (in frames), its
// pending exception and the depth of native calls running on it.
//
// Like a checking JVM, the stand-in ends the process with a clear message on
// misuse: an env used on another thread, a dead or foreign reference, a
// reference of the wrong type, a local-reference table overflow, or a JNI call
// made while an exception is pending (other than the exception, release,
// delete and frame functions). The library must clear what it does not handle.
#include <jni.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "java/JavaObject.h"
#include "java/JavaReference.h"

namespace javapart {

class JavaMachine;

class JavaEnv : public JNIEnv_ {
public:
    // A thread may hold this many local references before it asks for more
    // with EnsureLocalCapacity or PushLocalFrame; past it is an overflow.
    static constexpr std::size_t kDefaultLocalCapacity = 512;
    static constexpr std::size_t kMaxLocalCapacity = 65536;

    // A Java thread (one of the Java part's, or a thread that runs the app's
    // Java code) sees the app's classes in FindClass. A native thread attached
    // through AttachCurrentThread has no Java caller, so FindClass uses the
    // system class loader there, which does not have them.
    JavaEnv(JavaMachine& machine, std::thread::id thread, bool javaThread);
    ~JavaEnv();
    JavaEnv(const JavaEnv&) = delete;
    JavaEnv& operator=(const JavaEnv&) = delete;

    // The env behind a JNIEnv* the library hands back; it must be the calling thread's.
    static JavaEnv& from(JNIEnv* env, const char* function);

    JavaMachine& machine() const { return machine_; }
    std::thread::id thread() const { return thread_; }
    bool isJavaThread() const { return javaThread_; }

    // A new local reference in the top frame (null object gives null).
    jobject newLocal(std::shared_ptr<JavaObject> object, const char* function);
    // The object behind a live local reference of this thread or a global one;
    // null for a null handle.
    std::shared_ptr<JavaObject> resolve(jobject handle, const char* function) const;
    // As resolve, but the object must exist and be of the given kind.
    std::shared_ptr<JavaObject> resolveAs(jobject handle, JavaObject::Kind kind, const char* function) const;
    void deleteLocal(jobject handle, const char* function);
    std::size_t localRefCount() const { return liveLocals_.load(std::memory_order_relaxed); }

    jint ensureLocalCapacity(jint capacity);
    jint pushLocalFrame(jint capacity);
    jobject popLocalFrame(jobject result);
    std::size_t frameDepth() const { return frames_.size(); }

    void setPending(std::shared_ptr<JavaObject> throwable) { pending_ = std::move(throwable); }
    void throwNew(const std::string& className, const std::string& message);
    const std::shared_ptr<JavaObject>& pending() const { return pending_; }
    void clearPending() { pending_.reset(); }
    void requireNoPending(const char* function) const;

    // Native methods running on this thread; a thread inside one cannot detach.
    void enterNative() { ++nativeDepth_; }
    void leaveNative() { --nativeDepth_; }
    int nativeDepth() const { return nativeDepth_; }

private:
    struct Frame {
        std::unordered_set<JavaReference*> refs;
        std::size_t savedCapacity = 0;
    };

    JavaReference* findLocal(jobject handle) const;

    JavaMachine& machine_;
    std::thread::id thread_;
    bool javaThread_;
    std::vector<Frame> frames_;
    std::atomic<std::size_t> liveLocals_{0};
    std::size_t capacity_ = kDefaultLocalCapacity;
    std::shared_ptr<JavaObject> pending_;
    int nativeDepth_ = 0;
};

}  // namespace javapart
