// Program download, the running program's exchanges with the phone, and
// sensor registration tables.

#include "ControllerTestKit.h"

#include "controller/ControllerTypes.h"

#include <algorithm>

using namespace simtest;
using sim::ControllerConfig;
using sim::PhoneValue;
using sim::WireFrame;

namespace {

// Each payload is the 14 bytes that travel in bytes 4 to 17 of a frame. The controller keeps
// payloads without header and checksum, so these lists can be compared directly with what it
// stored.
const std::vector<WireFrame::Payload> kThreeInstructions = {
    payloadOf({0xA1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}),
    payloadOf({0xA3, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02}),
    payloadOf({0xA2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x05}),
};
const std::vector<WireFrame::Payload> kOneRegister = {
    payloadOf({0x03, 0x52, 0x02, 0, 0, 0, 0, 0, 0x01, 0, 0x00, 0, 0, 0}),
};

// The same frame type also carries the outcome of a registration, success included, so a match is
// not necessarily a failure. Byte 4 tells them apart: 4 for a failed download, 5 for a
// registration outcome.
bool isError(const WireFrame& f) { return f.is(0x01, 0x04, 0x00); }

// Counts successful registration outcomes as well, which the registration tests use to check that
// exactly one arrives.
std::size_t countErrors(const std::vector<WireFrame>& frames) {
    return std::size_t(std::count_if(frames.begin(), frames.end(), isError));
}

}  // namespace

// ---- download -------------------------------------------------------------------

class SimControllerDownload : public ControllerFixture {
protected:
    // Mode 12, then the download paced by idle frames; returns what the
    // controller sent besides idle frames.
    std::vector<WireFrame> download(const std::vector<WireFrame>& frames) {
        // The mode switch has to lead the queue, since program frames that arrive outside download
        // mode are ignored.
        std::deque<WireFrame> queue{modeSwitch(12)};
        queue.insert(queue.end(), frames.begin(), frames.end());
        return pump(queue);
    }
};

TEST_F(SimControllerDownload, KeepsTheProgramByteForByte) {
    const auto frames = downloadFrames(kThreeInstructions, kOneRegister);
    const auto sent = download(frames);

    // The mode replies only, frames are not acknowledged: download mode, then the program
    // running once both groups are in.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].is(0x01, 0x05, 0x01));
    EXPECT_EQ(sent[0][4], 12);
    EXPECT_TRUE(sent[1].is(0x01, 0x05, 0x01));
    EXPECT_EQ(sent[1][4], 10);
    EXPECT_EQ(controller->mode(), 10);

    const auto& p = controller->program();
    EXPECT_TRUE(p.complete);
    EXPECT_FALSE(p.failed);
    // The declared counts are what the group frames announced, the lists below are what really
    // arrived. The download completes when the two agree.
    EXPECT_EQ(p.declaredInstructions, 3u);
    EXPECT_EQ(p.declaredRegisters, 1u);
    EXPECT_EQ(p.instructions, kThreeInstructions);
    EXPECT_EQ(p.registers, kOneRegister);
    EXPECT_TRUE(controller->running());
    EXPECT_EQ(controller->pacingOverruns(), 0u);

    // Every frame taken as written, in order, after the mode switch.
    const auto& got = controller->received();
    // The extra frame is the switch to mode 12 at index 0, which is why the comparison below is
    // shifted by one.
    ASSERT_EQ(got.size(), frames.size() + 1);
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(got[i + 1].frame, frames[i]) << i;
}

// Completion depends on the announced and received counts agreeing, and zero agrees with zero.
// startProgram() further down relies on this to get a running program without any instructions.
TEST_F(SimControllerDownload, AnEmptyProgramWithoutRegistersStillCompletes) {
    const auto sent = download(downloadFrames({}, {}));
    EXPECT_EQ(countErrors(sent), 0u);
    EXPECT_TRUE(controller->program().complete);
    EXPECT_TRUE(controller->program().instructions.empty());
    EXPECT_TRUE(controller->running());
}

