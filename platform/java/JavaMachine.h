#pragma once
// The stand-in's JavaVM: one per process, one JNIEnv per attached thread,
// global references, and the string and array buffers handed out to native
// code. A thread that ends while attached is detached on its way out.
#include <jni.h>

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <pthread.h>

#include "java/JavaClass.h"
#include "java/JavaEnv.h"
#include "java/JavaObject.h"
#include "java/JavaReference.h"

namespace javapart {

class JavaMachine : public JavaVM_ {
public:
    static JavaMachine& instance();

    // The calling thread's env, or null when it is not attached.
    JavaEnv* currentEnv() const;
    // Attaches the calling thread when needed: as a Java thread of the Java
    // part, or (javaThread false) as a native thread, which is what the JNI's
    // AttachCurrentThread makes of a thread the library started.
    JavaEnv& attachCurrentThread(bool javaThread = true);
    // JNI_OK; JNI_EDETACHED when not attached; JNI_ERR while a native method
    // runs on this thread (a JVM cannot detach a thread with Java frames).
    jint detachCurrentThread();
    bool isLiveEnv(const JNIEnv* env) const;
    std::size_t attachedThreadCount() const;

    jobject newGlobal(std::shared_ptr<JavaObject> object);
    // The object of a live global reference, else null.
    std::shared_ptr<JavaObject> resolveGlobal(jobject handle) const;
    bool deleteGlobal(jobject handle);
    std::size_t globalRefCount() const;

    // Buffers from GetStringUTFChars and GetByteArrayElements until released.
    void pin(const void* buffer, std::shared_ptr<JavaObject> owner);
    std::shared_ptr<JavaObject> pinnedOwner(const void* buffer) const;
    void unpin(const void* buffer);
    std::size_t pinnedCount() const;

    // FindClass: a registered class, else one of the few java/lang classes every JVM has.
    std::shared_ptr<JavaClass> findClass(const std::string& name);
    // One of those java/lang classes (what the system class loader has), else null.
    std::shared_ptr<JavaClass> findSystemClass(const std::string& name);
    // The class loader of the app's (registered) classes, a java/lang/ClassLoader.
    const std::shared_ptr<JavaObject>& appClassLoader() const { return appClassLoader_; }
    // The class of an object (GetObjectClass), and the class a native method is
    // called on: registered when it is, else a class of that name that FindClass
    // does not find.
    std::shared_ptr<JavaClass> classNamed(const std::string& name);
    std::shared_ptr<JavaClass> classOf(const JavaObject& object);

private:
    JavaMachine();
    void detachEnv(JavaEnv* env);
    static void onThreadExit(void* env);

    pthread_key_t envKey_;
    mutable std::mutex mutex_;
    std::unordered_set<const JNIEnv*> envs_;
    std::unordered_set<JavaReference*> globals_;
    std::unordered_map<const void*, std::shared_ptr<JavaObject>> pinned_;
    std::map<std::string, std::shared_ptr<JavaClass>> systemClasses_;
    std::map<std::string, std::shared_ptr<JavaClass>> otherClasses_;
    std::shared_ptr<JavaObject> appClassLoader_;
};

// The process's JavaVM, to hand to the engine's JNI utilities.
JavaVM* javaVM();
// The calling thread's JNIEnv, attaching the thread as a Java thread when needed.
JNIEnv* attachCurrentThread();
// The calling thread's JNIEnv, or null when it is not attached.
JNIEnv* currentEnv();
// False when the thread was not attached or is inside a native method.
bool detachCurrentThread();

// Live local references of the calling thread (0 when not attached) or of an env.
std::size_t localRefCount();
std::size_t localRefCount(JNIEnv* env);
std::size_t globalRefCount();
// String and array buffers handed out and not yet released.
std::size_t pinnedBufferCount();

// For a stand-in method body: makes the current call throw (the calling
// thread gets a pending exception of that class, e.g. "java/lang/IllegalStateException").
void throwJavaException(const std::string& className, const std::string& message);
bool hasPendingException();

}  // namespace javapart
