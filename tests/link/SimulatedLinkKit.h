#pragma once
// The link to the simulated controller through the Java part's Bluetooth
// class, in simulated time: connect, download the emitter's program and read
// back what the controller kept. A fixture makes one after its engine is up
// and drops it before the engine goes (WithSimulatedLink does both).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "controller/SimulatedController.h"
#include "java/standins/SimBluetoothTransport.h"
#include "java/standins/StandIns.h"
#include "link/BlueService.h"
#include "program/ProgrammingStatement.h"
#include "support/EngineFixture.h"
#include "support/Hex.h"

namespace simlink {

using Payload = sim::WireFrame::Payload;

inline Payload payload(const std::string& hex) {
    const std::array<unsigned char, 14> bytes = testhex::array<14>(hex);
    Payload p{};
    std::copy(bytes.begin(), bytes.end(), p.begin());
    return p;
}

class SimulatedLink {
public:
    explicit SimulatedLink(const sim::ControllerConfig& config = {}) : m_address(config.address) {
        sim::TransportOptions options;
        options.realTime = false;
        options.connectDelay = 0.05;
        m_transport = std::make_shared<javapart::SimBluetoothTransport>(config, options);
        javapart::StandInOptions java;
        java.transport = m_transport;
        m_standIns = &javapart::installStandIns(java);
    }
    ~SimulatedLink() {
        javapart::uninstallStandIns();
        m_transport.reset();
    }
    SimulatedLink(const SimulatedLink&) = delete;
    SimulatedLink& operator=(const SimulatedLink&) = delete;

    BlueService* link() const { return BlueService::getInstance(); }
    javapart::StandIns& standIns() const { return *m_standIns; }

    // Simulated time and engine frames move on together.
    void run(double seconds) {
        const double dt = 0.01;
        for (double t = 0.0; t < seconds; t += dt) {
            m_transport->sim().tick(dt);
            ASSERT_TRUE(m_standIns->settle());
            testsupport::stepFrames(1);
        }
    }

    // What fn reads from the controller, under its lock, once the controller has taken in
    // everything the app has written so far (writes reach it on its own thread).
    template <typename Fn>
    auto controller(Fn fn) {
        std::decay_t<decltype(fn(std::declval<sim::SimulatedController&>()))> result{};
        m_transport->sim().waitUntilIdle(std::chrono::seconds(30));
        m_transport->sim().withController([&](sim::SimulatedController& c) { result = fn(c); });
        return result;
    }

    // Connects to the controller and gives the handshake time; true once it is done.
    bool connect() {
        link()->connect(m_address);
        run(0.3);
        return link()->getIsShakeHands();
    }

    // Hands the emitter's program to the link, drops the emitter (the link
    // sends from its own copy, as when the editor compiles again) and gives the
    // controller three seconds: what it kept, or none when the link refused.
    std::optional<sim::DownloadedProgram> download() {
        if (!link()->runProgram(ProgrammingStatement::getInstance()->getVecBYTE())) return std::nullopt;
        ProgrammingStatement::deleteProgrammingStatement();
        run(3.0);
        return controller([](sim::SimulatedController& c) { return c.program(); });
    }

private:
    std::string m_address;
    std::shared_ptr<javapart::SimBluetoothTransport> m_transport;
    javapart::StandIns* m_standIns = nullptr;
};

// A fixture of Base with a simulated link on the default controller.
template <typename Base>
class WithSimulatedLink : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        sim_ = std::make_unique<SimulatedLink>();
    }
    void TearDown() override {
        sim_.reset();
        Base::TearDown();
    }

    std::unique_ptr<SimulatedLink> sim_;
};

}  // namespace simlink
