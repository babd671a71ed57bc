#pragma once
// Calls into the Java class OpenOtherApp: launching another installed app and
// random UUIDs. Engine thread.
#include <string>

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

extern "C" {

void BluetoothJNI_OpenOtherApp(std::string package, std::string activity, std::string link,
                               std::string storePage);
// A new random UUID text; empty when the Java side cannot give one.
std::string BluetoothJNI_getRandomUUID();

}  // extern "C"

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
