// Program download, run and stop: the exact frames, their pacing, the link's
// own copy of the program, the register group and the faults of the road.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DownloadTestKit.h"
#include "app/base/GlobalConstants.h"
#include "config/ConfigDataManager.h"
#include "program/ProgrammingStatement.h"

using namespace downloadtest;
using linktest::EventLog;

namespace {

// Adds nothing to the kit's fixture; it only gives the tests below their own suite name.
class Download : public DownloadTest {};

// ---- The sequence ----

TEST_F(Download, ThreeInstructionsGoOneFramePerIdleFrameThenFinish) {
    // The name the editors listen to, as they spell it.
    EventLog finished("FinishCardByteCommand");
    std::vector<Instruction> instructions = program(3);
    // startDownload leaves the link with the mode switch sent and mode 12 confirmed, so the next
    // idle frame already brings the first download frame.
    startDownload(instructions);
    EXPECT_EQ(link()->getSendType(), SendTypeProgramDownload);

    const std::vector<Frame> expected = expectedDownload(instructions);
    // Three instructions, an opening and a closing frame around them, and the same pair around the
    // empty register group: 3 + 2 + 2 = 7.
    ASSERT_EQ(expected.size(), 7u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto sent = onIdle();
        ASSERT_EQ(sent.size(), 1u) << "idle frame " << i;
        EXPECT_EQ(sent[0], expected[i]) << "frame " << i << ": " << linktest::show(sent[0]);
        // The event has to come with the last frame, neither one idle frame earlier nor one later.
        EXPECT_EQ(finished.count(), i + 1 == expected.size() ? 1u : 0u) << "after frame " << i;
    }
    // Once the queue is empty, further idle frames write nothing and do not repeat the event.
    EXPECT_TRUE(pump(5).empty());
    EXPECT_EQ(finished.count(), 1u);
    EXPECT_EQ(link()->getSendType(), SendTypeProgramDownload) << "the program runs on in the download state";
}

// 300 is 0x012C, a count that needs two bytes, so a swapped byte order or a count cut to one byte
// would be seen.
TEST_F(Download, StartFrameCarriesTheCountBigEndian) {
    std::vector<Instruction> instructions = program(300);
    startDownload(instructions);
    const auto start = onIdle();
    ASSERT_EQ(start.size(), 1u);
    // Twelve bytes shown as two digits each with a blank between them take 12 * 3 - 1 = 35
    // characters, and the count ends in the last of them.
    EXPECT_EQ(linktest::show(start[0]).substr(0, 35), "55 01 03 00 01 02 07 01 00 00 01 2C");
}

// Every instruction and every register costs one idle frame, plus four frames that open and close
// the two groups. The cases give 4, 5, 11 and 45.
TEST_F(Download, EachDownloadTakesExactlyItsIdleFrames) {
    struct Case {
        int instructions;
        int registers;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{5, 2}, Case{40, 1}}) {
        EventLog finished(kFinishCardByteCommandEvent);
        // The register list is a singleton's and would otherwise still hold the registers of the
        // case before.
        ProgrammingData::getInstance()->clearVecSensor();
        for (int r = 0; r < c.registers; ++r) {
            registerSensor(0x30 + r, 0x50, 1, 0, 0);
            ProgrammingData::getInstance()->getVecSensor().push_back(0x30 + r);
        }
        std::vector<Instruction> instructions = program(c.instructions);
        startDownload(instructions);
        const int frames = c.instructions + c.registers + 4;
        int idles = 0;
        // The bound ends the loop if the finish event never comes; the count comparison below then
        // fails instead of the test hanging.
        while (finished.count() == 0 && idles < 1000) {
            ASSERT_EQ(onIdle().size(), 1u);
            ++idles;
        }
        EXPECT_EQ(idles, frames) << c.instructions << " instructions, " << c.registers << " registers";
        EXPECT_TRUE(onIdle().empty());
        SensorTool::getInstance()->swapVecSensorList();
    }
}

