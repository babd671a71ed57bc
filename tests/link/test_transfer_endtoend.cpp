// Firmware and voice-library files sent to the simulated controller through
// the Java part's Bluetooth class: they arrive byte for byte, with progress,
// and the controller then reports the new version. A refusal, silence, a late
// answer or a link dropped at any piece never ends in success, leaves nothing
// running, and the next attempt works.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ServiceTestKit.h"
#include "SimulatedLinkKit.h"
#include "TransferTestKit.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "support/AppReset.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using linktest::EventLog;
using transfertest::entry;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pseudo-random bytes that are the same on each run: std::mt19937 gives a fixed sequence for a
// given seed, and the low eight bits of each number are kept. A failure can therefore be repeated
// exactly.
Bytes randomFile(std::size_t size, unsigned seed) {
    std::mt19937 chance(seed);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(chance() & 0xFF);
    return bytes;
}

// Fixture for whole transfers. Unlike a fixture that connects in SetUp, it leaves the link to
// start(), because each test picks its own frame length and controller behaviour, and some build
// several links in turn.
class TransferEndToEnd : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testsupport::resetAppSingletons();
    }
    void TearDown() override {
        // The link goes before the singletons are reset. Tests that loop over cases repeat these
        // two steps themselves at the end of each round, since TearDown runs once per test.
        sim_.reset();
        testsupport::resetAppSingletons();
        EngineFixture::TearDown();
    }
    // A controller that takes long frames (or not) after the mode-2 reply; connected, in mode 2.
    void start(bool longFrames, sim::TransferBehaviour behaviour = {}) {
        sim::ControllerConfig config;
        config.allowLongFrames = longFrames;
        config.transfer = behaviour;
        sim_ = std::make_unique<simlink::SimulatedLink>(config);
        // An ASSERT inside a helper leaves only the helper: the failure is recorded, but the
        // calling test goes on.
        ASSERT_TRUE(sim_->connect());
        enterUpdateMode(longFrames);
    }
    // The tests come through here before their first transfer and again before a retry. The 0.3 s
    // gives the controller time to answer the mode switch, and that answer settles whether
    // 200-byte or 20-byte frames are used, so the send type is checked only afterwards.
    void enterUpdateMode(bool longFrames) {
        link()->SwitchState(2);
        sim_->run(0.3);
        ASSERT_EQ(link()->getSwitchNum(), 2);
        ASSERT_EQ(link()->geteUpdateFirmSendType(), longFrames ? UpdateFirmFrames200 : UpdateFirmFrames20);
    }
    BlueService* link() const { return BlueService::getInstance(); }
    void writeFile(const std::string& path, const Bytes& bytes) {
        auto* files = engine::FileUtils::getInstance();
        const std::string full = files->getWritablePath() + path;
        // The folder is the path up to its last slash: for sensor/main.bin the sensor folder is
        // created under the writable path before the file is written.
        files->createDirectory(full.substr(0, full.rfind('/')));
        ASSERT_TRUE(files->writeDataToFile(bytes, full));
    }
    // Runs until `done` holds, at most `seconds`; true when it held.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each half-second step and once more after the last, so a
        // limit of 5.0 means at most ten steps and eleven tests. An event is noticed up to half a
        // second late, so this does not suit exact timing.
        for (double t = 0.0; t < seconds; t += 0.5) {
            if (done()) return true;
            sim_->run(0.5);
        }
        return done();
    }
    std::size_t filesKept() {
        return sim_->controller([](sim::SimulatedController& c) { return c.files().size(); });
    }
    // Nothing may be left of a transfer: no pending flag, no frame in the file queue, no piece in
    // the chunk queue, and neither of the two scheduled callbacks. The callbacks are looked up by
    // name, so renaming one in the service without changing it here would make its check pass for
    // nothing.
    bool idle() {
        auto* scheduler = engine::Director::getInstance()->getScheduler();
        return !link()->isTransferPending() && link()->getFileQueueSize() == 0 &&
               link()->getChunkQueueSize() == 0 && !scheduler->isScheduled("updateFile", link()) &&
               !scheduler->isScheduled("newByteMessage", link());
    }
    // Counts the PopMenu nodes directly under the running scene; deeper ones are not seen. Tests
    // compare the number before and after a transfer instead of expecting a fixed total.
    int dialogs() {
        int n = 0;
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (dynamic_cast<PopMenu*>(child)) ++n;
        }
        return n;
    }

    testsupport::TempDir dir_;  // a writable folder of this test alone
    std::unique_ptr<simlink::SimulatedLink> sim_;
};