TEST_F(SimControllerDownload, CountsThatDisagreeFailTheDownload) {
    auto frames = downloadFrames(kThreeInstructions, kOneRegister);
    // Two instructions arrive while the group frames still announce 3. The mismatch yields one
    // error with code 4 in byte 4, and the program is neither complete nor started.
    frames.erase(frames.begin() + 2);  // one instruction lost
    const auto sent = download(frames);
    ASSERT_EQ(countErrors(sent), 1u);
    const auto err = *std::find_if(sent.begin(), sent.end(), isError);
    EXPECT_EQ(err[4], 4);
    EXPECT_TRUE(controller->program().failed);
    EXPECT_FALSE(controller->program().complete);
    EXPECT_FALSE(controller->running());
}

TEST_F(SimControllerDownload, GroupsOutOfOrderFailTheDownload) {
    // This group is opened as the first of the download, out of its turn. The start alone fails
    // the download, so its end no longer belongs to an open group and must not raise a second
    // error.
    std::vector<WireFrame> frames{groupStart(1, 2, 8, 1, 0), groupEnd(1, 2, 8, 1, 0)};
    const auto sent = download(frames);
    EXPECT_EQ(countErrors(sent), 1u);  // the stray end after the failure is ignored
    EXPECT_TRUE(controller->program().failed);
    EXPECT_FALSE(controller->running());
}

TEST_F(SimControllerDownload, ProgramFramesOutsideDownloadModeAreIgnored) {
    const auto frames = downloadFrames(kThreeInstructions, {});
    // The braces build the queue from the iterator pair. No switch to mode 12 is in it, so the
    // frames are dropped silently: no reply, no error, nothing stored.
    const auto sent = pump({frames.begin(), frames.end()});
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(controller->program().instructions.empty());
    EXPECT_FALSE(controller->running());
}

TEST_F(SimControllerDownload, StopEndsTheRunAndRunStartsItAgain) {
    download(downloadFrames(kThreeInstructions, kOneRegister));
    ASSERT_TRUE(controller->running());
    // Mode 11 ends the run but keeps the program, so mode 10 can start it again without a
    // download. Mode 12 clears the stored program at once, before the first new frame arrives.
    send(modeSwitch(11));
    EXPECT_FALSE(controller->running());
    EXPECT_EQ(controller->program().instructions.size(), 3u);  // still kept
    send(modeSwitch(10));
    EXPECT_TRUE(controller->running());
    send(modeSwitch(12));  // a new download replaces it
    EXPECT_FALSE(controller->running());
    EXPECT_TRUE(controller->program().instructions.empty());
    EXPECT_TRUE(controller->downloading());
}

TEST_F(SimControllerDownload, ALostLinkEndsTheRun) {
    download(downloadFrames(kThreeInstructions, {}));
    ASSERT_TRUE(controller->running());
    // Losing the link stops the run but not the storage: the program stays complete.
    controller->disconnect();
    EXPECT_FALSE(controller->running());
    EXPECT_TRUE(controller->program().complete);
}

// ---- the running program ---------------------------------------------------------

class SimControllerRunning : public ControllerFixture {
protected:
    // Registers the phone sensors, then downloads and runs an empty program.
    void startProgram() {
        // The phone sensors need their registers first, because a request to the phone is
        // addressed by register.
        pump(virtualTable({0x8C, 0x8D, 0x8E, 0x92, 0x93, 0x94}));
        std::deque<WireFrame> dl{modeSwitch(12)};
        for (const auto& f : downloadFrames({}, {})) dl.push_back(f);
        pump(dl);
        // A failed ASSERT returns from this helper, not from the test that called it; the test
        // goes on and its own checks then fail as well.
        ASSERT_TRUE(controller->running());
        // Drops what the setup produced, so that index 0 of the next take() is the first frame the
        // test itself caused.
        wire.clear();
    }