// With no instructions and no registers just the four group frames remain. The fifth idle frame
// shows that nothing follows them.
TEST_F(Download, EmptyProgramStillSendsBothGroups) {
    std::vector<Instruction> none;
    startDownload(none);
    EXPECT_EQ(pump(5), expectedDownload({}));
}

// Only an idle frame from the controller releases the next program frame. Four other kinds of
// frame arrive first, and afterwards the download must still be complete from its first frame, so
// none of them used up or dropped a step.
TEST_F(Download, OtherFramesSendNothingDuringTheDownload) {
    std::vector<Instruction> instructions = program(2);
    startDownload(instructions);
    for (const Frame& other :
         {make(2, 6, 0, {{4, 5}, {10, 1}}), make(1, 4, 1), make(6, 0, 1), make(5, 3, 0, {{4, 9}})}) {
        deliver(other);
        EXPECT_TRUE(takeWritten().empty()) << linktest::show(other);
    }
    // Two instructions and four group frames take exactly these six idle frames.
    EXPECT_EQ(pump(6), expectedDownload(instructions));
}

// ---- The link's own copy ----

TEST_F(Download, ProgramIsSentFromTheLinksCopyAfterTheEmitterWent) {
    ProgrammingStatement* emitter = ProgrammingStatement::getInstance();
    emitter->begin(1, 1, 0);
    emitter->delay_100ms(25, 0, 2, 1);
    emitter->app_displayVar(2, 14, 3, 0);
    emitter->end(3, 0);
    std::vector<Instruction> copy;
    // The expected bytes are saved now, because the buffers behind these pointers are deleted
    // before the first program frame is sent.
    for (const unsigned char* bytes : emitter->getVecBYTE()) {
        Instruction i;
        std::copy(bytes, bytes + 14, i.begin());
        copy.push_back(i);
    }
    ASSERT_TRUE(link()->runProgram(emitter->getVecBYTE()));
    // The editor closes: the emitter and its buffers go before the controller answers.
    ProgrammingStatement::deleteProgrammingStatement();
    // A new emitter is filled and dropped as well, so memory freed a moment ago may be written
    // again. A link that still pointed at the old buffers could then send other bytes.
    ProgrammingStatement::getInstance()->end(0, 0);
    ProgrammingStatement::deleteProgrammingStatement();

    // This first idle frame takes the mode switch; the program follows only after the controller
    // confirms mode 12.
    ASSERT_EQ(onIdle().size(), 1u);
    modeReply(12);
    EXPECT_EQ(pump(8), expectedDownload(copy));
}

// A null pointer anywhere in the list refuses the whole run before anything is queued, even though
// the instruction in front of it is good.
TEST_F(Download, MissingInstructionIsRefused) {
    Instruction first = instruction(0);
    EXPECT_FALSE(link()->runProgram({first.data(), nullptr}));
    EXPECT_TRUE(onIdle().empty()) << "no download mode is asked for";
    EXPECT_EQ(ConfigDataManager::getInstance()->getItemToggle(), 0);
}

// The running mark is set when the run is accepted, before the controller has confirmed anything,
// so every way of giving up has to clear it again.
TEST_F(Download, RunMarksTheProgramRunningAndStopClearsIt) {
    std::vector<Instruction> instructions = program(1);
    ASSERT_TRUE(run(instructions));
    EXPECT_EQ(ConfigDataManager::getInstance()->getItemToggle(), 1);
    link()->stopProgram();
    EXPECT_EQ(ConfigDataManager::getInstance()->getItemToggle(), 0);
}

// Each run queues its own mode switch, but the link keeps one program only. The second
// confirmation starts the same download over before a frame has left, so the five frames of the
// one-instruction program appear once.
TEST_F(Download, LaterRunReplacesTheKeptProgram) {
    std::vector<Instruction> first = program(2);
    std::vector<Instruction> second = {instruction(7)};
    ASSERT_TRUE(run(first));
    ASSERT_TRUE(run(second));
    EXPECT_EQ(pump(2).size(), 2u) << "both mode switches leave";
    modeReply(12);
    modeReply(12);
    EXPECT_EQ(pump(8), expectedDownload(second)) << "one download, of the last program";
}

