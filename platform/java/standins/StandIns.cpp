/*
 * Builds the full set of played classes and keeps at most one set installed for the process.
 * Installing replaces the previous set and then hands the VM and class loader to the engine; the
 * pointer to the set is read and changed only under installMutex. Teardown runs in stages: names
 * leave the registry first, then the two radio classes go, then the main thread drains.
 */
#include "java/standins/StandIns.h"

#include <mutex>

#include "engine/JniUtils.h"
#include "java/JavaMachine.h"
#include "java/standins/SimBluetoothTransport.h"

namespace javapart {

namespace {

std::mutex installMutex;
// Left to the process at exit rather than torn down among other statics.
StandIns* installed = nullptr;

}  // namespace

StandIns::StandIns(StandInOptions options) : mainThread_(std::make_shared<JavaThread>("JavaMain")) {
    std::shared_ptr<BluetoothTransport> transport = options.transport;
    // The simulator is built only when the caller brought no transport of its own.
    if (!transport) transport = std::make_shared<SimBluetoothTransport>();
    // Must exist before sdkCommonUtils_, which is handed this object below. It is also declared
    // earlier in the class, so it is destroyed later.
    captureActivity_ = std::make_unique<CaptureActivity>(mainThread_);
    bluetoothUtils_ = std::make_unique<BluetoothUtils>(std::move(transport), options.adapterOn);
    std::shared_ptr<sim::MeshNetwork> mesh =
        options.mesh ? options.mesh : std::make_shared<sim::MeshNetwork>();
    blueMeshUtils_ = std::make_unique<BlueMeshUtils>(std::move(mesh), options.meshRealTime);
    pelfinLocalStorage_ = std::make_unique<PelfinLocalStorage>(mainThread_, options.databaseFile);
    voiceUitty_ = std::make_unique<VoiceUitty>(mainThread_);
    xunFeiUtils_ = std::make_unique<XunFeiUtils>(mainThread_);
    dornilLoginUtils_ = std::make_unique<DornilLoginUtils>(mainThread_);
    qqLoginUtile_ = std::make_unique<QQLoginUtile>(mainThread_);
    updateHelper_ = std::make_unique<UpdateHelper>(mainThread_);
    appActivity_ = std::make_unique<AppActivity>(mainThread_);
    engineActivity_ = std::make_unique<EngineActivity>(mainThread_);
    sdkCommonUtils_ = std::make_unique<SDKCommonUtils>(mainThread_, *captureActivity_);
    haveNotch_ = std::make_unique<HaveNotch>(mainThread_);
    openOtherApp_ = std::make_unique<OpenOtherApp>(mainThread_);
}

StandIns::~StandIns() {
    // No class is found any more before any back-end goes.
    for (StandInClass* cls : std::initializer_list<StandInClass*>{
             captureActivity_.get(), bluetoothUtils_.get(), blueMeshUtils_.get(), pelfinLocalStorage_.get(),
             voiceUitty_.get(), xunFeiUtils_.get(), dornilLoginUtils_.get(), qqLoginUtile_.get(),
             updateHelper_.get(), appActivity_.get(), engineActivity_.get(), sdkCommonUtils_.get(),
             haveNotch_.get(), openOtherApp_.get()}) {
        cls->unregister();
    }
    // These two go before the wait, so whatever they do on the way out is over by then. The wait
    // then lets calls already posted to the main thread finish while the other classes still
    // exist.
    bluetoothUtils_.reset();
    blueMeshUtils_.reset();
    mainThread_->waitIdle();
}

// The result is that of the Bluetooth side alone. The other two waits run even when it is false,
// and the main thread comes last.
bool StandIns::settle() {
    const bool idle = bluetoothUtils_->settle();
    blueMeshUtils_->waitIdle();
    mainThread_->waitIdle();
    return idle;
}

StandIns& installStandIns(StandInOptions options) {
    std::lock_guard<std::mutex> lock(installMutex);
    // The old set goes before the new one is built because both use the same class names: deleting
    // it afterwards would unregister the new classes. Clearing the pointer in between leaves null,
    // not a dangling pointer, if the constructor throws.
    delete installed;
    installed = nullptr;
    installed = new StandIns(std::move(options));
    // As System.loadLibrary on the app's main thread: the library gets the VM and
    // keeps the app's class loader, which its own threads need to find the app's classes.
    engine::JniUtils::setJavaVM(javaVM());
    // Comes after the set is built, so the classes are registered before the loader is cached.
    engine::JniUtils::cacheClassLoader(attachCurrentThread(), "EngineActivity");
    return *installed;
}

void uninstallStandIns() {
    std::lock_guard<std::mutex> lock(installMutex);
    delete installed;
    installed = nullptr;
}

// The lock covers only the read. The pointer is good until the next install or uninstall, which
// deletes the object behind it.
StandIns* installedStandIns() {
    std::lock_guard<std::mutex> lock(installMutex);
    return installed;
}

}  // namespace javapart
