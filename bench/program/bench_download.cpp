// The link's share of a program download: the work of one idle frame, from
// the received bytes to the next program frame handed to the Java part. A
// controller paces at about 20 frames a second; the link must stay far below
// a frame's budget (target: under 20 microseconds per frame).
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/Director.h"
#include "link/BlueService.h"
#include "link/commands/QVCommand.h"
#include "program/ProgrammingData.h"
#include "support/EngineFixture.h"
#include "support/JavaRecorder.h"
#include "support/TempDir.h"

namespace {

using Frame = std::array<unsigned char, 20>;

Frame sealed(unsigned char group, unsigned char command, unsigned char sub, int b4) {
    Frame frame{};
    frame[0] = 0x55;
    frame[1] = group;
    frame[2] = command;
    frame[3] = sub;
    frame[4] = static_cast<unsigned char>(b4);
    frame[18] = QVCommand::checksumOf(frame.data());
    frame[19] = 0xAA;
    return frame;
}

void BM_DownloadFramePerIdle(benchmark::State& state) {
    testsupport::TempDir dir;
    testsupport::setUpEngine();
    testsupport::JavaRecorder java;
    long written = 0;
    java.define("BluetoothUtils", "writeDataToDevice", "([B)V", [&written](const javapart::MethodCall&) {
        ++written;
        return javapart::JavaValue();
    });
    BlueService* link = BlueService::getInstance();
    const Frame idle = sealed(0x01, 0x02, 0x00, 0);
    const Frame modeReply = sealed(0x01, 0x05, 0x01, 12);
    link->bytesReceived(idle.data(), 20);  // shakes hands

    const int count = static_cast<int>(state.range(0));
    std::vector<std::array<unsigned char, 14>> program(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        program[static_cast<std::size_t>(i)].fill(static_cast<unsigned char>(i));
    }
    std::vector<unsigned char*> pointers;
    for (auto& instruction : program) {
        pointers.push_back(instruction.data());
    }
    auto startDownload = [&] {
        link->runProgram(pointers);
        link->bytesReceived(idle.data(), 20);
        link->bytesReceived(modeReply.data(), 20);
    };

    startDownload();
    for (auto _ : state) {
        if (link->getProgramQueueSize() == 0) {
            state.PauseTiming();
            startDownload();
            state.ResumeTiming();
        }
        link->bytesReceived(idle.data(), 20);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_written"] = static_cast<double>(written);
    ProgrammingData::deleteProgrammingData();
}

BENCHMARK(BM_DownloadFramePerIdle)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
