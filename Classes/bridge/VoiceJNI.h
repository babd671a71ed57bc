#pragma once
// Calls into the Java speech classes: VoiceUitty (recognition, its language,
// pinyin of Chinese text) and XunFeiUtils (speech output). Missing class or
// method: nothing is called and the neutral result comes back. Engine thread.
#include <string>

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

extern "C" {

// The recognised text comes back later through the native "printResult".
void BluetoothJNI_voice();
void BluetoothJNI_StopListen();
void BluetoothJNI_CancelListen();
void BluetoothJNI_Language(int language);
std::string BluetoothJNI_resultPinyin(std::string text);
void BluetoothJNI_XunFeiStart_Hecheng(std::string text);

}  // extern "C"

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
