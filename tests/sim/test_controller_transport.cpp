// The threaded transport in front of the simulated controller. Waits are
// bounded waits on conditions; manual ticks drive time where results depend
// on it.

#include "controller/SimControllerTransport.h"
#include "controller/WireFrame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using sim::ControllerConfig;
using sim::FoundDevice;
using sim::SimControllerTransport;
using sim::SimulatedController;
using sim::TransportOptions;
using sim::WireFrame;

namespace {

// An upper bound, not a delay: the waits end as soon as their condition holds, so only a failing
// test spends the full five seconds.
constexpr auto kWait = 5s;

// Collects callbacks from the runner thread.
class Recorder {
public:
    // The callbacks keep a pointer to this recorder, so it must stay alive for as long as the
    // transport can still call them.
    void attach(SimControllerTransport& t) {
        SimControllerTransport::Callbacks cb;
        cb.found = [this](const FoundDevice& d) { add([&] { found.push_back(d); }); };
        cb.connected = [this](const std::string& a) { add([&] { connected.push_back(a); }); };
        cb.connectFailed = [this](const std::string& a) { add([&] { failed.push_back(a); }); };
        cb.bytes = [this](const std::vector<std::uint8_t>& b) {
            add([&] { stream.insert(stream.end(), b.begin(), b.end()); });
        };
        cb.disconnected = [this] { add([&] { ++disconnected; }); };
        t.setCallbacks(cb);
    }

    // The predicate runs with the mutex held, so it reads the fields directly. Calling read(),
    // frames() or countOf() inside it would lock the same non-recursive mutex a second time.
    bool waitFor(const std::function<bool()>& pred) {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, kWait, pred);
    }

    // Returns a copy made under the lock. T cannot be deduced from a lambda, so callers spell it
    // out, as in read<bool>.
    template <typename T>
    T read(const std::function<T()>& fn) {
        std::lock_guard<std::mutex> lock(mutex);
        return fn();
    }

    // Cuts the stream into 20-byte frames from its first byte, however the bytes were split
    // between callbacks. An unfinished tail is left out: 47 bytes give two frames and 7 bytes wait
    // for the next call. Frames with a wrong checksum are returned too, and valid() tells them
    // apart.
    std::vector<WireFrame> frames() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<WireFrame> out;
        for (std::size_t i = 0; i + 20 <= stream.size(); i += 20) {
            out.push_back(*WireFrame::fromBytes(stream.data() + i, 20));
        }
        return out;
    }

    // Takes no lock itself, because frames() locks and hands back a copy.
    std::size_t countOf(std::uint8_t g, std::uint8_t c, std::uint8_t s) {
        std::size_t n = 0;
        for (const WireFrame& f : frames()) n += f.is(g, c, s) ? 1 : 0;
        return n;
    }

    std::mutex mutex;
    std::condition_variable cv;
    std::vector<FoundDevice> found;
    std::vector<std::string> connected;
    std::vector<std::string> failed;
    std::vector<std::uint8_t> stream;
    int disconnected = 0;
    // The threads that ran callbacks; one runner thread leaves one entry, however many callbacks
    // it makes.
    std::set<std::thread::id> threads;

private:
    // The change is made under the mutex, so a waiter cannot miss it between testing its predicate
    // and going to sleep. The inner block ends before the notify so that a woken waiter finds the
    // mutex free.
    void add(const std::function<void()>& fn) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            fn();
            threads.insert(std::this_thread::get_id());
        }
        cv.notify_all();
    }
};

// Announcements are off because tests count bytes exactly: a handshake here must bring one 20-byte
// reply and nothing else.
ControllerConfig quiet() {
    ControllerConfig cfg;
    cfg.announceOnHandshake = false;
    cfg.name = "QVbot-Test";
    cfg.address = "AA:BB:CC:00:11:22";
    cfg.rssi = -48;
    return cfg;
}

// Time moves only through tick(), so tests can stop just short of a delay and then step onto it.
TransportOptions manual() {
    TransportOptions o;
    o.realTime = false;
    o.scanDelay = 0.1;
    o.scanRepeat = 1.0;
    o.connectDelay = 0.05;
    return o;
}

class SimTransport : public ::testing::Test {
protected:
    void SetUp() override {
        transport = std::make_unique<SimControllerTransport>(quiet(), manual());
        rec.attach(*transport);
    }

    // The tick equals connectDelay. A failed ASSERT here leaves only this helper, so the calling
    // test would still run on.
    void connectNow() {
        transport->connect("AA:BB:CC:00:11:22");
        transport->tick(0.05);
        ASSERT_TRUE(rec.waitFor([&] { return !rec.connected.empty(); }));
    }

    void write(const WireFrame& f) { transport->write(f.toVector()); }