// The controller can be in mode 12 without the link having a program to send. The confirmation
// must then neither send empty groups nor change the send type.
TEST_F(Download, ModeConfirmedWithoutARequestSendsNothing) {
    EventLog finished(kFinishCardByteCommandEvent);
    modeReply(12);
    EXPECT_TRUE(pump(5).empty());
    EXPECT_EQ(finished.count(), 0u);
    EXPECT_EQ(link()->getSendType(), SendTypeCommands);
}

TEST_F(Download, EveryModeTwelveConfirmationRebuildsTheDownloadFromTheCopy) {
    EventLog finished(kFinishCardByteCommandEvent);
    std::vector<Instruction> instructions = program(2);
    startDownload(instructions);
    const std::vector<Frame> expected = expectedDownload(instructions);
    // Two idle frames more than the six expected ones, so a surplus frame would make the
    // comparison fail.
    EXPECT_EQ(pump(static_cast<int>(expected.size()) + 2), expected);
    EXPECT_EQ(finished.count(), 1u);

    // The controller confirms mode 12 again (after a reset, say): the copy goes again, whole.
    modeReply(12);
    EXPECT_EQ(pump(static_cast<int>(expected.size()) + 2), expected);
    EXPECT_EQ(finished.count(), 2u);

    // A confirmation in the middle starts the download over instead of going on.
    modeReply(12);
    ASSERT_EQ(pump(3).size(), 3u);
    modeReply(12);
    // The three frames sent before the second confirmation do not count: the sequence begins again
    // with its opening frame. Only the pass that reaches its end raises the event, which takes the
    // count from 2 to 3.
    EXPECT_EQ(pump(static_cast<int>(expected.size()) + 2), expected);
    EXPECT_EQ(finished.count(), 3u);
}

// The stop drops the kept program as well as the queue. The mode 12 reply that was already on its
// way therefore finds nothing to rebuild a download from.
TEST_F(Download, StopBeforeTheConfirmationLeavesALateConfirmationNothingToSend) {
    EventLog finished(kFinishCardByteCommandEvent);
    std::vector<Instruction> instructions = program(3);
    ASSERT_TRUE(run(instructions));
    ASSERT_EQ(onIdle(), (std::vector<Frame>{make(1, 5, 0, {{4, 12}})}));
    link()->stopProgram();
    ASSERT_EQ(pump(2), (std::vector<Frame>{make(1, 5, 0, {{4, 11}})}));

    // An empty download would wipe the program stored on the controller: nothing at all goes.
    modeReply(12);
    EXPECT_TRUE(pump(10).empty());
    EXPECT_EQ(finished.count(), 0u);
    EXPECT_EQ(link()->getSendType(), SendTypeCommands);
}

// Any of these codes in byte 4 of an error frame ends the download. Code 5 is left out because it
// reports a completion, which the next test covers.
TEST_F(Download, ADownloadTheControllerRefusesIsNeverReportedFinished) {
    for (int code : {0, 1, 2, 3, 4, 6, 7, 8, 9}) {
        EventLog finished(kFinishCardByteCommandEvent);
        // Events are matched by their exact name, so the spelling here has to stay the same as the
        // sender's.
        EventLog errors("errorMessgae", 20);
        std::vector<Instruction> instructions = program(4);
        startDownload(instructions);
        // Two of the eight frames have left; the other six must be dropped when the error arrives.
        ASSERT_EQ(pump(2).size(), 2u) << "code " << code;
        deliver(make(1, 4, 0, {{4, code}}));
        takeWritten();
        EXPECT_TRUE(pump(12).empty()) << "code " << code;
        EXPECT_EQ(finished.count(), 0u) << "code " << code;
        EXPECT_EQ(errors.count(), 1u) << "the screens still hear of it, code " << code;
        EXPECT_EQ(ConfigDataManager::getInstance()->getItemToggle(), 0) << "nothing runs, code " << code;
        // The stop queues a mode 11 switch, and the single idle frame lets it out, so the next
        // code starts with an empty queue.
        link()->stopProgram();
        pump(1);
    }
}

