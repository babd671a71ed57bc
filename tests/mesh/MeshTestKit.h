#pragma once
// The wireless-module link against simulated modules, in simulated time: a fresh engine,
// writable folder and settings, the Java part's mesh stack over a simulated air, and helpers
// to move the air and the engine's frames on together and to read what the service raised.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/UserDefault.h"
#include "java/standins/StandIns.h"
#include "mesh/WirelessBlueService.h"
#include "modules/MeshNetwork.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace meshtest {

// The events of a service in the order raised, with what their user data points to.
class EventTrail {
public:
    struct Seen {
        std::string name;
        bool hasData = false;
        std::vector<int> values;  // one int, or three for the subscription status
        float real = 0.0f;        // the progress of "updateProgress"
    };

    explicit EventTrail(const std::vector<std::string>& names) {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (const std::string& name : names) {
            listeners_.push_back(
                dispatcher->addCustomEventListener(name, [this, name](engine::EventCustom* e) {
                    Seen s;
                    s.name = name;
                    s.hasData = e->getUserData() != nullptr;
                    if (s.hasData && name == meshevent::kUpdateProgress) {
                        s.real = *static_cast<const float*>(e->getUserData());
                    } else if (s.hasData) {
                        const int* data = static_cast<const int*>(e->getUserData());
                        const int count = name == meshevent::kAddSubState ? 3 : 1;
                        s.values.assign(data, data + count);
                    }
                    seen.push_back(s);
                }));
        }
    }
    ~EventTrail() {
        for (auto* listener : listeners_)
            engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    }
    EventTrail(const EventTrail&) = delete;
    EventTrail& operator=(const EventTrail&) = delete;

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Seen& s : seen) out.push_back(s.name);
        return out;
    }
    int count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.name == name; }));
    }
    const Seen* last(const std::string& name) const {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    void clear() { seen.clear(); }

    std::vector<Seen> seen;

private:
    std::vector<engine::EventListenerCustom*> listeners_;
};

inline sim::ModuleConfig motor(int n, bool provisioned = false, int unicast = 0) {
    sim::ModuleConfig c;
    c.kind = sim::ModuleKind::Motor;
    c.name = n % 2 ? "ORLO_XL" : "Pelfin_XL_M";
    c.address = "5C:00:00:00:01:0" + std::to_string(n);
    c.uuid.fill(static_cast<std::uint8_t>(0x10 + n));
    c.provisioned = provisioned;
    c.unicast = unicast;
    c.deviceKey.fill(static_cast<std::uint8_t>(0xA0 + n));
    return c;
}

inline sim::ModuleConfig servo(int n, bool provisioned = false, int unicast = 0) {
    sim::ModuleConfig c = motor(n, provisioned, unicast);
    c.kind = sim::ModuleKind::Servo;
    c.name = n % 2 ? "ORLO_St" : "Pelfin_St_M";
    c.address = "5C:00:00:00:02:0" + std::to_string(n);
    c.uuid.fill(static_cast<std::uint8_t>(0x20 + n));
    c.deviceKey.fill(static_cast<std::uint8_t>(0xB0 + n));
    return c;
}

// One stored module as the store file writes it.
inline std::string storedJson(const sim::ModuleConfig& c, int group = -1, int version = 1002) {
    std::string key;
    char pair[3];
    for (auto b : c.deviceKey) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        key += pair;
    }
    return R"({"deviceName":")" + c.name + R"(","deviceBDAddr":")" + c.address +
           R"(","rssi":-60,"uuid":"","oob_info":0,"uri_hash":"","dstAddr":)" + std::to_string(c.unicast) +
           R"(,"devicekey":")" + key + R"(","netkeyIndex":0,"inviteState":1,"groupIndex":)" +
           std::to_string(group) + R"(,"version":)" + std::to_string(version) + "}";
}

class MeshFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        testsupport::EngineFixture::SetUp();
        dir_ = std::make_unique<testsupport::TempDir>();
        net_ = std::make_shared<sim::MeshNetwork>();
        javapart::StandInOptions options;
        options.mesh = net_;
        java_ = &javapart::installStandIns(options);
    }
    void TearDown() override {
        WirelessBlueService::finalize();
        step(1);
        javapart::uninstallStandIns();
        net_.reset();
        dir_.reset();
        testsupport::EngineFixture::TearDown();
    }

    WirelessBlueService* service() const { return WirelessBlueService::getInstance(); }
    sim::MeshNetwork& net() const { return *net_; }
    testsupport::TempDir& dir() const { return *dir_; }

    // The air and the engine move on together, frame by frame.
    void run(double seconds) {
        const int frames = static_cast<int>(seconds / testsupport::kFrameTime + 0.5);
        for (int i = 0; i < frames; ++i) frame();
    }
    void frame() {
        java_->blueMeshUtils().advance(testsupport::kFrameTime);
        java_->blueMeshUtils().waitIdle();
        step(1);
    }

    // The stack's calls that carry messages ("provData ..." and "sendData ..."), oldest first.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const std::string& call : net_->calls())
            if (call.rfind("provData", 0) == 0 || call.rfind("sendData", 0) == 0) out.push_back(call);
        return out;
    }
    int callCount(const std::string& prefix) const {
        int n = 0;
        for (const std::string& call : net_->calls()) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    // A record of a module the service has not met, as the screens pass one.
    ConnectDeviceInfo* recordOf(const sim::ModuleConfig& c, int state) {
        auto* r = new ConnectDeviceInfo();
        r->autorelease();
        r->deviceName = c.name;
        r->deviceBDAddr = c.address;
        r->deviceState = state;
        return r;
    }

    // Links plainly to a module (second generation) and waits until it is current.
    ConnectDeviceInfo* linkTo(const sim::ModuleConfig& c) {
        engine::RefPtr<ConnectDeviceInfo> record = recordOf(c, 2);
        service()->connectNormal(record);
        for (int i = 0; i < 120 && service()->getCurConnectDevice() != record.get(); ++i) frame();
        EXPECT_EQ(service()->getCurConnectDevice(), record.get());
        return service()->getCurConnectDevice();
    }

    std::unique_ptr<testsupport::TempDir> dir_;
    std::shared_ptr<sim::MeshNetwork> net_;
    javapart::StandIns* java_ = nullptr;
};

}  // namespace meshtest