    // Builds a table of phone sensors: a start frame, one entry per type, and an end frame
    // repeating the start's numbers and count. Payload index i becomes frame byte i + 4, so the
    // type lands in byte 5 and the 0x01 in byte 17. The register in byte 4 stays 0, because the
    // controller assigns it.
    static std::deque<WireFrame> virtualTable(const std::vector<std::uint8_t>& types) {
        const auto n = std::uint32_t(types.size());
        std::deque<WireFrame> q{groupStart(1, 5, 0, 0, n)};
        for (std::uint8_t t : types) {
            WireFrame::Payload p{};
            p[1] = t;
            p[13] = 0x01;
            q.push_back(WireFrame::make(0x05, 0x00, 0x00, p));
        }
        q.push_back(groupEnd(1, 5, 0, 0, n));
        return q;
    }
};

TEST_F(SimControllerRunning, AsksForPhoneValuesOnlyWhileRunning) {
    // The sensor is registered here, so the refusals below come from the missing program and not
    // from a missing register.
    pump(virtualTable({0x8C}));
    EXPECT_FALSE(controller->requestPhoneValue(PhoneValue::Longitude));
    EXPECT_FALSE(controller->sendVariableReport(1, 1.0));
    EXPECT_TRUE(withoutIdle(take()).empty());
}

TEST_F(SimControllerRunning, RequestsUseTheRegisterAssignedToTheType) {
    startProgram();
    const auto reg = controller->phoneRegister(PhoneValue::Sound);
    ASSERT_TRUE(reg.has_value());
    ASSERT_TRUE(controller->requestPhoneValue(PhoneValue::Sound));
    // The optional argument travels in byte 6, while byte 4 holds the register, as in the request
    // without one.
    ASSERT_TRUE(controller->requestPhoneValue(PhoneValue::Controls, 7));
    const auto f = take();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_TRUE(f[0].is(0x01, 0x08, 0x00));
    EXPECT_EQ(f[0][4], *reg);
    EXPECT_TRUE(f[0].valid());
    EXPECT_EQ(f[1][4], *controller->phoneRegister(PhoneValue::Controls));
    EXPECT_EQ(f[1][6], 7);
}

TEST_F(SimControllerRunning, KeepsAndDecodesThePhoneAnswers) {
    startProgram();
    // Bytes 5 and 6 are a signed whole part, high byte first, and byte 7 holds signed hundredths.
    // 0x0074 is 116 and 0x27 is 39, giving 116.39; 0xFFFE is -2 and 0xCE is -50, giving -2.5. The
    // third answer uses the same three bytes as hour, minute and second, so the reader must pick
    // the accessor that suits the register.
    send(WireFrame::make(0x02, 0x06, 0x00, {0x05, 0x00, 0x74, 0x27}));
    send(WireFrame::make(0x02, 0x06, 0x00, {0x05, 0xFF, 0xFE, 0xCE}));
    send(WireFrame::make(0x02, 0x06, 0x00, {0x03, 7, 5, 9}));
    const auto& a = controller->phoneAnswers();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].reg, 5);
    EXPECT_DOUBLE_EQ(a[0].number(), 116.39);
    EXPECT_DOUBLE_EQ(a[1].number(), -2.5);
    EXPECT_EQ(a[2].hour(), 7);
    EXPECT_EQ(a[2].minute(), 5);
    EXPECT_EQ(a[2].second(), 9);
    EXPECT_TRUE(withoutIdle(take()).empty());  // answers are not answered
}

// One value and its five bytes in the report: bytes 6 to 9 are the whole part as a signed 32-bit
// number, high byte first, and byte 10 is the signed hundredths. Both parts carry the sign.
struct ReportValue {
    double value;
    std::vector<int> bytes6to10;
};

class SimControllerVariableReports : public SimControllerRunning,
                                     public ::testing::WithParamInterface<ReportValue> {};

