// The service's life, its pass-throughs, the drive and batch operations, the pump and the
// Bluetooth-state handler.
#include "mesh/WirelessBlueService.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "app/GlobalFunction.h"
#include "app/base/SingletonRegistry.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "mesh/WirelessBlueToothPlugin.h"

namespace {

WirelessBlueService* s_instance = nullptr;

constexpr const char* kPumpKey = "sendBaowen";
constexpr const char* kVibrateKey = "isZhengDong";
constexpr const char* kServiceIndexKey = "MeshSeviceIndex";
constexpr const char* kMotorIdKey = "key_save_motor_id";
constexpr const char* kSteerIdKey = "key_save_steer_id";
constexpr int kAllNodes = 0xFFFF;
// Groups 1 to 6 become addresses by adding this base, so group 3 is 0xC003. They stay below
// kCarGroupFirst, where the drawn car groups begin.
constexpr int kGroupBase = 0xC000;

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

}  // namespace

WirelessBlueService* WirelessBlueService::getInstance() {
    if (!s_instance) {
        auto* service = new WirelessBlueService();
        // Set before init runs, so code reached from init that asks for the service gets this
        // object instead of building a second one. A failed init clears it again, and the next
        // call starts afresh.
        s_instance = service;
        if (!service->init()) {
            s_instance = nullptr;
            delete service;
            return nullptr;
        }
        SingletonRegistry::join(&finalize);
        // One reference for the pool, one kept until finalize.
        service->autorelease();
        service->retain();
    }
    return s_instance;
}

WirelessBlueService* WirelessBlueService::existingInstance() { return s_instance; }

void WirelessBlueService::finalize() {
    WirelessBlueService* service = s_instance;
    // Cleared before the release, so nothing that runs during the teardown can fetch the dying
    // object. While the pool still holds its own reference, the object outlives this call.
    s_instance = nullptr;
    if (service) service->release();
}

WirelessBlueService::WirelessBlueService() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    mPlugin = WirelessBlueToothPlugin::create();
    if (mPlugin) mPlugin->retain();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    mMeshServiceIndex = settings->getIntegerForKey(kServiceIndexKey, 1);
    mMotorId = settings->getIntegerForKey(kMotorIdKey, 1);
    mSteerId = settings->getIntegerForKey(kSteerIdKey, 1);
    setUpCarGroupAddress();
}

WirelessBlueService::~WirelessBlueService() {
    // Cleared first, so the scheduler forgets this target instead of keeping its state for an
    // address a later object may get.
    scheduler()->setTargetNeverPaused(this, false);
    // The pump's callback captures this, so it must not stay scheduled once the object is gone.
    scheduler()->unscheduleAllForTarget(this);
    if (mPlugin) mPlugin->release();
    dropQueue(mDirectQueue);
    dropQueue(mOneShotQueue);
    dropQueue(mCommandsVec);
    if (s_instance == this) s_instance = nullptr;
}

bool WirelessBlueService::init() {
    // Refusing to start without a plug-in is what lets the other methods here use mPlugin
    // unchecked.
    if (!engine::Node::init() || !mPlugin) return false;
    loadInMeshDeviceFromJson();
    loadDevicePriority();
    mBlueStateCallback = [this](int state) { onBlueState(state); };
    scheduler()->setTargetNeverPaused(this, true);
    scheduler()->schedule([this](float dt) { sendBaowen(dt); }, this, kPumpInterval, false, kPumpKey);
    return true;
}

// The vector is a copy but its pointers carry no reference: a caller that keeps one beyond the
// next change of the list must retain it.
std::vector<ConnectDeviceInfo*> WirelessBlueService::raw(const DeviceList& list) {
    std::vector<ConnectDeviceInfo*> out;
    out.reserve(list.size());
    for (const auto& record : list) out.push_back(record.get());
    return out;
}

// Nulls are skipped because a sent or empty slot of mCommandsVec is null. mCommandsIndex is left
// as it stands.
void WirelessBlueService::dropQueue(std::vector<MeshCommandsBase*>& queue) {
    for (MeshCommandsBase* message : queue)
        if (message) message->release();
    queue.clear();
}

