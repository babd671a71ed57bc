#pragma once
// Calls into the Java update class UpdateHelper (versions, update download,
// channel, store check, toasts, network type), the app's activity AppActivity
// (ending the process, taking a photo) and the engine's activity (hiding the
// soft keyboard). Missing class or method: nothing is called and the neutral
// result (false, 0, empty text) comes back. Engine thread.
#include <string>

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

// The engine's Java activity, the base of AppActivity.
constexpr const char kEngineActivityClass[] = "EngineActivity";

extern "C" {

bool LoginJNI_compareVersion(std::string version);
void LoginJNI_downloadVersion(std::string url);
int UpdateJNI_getUpdateChannel();
void UpdateJNI_checkDornilUpdateVersion(int num, int isTip);
std::string UpdateJNI_getLocalVersionNumber();
void UpdateJNI_showToast(std::string text);
// -1 means no network; 0 also when the method is missing.
int UpdateJNI_getNetWorkType();
void UpdateJNI_killProcess();
// The outcome comes back later through the natives "saveSucess" and "cancel".
void UpdateJNI_takePhoto(int n);
void setHideKeyboard();

}  // extern "C"

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