TEST_P(SimControllerVariableReports, EncodesTheValueAsTheAppDecodesIt) {
    startProgram();
    ASSERT_TRUE(controller->sendVariableReport(2, GetParam().value, 0x09));
    const auto f = take();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_TRUE(f[0].is(0x03, 0x04, 0x01));
    EXPECT_EQ(f[0][4], 2);
    EXPECT_EQ(f[0][5], 2);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(f[0][6 + i], GetParam().bytes6to10[i]) << "byte " << 6 + i;
    EXPECT_EQ(f[0][11], 0x09);
    EXPECT_TRUE(f[0].valid());
}

// The whole part is cut toward zero and the rest rounded to hundredths. 300.5 gives 0x012C and 50
// (0x32); -2.5 gives -2 and -50 (0xCE). For -0.25 the whole part is 0, so just byte 10 shows the
// sign: -25 is 0xE7. 0.999 rounds to 100 hundredths, which stay in byte 10 instead of being
// carried into the whole part.
INSTANTIATE_TEST_SUITE_P(Values, SimControllerVariableReports,
                         ::testing::Values(ReportValue{300.5, {0, 0, 0x01, 0x2C, 0x32}},
                                           ReportValue{-2.5, {0xFF, 0xFF, 0xFF, 0xFE, 0xCE}},
                                           ReportValue{0.999, {0, 0, 0, 0, 100}},
                                           ReportValue{40000, {0, 0, 0x9C, 0x40, 0}},
                                           ReportValue{-0.25, {0, 0, 0, 0, 0xE7}}));

TEST_F(SimControllerRunning, RefusesValuesThatAreNotNumbers) {
    startProgram();
    EXPECT_FALSE(controller->sendVariableReport(1, std::nan("")));
    // 1e12 exceeds a signed 32-bit number, so the whole part is held at the maximum 0x7FFFFFFF.
    // The single frame counted below also shows that the refused NaN sent nothing.
    EXPECT_TRUE(controller->sendVariableReport(1, 1e12));  // clamps, never overflows
    const auto f = take();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].be32(6), 0x7FFFFFFFu);
}

// ---- registration tables ----------------------------------------------------------

class SimControllerRegistration : public SimControllerRunning {
protected:
    // The register doubles as the first serial byte, so two sensors made here with different
    // registers differ in their serial too.
    static sim::SensorReport wired(std::uint8_t reg, std::uint8_t type) {
        sim::SensorReport r;
        r.reg = reg;
        r.type = type;
        r.serial = {reg, 0x11, 0x22, 0x33, 0x44};
        r.channel = 0x01;
        r.version = sim::VersionBytes::of(1, 2, 0);
        return r;
    }

    void makeWithSensors() {
        ControllerConfig cfg = quietConfig();
        cfg.sensors = {wired(1, 0x52), wired(2, 0x72)};
        make(cfg);
    }