// The error frame with code 5 must not be taken for a refusal. The frames sent before and after it
// are joined and have to equal one uninterrupted download, without a gap or a repeat.
TEST_F(Download, ACompletionReportDuringTheDownloadLetsItGoOn) {
    EventLog finished(kFinishCardByteCommandEvent);
    std::vector<Instruction> instructions = program(2);
    startDownload(instructions);
    const std::vector<Frame> expected = expectedDownload(instructions);
    std::vector<Frame> sent = pump(2);
    deliver(make(1, 4, 0, {{4, 5}, {7, 1}}));
    takeWritten();
    const std::vector<Frame> rest = pump(static_cast<int>(expected.size()));
    sent.insert(sent.end(), rest.begin(), rest.end());
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(finished.count(), 1u);
}

TEST_F(Download, AnUnconfirmedModeIsAskedAgainABoundedNumberOfTimesThenGivenUp) {
    EventLog finished(kFinishCardByteCommandEvent);
    const Frame modeTwelve = make(1, 5, 0, {{4, 12}});
    std::vector<Instruction> instructions = program(2);
    ASSERT_TRUE(run(instructions));
    ASSERT_EQ(onIdle(), std::vector<Frame>{modeTwelve});
    // Starts at 2 because the first request has already gone out above. Each round stops a second
    // short of the confirmation time, where nothing may be sent, then steps 0.05 seconds past it,
    // where exactly one repeat is due.
    for (int again = 2; again <= BlueService::kModeRequestLimit; ++again) {
        advance(BlueService::kModeConfirmSeconds - 1.0f);
        EXPECT_TRUE(pump(2).empty()) << "not yet, request " << again;
        advance(1.05f);
        EXPECT_EQ(pump(2), std::vector<Frame>{modeTwelve}) << "request " << again;
    }
    // The wait after the last permitted request ends in giving up: the running mark is cleared and
    // the kept program no longer answers a confirmation.
    advance(BlueService::kModeConfirmSeconds + 0.05f);
    EXPECT_TRUE(pump(3).empty()) << "no request beyond the limit";
    EXPECT_EQ(ConfigDataManager::getInstance()->getItemToggle(), 0) << "the program does not run";
    modeReply(12);
    EXPECT_TRUE(pump(10).empty()) << "a late confirmation sends nothing";
    EXPECT_EQ(finished.count(), 0u);

    // The next run works as ever.
    std::vector<Instruction> second = program(1);
    startDownload(second);
    EXPECT_EQ(pump(6), expectedDownload(second));
    EXPECT_EQ(finished.count(), 1u);
}

// The stall watch measures the time since the last progress, not the length of the download. When
// it runs out, the link reports the failure, clears the running mark and drops both the queue and
// the kept program.
TEST_F(Download, AControllerThatFallsSilentInTheMiddleGivesTheDownloadUp) {
    EventLog finished(kFinishCardByteCommandEvent);
    EventLog failed(kProgramDownloadFailedEvent);
    std::vector<Instruction> instructions = program(4);
    startDownload(instructions);
    const std::vector<Frame> expected = expectedDownload(instructions);
    // Slow but steady is no stall.
    for (int i = 0; i < 2; ++i) {
        advance(BlueService::kDownloadStallSeconds - 1.0f);
        // Each frame that leaves starts the wait afresh, so two pauses of one second less than the
        // limit are both allowed.
        ASSERT_EQ(pump(1).size(), 1u);
    }
    EXPECT_EQ(failed.count(), 0u);
    advance(BlueService::kDownloadStallSeconds + 0.05f);
    EXPECT_EQ(failed.count(), 1u);
    EXPECT_EQ(ConfigDataManager::getInstance()->getItemToggle(), 0) << "the program does not run";
    EXPECT_TRUE(pump(static_cast<int>(expected.size())).empty()) << "the rest is never sent";
    modeReply(12);
    EXPECT_TRUE(pump(10).empty()) << "a late confirmation sends nothing";
    EXPECT_EQ(finished.count(), 0u);
    // The watch has to end with the download it guarded; otherwise a second failure would be
    // reported for a program that is already gone.
    advance(BlueService::kDownloadStallSeconds * 2);
    EXPECT_EQ(failed.count(), 1u) << "given up once";

    // The next run works as ever.
    std::vector<Instruction> second = program(1);
    startDownload(second);
    EXPECT_EQ(pump(6), expectedDownload(second));
    EXPECT_EQ(finished.count(), 1u);
}

