/*
 * Implements the JavaVM: it attaches and detaches threads, owns the global references and pinned
 * buffers, and finds classes. A thread's env is kept in a pthread key for quick access by that
 * thread and also in envs_, where other threads can check whether it is alive. The C entry points
 * in the invoke table verify the VM pointer and forward to the JavaMachine methods, and the free
 * functions at the end offer the same state to callers without a JavaMachine. One mutex guards the
 * sets and maps held here, while class registrations have the registry's own lock.
 */
#include "java/JavaMachine.h"

#include "java/ClassRegistry.h"
#include "java/JniError.h"

namespace javapart {

namespace {

JavaMachine& machineOf(JavaVM* vm, const char* function) {
    // Only the addresses are compared, so a foreign pointer is reported without being
    // dereferenced.
    if (vm != static_cast<JavaVM*>(&JavaMachine::instance())) jniFatal(function, "not the stand-in's JavaVM");
    return JavaMachine::instance();
}

jint JNICALL destroyJavaVM(JavaVM*) {
    jniFatal("DestroyJavaVM", "this JavaVM function is not part of the Java-part stand-in");
}

jint JNICALL attachCurrentThreadEntry(JavaVM* vm, void** penv, void*) {
    // The false passed below marks a newly attached thread as native; a thread that is already
    // attached just gets its existing env back.
    auto& machine = machineOf(vm, "AttachCurrentThread");
    if (!penv) jniFatal("AttachCurrentThread", "null env pointer");
    *penv = static_cast<JNIEnv*>(&machine.attachCurrentThread(false));
    return JNI_OK;
}

jint JNICALL detachCurrentThreadEntry(JavaVM* vm) {
    return machineOf(vm, "DetachCurrentThread").detachCurrentThread();
}

bool knownVersion(jint version) {
    return version == JNI_VERSION_1_1 || version == JNI_VERSION_1_2 || version == JNI_VERSION_1_4 ||
           version == JNI_VERSION_1_6 || version == JNI_VERSION_1_8;
}

jint JNICALL getEnvEntry(JavaVM* vm, void** penv, jint version) {
    auto& machine = machineOf(vm, "GetEnv");
    if (!penv) jniFatal("GetEnv", "null env pointer");
    *penv = nullptr;
    // The version is judged before the attachment, so a detached thread asking for an unlisted
    // version gets JNI_EVERSION, not JNI_EDETACHED. In both cases the caller's pointer has already
    // been set to null.
    if (!knownVersion(version)) return JNI_EVERSION;
    JavaEnv* env = machine.currentEnv();
    if (!env) return JNI_EDETACHED;
    *penv = static_cast<JNIEnv*>(env);
    return JNI_OK;
}

jint JNICALL attachAsDaemon(JavaVM*, void**, void*) {
    jniFatal("AttachCurrentThreadAsDaemon", "this JavaVM function is not part of the Java-part stand-in");
}

// The order of the entries is fixed by the JNI invoke interface, whose first three slots are
// reserved.
const JNIInvokeInterface_ kInvokeInterface = {
    nullptr,     nullptr,        nullptr, destroyJavaVM, attachCurrentThreadEntry, detachCurrentThreadEntry,
    getEnvEntry, attachAsDaemon,
};

// Classes a program may name without the Java part defining them; the stand-in
// raises the exception classes among them itself.
const char* const kSystemClasses[] = {
    "java/lang/Object",
    "java/lang/String",
    "java/lang/Class",
    "[B",
    "java/lang/Throwable",
    "java/lang/RuntimeException",
    "java/lang/NoClassDefFoundError",
    "java/lang/NoSuchMethodError",
    "java/lang/ArrayIndexOutOfBoundsException",
    "java/lang/NegativeArraySizeException",
    "java/lang/OutOfMemoryError",
    "java/lang/ClassLoader",
    "java/lang/ClassNotFoundException",
};

}  // namespace

JavaMachine& JavaMachine::instance() {
    // Never destroyed: a thread may detach after main() has returned.
    static JavaMachine* machine = new JavaMachine;
    return *machine;
}

JavaMachine::JavaMachine() {
    functions = &kInvokeInterface;
    // The key's destructor, onThreadExit(), runs for a thread that ends with a non-null value in
    // its slot, which is how a thread that never detached gets cleaned up.
    if (pthread_key_create(&envKey_, &JavaMachine::onThreadExit) != 0) {
        jniFatal("JavaVM", "cannot create the thread key of the envs");
    }
    for (const char* name : kSystemClasses) systemClasses_[name] = std::make_shared<JavaClass>(name);
    appClassLoader_ = JavaObject::makeObject("java/lang/ClassLoader");
}

JavaEnv* JavaMachine::currentEnv() const { return static_cast<JavaEnv*>(pthread_getspecific(envKey_)); }

JavaEnv& JavaMachine::attachCurrentThread(bool javaThread) {
    // Attaching twice is harmless, but javaThread counts only the first time: a thread attached as
    // native stays native.
    if (JavaEnv* env = currentEnv()) return *env;
    auto* env = new JavaEnv(*this, std::this_thread::get_id(), javaThread);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        envs_.insert(env);
    }
    pthread_setspecific(envKey_, env);
    return *env;
}

jint JavaMachine::detachCurrentThread() {
    JavaEnv* env = currentEnv();
    if (!env) return JNI_EDETACHED;
    // A native method still running on this thread would go on using its env after the return, so
    // the detach is refused.
    if (env->nativeDepth() > 0) return JNI_ERR;
    // The slot is emptied first; otherwise the key's destructor would free the same env again when
    // the thread ends.
    pthread_setspecific(envKey_, nullptr);
    detachEnv(env);
    return JNI_OK;
}