    // The app's register-table pump: on each idle frame the head entry is
    // written again while the controller's confirmed count (idle byte 6)
    // equals the app's count; otherwise the head is dropped and the next one
    // written. Returns the frames the app wrote.
    std::vector<WireFrame> runTablePump(std::deque<WireFrame> queue, int idleFrames,
                                        std::vector<WireFrame>* replies, int corruptFirstWrites = 0) {
        std::vector<WireFrame> written;
        // Counts the confirmations used up during this call. It is compared with idle byte 6, so
        // the two match only while the controller's count also starts from zero with the table.
        int sendedSum = 0;
        auto write = [&](const WireFrame& f) {
            // Records the intact frame even when a damaged copy is sent, so the returned list can
            // be compared directly with the queue.
            written.push_back(f);
            if (corruptFirstWrites > 0) {
                --corruptFirstWrites;
                WireFrame bad = f;
                // Inverting all checksum bits makes the copy invalid whatever the checksum was.
                bad[18] ^= 0xFF;
                send(bad);
            } else {
                send(f);
            }
        };
        // One pass stands for one idle frame and writes at most one frame. Passes after the queue
        // has run empty still collect replies.
        for (int i = 0; i < idleFrames; ++i) {
            controller->advance(controller->config().idlePace);
            WireFrame idle;
            for (const WireFrame& f : take()) {
                if (isIdle(f))
                    idle = f;
                else
                    replies->push_back(f);
            }
            if (queue.empty()) continue;
            const WireFrame h = queue.front();
            // Entries of a keep table (05 00 00) and of a removal table (05 03 00) wait for
            // confirmation; start and end frames are written once and dropped.
            const bool entry = h[1] == 0x05 && h[3] == 0x00 && (h[2] == 0x00 || h[2] == 0x03);
            if (entry) {
                if (sendedSum == idle[6]) {
                    write(h);
                } else {
                    // The confirmed head is dropped and its successor written in the same pass,
                    // but the successor stays queued. An end frame reached this way is therefore
                    // written again on the next pass, now as head. The queue must hold a frame
                    // after each entry, because front() is read right after the pop; keepTable()
                    // ensures this with its end frame.
                    ++sendedSum;
                    queue.pop_front();
                    write(queue.front());
                }
            } else {
                write(h);
                queue.pop_front();
            }
            // Collects what the write just triggered. After the last pass no further take() would
            // pick it up.
            for (const WireFrame& f : take()) replies->push_back(f);
        }
        return written;
    }

    // A keep table lists the sensors that stay, a removal table those that go. Removal is marked
    // by a 3 in both group frames and in byte 2 of each entry. That byte is covered by the
    // checksum, so the frame is sealed again after the change.
    static std::deque<WireFrame> keepTable(const std::vector<sim::SensorReport>& sensors, bool removal) {
        const auto n = std::uint32_t(sensors.size());
        std::deque<WireFrame> q{groupStart(1, 5, removal ? 3 : 0, 0, n)};
        for (const auto& s : sensors) {
            WireFrame f = s.frame();
            if (removal) f[2] = 0x03;
            q.push_back(f.seal());
        }
        q.push_back(groupEnd(1, 5, removal ? 3 : 0, 0, n));
        return q;
    }
};

TEST_F(SimControllerRegistration, VirtualSensorsGetRegistersAndAreAnswered) {
    makeWithSensors();
    const auto sent = pump(virtualTable({0x8C, 0x8D, 0x8E, 0x92, 0x93, 0x94}));
    ASSERT_EQ(sent.size(), 6u);
    const std::uint8_t types[] = {0x8C, 0x8D, 0x8E, 0x92, 0x93, 0x94};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(sent[i].is(0x05, 0x00, 0x00));
        EXPECT_EQ(sent[i][4], 3 + i) << "registers after the wired sensors 1 and 2";
        EXPECT_EQ(sent[i][5], types[i]);
        EXPECT_EQ(sent[i][17], 0x01);
    }
    EXPECT_EQ(controller->phoneRegister(PhoneValue::Longitude), std::optional<std::uint8_t>(3));
    EXPECT_EQ(controller->confirmedEntries(), 6);
    EXPECT_EQ(countErrors(sent), 0u);  // no outcome for a virtual table

    // The same types again keep their registers.
    const auto again = pump(virtualTable({0x8C, 0x8D, 0x8E, 0x92, 0x93}));
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[0][4], 3);
    EXPECT_EQ(again[4][4], 7);
}

TEST_F(SimControllerRegistration, IdleFramesCarryTheConfirmedCount) {
    auto queue = virtualTable({0x8C, 0x8D});
    std::vector<int> counts;
    for (int i = 0; i < 5; ++i) {
        controller->advance(0.05);
        for (const WireFrame& f : take()) {
            if (isIdle(f)) counts.push_back(f[6]);
        }
        if (!queue.empty()) {
            send(queue.front());
            queue.pop_front();
        }
    }
    // Each idle frame is taken before the next frame is sent, so it shows the state one step
    // earlier: 0 before the start, 0 after it, then 1 and 2 after the entries. The end frame
    // leaves the count at 2.
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 1, 2, 2}));
}