TEST_F(TransferEndToEnd, AFirmwareFileOf100KiBArrivesWholeInLongFramesAndTheNewVersionIsReported) {
    start(true);
    const Bytes firmware = randomFile(100 * 1024, 7);
    writeFile("sensor/main.bin", firmware);
    EventLog left(BlueService::eventName(LinkEvent::LeftNumMessage), 4);
    EventLog errors(BlueService::eventName(LinkEvent::ErrorMessgae), 20);
    // The entry 3 sent with type 1 is looked up on the controller below as file(1, 0xC8), and the
    // success report names the same 0xC8.
    link()->firmwareStringNameCallfunc({entry("3", "main.bin", "2.4.1")}, 1);
    ASSERT_TRUE(runUntil([&] { return link()->getFirmwareStruct().empty(); }, 400.0));

    const auto kept = sim_->controller([](sim::SimulatedController& c) { return c.file(1, 0xC8); });
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->longFrames);
    EXPECT_TRUE(kept->bytes == firmware) << "the controller holds the file byte for byte";
    EXPECT_EQ(kept->version.text(), "2.4.1");
    ASSERT_EQ(errors.count(), 1u);
    // A 5 in this byte is the success report; the failure tests below check that it does not come.
    EXPECT_EQ(errors.seen[0][4], 5);
    EXPECT_EQ(errors.seen[0][5], 0xC8);
    // Progress: 528 long frames and the end, counted down to the last frame.
    EXPECT_EQ(link()->getMaxNum(), 529);
    std::vector<int> counts;
    for (const auto& seen : left.seen) {
        int n = 0;
        // The event's payload is the raw bytes of an int, which is why the log was opened with 4
        // bytes; memcpy reads them without relying on alignment.
        std::memcpy(&n, seen.data(), sizeof n);
        counts.push_back(n);
    }
    ASSERT_FALSE(counts.empty());
    // The full count has to appear somewhere, not necessarily first, while the last count reported
    // must be 1.
    EXPECT_NE(std::find(counts.begin(), counts.end(), 529), counts.end());
    EXPECT_EQ(counts.back(), 1);
    // Read backwards, the last 520 counts must never fall, which means the progress never rises on
    // its way down. Equal neighbours are allowed, and earlier counts are not checked for order.
    EXPECT_TRUE(std::is_sorted(counts.rbegin(), counts.rbegin() + 520));
    EXPECT_TRUE(idle());
    EXPECT_EQ(sim_->controller([](sim::SimulatedController& c) { return c.rejected().size(); }), 0u);

    // The controller now has that version: the next query about it skips the file.
    EventLog results(BlueService::eventName(LinkEvent::QueryResult), 1);
    // The same version again: the controller answers the query with 3, the entry is dropped from
    // the list, and the number of files kept stays at 1.
    link()->firmwareStringNameCallfunc({entry("3", "main.bin", "2.4.1")}, 1);
    ASSERT_TRUE(runUntil([&] { return results.count() > 0; }, 5.0));
    EXPECT_EQ(results.seen[0][0], 3);
    EXPECT_TRUE(link()->getFirmwareStruct().empty());
    EXPECT_EQ(filesKept(), 1u);
    // And a new connection announces it.
    link()->disconnect();
    // The disconnect needs some simulated time to go through before connecting again.
    sim_->run(0.3);
    ASSERT_TRUE(sim_->connect());
    EXPECT_EQ(link()->getVersionFirmStrCC(), "2.4.1");
}