    // Declared before the transport, so it is destroyed after it and the callbacks never outlive
    // their recorder.
    Recorder rec;
    std::unique_ptr<SimControllerTransport> transport;
};

}  // namespace

TEST_F(SimTransport, ScanReportsTheControllerWhileScanning) {
    transport->startScan();
    transport->tick(0.09);
    // Without this wait the list could be empty merely because the runner had not handled the tick
    // yet. The ticks so far add up to 0.09, just under the scanDelay of 0.1.
    ASSERT_TRUE(transport->waitUntilIdle(kWait));
    EXPECT_TRUE(rec.read<bool>([&] { return rec.found.empty(); }));
    transport->tick(0.01);
    ASSERT_TRUE(rec.waitFor([&] { return rec.found.size() == 1; }));
    const FoundDevice d = rec.read<FoundDevice>([&] { return rec.found[0]; });
    EXPECT_EQ(d.name, "QVbot-Test");
    EXPECT_EQ(d.address, "AA:BB:CC:00:11:22");
    EXPECT_EQ(d.rssi, -48);
    transport->tick(1.0);
    ASSERT_TRUE(rec.waitFor([&] { return rec.found.size() == 2; }));
    transport->stopScan();
    // Five repeat intervals, which would add more reports if the scan were still running.
    transport->tick(5.0);
    ASSERT_TRUE(transport->waitUntilIdle(kWait));
    EXPECT_EQ(rec.read<std::size_t>([&] { return rec.found.size(); }), 2u);
    EXPECT_FALSE(transport->isScanning());
}

TEST_F(SimTransport, ConnectsToItsAddressAfterTheDelay) {
    transport->connect("aa:bb:cc:00:11:22");  // letter case does not matter
    transport->tick(0.04);
    ASSERT_TRUE(transport->waitUntilIdle(kWait));
    EXPECT_FALSE(transport->isConnected());
    transport->tick(0.01);
    ASSERT_TRUE(rec.waitFor([&] { return rec.connected.size() == 1; }));
    EXPECT_TRUE(transport->isConnected());
    EXPECT_TRUE(rec.read<bool>([&] { return rec.failed.empty(); }));
}

TEST_F(SimTransport, ConnectFailsForAnotherAddressOrARefusingController) {
    transport->connect("11:22:33:44:55:66");
    transport->tick(0.05);
    ASSERT_TRUE(rec.waitFor([&] { return rec.failed.size() == 1; }));
    transport->setAcceptConnections(false);
    transport->connect("AA:BB:CC:00:11:22");
    transport->tick(0.05);
    ASSERT_TRUE(rec.waitFor([&] { return rec.failed.size() == 2; }));
    EXPECT_FALSE(transport->isConnected());
    // The failure names the address that was asked for, not the controller's own.
    EXPECT_EQ(rec.read<std::string>([&] { return rec.failed[0]; }), "11:22:33:44:55:66");
}

TEST_F(SimTransport, HandshakeAndIdleFramesArriveFromTheRunnerThread) {
    connectNow();
    write(WireFrame::make(0x01, 0x01, 0x00));
    ASSERT_TRUE(rec.waitFor([&] { return rec.stream.size() >= 20; }));
    EXPECT_EQ(rec.frames()[0], WireFrame::make(0x01, 0x01, 0x01));
    transport->tick(0.1);
    // The 20-byte handshake reply plus two idle frames of 20 bytes make 60.
    ASSERT_TRUE(rec.waitFor([&] { return rec.stream.size() >= 60; }));
    EXPECT_EQ(rec.countOf(0x01, 0x02, 0x00), 2u);
    const auto threads = rec.read<std::set<std::thread::id>>([&] { return rec.threads; });
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST_F(SimTransport, WritesFromManyThreadsArriveWholeAndInEachThreadsOrder) {
    connectNow();
    constexpr int kThreads = 4;
    constexpr int kFrames = 50;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([this, t] {
            for (int i = 0; i < kFrames; ++i) {
                // The payload starts at byte 4 of a frame, so the writer's number comes back as
                // f[4] and its running count as f[5].
                write(WireFrame::make(0x02, 0x02, 0x00, {std::uint8_t(t), std::uint8_t(i)}));
            }
        });
    }
    // Joining comes first: the transport could otherwise fall idle while a writer still had frames
    // to send.
    for (auto& w : writers) w.join();
    ASSERT_TRUE(transport->waitUntilIdle(kWait));
    std::vector<WireFrame> got;
    transport->withController([&](SimulatedController& c) {
        for (const auto& r : c.received()) got.push_back(r.frame);
    });
    ASSERT_EQ(got.size(), std::size_t(kThreads * kFrames));
    std::vector<int> next(kThreads, 0);
    for (const WireFrame& f : got) {
        // An ASSERT, because the value indexes next on the following line.
        ASSERT_LT(f[4], kThreads);
        // Writers may interleave freely, but each one's counts must rise without a gap: after {2,
        // 0} the next frame from writer 2 has to be {2, 1}.
        EXPECT_EQ(f[5], next[f[4]]++);
    }
}