TEST_F(SimControllerRegistration, KeepTableExchangeEndsWithOneSuccess) {
    makeWithSensors();
    const auto s1 = wired(1, 0x52);
    std::vector<WireFrame> replies;
    const auto queue = keepTable({s1}, false);
    // The start and the entry take the first two idle frames. The third reports count 1, so the
    // entry is dropped and the end written; the fourth writes the end again as head. The
    // controller sees two end frames and must still report a single outcome.
    const auto written = runTablePump(queue, 6, &replies);
    // start, entry, end (written once when confirmed, once more as head)
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0], queue[0]);
    EXPECT_EQ(written[1], queue[1]);
    EXPECT_EQ(written[2], queue[2]);
    EXPECT_EQ(written[3], queue[2]);
    ASSERT_EQ(countErrors(replies), 1u);
    const auto outcome = *std::find_if(replies.begin(), replies.end(), isError);
    EXPECT_EQ(outcome[4], 5);
    // Byte 7 is 4 for a table written by the app, while a registration started with 05 01 00 ends
    // with 5 there.
    EXPECT_EQ(outcome[7], 4);
    // Sensor 2 was plugged in but not listed, so the keep table drops it.
    ASSERT_EQ(controller->sensors().size(), 1u);
    EXPECT_EQ(controller->sensors()[0].reg, s1.reg);
}

TEST_F(SimControllerRegistration, TwoEntriesFollowTheConfirmationSequence) {
    makeWithSensors();
    std::vector<WireFrame> replies;
    const auto queue = keepTable({wired(1, 0x52), wired(2, 0x72)}, false);
    // Five idle frames are just enough: start, first entry, second entry, and the end twice.
    const auto written = runTablePump(queue, 5, &replies);
    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(written[0], queue[0]);
    EXPECT_EQ(written[1], queue[1]);
    EXPECT_EQ(written[2], queue[2]);
    EXPECT_EQ(written[3], queue[3]);
    EXPECT_EQ(written[4], queue[3]);
    EXPECT_EQ(controller->confirmedEntries(), 2);
    EXPECT_EQ(countErrors(replies), 1u);
}

TEST_F(SimControllerRegistration, ACorruptedEntryIsWrittenAgainUntilTaken) {
    makeWithSensors();
    std::vector<WireFrame> replies;
    const auto queue = keepTable({wired(1, 0x52)}, false);
    auto q = queue;
    send(q.front());  // the start goes through; the first entry arrives damaged
    q.pop_front();
    // The start was sent by hand, so the one damaged write hits the entry. The controller rejects
    // it and its count stays 0, which equals the app's count, so the next idle frame makes the app
    // write the same entry again.
    const auto written = runTablePump(q, 6, &replies, 1);
    EXPECT_EQ(controller->rejected().size(), 1u);
    ASSERT_GE(written.size(), 3u);
    EXPECT_EQ(written[0], queue[1]);
    EXPECT_EQ(written[1], queue[1]);  // resent: the controller did not confirm it
    EXPECT_EQ(controller->confirmedEntries(), 1);
    EXPECT_EQ(countErrors(replies), 1u);
}

TEST_F(SimControllerRegistration, AnEntryWrittenAgainBeforeTheCountArrivedIsNotCountedTwice) {
    makeWithSensors();
    const auto queue = keepTable({wired(1, 0x52), wired(2, 0x72)}, false);
    send(queue[0]);
    send(queue[1]);
    // The count must stay at 1: counting the repeat would make it reach 2 before the second sensor
    // arrived, and the app would take that one as confirmed.
    send(queue[1]);  // the app saw an idle frame sent before the entry arrived
    EXPECT_EQ(controller->confirmedEntries(), 1);
    send(queue[2]);
    send(queue[3]);
    EXPECT_EQ(controller->confirmedEntries(), 2);
    ASSERT_EQ(controller->sensors().size(), 2u);
}

