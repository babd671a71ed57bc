#pragma once
// Shared set-up of the link service's tests: a fresh engine and writable
// folder, a Java part whose Bluetooth class only records what the app asks of
// it, and helpers to build controller frames and read the frames written.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "link/BlueService.h"
#include "link/commands/QVCommand.h"
#include "support/AppReset.h"
#include "support/EngineFixture.h"
#include "support/Hex.h"
#include "support/JavaRecorder.h"
#include "support/TempDir.h"

namespace linktest {

using Frame = std::array<unsigned char, 20>;
using Bytes = std::vector<unsigned char>;

// A sealed frame 55 g c s, the given payload bytes (index -> value), checksum, AA.
inline Frame make(int group, int command, int sub, std::map<int, int> bytes = {}) {
    Frame frame{};
    frame[0] = 0x55;
    frame[1] = static_cast<unsigned char>(group);
    frame[2] = static_cast<unsigned char>(command);
    frame[3] = static_cast<unsigned char>(sub);
    for (const auto& [index, value] : bytes)
        frame[static_cast<std::size_t>(index)] = static_cast<unsigned char>(value);
    frame[19] = 0xAA;
    frame[18] = QVCommand::checksumOf(frame.data());
    return frame;
}

inline Frame idle(int confirmed = 0) { return make(1, 2, 0, {{6, confirmed}}); }
// A frame whose dispatch raises "correctionSix" with b4: a marker for reception tests.
inline Frame marker(int id) { return make(6, 0, 1, {{4, id}, {9, 0x55}, {13, 0xAA}}); }

inline Bytes bytesOf(const Frame& frame) { return Bytes(frame.begin(), frame.end()); }

inline Bytes concat(std::initializer_list<Frame> frames) {
    Bytes out;
    for (const Frame& f : frames) out.insert(out.end(), f.begin(), f.end());
    return out;
}

inline std::string show(const Frame& frame) { return testhex::text(frame); }

// Records every dispatch of a named event (and a copy of b4 or of 20 bytes of user data).
class EventLog {
public:
    explicit EventLog(const std::string& name, int copyBytes = 0) {
        listener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name, [this, copyBytes](engine::EventCustom* event) {
                Bytes data;
                auto* user = static_cast<const unsigned char*>(event->getUserData());
                if (user && copyBytes > 0) data.assign(user, user + copyBytes);
                seen.push_back(std::move(data));
            });
    }
    ~EventLog() { engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::size_t count() const { return seen.size(); }
    std::vector<Bytes> seen;

private:
    engine::EventListenerCustom* listener_ = nullptr;
};

class LinkTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testsupport::resetAppSingletons();
        java_ = std::make_unique<testsupport::JavaRecorder>();
        java_->define("BluetoothUtils", "writeDataToDevice", "([B)V",
                      [this](const javapart::MethodCall& call) {
                          const auto& bytes = call.bytesArg(0);
                          Frame frame{};
                          for (std::size_t i = 0; i < frame.size() && i < bytes.size(); ++i)
                              frame[i] = bytes[i];
                          written_.push_back(frame);
                          return javapart::JavaValue();
                      });
        for (const char* method : {"disconnect", "close", "enableBluetooth"}) {
            java_->defineAnswer("BluetoothUtils", method, "()V");
        }
        java_->defineAnswer("BluetoothUtils", "scanLeDevice", "(Z)V");
        java_->defineAnswer("BluetoothUtils", "connect", "(Ljava/lang/String;)Z", javapart::JavaValue(true));
        service_ = BlueService::getInstance();
    }
    void TearDown() override {
        testsupport::resetAppSingletons();
        java_.reset();
        EngineFixture::TearDown();
    }

    BlueService* link() const { return service_; }
    testsupport::JavaRecorder& java() { return *java_; }

    void deliver(const Bytes& bytes) {
        service_->bytesReceived(bytes.data(), static_cast<int>(bytes.size()));
    }
    void deliver(const Frame& frame) { service_->bytesReceived(frame.data(), 20); }

    // The first accepted frame shakes hands; an idle frame with nothing queued sends nothing.
    void shakeHands() {
        deliver(idle());
        written_.clear();
    }

    // Frames written since the last call.
    std::vector<Frame> takeWritten() {
        auto out = std::move(written_);
        written_.clear();
        return out;
    }
    // Delivers an idle frame and returns what left on it.
    std::vector<Frame> onIdle(int confirmed = 0) {
        deliver(idle(confirmed));
        return takeWritten();
    }

private:
    testsupport::TempDir tempDir_;
    std::unique_ptr<testsupport::JavaRecorder> java_;
    BlueService* service_ = nullptr;
    std::vector<Frame> written_;
};

}  // namespace linktest
