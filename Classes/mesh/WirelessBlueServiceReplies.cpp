// Queries and configuration requests for the module on the link, the parser of the modules'
// replies, the one-shot version check and the motor and servo test runs.
#include <cctype>
#include <string>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "mesh/WirelessBlueService.h"

namespace {

constexpr const char* kCheckKey = "checkVersion";
constexpr const char* kCheckTimeoutKey = "checkVersion_schedule";
constexpr const char* kTestKey = "schedule_test_device";
constexpr const char* kBaseRotateKey = "wireless_baseRotate";
constexpr float kCheckDelay = 1.5f;
constexpr float kTestInterval = 0.05f;

// Replies: parameter count and opcode of the first item.
struct ReplyKind {
    int count;
    int opcode;
};
constexpr ReplyKind kMeshStateReply{1, 0x58};
constexpr ReplyKind kMeshInfoReply{18, 0x62};
constexpr ReplyKind kVersionReply{4, 0x4C};
constexpr ReplyKind kSerialReply{7, 0x4E};
constexpr ReplyKind kCheckReply{1, 0x4A};
constexpr ReplyKind kAddressReply{2, 0x50};
constexpr ReplyKind kGroupReply{1, 0x64};

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

bool sameAddress(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

void WirelessBlueService::checkMeshState() {
    queueDirect([](MeshCommandsBase& m) { m.commandCheckMeshState(); });
}

void WirelessBlueService::commandsgGetMeshInfo() {
    queueDirect([](MeshCommandsBase& m) { m.commandsGetMeshInfo(); });
}

void WirelessBlueService::checkVersion() {
    if (mCurConnectDevice) mCurConnectDevice->version = -1;
    queueDirect([](MeshCommandsBase& m) { m.commandCheckVersion(); });
}

void WirelessBlueService::checkDeviceSN() {
    if (mCurConnectDevice) mCurConnectDevice->deleteSN();
    queueDirect([](MeshCommandsBase& m) { m.commandCheckSN(); });
}

void WirelessBlueService::modifyaAddress(int address) {
    queueDirect([address](MeshCommandsBase& m) { m.commandModifyAddress(address); });
}

void WirelessBlueService::setGroup(int group) {
    queueDirect([group](MeshCommandsBase& m) { m.commandSetGroup(group); });
}

void WirelessBlueService::commandDeviceOutMesh(bool flag) {
    queueDirect([flag](MeshCommandsBase& m) { m.commandSelfOutMesh(flag); });
}

void WirelessBlueService::writeMac() {
    queueDirect([](MeshCommandsBase& m) { m.commandWriteMac(); });
}

void WirelessBlueService::commandLedControl(int value) {
    queueOneShot([value](MeshCommandsBase& m) { m.commandLedControl(value); });
}

void WirelessBlueService::commandCheckInMeshDevices() {
    queueOneShot([](MeshCommandsBase& m) { m.commandsCheckInMeshDevices(); });
}

void WirelessBlueService::onReadData(const std::string& text, const unsigned char* data, int length) {
    if (!data || length <= 2) return;
    const int count = data[0];
    const int opcode = data[1];
    // A reply shorter than its own count is cut off; nothing of it is read.
    if (length < count + 2) {
        engine::log("WirelessBlueService: reply %02x from %s cut short (%d bytes)", opcode, text.c_str(),
                    length);
        return;
    }
    auto is = [&](const ReplyKind& kind) { return count == kind.count && opcode == kind.opcode; };
    const unsigned char* params = data + 2;
    // Any node in the network may answer; only the module on the link speaks for its own record.
    auto fromLinked = [&]() {
        if (!mCurConnectDevice) return false;
        if (sameAddress(text, mCurConnectDevice->deviceBDAddr)) return true;
        engine::log("WirelessBlueService: reply %02x from %s ignored, the linked module is %s", opcode,
                    text.c_str(), mCurConnectDevice->deviceBDAddr.c_str());
        return false;
    };
    // Replies a flow may await before any module is linked: from any node until one is, then from it only.
    auto notFromOther = [&]() { return !mCurConnectDevice || fromLinked(); };
    if (is(kMeshStateReply)) {
        if (!notFromOther()) return;
        int state = params[0];
        raise(meshevent::kSendIsMesh, &state);
    } else if (is(kMeshInfoReply)) {
        if (!fromLinked()) return;
        mCurConnectDevice->dstAddr = static_cast<std::int16_t>((params[16] << 8) | params[17]);
        mCurConnectDevice->setDeviceKey(params);
        updateDeviceMeshInfo(mCurConnectDevice);
        int stored = 1;
        raise(meshevent::kSendMeshState, &stored);
    } else if (is(kVersionReply)) {
        if (!fromLinked()) return;
        scheduler()->unschedule(kCheckTimeoutKey, this);
        engine::RefPtr<ConnectDeviceInfo> module = mCurConnectDevice;
        if (module->setVersion(params)) saveInMeshDeviceToJson();
        raise(meshevent::kGetDeviceVersion, &module->version);
    } else if (is(kSerialReply)) {
        if (!fromLinked()) return;
        mCurConnectDevice->setSN(params);
        checkUpdatefirmware();
    } else if (is(kCheckReply)) {
        if (!notFromOther()) return;
        if (params[0] == 1) raise(meshevent::kCheckSnResult);
    } else if (is(kAddressReply)) {
        if (!notFromOther()) return;
        raise(meshevent::kModifyAddressSuccess);
    } else if (is(kGroupReply)) {
        if (!notFromOther()) return;
        int status = params[0];
        raise(meshevent::kAddSubStateSelf, &status);
    }
}

void WirelessBlueService::updateDeviceMeshInfo(ConnectDeviceInfo* record) {
    if (!record) return;
    for (const auto& stored : mInMeshDeviceVec) {
        if (stored->deviceBDAddr == record->deviceBDAddr) {
            stored->devicekey = record->devicekey;
            stored->dstAddr = record->dstAddr;
            saveInMeshDeviceToJson();
            return;
        }
    }
}

void WirelessBlueService::scheCheckVersion() {
    if (scheduler()->isScheduled(kCheckKey, this)) return;
    scheduler()->schedule(
        [this](float) {
            scheduler()->unschedule(kCheckKey, this);
            if (scheduler()->isScheduled(kCheckTimeoutKey, this)) return;
            checkVersion();
            scheduler()->schedule(
                [this](float) {
                    scheduler()->unschedule(kCheckTimeoutKey, this);
                    if (!mCurConnectDevice) return;
                    mCurConnectDevice->version = 0;
                    raise(meshevent::kGetDeviceVersion);
                },
                this, kCheckDelay, false, kCheckTimeoutKey);
        },
        this, kCheckDelay, false, kCheckKey);
}

void WirelessBlueService::dianjiTest(int address) {
    if (address == -1 || scheduler()->isScheduled(kTestKey, this)) return;
    mTestTime = 0.0f;
    mTestCount = 0;
    scheduler()->schedule([this, address](float dt) { testTick(dt, true, address); }, this, kTestInterval,
                          false, kTestKey);
}

void WirelessBlueService::duojiTest(int address) {
    if (address == -1 || scheduler()->isScheduled(kTestKey, this)) return;
    mTestTime = 0.0f;
    mTestCount = 0;
    scheduler()->schedule([this, address](float dt) { testTick(dt, false, address); }, this, kTestInterval,
                          false, kTestKey);
}

void WirelessBlueService::endTestRun() {
    mTestTime = 0.0f;
    scheduler()->unschedule(kTestKey, this);
}

void WirelessBlueService::testTick(float dt, bool motor, int address) {
    mTestTime += dt;
    if (motor) {
        int speed = 0;
        if (mTestTime < 0.65f) {
            ++mTestCount;
            speed = mTestTime < 0.4f ? 170 : 70;
        }
        WirelessDianjiMove(address, speed);
        if (mTestTime > 0.85f) {
            mTestTime = 0.0f;
            scheduler()->unschedule(kTestKey, this);
        }
        return;
    }
    int angle = engine::UserDefault::getInstance()->getIntegerForKey(kBaseRotateKey, 173);
    if (mTestTime < 0.4f) {
        angle += mTestCount % 2 == 0 ? 80 : -80;
        ++mTestCount;
    }
    WirelessDuoJiMove(address, angle);
    if (mTestTime > 0.7f) {
        mTestTime = 0.0f;
        scheduler()->unschedule(kTestKey, this);
    }
}
