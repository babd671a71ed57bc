#include "mesh/BlueMeshManagerJNI.h"

#include "bridge/JavaStaticCall.h"
#include "engine/Log.h"

namespace {
constexpr const char* kMeshClass = "BlueMeshUtils";
}

extern "C" {

void BlueMeshManagerJNI_disconnect() {
    {
        JavaStaticCall call(kMeshClass, "disconnect", "()V");
        call.callVoid();
    }
    engine::androidLog(engine::ANDROID_LOG_DEBUG, "BlueMeshManagerJNI", "BlueMeshManagerJNI_disconnect");
}

void BlueMeshManagerJNI_meshDestroy() {
    {
        JavaStaticCall call(kMeshClass, "meshDestroy", "()V");
        call.callVoid();
    }
    engine::androidLog(engine::ANDROID_LOG_DEBUG, "BlueMeshManagerJNI", "BlueMeshManagerJNI_meshDestroy");
}

}  // extern "C"
