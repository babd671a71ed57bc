// Natives of the test build of the library only: what a phone's engine does
// from its drawing thread (set the folders up, launch, run frames), and a few
// library actions and readings the Java test drives and checks. They run on
// the Java thread that plays the engine's drawing thread, so the library's
// engine-thread rule holds.
#include <jni.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/root/AppDelegate.h"
#include "bridge/BluetoothJNI.h"
#include "bridge/JavaStaticCall.h"
#include "bridge/JavaText.h"
#include "bridge/UpdateJNI.h"
#include "config/ConfigDataManager.h"
#include "config/DataBaseManage.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "link/BlueService.h"
#include "mesh/BlueMeshManagerJNI.h"
#include "mesh/ConnectDeviceInfo.h"
#include "mesh/WirelessBlueService.h"
#include "net/LoginService.h"

namespace {

// Time passed to the engine for one step, whatever the clock says: 60 steps are one second of
// engine time.
constexpr float kFrame = 1.0f / 60.0f;

// Makes "/data" into "/data/" and leaves "/data/" alone. An empty path stays empty, since a slash
// added to it would mean the root folder.
std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// One piece per line. The newline is added only once there is some text, so empty pieces at the
// front leave no trace.
std::string joined(const std::vector<std::string>& pieces) {
    std::string out;
    for (const std::string& piece : pieces) {
        if (!out.empty()) out += '\n';
        out += piece;
    }
    return out;
}

using Action = std::function<std::string(const std::string&)>;

// Built on the first call and kept until the program ends, so references to it stay valid. Each
// action takes one text and gives one text; those with nothing to tell return an empty one. The
// keys are the names that act() looks up, so a renamed key must change in the Java test too.
const std::map<std::string, Action>& actions() {
    static const std::map<std::string, Action> table = {
        {"connect",
         [](const std::string& address) {
             BlueService::getInstance()->connect(address);
             return std::string();
         }},
        {"foundDevices",
         [](const std::string&) { return joined(BlueService::getInstance()->getFoundDevices()); }},
        {"shakenHands",
         [](const std::string&) {
             return std::string(BlueService::getInstance()->getIsShakeHands() ? "yes" : "no");
         }},
        {"switchMode",
         [](const std::string& mode) {
             // The text must begin with a number, because std::stoi throws on anything else.
             BlueService::getInstance()->SwitchState(std::stoi(mode));
             return std::string();
         }},
        {"nickname", [](const std::string&) { return LoginService::getInstance()->getCurQvUserNick(); }},
        {"insertProgram",
         [](const std::string& name) { return DataBaseManage::getInstance()->insertArchiveUn(name, "{}"); }},
        {"programName",
         [](const std::string& uniqueId) {
             std::string id = uniqueId;
             ArchiveDataBase record;
             DataBaseManage::getInstance()->queryArchiveByUniqueID(id, record);
             return record.ArchiveName;
         }},
        {"newProgramId",
         [](const std::string&) { return std::to_string(DataBaseManage::getInstance()->getNewId()); }},
        {"toast",
         [](const std::string& text) {
             UpdateJNI_showToast(text);
             return std::string();
         }},
        // As an unpack worker does: a thread of the library's own calls into Java.
        {"unzipOnWorker",
         [](const std::string& paths) {
             // Two paths share the single argument, parted by the first newline: "a.zip\nout"
             // gives a.zip and out. Without a newline the whole text is the archive and the folder
             // stays empty.
             const std::size_t cut = paths.find('\n');
             const std::string zip = paths.substr(0, cut);
             const std::string folder = cut == std::string::npos ? std::string() : paths.substr(cut + 1);
             // The lambda holds its own copies, so the pointers from c_str() stay valid for as
             // long as the call runs.
             std::thread worker([zip, folder] { CommonJNI_unzip(zip.c_str(), folder.c_str()); });
             // The unpacking call has returned before the action does, so the test can look at the
             // files at once. A std::thread destroyed without a join would end the program.
             worker.join();
             return std::string();
         }},
        {"localVersion", [](const std::string&) { return UpdateJNI_getLocalVersionNumber(); }},
        {"missingClassCall",
         [](const std::string&) {
             // No such class exists, so the lookup fails. "done" comes back only if the library
             // returns from such a call instead of bringing the program down.
             JavaStaticCall call("NoSuchClassInThisApp", "disconnect", "()V");
             call.callVoid();
             return std::string("done");
         }},
        {"meshScan",
         [](const std::string&) {
             WirelessBlueService::getInstance()->startScan("", true);
             return std::string();
         }},
        {"meshFound",
         [](const std::string&) {
             std::vector<std::string> found;
             // Each device becomes one line, address and uuid with a space between.
             for (ConnectDeviceInfo* r : WirelessBlueService::getInstance()->getDeviceDianJiVec())
                 found.push_back(r->deviceBDAddr + " " + r->uuid);
             return joined(found);
         }},
        {"meshConnectNormal",
         [](const std::string& address) {
             engine::RefPtr<ConnectDeviceInfo> record(new ConnectDeviceInfo());
             // Gives up the count that came with new, which leaves the RefPtr as the holder.
             // Without it the record would never be freed.
             record->release();
             record->deviceName = "ORLO_XL";
             record->deviceBDAddr = address;
             WirelessBlueService::getInstance()->connectNormal(record);
             return std::string();
         }},
        {"meshCurrent",
         [](const std::string&) {
             // Without a current device the pointer is null and the answer is empty.
             ConnectDeviceInfo* current = WirelessBlueService::getInstance()->getCurConnectDevice();
             return current ? current->deviceBDAddr : std::string();
         }},
        {"meshVersion",
         [](const std::string&) {
             // Brings back no version itself; meshVersionValue reads it from the current device's
             // record.
             WirelessBlueService::getInstance()->checkVersion();
             return std::string();
         }},
        {"meshVersionValue",
         [](const std::string&) {
             ConnectDeviceInfo* current = WirelessBlueService::getInstance()->getCurConnectDevice();
             // Empty text means that there is no current device, which differs from a version of
             // "0".
             return current ? std::to_string(current->version) : std::string();
         }},
        {"meshSubscribe",
         [](const std::string&) {
             WirelessBlueService::getInstance()->addSubscription(5, 5, 0xC001);
             return std::string();
         }},
        {"meshConfigClient",
         [](const std::string&) { return std::to_string(BlueMeshManagerJNI_addConfigurationClient()); }},
        {"shutdown",
         [](const std::string&) {
             AppDelegate::releaseHeldDelegate();
             return std::string();
         }},
    };
    return table;
}

}  // namespace

