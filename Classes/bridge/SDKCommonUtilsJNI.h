#pragma once
// Calls into the Java class SDKCommonUtils: the phone's light and sound
// levels, its location, the microphone and location permissions, the app
// rating page and QR scanning. Missing class or method: nothing is called and
// the neutral result (false, empty text) comes back. Engine thread.
#include <string>

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

extern "C" {

std::string SDKCommonUtilsJNI_getLightSensorValue();
std::string SDKCommonUtilsJNI_getAudioSensorValue();
void SDKCommonUtilsJNI_stopAudioRecord();
std::string SDKCommonUtilsJNI_getLongitudeValue();
std::string SDKCommonUtilsJNI_getLatitudeValue();
bool SDKCommonUtilsJNI_isAudioEnable();
bool SDKCommonUtilsJNI_isLocationEnable();
void SDKCommonUtilsJNI_settingAuidoEnable();
void SDKCommonUtilsJNI_appComment();
// The scan's result comes back later through the native "qrScanResult".
void SDKCommonUtilsJNI_ScanQRCode();

}  // extern "C"

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
