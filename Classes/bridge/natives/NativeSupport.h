#pragma once
// Shared by the native entry points: the Java part calls them on its own
// threads, so each one copies its arguments and posts the work to the engine
// thread's run queue. The JNI names below are spelled for this package.
#include <jni.h>

#include <functional>
#include <string>
#include <string_view>

#include "bridge/JavaText.h"
#include "engine/Log.h"
#include "engine/RunQueue.h"

static_assert(std::string_view(KIT_JAVA_PACKAGE) == "org/robokit/companion",
              "the native entry points are named for the package org/robokit/companion");

namespace natives {

// A UTF-8 copy of a Java string ("" for null).
inline std::string copyText(JNIEnv* env, jstring text) { return javatext::javaStringText(env, text); }

// Runs `task` on the engine thread at its next frame, after everything posted before it.
inline void post(std::function<void()> task) { engine::engineRunQueue().post(std::move(task)); }

inline void trace(const std::string& text) {
    engine::androidLog(engine::ANDROID_LOG_DEBUG, "BluetoothJNI", "%s", text.c_str());
}

}  // namespace natives
