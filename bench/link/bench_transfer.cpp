// A firmware transfer in 200-byte frames to the simulated controller, in
// simulated time:
// - a 100 KiB file takes at most 2 % more than the pacing allows: the 3.0 s
//   wait after the start frame, the time to the query's answer, and one 0.02 s
//   tick per piece (ten per 200-byte frame); fails otherwise;
// - the link's CPU for one piece (the tick that writes it, with its share of
//   cutting the frame): at most 5 us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "controller/SimulatedController.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "link/BlueService.h"
#include "support/AppReset.h"
#include "support/EngineFixture.h"
#include "support/JavaRecorder.h"
#include "support/TempDir.h"

namespace {

// Times BlueService against a simulated controller inside one process, in two benchmarks that
// share one harness. The harness stands in for the Java side: writes from the link go straight to
// the controller, whose replies wait in a queue until the current step hands them back. Time moves
// only by explicit steps, so the first benchmark judges pacing in simulated seconds, however fast
// the machine is. The second leaves the controller out and reads the real clock around the link's
// own calls. The harness must finish its handshake and mode switch before a transfer starts.
constexpr double kStep = 0.01;
constexpr std::size_t kFileSize = 100 * 1024;
constexpr int kPiecesPerFrame = 10;
constexpr std::size_t kFileBytesPerFrame = 194;

firmWare mainFirmware() {
    firmWare f;
    f.id = "3";
    f.filename = "main.bin";
    f.firmVersion = "2.4.1";
    return f;
}

// The link and the controller wired through the Java part's two writes, in one thread.
struct Bench {
    testsupport::TempDir dir;
    testsupport::JavaRecorder java;
    sim::SimulatedController controller;
    // Holds the controller's replies until the link's own tick has returned, so bytesReceived is
    // not entered from inside a write.
    std::deque<std::vector<std::uint8_t>> toPhone;
    BlueService* link = nullptr;

    static sim::ControllerConfig config() {
        sim::ControllerConfig c;
        c.allowLongFrames = true;
        c.announceOnHandshake = false;
        return c;
    }

    // With `wired` false the writes reach no controller: only the library's own work is timed.
    explicit Bench(bool wired = true) : controller(config()) {
        engine::Log::setEcho(false);
        testsupport::setUpEngine();
        testsupport::resetAppSingletons();
        // Answers true even when unwired, so the link sees each write succeed. The lambdas here
        // and in the sink keep `this`, so a Bench must stay where it was built.
        auto write = [this, wired](const javapart::MethodCall& call) {
            if (wired) {
                const auto& bytes = call.bytesArg(0);
                controller.receive(bytes.data(), bytes.size());
            }
            return javapart::JavaValue(true);
        };
        java.define("BluetoothUtils", "writeDataToDevice", "([B)V", [write](const javapart::MethodCall& c) {
            write(c);
            return javapart::JavaValue();
        });
        java.define("BluetoothUtils", "writeDataToDeviceForResult", "([B)Z", write);
        controller.setSink([this](std::vector<std::uint8_t> bytes) { toPhone.push_back(std::move(bytes)); });
        controller.connect();
        link = BlueService::getInstance();
        run(0.2);  // the first idle frame shakes hands
        link->SwitchState(2);
        run(0.2);  // the mode-2 reply allows 200-byte frames
    }
    // Runs before the members are destroyed, so the singletons are reset while the recorder and
    // controller still exist.
    ~Bench() { testsupport::resetAppSingletons(); }

