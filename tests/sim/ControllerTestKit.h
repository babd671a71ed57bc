#pragma once

// Shared pieces of the simulated-controller tests: a wire that records what
// the controller delivers, and builders for the frames the app sends, written
// from the frame layout (not from the controller's own code).

#include "controller/SimulatedController.h"
#include "controller/WireFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace simtest {

using sim::WireFrame;
using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(std::uint8_t(v));
    return out;
}

// Everything delivered, in order.
struct Wire {
    std::vector<Bytes> deliveries;

    Bytes stream() const {
        Bytes out;
        for (const Bytes& d : deliveries) out.insert(out.end(), d.begin(), d.end());
        return out;
    }
    // The stream cut into 20-byte frames; for streams without garbage.
    std::vector<WireFrame> frames() const {
        const Bytes s = stream();
        EXPECT_EQ(s.size() % WireFrame::kSize, 0u) << "stream is not whole frames";
        std::vector<WireFrame> out;
        for (std::size_t i = 0; i + WireFrame::kSize <= s.size(); i += WireFrame::kSize) {
            out.push_back(*WireFrame::fromBytes(s.data() + i, WireFrame::kSize));
        }
        return out;
    }
    void clear() { deliveries.clear(); }
};

inline bool isIdle(const WireFrame& f) { return f.is(0x01, 0x02, 0x00); }

inline std::vector<WireFrame> withoutIdle(const std::vector<WireFrame>& frames) {
    std::vector<WireFrame> out;
    for (const WireFrame& f : frames) {
        if (!isIdle(f)) out.push_back(f);
    }
    return out;
}

// Frames the app writes.
inline WireFrame handshake() { return WireFrame::make(0x01, 0x01, 0x00); }
inline WireFrame modeSwitch(std::uint8_t mode) { return WireFrame::make(0x01, 0x05, 0x00, {mode}); }

inline WireFrame groupStart(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                            std::uint32_t count) {
    return WireFrame::make(0x01, 0x03, 0x00,
                           {a, b, c, d, std::uint8_t(count >> 24), std::uint8_t(count >> 16),
                            std::uint8_t(count >> 8), std::uint8_t(count)});
}
inline WireFrame groupEnd(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                          std::uint32_t count) {
    return WireFrame::make(0x01, 0x03, 0x01,
                           {a, b, c, d, std::uint8_t(count >> 24), std::uint8_t(count >> 16),
                            std::uint8_t(count >> 8), std::uint8_t(count)});
}

// The whole download as the app sends it after the mode-12 reply.
inline std::vector<WireFrame> downloadFrames(const std::vector<WireFrame::Payload>& instructions,
                                             const std::vector<WireFrame::Payload>& registers) {
    std::vector<WireFrame> out;
    const auto n = std::uint32_t(instructions.size());
    const auto m = std::uint32_t(registers.size());
    out.push_back(groupStart(1, 2, 7, 1, n));
    for (const auto& i : instructions) out.push_back(WireFrame::make(0x02, 0x07, 0x00, i));
    out.push_back(groupEnd(1, 2, 7, 1, n));
    out.push_back(groupStart(1, 2, 8, 1, m));
    for (const auto& r : registers) out.push_back(WireFrame::make(0x02, 0x08, 0x00, r));
    out.push_back(groupEnd(1, 2, 8, 1, m));
    return out;
}

inline WireFrame::Payload payloadOf(std::initializer_list<int> values) {
    WireFrame::Payload p{};
    std::size_t i = 0;
    for (int v : values) p.at(i++) = std::uint8_t(v);
    return p;
}

// A controller on a recording wire, connected, without the handshake
// announcement unless a test asks for it.
class ControllerFixture : public ::testing::Test {
protected:
    static sim::ControllerConfig quietConfig() {
        sim::ControllerConfig cfg;
        cfg.announceOnHandshake = false;
        cfg.idlePace = 0.05;
        return cfg;
    }

    void make(sim::ControllerConfig cfg, bool connect = true) {
        controller = std::make_unique<sim::SimulatedController>(std::move(cfg));
        controller->setSink([this](Bytes b) { wire.deliveries.push_back(std::move(b)); });
        if (connect) controller->connect();
    }
    void SetUp() override { make(quietConfig()); }

    void send(const WireFrame& f) { controller->receive(f.bytes().data(), f.bytes().size()); }

    std::vector<WireFrame> take() {
        auto frames = wire.frames();
        wire.clear();
        return frames;
    }

    // The app's send-type pumps release one queued frame per idle frame.
    // Runs until the queue is empty and one more idle frame has passed;
    // returns what the controller sent meanwhile, idle frames left out.
    std::vector<WireFrame> pump(std::deque<WireFrame> queue) {
        std::vector<WireFrame> sent;
        for (int guard = 0; guard < 1000; ++guard) {
            controller->advance(controller->config().idlePace);
            bool idleSeen = false;
            for (const WireFrame& f : take()) {
                if (isIdle(f)) {
                    idleSeen = true;
                } else {
                    sent.push_back(f);
                }
            }
            if (!idleSeen) continue;
            if (queue.empty()) break;
            const WireFrame next = queue.front();
            queue.pop_front();
            send(next);
            for (const WireFrame& f : take()) sent.push_back(f);
        }
        return sent;
    }

    Wire wire;
    std::unique_ptr<sim::SimulatedController> controller;
};

}  // namespace simtest
