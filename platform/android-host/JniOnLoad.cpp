// What the engine's native part does when the app's Java part loads the
// library (System.loadLibrary): on a phone the engine brings this itself.
#include <jni.h>

#include "engine/Application.h"
#include "engine/BackgroundWriter.h"
#include "engine/JniUtils.h"
#include "engine/Log.h"

namespace {

// The engine's own activity; every class of the app shares its class loader.
constexpr const char* kAnchorClass = "EngineActivity";

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    void* env = nullptr;
    if (!vm || vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    auto* jni = static_cast<JNIEnv*>(env);
    engine::JniUtils::setJavaVM(vm);
    // This thread's FindClass sees the app's classes; the library's own threads
    // will not, so their look-ups go through the loader kept here.
    if (!engine::JniUtils::cacheClassLoader(jni, kAnchorClass)) {
        engine::androidLog(engine::ANDROID_LOG_WARN, "engine", "JNI_OnLoad: no class loader from %s",
                           kAnchorClass);
    }
    engine::runLibraryLoadHook(jni);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    // The writer thread is the library's: everything asked is on disk before it goes.
    engine::BackgroundWriter::shutdown();
}