void WirelessBlueService::raise(const char* event, void* data) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, data);
}

// Unlike queueOneShot, this keeps the message while no module is linked; it waits until the pump
// finds a link or forgetQueued drops it.
void WirelessBlueService::queueDirect(const std::function<void(MeshCommandsBase&)>& build) {
    dropQueue(mDirectQueue);
    auto* message = new MeshCommandsBase();
    build(*message);
    mDirectQueue.push_back(message);
}

void WirelessBlueService::queueOneShot(const std::function<void(MeshCommandsBase&)>& build) {
    dropQueue(mOneShotQueue);
    // A drive asked for while no module is linked is not kept for the next link.
    if (!isLinked()) return;
    auto* message = new MeshCommandsBase();
    build(*message);
    mOneShotQueue.push_back(message);
}

bool WirelessBlueService::initMesh() { return mPlugin->initMesh(); }

bool WirelessBlueService::initBle() { return mPlugin->initBle(); }

bool WirelessBlueService::isBleEnable() { return mPlugin->isBleEnable(); }

void WirelessBlueService::meshDestroy() { mPlugin->meshDestroy(); }

bool WirelessBlueService::isBlueOn() { return mPlugin->checkPermission(); }

void WirelessBlueService::playVibrate(int milliseconds) {
    // With nothing stored the setting reads as 1, so vibration is on by default.
    if (engine::UserDefault::getInstance()->getIntegerForKey(kVibrateKey, 1) == 1)
        mPlugin->playVibrate(milliseconds);
}

void WirelessBlueService::WirelessCarMove(int speed, int angle) {
    // Capturing by reference is fine here: queueOneShot runs the builder before it returns and
    // keeps only the finished message.
    queueOneShot([&](MeshCommandsBase& m) { m.commandWirelssCarRun(mMotorAddress, speed, 0, angle); });
}

void WirelessBlueService::WirelessDianjiMove(int address, int speed) {
    queueOneShot([&](MeshCommandsBase& m) { m.commandTestDianji(address, speed); });
}

void WirelessBlueService::WirelessDuoJiMove(int address, int angle) {
    queueOneShot([&](MeshCommandsBase& m) { m.commandTestDuoJi(address, angle); });
}

void WirelessBlueService::WirelessDuoJiMoveAndStopDevice(int, int angle) {
    queueOneShot([&](MeshCommandsBase& m) { m.commandStopDianjiAndMoveDuoJi(0, angle); });
}

void WirelessBlueService::stopAllDevice() {
    queueOneShot([](MeshCommandsBase& m) { m.stopAllDianji(); });
}

void WirelessBlueService::stopAllDeviceNow() {
    // A drive left waiting would go out on a later tick and set the modules moving again after the
    // stop. The direct queue is left alone.
    dropQueue(mOneShotQueue);
    dropQueue(mCommandsVec);
    if (!mCurConnectDevice) return;
    auto* message = new MeshCommandsBase();
    message->stopAllDianji();
    unsigned char* bytes = message->toByteArray();
    mPlugin->sendData(kAllNodes, bytes, message->getMessageLength());
    delete[] bytes;
    message->release();
}

void WirelessBlueService::UpdateCommandsVec(std::vector<MeshCommandsBase*>& commands) {
    dropQueue(mCommandsVec);
    // The pointers change owner here, so the caller's vector is emptied even if the messages are
    // then dropped. mCommandsIndex is not reset: with three slots and a new batch after each tick,
    // the pump still sends slot 0, then 1, then 2, and no slot is starved by the refreshes.
    mCommandsVec = commands;
    commands.clear();
    if (!isLinked()) dropQueue(mCommandsVec);
}

void WirelessBlueService::clearCommandsVec() { dropQueue(mCommandsVec); }

void WirelessBlueService::forgetQueued() {
    dropQueue(mDirectQueue);
    dropQueue(mOneShotQueue);
    dropQueue(mCommandsVec);
    endTestRun();
}

void WirelessBlueService::dropLink() {
    forgetQueued();
    // Without a current module isLinked is false already, so the flag is needed only when there is
    // one.
    if (mCurConnectDevice) mDropping = true;
    mPlugin->disconnect();
}