TEST_F(Download, AModeReplyLostToABadChecksumIsAskedAgainAndTheDownloadGoes) {
    EventLog finished(kFinishCardByteCommandEvent);
    std::vector<Instruction> instructions = program(2);
    ASSERT_TRUE(run(instructions));
    ASSERT_EQ(onIdle().size(), 1u);
    Frame damaged = make(1, 5, 1, {{4, 12}});
    // Inverting the checksum byte makes the whole frame unacceptable. To the link it is as if the
    // controller had not answered.
    damaged[18] ^= 0xFF;
    deliver(damaged);
    advance(BlueService::kModeConfirmSeconds + 0.05f);
    ASSERT_EQ(pump(2), std::vector<Frame>{make(1, 5, 0, {{4, 12}})});
    modeReply(12);
    const std::vector<Frame> expected = expectedDownload(instructions);
    EXPECT_EQ(pump(static_cast<int>(expected.size()) + 1), expected);
    EXPECT_EQ(finished.count(), 1u);
    // The confirmation also ends the repeat timer. If it did not, the mode switch would be sent
    // again while the program runs.
    advance(BlueService::kModeConfirmSeconds * 3);
    EXPECT_TRUE(pump(2).empty()) << "a confirmed mode is not asked for again";
}

// ---- Registers of the used sensors ----

TEST_F(Download, RegisterFramesCopyTheSensorReports) {
    // After register and type come the values that end up in payload bytes 2, 8 and 10 of the
    // register frame, as the expected payloads below show.
    registerSensor(0x21, 0x50, 0x07, 0x0B, 0x00);
    registerSensor(0x22, 0x33, 0x09, 0x0C, 0x02);
    // The unknown register stands between two known ones, so skipping it must neither end the list
    // nor leave an empty frame in its place.
    ProgrammingData::getInstance()->getVecSensor() = {0x22, 0x99, 0x21};
    std::vector<Instruction> instructions = program(2);
    startDownload(instructions);

    Instruction r22{};
    r22[0] = 0x22;
    r22[1] = 0x33;
    r22[2] = 0x09;
    r22[8] = 0x0C;
    r22[10] = 0x02;
    Instruction r21{};
    r21[0] = 0x21;
    r21[1] = 0x50;
    r21[2] = 0x07;
    r21[8] = 0x0B;
    // Two instructions, two known registers and four group frames make 8; the last two idle frames
    // stay silent. The group's count has to be 2 as well, not the 3 entries of the list.
    EXPECT_EQ(pump(10), expectedDownload(instructions, {r22, r21}))
        << "register 0x99 is not known and is skipped";
}

// A sensor can be found by its register only if its record carries report bytes, because the
// register frame is copied from them.
TEST_F(Download, RegisterLookupTakesTheFirstReportByItsRegisterByte) {
    registerSensor(5, 0x50, 1, 0, 0);
    Sensor loaded;
    loaded.registerId = "6";
    SensorTool::getInstance()->addNewSensor(loaded);
    EXPECT_TRUE(link()->getCardsRegister(5).has_value());
    EXPECT_FALSE(link()->getCardsRegister(6).has_value())
        << "a record without report bytes has no register frame";
    // 261 and -251 both become 5 when cut to one byte. The lookup must compare the whole number,
    // or they would wrongly find the sensor at register 5.
    EXPECT_FALSE(link()->getCardsRegister(5 + 256).has_value());
    EXPECT_FALSE(link()->getCardsRegister(-251).has_value());
}