TEST_F(SimControllerRegistration, RemovalTableDropsTheListedSensors) {
    makeWithSensors();
    std::vector<WireFrame> replies;
    const auto queue = keepTable({wired(2, 0x72)}, true);
    // The 3 passed to groupStart() shows up in byte 6 of the start frame; the entries carry theirs
    // in byte 2.
    EXPECT_EQ(queue[0][6], 0x03);
    EXPECT_EQ(queue[1][2], 0x03);
    EXPECT_TRUE(queue[1].valid());
    runTablePump(queue, 6, &replies);
    ASSERT_EQ(controller->sensors().size(), 1u);
    EXPECT_EQ(controller->sensors()[0].reg, 1);
    EXPECT_EQ(countErrors(replies), 1u);
}

TEST_F(SimControllerRegistration, RegisterReportsTheWiredSensorsAndSucceeds) {
    makeWithSensors();
    // Gives the phone sensor a register first, so that the last check can show that registering
    // anew clears it.
    pump(virtualTable({0x8C}));
    ASSERT_TRUE(controller->phoneRegister(PhoneValue::Longitude).has_value());
    const auto sent = pump({WireFrame::make(0x05, 0x01, 0x00)});
    // A start mark (01 03 00), the two wired sensors, an end mark (01 03 01) and the outcome make
    // five frames.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_TRUE(sent[0].is(0x01, 0x03, 0x00));
    EXPECT_EQ(sent[1], wired(1, 0x52).frame());
    EXPECT_EQ(sent[2], wired(2, 0x72).frame());
    EXPECT_TRUE(sent[3].is(0x01, 0x03, 0x01));
    EXPECT_EQ(sent[4], WireFrame::make(0x01, 0x04, 0x00, {5, 0, 0, 5}));
    EXPECT_FALSE(controller->phoneRegister(PhoneValue::Longitude).has_value());
}

TEST_F(SimControllerRegistration, AddNewSensorsReportsWithoutAnOutcome) {
    makeWithSensors();
    const auto sent = pump({WireFrame::make(0x05, 0x02, 0x00)});
    // Start mark, two sensors and end mark, as when registering, but without the closing outcome
    // frame.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(countErrors(sent), 0u);
}

// ---- the controller's own sensors and state requests -----------------------------------

class SimControllerBuiltIn : public SimControllerRegistration {
protected:
    void makeWithBuiltIn() {
        ControllerConfig cfg = quietConfig();
        cfg.sensors = {wired(1, 0x52), wired(2, 0x72)};
        // Works on the configuration, so it has to come before make() builds the controller from
        // it.
        sim::addBuiltInSensors(cfg);
        make(cfg);
    }
    // The register goes to byte 4 and the show flag to byte 7.
    static WireFrame stateRequest(std::uint8_t reg, std::uint8_t show) {
        return WireFrame::make(0x02, 0x06, 0x01, {reg, 0, 0, show});
    }
};

