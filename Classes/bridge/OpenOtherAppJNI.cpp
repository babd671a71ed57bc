/*
 * Hands four texts to Java to launch another app, and fetches a random UUID text from the same
 * class. The launch reports no outcome; its trace appears even when nothing was called.
 */
#include "bridge/OpenOtherAppJNI.h"

#include "bridge/JavaStaticCall.h"
#include "engine/Log.h"

extern "C" {

void BluetoothJNI_OpenOtherApp(std::string package, std::string activity, std::string link,
                               std::string storePage) {
    {
        JavaStaticCall call("OpenOtherApp", "launchapp",
                            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
        if (call.found()) {
            // Each text becomes a reference owned by `call`, valid until the block ends.
            call.callVoid(call.string(package), call.string(activity), call.string(link),
                          call.string(storePage));
        }
    }
    engine::androidLog(engine::ANDROID_LOG_DEBUG, "BluetoothJNI", "BluetoothJNI_OpenOtherApp");
}

std::string BluetoothJNI_getRandomUUID() {
    JavaStaticCall call("OpenOtherApp", "getRandomUUID", "()Ljava/lang/String;");
    return call.callString();
}

}  // extern "C"
