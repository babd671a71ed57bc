#pragma once
// Shared set-up of the program download tests: the link with a recorded
// Bluetooth write, a phone whose values the test sets, and helpers to ask for
// a download, confirm the mode and pump idle frames.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ServiceTestKit.h"
#include "link/records/Sensor.h"
#include "program/ProgrammingData.h"
#include "link/sensors/SensorTool.h"

namespace downloadtest {

using linktest::Bytes;
using linktest::Frame;
using linktest::make;
using Instruction = std::array<unsigned char, 14>;

// Instruction i of a made-up program: every byte differs between instructions.
inline Instruction instruction(int i) {
    Instruction bytes{};
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        bytes[b] = static_cast<unsigned char>((i * 17 + static_cast<int>(b) * 5 + 1) & 0xFF);
    }
    return bytes;
}

inline std::vector<Instruction> program(int n) {
    std::vector<Instruction> list;
    for (int i = 0; i < n; ++i) {
        list.push_back(instruction(i));
    }
    return list;
}

inline Frame groupFrame(int sub, int kind, int count) {
    return make(1, 3, sub,
                {{4, 1},
                 {5, 2},
                 {6, kind},
                 {7, 1},
                 {8, (count >> 24) & 0xFF},
                 {9, (count >> 16) & 0xFF},
                 {10, (count >> 8) & 0xFF},
                 {11, count & 0xFF}});
}

inline Frame withPayload(int group, int command, const unsigned char* payload) {
    std::map<int, int> bytes;
    for (int i = 0; i < 14; ++i) {
        bytes[4 + i] = payload[i];
    }
    return make(group, command, 0, bytes);
}

// The frames a download of these instructions and register payloads sends, in order.
inline std::vector<Frame> expectedDownload(const std::vector<Instruction>& instructions,
                                           const std::vector<Instruction>& registers = {}) {
    std::vector<Frame> frames;
    frames.push_back(groupFrame(0, 7, static_cast<int>(instructions.size())));
    for (const Instruction& i : instructions) {
        frames.push_back(withPayload(2, 7, i.data()));
    }
    frames.push_back(groupFrame(1, 7, static_cast<int>(instructions.size())));
    frames.push_back(groupFrame(0, 8, static_cast<int>(registers.size())));
    for (const Instruction& r : registers) {
        frames.push_back(withPayload(2, 8, r.data()));
    }
    frames.push_back(groupFrame(1, 8, static_cast<int>(registers.size())));
    return frames;
}

// The controller's report of a wired sensor.
inline Frame sensorReport(int reg, int type, int channel, int workState, int kind) {
    return make(
        5, 0, 0,
        {{4, reg}, {5, type}, {6, 0x11}, {11, channel}, {14, 3}, {15, 5}, {16, workState}, {17, kind}});
}

class DownloadTest : public linktest::LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ProgrammingData::deleteProgrammingData();
        shakeHands();
    }
    void TearDown() override {
        ProgrammingData::deleteProgrammingData();
        LinkTest::TearDown();
    }

    // runProgram with pointers into `instructions`.
    bool run(std::vector<Instruction>& instructions) {
        std::vector<unsigned char*> pointers;
        for (Instruction& i : instructions) {
            pointers.push_back(i.data());
        }
        return link()->runProgram(pointers);
    }
    // The controller's reply to a mode switch.
    void modeReply(int mode) { deliver(make(1, 5, 1, {{4, mode}})); }
    // Asks for the download and lets the mode switch go and be confirmed.
    void startDownload(std::vector<Instruction>& instructions) {
        ASSERT_TRUE(run(instructions));
        const auto sent = onIdle();
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0], make(1, 5, 0, {{4, 12}}));
        modeReply(12);
        ASSERT_TRUE(takeWritten().empty()) << "nothing leaves before the next idle frame";
    }
    // Idle frames one at a time; every frame each of them released.
    std::vector<Frame> pump(int idles) {
        std::vector<Frame> all;
        for (int i = 0; i < idles; ++i) {
            const auto sent = onIdle();
            EXPECT_LE(sent.size(), 1u) << "idle frame " << i;
            all.insert(all.end(), sent.begin(), sent.end());
        }
        return all;
    }
    void registerSensor(int reg, int type, int channel, int workState, int kind) {
        const Frame report = sensorReport(reg, type, channel, workState, kind);
        Sensor sensor = Sensor::fromReport(report.data());
        SensorTool::getInstance()->addNewSensor(sensor);
    }
};

}  // namespace downloadtest