TEST_F(SimControllerBuiltIn, RegisterReportsTheSevenBuiltInSensorsAfterTheWiredOnes) {
    makeWithBuiltIn();
    const auto sent = pump({WireFrame::make(0x05, 0x01, 0x00)});
    ASSERT_EQ(sent.size(), 12u);
    EXPECT_TRUE(sent[0].is(0x01, 0x03, 0x00));
    EXPECT_EQ(sent[1], wired(1, 0x52).frame());
    EXPECT_EQ(sent[2], wired(2, 0x72).frame());
    // Acceleration x, y, z, gyroscope x, y, z, tilt: 51 to 57, kind 2, registers C1 to C7.
    for (int i = 0; i < 7; ++i) {
        // Index 0 is the start mark and 1 and 2 are the wired sensors, so the built-in ones occupy
        // 3 to 9. With the end mark at 10 and the outcome at 11 this makes twelve frames.
        const WireFrame& f = sent[3 + i];
        EXPECT_TRUE(f.is(0x05, 0x00, 0x00)) << i;
        EXPECT_EQ(f[4], 0xC1 + i) << i;
        EXPECT_EQ(f[5], 51 + i) << i;
        EXPECT_EQ(f[17], 0x02) << i;
        EXPECT_TRUE(f.valid()) << i;
    }
    EXPECT_TRUE(sent[10].is(0x01, 0x03, 0x01));
    EXPECT_EQ(sent[11], WireFrame::make(0x01, 0x04, 0x00, {5, 0, 0, 5}));

    // Adding new sensors reports them the same way.
    const auto added = pump({WireFrame::make(0x05, 0x02, 0x00)});
    ASSERT_EQ(added.size(), 11u);
    EXPECT_EQ(added[3][5], 0x33);
    EXPECT_EQ(added[9][5], 0x39);
}

TEST_F(SimControllerBuiltIn, RegistersAreUniqueAcrossWiredBuiltInAndPhoneSensors) {
    ControllerConfig cfg = quietConfig();
    cfg.sensors = {wired(1, 0x52), wired(2, 0x72)};
    sim::SensorReport own;
    own.reg = 3;
    own.type = 0x39;
    own.kind = 0x02;
    // Here the built-in sensor takes register 3, directly after the wired ones. A controller that
    // looked at the wired sensors alone would hand 3 to the phone sensor as well.
    cfg.builtInSensors = {own};
    make(cfg);
    const auto sent = pump(virtualTable({0x8C, 0x8D}));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][4], 4) << "3 is the tilt sensor's";
    EXPECT_EQ(sent[1][4], 5);
}

TEST_F(SimControllerBuiltIn, NoTableRemovesTheBuiltInSensors) {
    makeWithBuiltIn();
    std::vector<WireFrame> replies;
    // A keep table that lists one wired sensor and one built-in one, as the app's save does.
    sim::SensorReport tilt = controller->builtInSensors().back();
    // The tilt entry has to be confirmed like any other, or the pump would repeat it and never
    // reach the end frame. It must not be added to the plugged-in sensors, though.
    runTablePump(keepTable({wired(1, 0x52), tilt}, false), 8, &replies);
    ASSERT_EQ(controller->sensors().size(), 1u) << "the tilt sensor is not plugged in";
    EXPECT_EQ(controller->sensors()[0].reg, 1);
    replies.clear();
    // Listing the sensor for removal is taken without effect: all seven are still there and are
    // still reported below.
    runTablePump(keepTable({tilt}, true), 6, &replies);
    EXPECT_EQ(controller->builtInSensors().size(), 7u);
    const auto sent = pump({WireFrame::make(0x05, 0x02, 0x00)});
    EXPECT_EQ(sent.size(), 10u) << "start, one wired, seven built-in, end";
}

TEST_F(SimControllerBuiltIn, AStateRequestIsAnsweredWithTheRegistersReading) {
    makeWithBuiltIn();
    // The z axis at rest reads gravity: 980 and 66 hundredths.
    send(stateRequest(0xC3, 0));
    auto sent = withoutIdle(take());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].is(0x02, 0x06, 0x00));
    EXPECT_EQ(sent[0][4], 0xC3);
    EXPECT_EQ((sent[0][5] << 8) | sent[0][6], 980);
    EXPECT_EQ(sent[0][7], 66);
    EXPECT_EQ(sent[0][17], 0);

    // Asked to show itself, a wired sensor answers with b17 1 and its battery.
    send(stateRequest(1, 1));
    sent = withoutIdle(take());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][4], 1);
    EXPECT_EQ(sent[0][17], 1);
    EXPECT_EQ((sent[0][8] << 8) | sent[0][9], 4000);

    // Nothing on register 0x40.
    send(stateRequest(0x40, 1));
    EXPECT_TRUE(withoutIdle(take()).empty());
}