TEST_F(TransferEndToEnd, VoiceLibraryFilesArriveWholeInTwentyByteFramesOneAfterTheOther) {
    start(false);
    // In 14-byte portions 1000 bytes take 72 frames and 701 bytes take 51, the last of them with a
    // single byte (50 * 14 + 1). Different contents and sizes would expose two files mixed up.
    const Bytes three = randomFile(1000, 3);
    const Bytes four = randomFile(701, 4);
    writeFile("sound/3.bin", three);
    writeFile("sound/4.bin", four);
    link()->firmwareStringNameCallfunc({entry("3", "3.bin", "1.3.0"), entry("4", "4.bin", "1.3.0")}, 2);
    ASSERT_TRUE(runUntil([&] { return link()->getFirmwareStruct().empty(); }, 120.0));
    const auto files = sim_->controller([](sim::SimulatedController& c) { return c.files(); });
    ASSERT_EQ(files.size(), 2u);
    // The files must arrive in the order of the list, and the entry texts 3 and 4 turn into the
    // controller's file numbers.
    EXPECT_EQ(files[0].file, 3);
    EXPECT_TRUE(files[0].bytes == three);
    EXPECT_EQ(files[1].file, 4);
    EXPECT_TRUE(files[1].bytes == four);
    EXPECT_FALSE(files[1].longFrames);
    EXPECT_EQ(sim_->controller([](sim::SimulatedController& c) { return c.pacingOverruns(); }), 0u)
        << "one frame per idle frame";
    EXPECT_TRUE(idle());
}

// One way for a transfer to go wrong. filesKept is what the controller should hold afterwards; it
// is 0 unless a row says otherwise.
struct FaultCase {
    const char* name;
    bool longFrames;
    sim::TransferBehaviour behaviour;
    std::size_t filesKept = 0;  // the controller took the file but never said so
};

sim::TransferBehaviour refusing(std::uint8_t result) {
    sim::TransferBehaviour b;
    b.queryResult = result;
    return b;
}
sim::TransferBehaviour silentQueries() {
    sim::TransferBehaviour b;
    b.answerQueries = false;
    return b;
}
// The whole file gets across and is kept, but the end frame gets no reply, so the sender cannot
// tell that it arrived. This is the one case with filesKept at 1.
sim::TransferBehaviour silentEnds() {
    sim::TransferBehaviour b;
    b.answerEnds = false;
    return b;
}
// The link drops after this many data writes. A long frame goes out in ten pieces, so 10 is the
// end of the first long frame and 160 the end of the sixteenth; with short frames a write is a
// whole frame, and 215 is the last.
sim::TransferBehaviour dropping(std::size_t writes) {
    sim::TransferBehaviour b;
    b.dropAfterDataWrites = writes;
    return b;
}

TEST_F(TransferEndToEnd, NoFailureEverEndsInSuccessOrLeavesAnythingRunningAndTheNextAttemptWorks) {
    // 3000 bytes: 16 long frames (160 pieces) or 215 short frames.
    const FaultCase cases[] = {
        {"refused (2)", true, refusing(2)},
        {"refused (4)", false, refusing(4)},
        {"already there (3)", true, refusing(3)},
        {"no answer to the query", true, silentQueries()},
        {"no answer to the end", false, silentEnds(), 1},
        {"dropped at the first piece", true, dropping(1)},
        {"dropped at the fifth piece", true, dropping(5)},
        {"dropped at the last piece of a long frame", true, dropping(10)},
        {"dropped at the last piece", true, dropping(160)},
        {"dropped at the first short frame", false, dropping(1)},
        {"dropped at the last short frame", false, dropping(215)},
    };
    const Bytes file = randomFile(3000, 11);
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.longFrames, c.behaviour);
        writeFile("sensor/main.bin", file);
        EventLog errors(BlueService::eventName(LinkEvent::ErrorMessgae), 20);
        EventLog dropped(BlueService::eventName(LinkEvent::DeviceAllDisconnected));
        EventLog results(BlueService::eventName(LinkEvent::QueryResult), 1);
        const int dialogsBefore = dialogs();
        link()->firmwareStringNameCallfunc({entry("3", "main.bin", "2.5.0")}, 1);
        // A fixed wait instead of runUntil(): the test must also see that nothing happens late,
        // and the silent cases need time for the service to give up.
        sim_->run(60.0);

        EXPECT_EQ(filesKept(), c.filesKept);
        for (const auto& e : errors.seen) EXPECT_NE(e[4], 5) << "no success is reported";
        EXPECT_TRUE(idle());
        // Entries may stay in the list only if the link was lost or the controller answered the
        // query; after a silent failure the list must be empty.
        EXPECT_TRUE(link()->getFirmwareStruct().empty() || dropped.count() > 0 || !results.seen.empty());
        // The user learns of it: the controller's answer, the lost link or the link's own dialog.
        const bool told =
            !results.seen.empty() || dropped.count() > 0 || dialogs() > dialogsBefore || !errors.seen.empty();
        EXPECT_TRUE(told);

        // The next attempt, with a controller that behaves, works.
        sim_->controller([](sim::SimulatedController& ctl) {
            ctl.setTransferBehaviour({});
            return 0;
        });
        // Only the dropped cases need a new connection; after a refusal or a silence the old link
        // is still up and is used again.
        if (!link()->getIsShakeHands()) {
            ASSERT_TRUE(sim_->connect());
        }
        enterUpdateMode(c.longFrames);
        // A newer version: a controller that took the file silently has 2.5.0 already.
        link()->firmwareStringNameCallfunc({entry("3", "main.bin", "2.5.1")}, 1);
        // The count must rise by one over what the first attempt left: to 2 after the unanswered
        // end, to 1 in the other cases.
        ASSERT_TRUE(runUntil([&] { return filesKept() == c.filesKept + 1; }, 120.0));
        const auto kept = sim_->controller([](sim::SimulatedController& ctl) { return ctl.file(1, 0xC8); });
        ASSERT_TRUE(kept.has_value());
        EXPECT_TRUE(kept->bytes == file);
        // The controller counts the file before the service has dealt with the final answer, so
        // the service gets half a second to finish before idle() is asked.
        sim_->run(0.5);
        EXPECT_TRUE(idle());
        sim_.reset();
        testsupport::resetAppSingletons();
    }
}