// The register list is read at the moment of confirmation. A register added after the run is
// therefore included, and clearing the list straight after the confirmation takes nothing away.
TEST_F(Download, RegistersAreTakenWhenTheModeIsConfirmed) {
    registerSensor(0x21, 0x50, 1, 0, 0);
    std::vector<Instruction> instructions = program(1);
    ASSERT_TRUE(run(instructions));
    ASSERT_EQ(onIdle().size(), 1u);
    ProgrammingData::getInstance()->getVecSensor().push_back(0x21);
    modeReply(12);
    ProgrammingData::getInstance()->clearVecSensor();
    const auto frames = pump(6);
    ASSERT_EQ(frames.size(), 6u);
    // Frames 0 to 2 are the instruction group with its single instruction, so frame 3 opens the
    // register group with a count of 1. The register itself is the first payload byte, byte 4, of
    // the frame after it.
    EXPECT_EQ(frames[3], groupFrame(0, 8, 1));
    EXPECT_EQ(frames[4][4], 0x21);
}

// Removing a sensor also has to take it out of the next program's registers. The removal frame
// carries 0x22 in byte 4 and 0x21 in byte 5, so reading the wrong byte would drop the sensor that
// is still plugged in.
TEST_F(Download, AnUnpluggedSensorLeavesTheNextProgramsRegisterGroup) {
    registerSensor(0x21, 0x50, 1, 0, 0);
    registerSensor(0x22, 0x52, 2, 0, 0);
    ProgrammingData::getInstance()->getVecSensor().push_back(0x21);
    ProgrammingData::getInstance()->getVecSensor().push_back(0x22);
    // The controller reports the sensor at register 0x22 removed (05 03 00, b4 the register).
    deliver(make(5, 3, 0, {{4, 0x22}, {5, 0x21}}));
    takeWritten();
    std::vector<Instruction> instructions = program(1);
    startDownload(instructions);
    const auto frames = pump(8);
    // One instruction, one remaining register and four group frames. With the removed sensor still
    // in the group there would be seven.
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[3], groupFrame(0, 8, 1)) << "one register frame: the sensor left is 0x21";
    EXPECT_EQ(frames[4][4], 0x21);
    EXPECT_EQ(frames[5], groupFrame(1, 8, 1));
}

// ---- Stop ----

TEST_F(Download, StopAbandonsTheDownloadAndSwitchesToModeEleven) {
    EventLog finished(kFinishCardByteCommandEvent);
    std::vector<Instruction> instructions = program(6);
    startDownload(instructions);
    // Three of ten frames have left, so the stop meets a queue that still holds seven.
    ASSERT_EQ(pump(3).size(), 3u);
    link()->stopProgram();
    EXPECT_EQ(link()->getProgramQueueFrames().size(), 0u);
    EXPECT_EQ(link()->getFileQueueSize(), 0u);
    const auto sent = pump(4);
    // The mode switch is all that leaves; a program frame sent after it would reach a controller
    // that has already been told to stop.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], make(1, 5, 0, {{4, 11}}));
    EXPECT_EQ(finished.count(), 0u);
    EXPECT_EQ(link()->getSendType(), SendTypeCommands);

    modeReply(12);
    EXPECT_TRUE(pump(3).empty()) << "a stopped program is not downloaded again";
}

// Here the download has already finished and its queue is empty, so the stop has only the mode
// switch to send.
TEST_F(Download, StopWhileTheProgramRunsSendsModeEleven) {
    std::vector<Instruction> instructions = program(1);
    startDownload(instructions);
    ASSERT_EQ(pump(6).size(), 5u);
    link()->stopProgram();
    EXPECT_EQ(pump(2), (std::vector<Frame>{make(1, 5, 0, {{4, 11}})}));
}

// ---- Faults ----