extern "C" {

// The JVM finds these functions by name, built from the package, class and method, so renaming
// either side breaks the link. extern "C" keeps the compiler from altering the names.
JNIEXPORT jboolean JNICALL Java_org_robokit_companion_TestEngine_started(JNIEnv*, jclass) {
    return AppDelegate::heldDelegate() ? JNI_TRUE : JNI_FALSE;
}

// The folders and the server address are set before run(), because the launch handler runs inside
// it and would otherwise start with other values.
JNIEXPORT jboolean JNICALL Java_org_robokit_companion_TestEngine_launch(JNIEnv* env, jclass, jstring writable,
                                                                        jstring resources, jstring server) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(withSlash(javatext::javaStringText(env, writable)));
    files->setDefaultResourceRootPath(withSlash(javatext::javaStringText(env, resources)));
    const std::string base = javatext::javaStringText(env, server);
    // One test server stands in for all three base addresses.
    ConfigDataManager::setServerBaseAddresses(base, base, base);
    engine::Application* app = engine::Application::getInstance();
    // Frames then don't wait for the clock, so the test can run them as fast as it likes.
    app->setRealTimePacing(false);
    // The launch handler and the first frame.
    return app->run(1) == 0 ? JNI_TRUE : JNI_FALSE;
}

// The frames run here on the calling thread and are finished on return; a count of zero or less
// runs none.
JNIEXPORT void JNICALL Java_org_robokit_companion_TestEngine_step(JNIEnv*, jclass, jint frames) {
    for (jint i = 0; i < frames; ++i) engine::Director::getInstance()->step(kFrame);
}

JNIEXPORT jstring JNICALL Java_org_robokit_companion_TestEngine_act(JNIEnv* env, jclass, jstring action,
                                                                    jstring argument) {
    const auto& table = actions();
    auto it = table.find(javatext::javaStringText(env, action));
    // An unknown action gives Java a null, so a misspelt name can be told from an action that
    // answers with empty text.
    if (it == table.end()) return nullptr;
    return javatext::newJavaString(env, it->second(javatext::javaStringText(env, argument)));
}

}  // extern "C"
