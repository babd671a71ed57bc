/*
 * Translates the plugin interface into bridge calls, mostly one line each and without state of its
 * own. Values such as sensor readings, pinyin and the network type come straight back from the
 * call, while recognised speech and sign-in results arrive later through the Java natives and go
 * to LoginService, not to this object. Only the update methods add decisions: a toast before a
 * download, and the flags sent with the store check.
 */
#include "bridge/plugin/BluePlugin.h"

#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "bridge/BluetoothJNI.h"
#include "bridge/HaveNotchJNI.h"
#include "bridge/LoginJNI.h"
#include "bridge/SDKCommonUtilsJNI.h"
#include "bridge/UpdateJNI.h"
#include "bridge/VoiceJNI.h"
#include "config/ConfigDataManager.h"

bool BluePlugin::init() { return BluePluginBase::init(); }

void BluePlugin::scan() { BluetoothJNI_startScan(); }

void BluePlugin::stopScan() { BluetoothJNI_stopScan(); }

void BluePlugin::connect(std::string address) { BluetoothJNI_connect(address); }

void BluePlugin::resumeConnect(std::string) {}

void BluePlugin::disconnect() { BluetoothJNI_disconnect(); }

void BluePlugin::bluetoothClose() { BluetoothJNI_close(); }

bool BluePlugin::isBluetoothEnable() { return BluetoothJNI_isBluetoothEnable(); }

void BluePlugin::enableBluetooth() { BluetoothJNI_enableBluetooth(); }

// Only starts recognition: the text arrives later through the native printResult, a failure
// through errorVoice.
void BluePlugin::speechRecogition() { BluetoothJNI_voice(); }

void BluePlugin::voiceStop() { BluetoothJNI_StopListen(); }

void BluePlugin::voiceCancel() { BluetoothJNI_CancelListen(); }

void BluePlugin::setLanguages(int language) { BluetoothJNI_Language(language); }

// Unlike sendBytes(), this reports Java's answer, so a sender can react to a failed write.
bool BluePlugin::sendFirmupdate(unsigned char* frame) {
    return BluetoothJNI_writeDataToDeviceForResult(frame);
}

std::string BluePlugin::getPyForCharacter(std::string text) { return BluetoothJNI_resultPinyin(text); }

void BluePlugin::sendBytes(unsigned char* frame) { BluetoothJNI_writeDataToDevice(frame); }

// Goes through the static function, so unpacking by instance and from a worker thread behave the
// same.
void BluePlugin::unzip(const char* zipPath, const char* destDir) { unzipArchive(zipPath, destDir); }

void BluePlugin::unzipArchive(const char* zipPath, const char* destDir) { CommonJNI_unzip(zipPath, destDir); }

void BluePlugin::loginDornil(int n) { LoginJNI_DornilLogin(n); }

void BluePlugin::microblogLogin(int) {}

void BluePlugin::weChatLogin(int n) { BluetoothJNI_WeChatLoginUtils(n); }

void BluePlugin::phoneNumberLogin(int) {}

void BluePlugin::tencentQQ(int n) { BluetoothJNI_qqLoginUtils(n); }

void BluePlugin::tencentQQSignOut(int n) { BluetoothJNI_qqSignOut(n); }

bool BluePlugin::compareVersion(std::string version) { return LoginJNI_compareVersion(version); }

void BluePlugin::downloadVersion(std::string url) {
    // Only 0 brings the toast, and 0 is also what the bridge returns when the Java method is
    // missing.
    if (UpdateJNI_getNetWorkType() == 0) {
        showToast(CultrureService::getInstance()->getString("status monitoring"));
    }
    LoginJNI_downloadVersion(url);
}

int BluePlugin::getUpdateChannel() { return UpdateJNI_getUpdateChannel(); }

std::string BluePlugin::getLocalVersionNumber() { return UpdateJNI_getLocalVersionNumber(); }

std::string BluePlugin::soundSend(std::string) { return SDKCommonUtilsJNI_getAudioSensorValue(); }

std::string BluePlugin::lightSend(std::string) { return SDKCommonUtilsJNI_getLightSensorValue(); }

std::string BluePlugin::gpslongitude(std::string) { return SDKCommonUtilsJNI_getLongitudeValue(); }

std::string BluePlugin::gpslatitude(std::string) { return SDKCommonUtilsJNI_getLatitudeValue(); }

bool BluePlugin::isAudioEnable() { return SDKCommonUtilsJNI_isAudioEnable(); }

void BluePlugin::settingAuidoEnable() { SDKCommonUtilsJNI_settingAuidoEnable(); }

// The base class answers false; the constant true here fits the empty settingLocationEnable(),
// which could not change a false answer.
bool BluePlugin::isLocationEnable() { return true; }

void BluePlugin::settingLocationEnable() {}

void BluePlugin::hideKeyboard() { setHideKeyboard(); }

void BluePlugin::voiceContent(std::string text) { BluetoothJNI_XunFeiStart_Hecheng(text); }

void BluePlugin::stopSpeaking() {}

void BluePlugin::deallocSpeech() {}

// An overload, not an override: a call through BluePluginBase can only reach the empty showToast()
// without arguments. The same holds for checkDornilUpdateVersion(int).
void BluePlugin::showToast(std::string text) { UpdateJNI_showToast(text); }

void BluePlugin::checkDornilUpdateVersion(int isTip) {
    int english = ConfigDataManager::getInstance()->getLanguageType() == LanguageEnglish ? 1 : 0;
    // Outside game state 1 the caller's value is replaced: with English set, isTip 0 sends (1, 0)
    // in state 1 but (1, 1) in state 2.
    int tip = GameSceneManager::getInstance()->getGameState() == 1 ? isTip : 1;
    UpdateJNI_checkDornilUpdateVersion(english, tip);
}

int BluePlugin::getNetWorkType() { return UpdateJNI_getNetWorkType(); }

// Not a yes or no: no network is -1, which counts as true in a condition, so callers must compare
// the number.
int BluePlugin::isNetWorkReach() { return UpdateJNI_getNetWorkType(); }

void BluePlugin::killProcess() { UpdateJNI_killProcess(); }

void BluePlugin::takePhoto(int n, int) { UpdateJNI_takePhoto(n); }

void BluePlugin::appComment() { SDKCommonUtilsJNI_appComment(); }

void BluePlugin::stopSoundSend() { SDKCommonUtilsJNI_stopAudioRecord(); }

float BluePlugin::getLiuHaiPixel() { return HaveNotchJNI_isHaveNotch() ? 64.0f : 0.0f; }
