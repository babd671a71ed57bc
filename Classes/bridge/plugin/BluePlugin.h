#pragma once
// The services' one door to the phone. BluePluginBase is the interface the
// link, speech, sign-in, update and phone-sensor code calls; BluePlugin is the
// implementation that forwards each operation to one Java bridge function (or
// does nothing where the phone offers nothing). Instances hold no data, so
// every owner keeps its own.
//
// Threads: engine thread, except unzipArchive(), which unpack workers call.
#include <string>

#include "engine/Node.h"
#include "engine/Ref.h"

class BluePluginBase : public engine::Node {
public:
    // Bluetooth link to the main controller
    virtual void scan() {}
    virtual void stopScan() {}
    virtual void connect(std::string /*address*/) {}
    virtual void resumeConnect(std::string /*address*/) {}
    virtual void disconnect() {}
    virtual void bluetoothClose() {}
    virtual bool isBluetoothEnable() { return false; }
    virtual void enableBluetooth() {}

    // speech recognition
    virtual void speechRecogition() {}
    virtual void voiceStop() {}
    virtual void voiceCancel() {}
    virtual void setLanguages(int /*language*/) {}

    // frames: `frame` points at (at least) 20 bytes, read during the call only
    virtual bool sendFirmupdate(unsigned char* /*frame*/) { return false; }
    virtual std::string getPyForCharacter(std::string /*text*/) { return std::string(); }
    virtual void sendBytes(unsigned char* /*frame*/) {}
    virtual void unzip(const char* /*zipPath*/, const char* /*destDir*/) {}

    // sign-in kits
    virtual void loginDornil(int /*n*/) {}
    virtual void microblogLogin(int /*n*/) {}
    virtual void weChatLogin(int /*n*/) {}
    virtual void phoneNumberLogin(int /*n*/) {}
    virtual void tencentQQ(int /*n*/) {}
    virtual void tencentQQSignOut(int /*n*/) {}

    // app updates
    virtual bool compareVersion(std::string /*version*/) { return false; }
    virtual void downloadVersion(std::string /*url*/) {}
    virtual int getUpdateChannel() { return 0; }
    virtual void checkDornilUpdateVersion() {}
    virtual std::string getLocalVersionNumber() { return std::string(); }
    virtual void showToast() {}

    // phone values; the argument is not used
    virtual std::string soundSend(std::string /*unused*/) { return std::string(); }
    virtual std::string lightSend(std::string /*unused*/) { return std::string(); }
    virtual std::string gpslongitude(std::string /*unused*/) { return std::string(); }
    virtual std::string gpslatitude(std::string /*unused*/) { return std::string(); }
    virtual bool isAudioEnable() { return false; }
    virtual void settingAuidoEnable() {}
    virtual bool isLocationEnable() { return false; }
    virtual void settingLocationEnable() {}

    virtual void hideKeyboard() {}

protected:
    BluePluginBase() = default;
};

class BluePlugin : public BluePluginBase {
public:
    ENGINE_CREATE_FUNC(BluePlugin)
    bool init() override;

    void scan() override;
    void stopScan() override;
    void connect(std::string address) override;
    void resumeConnect(std::string address) override;  // nothing on this platform
    void disconnect() override;
    void bluetoothClose() override;
    bool isBluetoothEnable() override;
    void enableBluetooth() override;

    void speechRecogition() override;
    void voiceStop() override;
    void voiceCancel() override;
    void setLanguages(int language) override;

    // Java's answer to the write (false when the Java side is missing).
    bool sendFirmupdate(unsigned char* frame) override;
    std::string getPyForCharacter(std::string text) override;
    void sendBytes(unsigned char* frame) override;
    void unzip(const char* zipPath, const char* destDir) override;
    // Any thread: it needs no instance, so an unpack worker takes nothing of the engine thread's.
    static void unzipArchive(const char* zipPath, const char* destDir);

    void loginDornil(int n) override;
    void microblogLogin(int n) override;  // nothing on this platform
    void weChatLogin(int n) override;
    void phoneNumberLogin(int n) override;  // nothing on this platform
    void tencentQQ(int n) override;
    void tencentQQSignOut(int n) override;

    bool compareVersion(std::string version) override;
    // Toasts "status monitoring" when the network type is 0, then downloads anyway.
    void downloadVersion(std::string url) override;
    int getUpdateChannel() override;
    std::string getLocalVersionNumber() override;

    std::string soundSend(std::string unused) override;
    std::string lightSend(std::string unused) override;
    std::string gpslongitude(std::string unused) override;
    std::string gpslatitude(std::string unused) override;
    bool isAudioEnable() override;
    void settingAuidoEnable() override;
    bool isLocationEnable() override;       // always true
    void settingLocationEnable() override;  // nothing on this platform

    void hideKeyboard() override;

    // Not virtual: callers hold the concrete class.
    void voiceContent(std::string text);
    void stopSpeaking();   // nothing on this platform
    void deallocSpeech();  // nothing on this platform
    using BluePluginBase::showToast;
    void showToast(std::string text);
    using BluePluginBase::checkDornilUpdateVersion;
    // Sends (language is English ? 1 : 0, main menu showing ? isTip : 1).
    void checkDornilUpdateVersion(int isTip);
    int getNetWorkType();
    // The phone's network type; -1 means no network.
    int isNetWorkReach();
    void killProcess();
    // Only `n` reaches the Java activity.
    void takePhoto(int n, int m);
    void appComment();
    void stopSoundSend();
    // 64.0 when the screen has a notch, else 0.0.
    float getLiuHaiPixel();
};