// The idle frames taken by another pump in the middle of a file (the game pad's stick asks for
// the joystick mode, a late "registration done" starts the virtual-sensor table): the file's
// frames wait with no one to send them, so the transfer is given up with its failure dialog,
// and the next attempt works.
TEST_F(TransferEndToEnd, AnotherPumpTakingTheIdleFramesMidFileEndsTheTransferInItsFailureDialog) {
    // The act callback is what disturbs the running transfer; it gets the whole simulated link
    // because the disturbance comes either from the game pad or from the controller.
    struct Case {
        const char* what;
        bool longFrames;
        std::function<void(simlink::SimulatedLink&)> act;
    };
    const Case cases[] = {
        {"game pad stick, long frames", true,
         [](simlink::SimulatedLink& s) { s.standIns().appActivity().gamePadStick(128, 140); }},
        {"game pad stick, short frames", false,
         [](simlink::SimulatedLink& s) { s.standIns().appActivity().gamePadStick(60, 128); }},
        {"late registration done", true,
         [](simlink::SimulatedLink& s) {
             s.controller([](sim::SimulatedController& c) { return c.sendError(5, 0, 0, 5); });
         }},
    };
    // Large enough to be caught in the middle: 155 long frames or 2143 short ones.
    const Bytes file = randomFile(30000, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.longFrames);
        writeFile("sensor/main.bin", file);
        EventLog errors(BlueService::eventName(LinkEvent::ErrorMessgae), 20);
        const int dialogsBefore = dialogs();
        link()->firmwareStringNameCallfunc({entry("3", "main.bin", "2.5.0")}, 1);
        // Twenty waiting frames show that the query is over and the file's data is being queued,
        // so the disturbance falls inside the file and not before it.
        ASSERT_TRUE(runUntil([&] { return link()->getFileQueueSize() >= 20; }, 20.0));
        sim_->run(0.2);
        c.act(*sim_);
        sim_->run(2.0);
        // Makes sure the disturbance worked: if the frames still drained, the checks below would
        // prove nothing about a stalled transfer.
        ASSERT_GT(link()->getFileQueueSize(), 0u) << "the file's frames wait";
        // The service gives up after kTransferQuietSeconds without progress; the wait follows that
        // constant, so changing it does not break the test.
        sim_->run(BlueService::kTransferQuietSeconds + 2.0);

        EXPECT_EQ(filesKept(), 0u);
        // The late registration report itself has a 5 in byte 4 and another in byte 7, as
        // sendError(5, 0, 0, 5) sends it. It is let through here, and any other 5 in byte 4 counts
        // as a false success.
        for (const auto& e : errors.seen) EXPECT_FALSE(e[4] == 5 && e[7] != 5) << "no success is reported";
        EXPECT_TRUE(idle());
        EXPECT_TRUE(link()->getFirmwareStruct().empty());
        EXPECT_EQ(dialogs(), dialogsBefore + 1) << "the failure dialog tells the user";
        // Two more quiet periods, in which a timer left running would show its dialog again.
        sim_->run(BlueService::kTransferQuietSeconds * 2);
        EXPECT_EQ(dialogs(), dialogsBefore + 1) << "told once";

        // The next attempt works.
        enterUpdateMode(c.longFrames);
        // The same version can be sent again, because the controller kept nothing of the first
        // attempt.
        link()->firmwareStringNameCallfunc({entry("3", "main.bin", "2.5.0")}, 1);
        ASSERT_TRUE(runUntil([&] { return filesKept() == 1; }, 200.0));
        EXPECT_TRUE(
            sim_->controller([](sim::SimulatedController& ctl) { return ctl.file(1, 0xC8)->bytes; }) == file);
        sim_.reset();
        testsupport::resetAppSingletons();
    }
}