TEST_F(Download, LinkDropAtAnyStepLeavesNothingFinishedAndTheNextDownloadWorks) {
    std::vector<Instruction> first = program(4);
    const int frames = static_cast<int>(expectedDownload(first).size());
    // -2: before the mode switch left; -1: before the mode was confirmed; k: after k frames.
    for (int drop = -2; drop < frames; ++drop) {
        EventLog finished(kFinishCardByteCommandEvent);
        ASSERT_TRUE(run(first));
        if (drop >= -1) {
            ASSERT_EQ(onIdle().size(), 1u);
        }
        if (drop >= 0) {
            modeReply(12);
            ASSERT_EQ(pump(drop).size(), static_cast<std::size_t>(drop));
        }
        // The drop must discard the request, the queue and the kept program together. After the
        // new handshake a confirmation of mode 12 would otherwise start the old download again.
        link()->deviceDisconnected();
        shakeHands();
        modeReply(12);
        EXPECT_TRUE(pump(frames + 2).empty()) << "drop at step " << drop;
        EXPECT_EQ(finished.count(), 0u) << "drop at step " << drop;

        std::vector<Instruction> second = program(2);
        startDownload(second);
        EXPECT_EQ(pump(8), expectedDownload(second)) << "drop at step " << drop;
        EXPECT_EQ(finished.count(), 1u) << "drop at step " << drop;
        // Stops the second program and lets its mode switch out, so the next round begins with
        // nothing queued.
        link()->stopProgram();
        pump(1);
    }
}

// The request is repeated after a waiting time, not after a number of idle frames, so twenty idle
// frames alone bring nothing. The later run replaces the program that was left waiting.
TEST_F(Download, UnconfirmedModeWaitsAndALaterDownloadWorks) {
    EventLog finished(kFinishCardByteCommandEvent);
    std::vector<Instruction> first = program(3);
    ASSERT_TRUE(run(first));
    ASSERT_EQ(onIdle().size(), 1u);
    EXPECT_TRUE(pump(20).empty());
    EXPECT_EQ(finished.count(), 0u);

    std::vector<Instruction> second = program(1);
    startDownload(second);
    EXPECT_EQ(pump(6), expectedDownload(second));
    EXPECT_EQ(finished.count(), 1u);
}

// ---- Frame builders and the recovery program ----

TEST_F(Download, ComposedFramesCarryChecksumAndEnd) {
    const unsigned char header[4] = {0x55, 0x02, 0x06, 0x00};
    unsigned char payload[14] = {0x05, 0x07, 0x05, 0x09};
    // The result is a new array that belongs to the caller, which is why the test copies it and
    // then frees it with delete[].
    unsigned char* frame = link()->getCompositeCWSMessage(header, payload);
    ASSERT_NE(frame, nullptr);
    Frame bytes;
    std::copy(frame, frame + 20, bytes.begin());
    delete[] frame;
    EXPECT_EQ(bytes, make(2, 6, 0, {{4, 5}, {5, 7}, {6, 5}, {7, 9}}));

    const Instruction i = instruction(3);
    unsigned char* wrapped = link()->getCompositeMessage(i.data());
    std::copy(wrapped, wrapped + 20, bytes.begin());
    delete[] wrapped;
    EXPECT_EQ(bytes, withPayload(2, 7, i.data()));
    // Without a header no frame can be composed, and the caller gets null instead of an array.
    EXPECT_EQ(link()->getCompositeCWSMessage(nullptr, payload), nullptr);
}

// The recovery program is put straight into the queue, without a run, a mode switch or a
// confirmation. That is why the queue itself is inspected here and no idle frames are pumped.
TEST_F(Download, RecoveryProgramIsOneInstructionGroup) {
    link()->cardUpdateRecoveryMaster();
    const std::vector<Instruction> recovery = {
        {0xA1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01},
        {0xA3, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02},
        {0x28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03},
        {0x2A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04},
        {0xA3, 0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01},
        {0xA2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x05},
    };
    std::vector<Frame> expected = expectedDownload(recovery);
    // Six instructions between an opening and a closing frame are 8 frames. The cut removes the
    // two frames of the empty register group, which this path does not queue.
    expected.resize(8);
    EXPECT_EQ(link()->getProgramQueueFrames(), expected);
    EXPECT_EQ(link()->getSendType(), SendTypeCommands) << "the mode and send type stay";
    link()->clearAllVecBYTE();
    EXPECT_TRUE(link()->getProgramQueueFrames().empty());
}

}  // namespace