TEST_F(SimTransport, ADroppedLinkIsReportedAndLaterWritesGoNowhere) {
    connectNow();
    transport->withController([](SimulatedController& c) { c.dropLink(); });
    ASSERT_TRUE(rec.waitFor([&] { return rec.disconnected == 1; }));
    EXPECT_FALSE(transport->isConnected());
    // A handshake that would bring 20 bytes on a live link, so an empty stream shows that it went
    // unanswered.
    write(WireFrame::make(0x01, 0x01, 0x00));
    transport->tick(1.0);
    ASSERT_TRUE(transport->waitUntilIdle(kWait));
    EXPECT_TRUE(rec.read<bool>([&] { return rec.stream.empty(); }));
}

TEST_F(SimTransport, DisconnectIsReportedAfterTheBytesBeforeIt) {
    connectNow();
    write(WireFrame::make(0x01, 0x01, 0x00));
    // Follows the write without a wait in between, so the reply must already be recorded when the
    // disconnect is reported.
    transport->disconnect();
    ASSERT_TRUE(rec.waitFor([&] { return rec.disconnected == 1; }));
    EXPECT_EQ(rec.read<std::size_t>([&] { return rec.stream.size(); }), 20u);
    EXPECT_FALSE(transport->isConnected());
}

TEST_F(SimTransport, FaultsInjectedThroughTheControllerReachTheWire) {
    connectNow();
    transport->withController([](SimulatedController& c) {
        // Pieces of 7 bytes do not line up with 20-byte frames, so the recorder has to join them.
        // Only one checksum is spoiled, which leaves the second frame valid.
        c.setChunkPolicy(sim::ChunkPolicy::fixed(7));
        c.corruptChecksums(1);
    });
    transport->tick(0.1);
    ASSERT_TRUE(rec.waitFor([&] { return rec.stream.size() >= 40; }));
    const auto f = rec.frames();
    EXPECT_FALSE(f[0].valid());
    EXPECT_TRUE(f[1].valid());
}

TEST_F(SimTransport, ACallbackMayWriteBackWithoutDeadlock) {
    // Atomic because the runner thread sets it and the test thread reads it.
    std::atomic<bool> answered{false};
    SimControllerTransport::Callbacks cb;
    cb.connected = [&](const std::string&) {
        transport->write(WireFrame::make(0x01, 0x01, 0x00).toVector());
    };
    cb.bytes = [&](const std::vector<std::uint8_t>& b) {
        if (b.size() == 20 && WireFrame::fromBytes(b.data(), 20)->is(0x01, 0x01, 0x01)) answered = true;
    };
    transport->setCallbacks(cb);
    transport->connect("AA:BB:CC:00:11:22");
    transport->tick(0.05);
    ASSERT_TRUE(transport->waitUntilIdle(kWait));
    ASSERT_TRUE(transport->waitUntilIdle(kWait));  // the write posted from the callback
    EXPECT_TRUE(answered.load());
}

TEST(SimTransportRealTime, IdleFramesFlowByTheClock) {
    TransportOptions o;
    o.realTime = true;
    o.connectDelay = 0.0;
    ControllerConfig cfg = quiet();
    cfg.idlePace = 0.01;
    SimControllerTransport transport(cfg, o);
    Recorder rec;
    rec.attach(transport);
    transport.connect(cfg.address);
    // Nothing ticks here, and the clock keeps running while the test checks, so the counts are
    // lower bounds.
    ASSERT_TRUE(rec.waitFor([&] { return rec.stream.size() >= 3 * 20; }));
    EXPECT_GE(rec.countOf(0x01, 0x02, 0x00), 3u);
    // This recorder is declared after the transport and so destroyed before it; the transport must
    // be stopped first.
    transport.stop();
    transport.connect(cfg.address);  // ignored once stopped
    EXPECT_TRUE(transport.waitUntilIdle(100ms));
}

TEST(SimTransportLifetime, DestroysCleanlyWithWorkPending) {
    auto t = std::make_unique<SimControllerTransport>(quiet(), manual());
    t->connect("AA:BB:CC:00:11:22");
    // Queued without waiting, so that destruction can meet unfinished work. The test passes by
    // getting past reset() without a hang or a crash.
    for (int i = 0; i < 100; ++i) t->tick(0.05);
    t.reset();
    SUCCEED();
}
