// Speed of the controller link on the engine thread:
// - reassembly and dispatch of a recorded controller stream (idle, live-value
//   and report frames; the versions frame came once, at the connection) delivered
//   in random chunk sizes: at least 20 MB/s;
// - the same stream from a controller that repeats its versions frame every ten
//   frames (a faulty controller or a noisy link), for comparison;
// - the link's cost for one idle frame that sends a queued command: at most 2 us.
// No Java part is installed, so a write ends in the bridge's missing-method path.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "link/BlueService.h"
#include "link/commands/QVCommand.h"

namespace {

using Frame = std::array<unsigned char, 20>;

Frame sealed(int group, int command, int sub, std::map<int, int> bytes = {}) {
    Frame f{};
    f[0] = 0x55;
    f[1] = static_cast<unsigned char>(group);
    f[2] = static_cast<unsigned char>(command);
    f[3] = static_cast<unsigned char>(sub);
    for (const auto& [i, v] : bytes) f[static_cast<std::size_t>(i)] = static_cast<unsigned char>(v);
    f[19] = 0xAA;
    f[18] = QVCommand::checksumOf(f.data());
    return f;
}

Frame versionsFrame() { return sealed(1, 6, 0, {{6, 0x13}, {7, 0x05}, {10, 0x02}, {11, 0x02}}); }

BlueService* link() {
    static BlueService* service = [] {
        engine::Log::setEcho(false);
        char folder[] = "/tmp/bench_link_XXXXXX";
        const char* made = mkdtemp(folder);
        engine::FileUtils::getInstance()->setWritablePath(std::string(made ? made : "/tmp") + "/");
        BlueService* s = BlueService::getInstance();
        const Frame first = sealed(1, 2, 0);
        s->bytesReceived(first.data(), 20);  // hands shaken
        const Frame versions = versionsFrame();
        s->bytesReceived(versions.data(), 20);  // once per connection
        return s;
    }();
    return service;
}

// A controller's stream as recorded while driving: mostly idle frames, live
// values of the battery, the speed and a sensor, now and then a report. A
// repeating controller sends its versions frame among them too.
std::vector<unsigned char> recordedStream(std::size_t frames, bool repeatsVersions = false) {
    const Frame kinds[] = {
        sealed(1, 2, 0),
        sealed(2, 6, 0, {{4, 0xC8}, {8, 0x10}, {9, 0x68}, {10, 1}}),
        sealed(1, 2, 0),
        sealed(2, 6, 0, {{4, 0xCA}, {6, 40}, {10, 1}}),
        sealed(1, 2, 0),
        sealed(2, 6, 0, {{4, 0x01}, {5, 1}, {6, 2}, {7, 3}, {10, 1}, {17, 0}}),
        sealed(1, 2, 0),
        repeatsVersions ? versionsFrame() : sealed(2, 6, 0, {{4, 0xC8}, {8, 0x10}, {9, 0x70}, {10, 1}}),
        sealed(1, 2, 0),
        sealed(5, 0, 0, {{4, 0x01}, {5, 0x50}, {6, 1}, {14, 2}, {15, 4}, {17, 0}}),
    };
    std::vector<unsigned char> stream;
    stream.reserve(frames * 20);
    for (std::size_t i = 0; i < frames; ++i) {
        const Frame& f = kinds[i % (sizeof(kinds) / sizeof(kinds[0]))];
        stream.insert(stream.end(), f.begin(), f.end());
    }
    return stream;
}

void deliverInChunks(benchmark::State& state, const std::vector<unsigned char>& stream) {
    BlueService* service = link();
    std::mt19937 chance(7);
    std::uniform_int_distribution<int> chunk(1, 64);
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < stream.size();) {
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(chunk(chance)), stream.size() - at);
        cuts.push_back(n);
        at += n;
    }
    for (auto _ : state) {
        std::size_t at = 0;
        for (std::size_t n : cuts) {
            service->bytesReceived(stream.data() + at, static_cast<int>(n));
            at += n;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(stream.size()));
}

void BM_ReassembleAndDispatchRecordedStream(benchmark::State& state) {
    deliverInChunks(state, recordedStream(5000));
}
BENCHMARK(BM_ReassembleAndDispatchRecordedStream)->Unit(benchmark::kMillisecond);

void BM_ReassembleAndDispatchRepeatingController(benchmark::State& state) {
    deliverInChunks(state, recordedStream(5000, true));
}
BENCHMARK(BM_ReassembleAndDispatchRepeatingController)->Unit(benchmark::kMillisecond);

void BM_IdleFrameSendsQueuedCommand(benchmark::State& state) {
    BlueService* service = link();
    service->setSendType(SendTypeCommands);
    const Frame idle = sealed(1, 2, 0);
    for (auto _ : state) {
        service->SwitchState(1);
        service->bytesReceived(idle.data(), 20);
    }
    if (service->getCommandQueueSize() != 0) state.SkipWithError("a command was left waiting");
}
BENCHMARK(BM_IdleFrameSendsQueuedCommand);

void BM_IdleFrameSendsJoystickValue(benchmark::State& state) {
    BlueService* service = link();
    service->setSendType(SendTypeCommands);
    const Frame idle = sealed(1, 2, 0);
    int x = 0;
    for (auto _ : state) {
        service->move(x & 0xFF, 128, false, false);
        service->bytesReceived(idle.data(), 20);
        ++x;
    }
}
BENCHMARK(BM_IdleFrameSendsJoystickValue);

}  // namespace