// The file gone between its start frame and its data: the transfer fails, and the
// controller never gets an end frame that would call an empty file sent.
TEST_F(TransferEndToEnd, AFileThatDisappearsAfterItsStartFrameFailsWithoutAnEndFrame) {
    // Counts the 01 03 frames the controller received with the given third byte, 00 for a start
    // and 01 for an end. The test on byte 4 keeps file frames (02) apart from image frames, which
    // use the same start and end codes with 01 there.
    auto fileFrames = [this](std::uint8_t sub) {
        return sim_->controller([sub](sim::SimulatedController& c) {
            std::size_t n = 0;
            for (const sim::WireFrame& f : c.receivedOf(0x01, 0x03, sub)) n += f[4] == 0x02;
            return n;
        });
    };
    for (bool longFrames : {true, false}) {
        SCOPED_TRACE(longFrames ? "long frames" : "short frames");
        start(longFrames);
        writeFile("sensor/main.bin", randomFile(3000, 5));
        EventLog errors(BlueService::eventName(LinkEvent::ErrorMessgae), 20);
        const int dialogsBefore = dialogs();
        link()->firmwareStringNameCallfunc({entry("3", "main.bin", "2.6.0")}, 1);
        // Steps of 0.01 s, for at most 5 s, so the file can be removed right after its start frame
        // arrives; the half-second steps of runUntil() could let the data be read first.
        for (int i = 0; i < 500 && fileFrames(0x00) == 0; ++i) sim_->run(0.01);
        ASSERT_EQ(fileFrames(0x00), 1u);
        ASSERT_TRUE(engine::FileUtils::getInstance()->removeFile(
            engine::FileUtils::getInstance()->getWritablePath() + "sensor/main.bin"));
        sim_->run(30.0);
        // The controller saw a start but must see no end, since an end would close the file as
        // complete with no data in it.
        EXPECT_EQ(fileFrames(0x01), 0u);
        EXPECT_EQ(filesKept(), 0u);
        for (const auto& e : errors.seen) EXPECT_NE(e[4], 5) << "no success is reported";
        EXPECT_TRUE(idle());
        EXPECT_GT(dialogs(), dialogsBefore) << "the user is told";
        sim_.reset();
        testsupport::resetAppSingletons();
    }
}

TEST_F(TransferEndToEnd, ALateAnswerIsStillTaken) {
    sim::TransferBehaviour late;
    // The controller holds its answer to the query back for 4 seconds. The service must still be
    // waiting then and go on to send the 500 bytes, which fill three long frames.
    late.queryReplyDelay = 4.0;
    start(true, late);
    const Bytes file = randomFile(500, 5);
    writeFile("sensor/main.bin", file);
    link()->firmwareStringNameCallfunc({entry("3", "main.bin", "2.5.0")}, 1);
    ASSERT_TRUE(runUntil([&] { return filesKept() == 1; }, 60.0));
    EXPECT_TRUE(sim_->controller([](sim::SimulatedController& c) { return c.file(1, 0xC8)->bytes; }) == file);
}

}  // namespace