void JavaMachine::detachEnv(JavaEnv* env) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The env leaves the live set before it is freed, so isLiveEnv() never finds a deleted
        // one. The delete itself runs without the lock, as it may destroy Java objects along with
        // their last references.
        envs_.erase(env);
    }
    delete env;
}

void JavaMachine::onThreadExit(void* env) {
    // The thread ended attached: free its references as a JVM would.
    instance().detachEnv(static_cast<JavaEnv*>(env));
}

bool JavaMachine::isLiveEnv(const JNIEnv* env) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return envs_.count(env) != 0;
}

std::size_t JavaMachine::attachedThreadCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return envs_.size();
}

jobject JavaMachine::newGlobal(std::shared_ptr<JavaObject> object) {
    if (!object) return nullptr;
    // Each call makes a separate handle, even for the same object, and each needs its own
    // deleteGlobal().
    auto* ref = new JavaReference{std::move(object), JavaReference::Scope::Global};
    std::lock_guard<std::mutex> lock(mutex_);
    globals_.insert(ref);
    return reinterpret_cast<jobject>(ref);
}

std::shared_ptr<JavaObject> JavaMachine::resolveGlobal(jobject handle) const {
    auto* ref = reinterpret_cast<JavaReference*>(handle);
    std::lock_guard<std::mutex> lock(mutex_);
    // The handle is dereferenced only if it is in the set, so local, deleted or junk handles
    // simply give null. The object is copied out under the lock, so a concurrent deleteGlobal()
    // can't free it under the caller.
    return globals_.count(ref) ? ref->object : nullptr;
}

bool JavaMachine::deleteGlobal(jobject handle) {
    auto* ref = reinterpret_cast<JavaReference*>(handle);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // When two threads delete the same handle, just one erase succeeds, and only that thread
        // goes on to free the reference.
        if (!globals_.erase(ref)) return false;
    }
    delete ref;
    return true;
}

std::size_t JavaMachine::globalRefCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return globals_.size();
}

void JavaMachine::pin(const void* buffer, std::shared_ptr<JavaObject> owner) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The entry keeps the owner alive until unpin(); pinning the same address again replaces the
    // owner and doesn't count twice.
    pinned_[buffer] = std::move(owner);
}

std::shared_ptr<JavaObject> JavaMachine::pinnedOwner(const void* buffer) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = pinned_.find(buffer);
    return it == pinned_.end() ? nullptr : it->second;
}

void JavaMachine::unpin(const void* buffer) {
    std::lock_guard<std::mutex> lock(mutex_);
    pinned_.erase(buffer);
}

std::size_t JavaMachine::pinnedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pinned_.size();
}

std::shared_ptr<JavaClass> JavaMachine::findClass(const std::string& name) {
    // The registry comes first, so a registered class hides a system class of the same name.
    if (auto cls = ClassRegistry::instance().findClass(name)) return cls;
    return findSystemClass(name);
}

std::shared_ptr<JavaClass> JavaMachine::findSystemClass(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = systemClasses_.find(name);
    return it == systemClasses_.end() ? nullptr : it->second;
}

std::shared_ptr<JavaClass> JavaMachine::classNamed(const std::string& name) {
    // This lookup has to finish before the lock is taken, because findSystemClass() locks the same
    // non-recursive mutex.
    if (auto cls = findClass(name)) return cls;
    std::lock_guard<std::mutex> lock(mutex_);
    // A name known nowhere else gets a class without methods, made once and reused, so repeated
    // requests give the same object. findClass() doesn't look in this map, so such a class remains
    // absent there.
    auto& slot = otherClasses_[name];
    if (!slot) slot = std::make_shared<JavaClass>(name);
    return slot;
}

std::shared_ptr<JavaClass> JavaMachine::classOf(const JavaObject& object) {
    return classNamed(object.typeName());
}

JavaVM* javaVM() { return &JavaMachine::instance(); }

JNIEnv* attachCurrentThread() { return &JavaMachine::instance().attachCurrentThread(); }

JNIEnv* currentEnv() { return JavaMachine::instance().currentEnv(); }

bool detachCurrentThread() { return JavaMachine::instance().detachCurrentThread() == JNI_OK; }

std::size_t localRefCount() {
    JavaEnv* env = JavaMachine::instance().currentEnv();
    return env ? env->localRefCount() : 0;
}

std::size_t localRefCount(JNIEnv* env) {
    // The pointer is looked up among the live envs before the cast, so an env that has already
    // been detached counts as 0.
    if (!env || !JavaMachine::instance().isLiveEnv(env)) return 0;
    return static_cast<JavaEnv*>(env)->localRefCount();
}

std::size_t globalRefCount() { return JavaMachine::instance().globalRefCount(); }

std::size_t pinnedBufferCount() { return JavaMachine::instance().pinnedCount(); }

void throwJavaException(const std::string& className, const std::string& message) {
    JavaEnv* env = JavaMachine::instance().currentEnv();
    // The exception is stored in the calling thread's env, so there is nowhere to put it on an
    // unattached thread.
    if (!env) jniFatal("throwJavaException", "the calling thread is not attached");
    env->throwNew(className, message);
}

bool hasPendingException() {
    JavaEnv* env = JavaMachine::instance().currentEnv();
    // An unattached thread has no env and therefore reports no exception.
    return env && env->pending();
}

}  // namespace javapart
