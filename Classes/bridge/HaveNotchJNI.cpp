/*
 * Passes Java's yes or no answer through, releasing the class reference before the answer is
 * logged as 1 or 0.
 */
#include "bridge/HaveNotchJNI.h"

#include "bridge/JavaStaticCall.h"
#include "engine/Log.h"

extern "C" {

bool HaveNotchJNI_isHaveNotch() {
    bool notch = false;
    {
        JavaStaticCall call("HaveNotch", "isHaveNotch", "()Z");
        notch = call.callBool();
    }
    engine::log("HaveNotchJNI_isHaveNotch %d", notch ? 1 : 0);
    return notch;
}

}  // extern "C"