// At most one message leaves per tick: direct first, then one-shot, then the batch. A full batch
// of four slots therefore needs four ticks, 0.6 s, and longer if the other queues have something
// to send.
void WirelessBlueService::sendBaowen(float) {
    if (!isLinked()) return;
    // Uses up the queue's reference to the message, so the caller must take it out of its queue
    // and read its group and unicast first. The destination is ignored for a direct message.
    auto send = [this](MeshCommandsBase* message, int destination, bool direct) {
        unsigned char* bytes = message->toByteArray();
        const int length = message->getMessageLength();
        GlobalFunction::logByte(bytes, length);
        if (direct)
            mPlugin->sendBleCommands(bytes, length, message->getFlag());
        else
            mPlugin->sendData(destination, bytes, length);
        delete[] bytes;
        message->release();
    };
    if (!mDirectQueue.empty()) {
        MeshCommandsBase* message = mDirectQueue.front();
        mDirectQueue.erase(mDirectQueue.begin());
        send(message, kAllNodes, true);
        return;
    }
    if (!mOneShotQueue.empty()) {
        MeshCommandsBase* message = mOneShotQueue.front();
        mOneShotQueue.erase(mOneShotQueue.begin());
        const int group = message->getGroup();
        int destination = message->getUnicast();
        if (group >= 1 && group <= 6)
            destination = kGroupBase + group;
        else if (group > 6)
            destination = group;
        // A group below 1 leaves the unicast address in place. If that is unset too, the mask
        // turns -1 into 0xFFFF and the message goes to all nodes.
        send(message, destination & 0xFFFF, false);
        return;
    }
    const int slots = static_cast<int>(mCommandsVec.size());
    if (slots == 0) return;
    // Reached when a shorter batch replaces a longer one, for example index 3 with two slots. The
    // tick is spent on the reset and sending resumes at slot 0 on the next.
    if (mCommandsIndex < 0 || mCommandsIndex >= slots) {
        mCommandsIndex = 0;
        return;
    }
    if (!mCommandsVec[mCommandsIndex]) {
        int found = -1;
        // Looks onward and wraps around, so empty slots cost no tick: with four slots and index 2
        // empty, it tries 3, 0 and 1.
        for (int step = 1; step < slots; ++step) {
            const int slot = (mCommandsIndex + step) % slots;
            if (mCommandsVec[slot]) {
                found = slot;
                break;
            }
        }
        // The batch is used up. Its null slots stay until a new batch or a drop replaces them.
        if (found < 0) {
            mCommandsIndex = 0;
            return;
        }
        mCommandsIndex = found;
    }
    MeshCommandsBase* message = mCommandsVec[mCommandsIndex];
    // Emptied before sending, since send releases the message and dropQueue must not release it
    // again. Each message of a batch is thus sent once.
    mCommandsVec[mCommandsIndex] = nullptr;
    const int group = message->getGroup();
    int destination = 0;
    // Here a negative group means all nodes and the unicast address is not consulted, unlike in
    // the one-shot queue. Groups above 6 pass only if they are one of this car's two group
    // addresses.
    if (group < 0)
        destination = kAllNodes;
    else if (group >= 1 && group <= 6)
        destination = kGroupBase + group;
    else if (group == mMotorGroupAddress || group == mSteerGroupAddress)
        destination = group;
    send(message, destination, false);
    mCommandsIndex = (mCommandsIndex + 1) % slots;
}

void WirelessBlueService::onBlueState(int state) {
    mBlueState = state;
    if (state != 0) return;
    if (mCurConnectDevice) {
        mPlugin->disconnect();
        forgetQueued();
        // The drop is settled here; a flag left set would make isLinked false for the next module
        // too.
        mDropping = false;
        mMotorAddress = kNoAddress;
        mSteerAddress = kNoAddress;
        mCurConnectDevice = nullptr;
        // Raised last, so listeners already find no current module, no addresses and empty queues.
        // The Bluetooth-off event is raised only if no module was current.
        raise(meshevent::kDeviceDisconnect);
    } else {
        raise(meshevent::kBlueToothOff);
    }
}
