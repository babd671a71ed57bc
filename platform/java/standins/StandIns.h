#pragma once
// Every Java class of the app's Java part, played in C++ and registered with
// the stand-in JavaVM, each on its back-end:
//
//   auto& java = javapart::installStandIns();          // simulated controller
//   java.voiceUitty().queueRecognition("forward");
//   ...
//   javapart::uninstallStandIns();
//
// BluetoothUtils and BlueMeshUtils make their callbacks from Java threads of
// their own; the other classes share the Java part's main thread. install also hands the
// JavaVM to the engine's JNI utilities.
#include <memory>
#include <string>

#include "java/standins/AppActivity.h"
#include "java/standins/BlueMeshUtils.h"
#include "java/standins/BluetoothTransport.h"
#include "java/standins/BluetoothUtils.h"
#include "java/standins/CaptureActivity.h"
#include "java/standins/DornilLoginUtils.h"
#include "java/standins/EngineActivity.h"
#include "java/standins/HaveNotch.h"
#include "java/standins/OpenOtherApp.h"
#include "java/standins/PelfinLocalStorage.h"
#include "java/standins/QQLoginUtile.h"
#include "java/standins/SDKCommonUtils.h"
#include "java/standins/UpdateHelper.h"
#include "java/standins/VoiceUitty.h"
#include "java/standins/XunFeiUtils.h"

namespace javapart {

struct StandInOptions {
    // The Bluetooth radio; null gives the simulated controller, running in real time.
    std::shared_ptr<BluetoothTransport> transport;
    bool adapterOn = true;
    // The SQL store's file in the writable folder.
    std::string databaseFile = "PelfinLocalStorage.db";
    // The air of the mesh stack; null gives one without modules.
    std::shared_ptr<sim::MeshNetwork> mesh;
    // The mesh air moves on by itself in real time; otherwise through blueMeshUtils().advance().
    bool meshRealTime = false;
};

class StandIns {
public:
    explicit StandIns(StandInOptions options);
    ~StandIns();
    StandIns(const StandIns&) = delete;
    StandIns& operator=(const StandIns&) = delete;

    BluetoothUtils& bluetoothUtils() { return *bluetoothUtils_; }
    BlueMeshUtils& blueMeshUtils() { return *blueMeshUtils_; }
    PelfinLocalStorage& pelfinLocalStorage() { return *pelfinLocalStorage_; }
    VoiceUitty& voiceUitty() { return *voiceUitty_; }
    XunFeiUtils& xunFeiUtils() { return *xunFeiUtils_; }
    DornilLoginUtils& dornilLoginUtils() { return *dornilLoginUtils_; }
    QQLoginUtile& qqLoginUtile() { return *qqLoginUtile_; }
    UpdateHelper& updateHelper() { return *updateHelper_; }
    AppActivity& appActivity() { return *appActivity_; }
    EngineActivity& engineActivity() { return *engineActivity_; }
    SDKCommonUtils& sdkCommonUtils() { return *sdkCommonUtils_; }
    HaveNotch& haveNotch() { return *haveNotch_; }
    OpenOtherApp& openOtherApp() { return *openOtherApp_; }
    CaptureActivity& captureActivity() { return *captureActivity_; }

    // Until the radio and every Java thread have made all callbacks due so far.
    bool settle();

private:
    std::shared_ptr<JavaThread> mainThread_;
    std::unique_ptr<CaptureActivity> captureActivity_;
    std::unique_ptr<BluetoothUtils> bluetoothUtils_;
    std::unique_ptr<BlueMeshUtils> blueMeshUtils_;
    std::unique_ptr<PelfinLocalStorage> pelfinLocalStorage_;
    std::unique_ptr<VoiceUitty> voiceUitty_;
    std::unique_ptr<XunFeiUtils> xunFeiUtils_;
    std::unique_ptr<DornilLoginUtils> dornilLoginUtils_;
    std::unique_ptr<QQLoginUtile> qqLoginUtile_;
    std::unique_ptr<UpdateHelper> updateHelper_;
    std::unique_ptr<AppActivity> appActivity_;
    std::unique_ptr<EngineActivity> engineActivity_;
    std::unique_ptr<SDKCommonUtils> sdkCommonUtils_;
    std::unique_ptr<HaveNotch> haveNotch_;
    std::unique_ptr<OpenOtherApp> openOtherApp_;
};

// Registers every class, replacing stand-ins installed before.
StandIns& installStandIns(StandInOptions options = {});
// Removes them; call it when no call into them is running.
void uninstallStandIns();
// The installed stand-ins, or null.
StandIns* installedStandIns();

}  // namespace javapart