    // The link ticks first, so what it writes reaches the controller before that clock advances.
    // Replies provoked by a delivery join the queue and are handled in the same step.
    void step() {
        engine::Director::getInstance()->step(static_cast<float>(kStep));
        controller.advance(kStep);
        while (!toPhone.empty()) {
            const std::vector<std::uint8_t> bytes = std::move(toPhone.front());
            toPhone.pop_front();
            link->bytesReceived(bytes.data(), static_cast<int>(bytes.size()));
        }
    }
    void run(double seconds) {
        for (double t = 0.0; t < seconds; t += kStep) step();
    }
};

void BM_FirmwareFileOf100KiBInLongFrames(benchmark::State& state) {
    Bench bench;
    // The fixed seed gives the same file contents on every run.
    std::mt19937 chance(3);
    std::vector<unsigned char> file(kFileSize);
    for (auto& b : file) b = static_cast<unsigned char>(chance());
    auto* files = engine::FileUtils::getInstance();
    files->createDirectory(files->getWritablePath() + "sensor");
    files->writeDataToFile(file, files->getWritablePath() + "sensor/main.bin");

    double answeredAt = -1.0;
    // The listener refers to locals of this function, so it is removed before they go out of
    // scope.
    auto* listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        BlueService::eventName(LinkEvent::QueryResult),
        [&](engine::EventCustom*) { answeredAt = bench.controller.now(); });
    // Rounds up, as a partly filled last frame is paced too: 102400 bytes at 194 each give 528
    // frames, so 5280 pieces and 105.6 s at 0.02 s.
    const std::size_t frames = (kFileSize + kFileBytesPerFrame - 1) / kFileBytesPerFrame;
    double simulated = 0.0;
    double budget = 0.0;
    for (auto _ : state) {
        const std::size_t before = bench.controller.files().size();
        const double start = bench.controller.now();
        bench.link->firmwareStringNameCallfunc({mainFirmware()}, 1);
        // Arrival shows as one more file at the controller. The 300 s limit is simulated time and
        // ends a transfer that stalls.
        while (bench.controller.files().size() == before && bench.controller.now() - start < 300.0)
            bench.step();
        simulated = bench.controller.now() - start;
        budget = (answeredAt - start) + BlueService::kUpdateFileDelay +
                 static_cast<double>(frames * kPiecesPerFrame) * BlueService::kPieceInterval;
        if (bench.controller.files().size() == before || bench.controller.files().back().bytes != file) {
            state.SkipWithError("the file did not arrive whole");
            break;
        }
    }
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    state.counters["simulated_s"] = simulated;
    state.counters["budget_s"] = budget;
    state.counters["over_budget_pct"] = (simulated / budget - 1.0) * 100.0;
    if (simulated > budget * 1.02) state.SkipWithError("the transfer took more than 2 % over its pacing");
}
BENCHMARK(BM_FirmwareFileOf100KiBInLongFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LinkCpuPerPiece(benchmark::State& state) {
    Bench bench(false);
    BlueService* link = bench.link;
    link->setSendType(SendTypeFileTransfer);
    BlueService::ByteArray frame(BlueService::kLongFrameSize, 0x5A);
    frame[0] = 0x55;
    const BlueService::ByteArray end(BlueService::kFrameSize, 0);
    std::int64_t pieces = 0;
    std::chrono::nanoseconds spent{0};
    for (auto _ : state) {
        link->appendFileFrame(frame);
        link->appendFileFrame(end);
        // Queuing the frames and clearing them afterwards stay off this clock, though the
        // benchmark's own reported time includes them.
        const auto from = std::chrono::steady_clock::now();
        link->newByteMessage();
        for (int i = 0; i < kPiecesPerFrame; ++i) link->updateFirmDelay2(BlueService::kPieceInterval);
        spent += std::chrono::steady_clock::now() - from;
        pieces += kPiecesPerFrame;
        link->clearAllVecBYTE();
    }
    state.SetItemsProcessed(pieces);
    // Nanoseconds to microseconds, then shared among the pieces: 2,000,000 ns over 1000 pieces is
    // 2 us. With no pieces it gives 0 instead of dividing by zero.
    const double perPieceUs =
        pieces > 0 ? static_cast<double>(spent.count()) / 1000.0 / static_cast<double>(pieces) : 0.0;
    state.counters["us_per_piece"] = perPieceUs;
    if (perPieceUs > 5.0) state.SkipWithError("a piece costs the link more than 5 us");
}
BENCHMARK(BM_LinkCpuPerPiece)->Unit(benchmark::kMicrosecond);

}  // namespace
