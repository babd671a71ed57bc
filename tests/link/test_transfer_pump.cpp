// The firmware and voice-library transfer against a recorded Java part: the
// query bytes, the 3.0 s wait, 20-byte data frames one per idle frame, 200-byte
// frames as ten pieces every 0.02 s, the query results, and every way a
// transfer can end without success.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TransferTestKit.h"
#include "app/PopMenu.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

using linktest::EventLog;
using linktest::show;
using transfertest::Bytes;
using transfertest::counting;
using transfertest::entry;
using transfertest::Frame;

namespace {

const char* const kStartMain30 = "55 01 03 00 02 01 C8 00 00 00 00 1E 00 00 00 00 00 00 82 AA";
const char* const kEndMain30 = "55 01 03 01 02 01 C8 00 00 00 00 1E 00 00 00 00 00 00 83 AA";

int dialogsOnScreen() {
    int count = 0;
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        if (dynamic_cast<PopMenu*>(child)) ++count;
    }
    return count;
}

class TransferPump : public transfertest::TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        writeFile("sensor/main.bin", counting(30));
    }
    bool pending(const char* key) {
        return engine::Director::getInstance()->getScheduler()->isScheduled(key, link());
    }
    // Query, acceptance and the start frame of main.bin.
    void startMain() {
        link()->firmwareStringNameCallfunc({entry("3", "main.bin", "2.3.1")}, 1);
        ASSERT_EQ(onIdle().size(), 1u);
        queryReply(1);
        const auto start = onIdle();
        ASSERT_EQ(start.size(), 1u);
        ASSERT_EQ(show(start[0]), kStartMain30);
    }
    void expectNothingLeft() {
        EXPECT_EQ(link()->getFileQueueSize(), 0u);
        EXPECT_EQ(link()->getChunkQueueSize(), 0u);
        EXPECT_FALSE(pending("updateFile"));
        EXPECT_FALSE(pending("newByteMessage"));
        EXPECT_FALSE(link()->isTransferPending());
    }
};

struct QueryCase {
    const char* id;
    const char* version;
    int what;
    const char* bytes;
};

TEST_F(TransferPump, TheQueryCarriesGroupDeviceFileAndVersion) {
    writeFile("sound/7.bin", counting(5));
    writeFile("sensor/b.bin", counting(5));
    const QueryCase cases[] = {
        // b9 minor, b10 2 x major + patch.
        {"3", "2.3.1", 1, "55 01 03 04 01 C8 00 00 00 03 05 00 00 00 00 00 00 00 9C AA"},
        {"1", "1.0", 1, "55 01 03 04 01 CA 00 00 00 00 00 00 00 00 00 00 00 00 98 AA"},
        {"2", "10.4.0", 1, "55 01 03 04 01 CB 00 00 00 04 14 00 00 00 00 00 00 00 89 AA"},
        {"7", "1.2.1", 2, "55 01 03 04 02 CB 07 00 00 02 03 00 00 00 00 00 00 00 9C AA"},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.id);
        link()->firmwareStringNameCallfunc({entry(c.id, c.what == 2 ? "7.bin" : "b.bin", c.version)}, c.what);
        EXPECT_EQ(link()->getSendType(), SendTypeFileTransfer);
        EXPECT_EQ(link()->getFireQueryResult(), -1);
        const auto sent = onIdle();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(show(sent[0]), c.bytes);
        link()->setFirmwareStruct({});
    }
    // A list only queried: flag 1 in b11.
    link()->getVoliceLibraryData({entry("9", "", "1.1.0")});
    link()->updateFirmQueryCallfun("9", 2);
    const auto sent = onIdle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(show(sent[0]), "55 01 03 04 02 CB 09 00 00 01 02 01 00 00 00 00 00 00 91 AA");
    // Nothing to query, or a kind without a device: nothing is queued.
    link()->setFirmwareStructVersion({});
    link()->updateFirmQueryCallfun("9", 2);
    link()->setFirmwareStruct({entry("4", "b.bin", "1.0.0")});
    link()->updateFirmQueryCallfun("4", 1);
    EXPECT_EQ(link()->getFileQueueSize(), 0u);
}

TEST_F(TransferPump, TheFollowUpListKeepsOnlyIdsNotBeingSent) {
    link()->setFirmwareStruct({entry("2", "a", "1"), entry("5", "b", "1")});
    const auto kept =
        link()->getFirmwareData({entry("1", "", "1"), entry("2", "", "1"), entry("3", "", "1")});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].id, "1");
    EXPECT_EQ(kept[1].id, "3");
    EXPECT_EQ(link()->getFirmwareStructVersion().size(), 2u);
}

TEST_F(TransferPump, TwentyByteFramesLeaveOnePerIdleFrameThreeSecondsAfterTheStart) {
    EventLog left(BlueService::eventName(LinkEvent::LeftNumMessage), 4);
    EventLog results(BlueService::eventName(LinkEvent::QueryResult), 1);
    startMain();
    ASSERT_EQ(results.count(), 1u);
    EXPECT_EQ(results.seen[0][0], 1);
    EXPECT_TRUE(pending("updateFile"));

    pass(2.95f);
    EXPECT_TRUE(onIdle().empty()) << "the data waits 3.0 s after the start frame left";
    pass(0.1f);
    EXPECT_FALSE(pending("updateFile")) << "a one-shot";
    EXPECT_EQ(link()->getMaxNum(), 4);
    std::vector<std::string> sent;
    for (int i = 0; i < 5; ++i) {
        for (const auto& f : onIdle()) sent.push_back(show(f));
    }
    const std::vector<std::string> expected = {
        "55 01 03 02 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 5A AA",
        "55 01 03 02 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 46 AA",
        "55 01 03 02 1D 1E 00 00 00 00 00 00 00 00 00 00 00 00 56 AA",
        kEndMain30,
    };
    EXPECT_EQ(sent, expected);
    // The progress count includes the frame now leaving: 4, 3, 2, 1 after the query and start.
    ASSERT_GE(left.count(), 4u);
    std::vector<int> counts;
    for (std::size_t i = left.count() - 4; i < left.count(); ++i) {
        int n = 0;
        std::memcpy(&n, left.seen[i].data(), sizeof n);
        counts.push_back(n);
    }
    EXPECT_EQ(counts, (std::vector<int>{4, 3, 2, 1}));
    endResult(5);
    EXPECT_TRUE(link()->getFirmwareStruct().empty());
    expectNothingLeft();
}

TEST_F(TransferPump, LongFramesGoAsTenPiecesEveryFiftiethOfASecondAndAFailedPieceIsSentAgain) {
    modeReply(2, 1);
    ASSERT_EQ(link()->geteUpdateFirmSendType(), UpdateFirmFrames200);
    startMain();
    EXPECT_TRUE(link()->getGUJIANGENGXIN());
    pass(3.05f);
    ASSERT_EQ(link()->getFileQueueSize(), 2u);  // one long data frame and the end frame

    EXPECT_TRUE(onIdle().empty()) << "the long frame goes as pieces, not as a write";
    EXPECT_EQ(link()->getChunkQueueSize(), 10u);
    pass(0.02f);
    EXPECT_EQ(takePieces().size(), 1u);
    failPieces_ = 2;
    pass(0.06f);
    EXPECT_EQ(failedPieces_, 2);
    EXPECT_EQ(takePieces().size(), 1u) << "a failed piece is kept and goes on a later tick";
    EXPECT_TRUE(onIdle().empty()) << "no frame while pieces wait";
    pass(0.16f);
    EXPECT_EQ(takePieces().size(), 8u);
    pass(0.02f);
    EXPECT_EQ(link()->getChunkQueueSize(), 0u);
    EXPECT_FALSE(pending("newByteMessage"));
    ASSERT_EQ(onIdle().size(), 1u);  // the end frame
    endResult(5);

    // The pieces are the long frame in order: 194 file bytes, XOR of bytes 0-197 in 198.
    startMain();  // again, to read the pieces from the start
    pass(3.05f);
    ASSERT_TRUE(onIdle().empty());
    pass(0.2f);
    Bytes joined;
    for (const Bytes& piece : takePieces()) {
        EXPECT_EQ(piece.size(), 20u);
        joined.insert(joined.end(), piece.begin(), piece.end());
    }
    ASSERT_EQ(joined.size(), 200u);
    EXPECT_EQ(testhex::text(joined.data(), 4), "55 01 03 02");
    EXPECT_EQ(Bytes(joined.begin() + 4, joined.begin() + 34), counting(30));
    EXPECT_EQ(Bytes(joined.begin() + 34, joined.begin() + 198), Bytes(164, 0));
    EXPECT_EQ(joined[198], 0x4A);
    EXPECT_EQ(joined[199], 0xAA);
    const auto end = onIdle();
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(show(end[0]), kEndMain30);
}

TEST_F(TransferPump, QueryResultsDecideWhatComesNext) {
    writeFile("sensor/b.bin", counting(3));
    EventLog results(BlueService::eventName(LinkEvent::QueryResult), 1);
    for (int refusal : {2, 4}) {
        SCOPED_TRACE(refusal);
        link()->firmwareStringNameCallfunc({entry("3", "main.bin", "1.0.0"), entry("1", "b.bin", "1.0.0")},
                                           1);
        ASSERT_EQ(onIdle().size(), 1u);
        link()->setFirmwareStructVersion({entry("8", "", "1.0.0")});
        queryReply(refusal);
        EXPECT_TRUE(link()->getFirmwareStruct().empty());
        EXPECT_TRUE(link()->getFirmwareStructVersion().empty());
        EXPECT_TRUE(onIdle().empty());
        expectNothingLeft();
    }
    // 3: this file is skipped and the next one is asked about.
    link()->firmwareStringNameCallfunc({entry("3", "main.bin", "1.0.0"), entry("1", "b.bin", "1.2.0")}, 1);
    ASSERT_EQ(onIdle().size(), 1u);
    queryReply(3);
    ASSERT_EQ(link()->getFirmwareStruct().size(), 1u);
    auto next = onIdle();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(show(next[0]).substr(0, 35), "55 01 03 04 01 CA 00 00 00 02 02 00");
    // 3 on the last file: the follow-up list is asked about, flag 1.
    link()->setFirmwareStructVersion({entry("1", "", "1.0.0")});
    queryReply(3);
    next = onIdle();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(show(next[0]).substr(0, 35), "55 01 03 04 01 CA 00 00 00 00 02 01");
    EXPECT_EQ(results.count(), 4u);
    for (const auto& seen : results.seen) EXPECT_NE(seen[0], 1);
}

TEST_F(TransferPump, AFileThatIsMissingEmptyOrNamedOutsideItsFolderIsNeverSent) {
    writeFile("sensor/empty.bin", {});
    writeFile("sensor/x.bin", counting(4));
    for (const char* name : {"absent.bin", "empty.bin", "../sensor/x.bin", "", "sub/x.bin"}) {
        SCOPED_TRACE(name);
        const int before = dialogsOnScreen();
        link()->firmwareStringNameCallfunc({entry("3", "x.bin", "1.0.0"), entry("1", name, "1.0.0")}, 1);
        EXPECT_TRUE(onIdle().empty());
        EXPECT_TRUE(link()->getFirmwareStruct().empty());
        pass(0.05f);
        EXPECT_EQ(dialogsOnScreen(), before + 1) << "the data-error dialog tells the user";
    }
    // A file that goes after its query was accepted: no start frame, no end frame.
    link()->firmwareStringNameCallfunc({entry("3", "x.bin", "1.0.0")}, 1);
    ASSERT_EQ(onIdle().size(), 1u);
    engine::FileUtils::getInstance()->removeFile(engine::FileUtils::getInstance()->getWritablePath() +
                                                 "sensor/x.bin");
    queryReply(1);
    EXPECT_TRUE(onIdle().empty());
    expectNothingLeft();
}

TEST_F(TransferPump, ALinkLostAnywhereLeavesNoTimerQueueOrPieceAndTheNextAttemptWorks) {
    modeReply(2, 1);
    // During the wait, and among the pieces.
    for (int at : {0, 1}) {
        SCOPED_TRACE(at);
        startMain();
        if (at == 1) {
            pass(3.05f);
            ASSERT_TRUE(onIdle().empty());
            pass(0.06f);
            ASSERT_GT(link()->getChunkQueueSize(), 0u);
        }
        link()->deviceDisconnected();
        expectNothingLeft();
        EXPECT_TRUE(link()->getFirmwareStruct().empty());
        EXPECT_FALSE(link()->getGUJIANGENGXIN());
        pass(4.0f);
        EXPECT_EQ(link()->getFileQueueSize(), 0u) << "no data after the wait";
        takePieces();
        shakeHands();
        EXPECT_TRUE(takeWritten().empty());
        modeReply(2, 1);
    }
    startMain();
    pass(3.05f);
    ASSERT_TRUE(onIdle().empty());
    pass(0.2f);
    EXPECT_EQ(takePieces().size(), 10u);
}

TEST_F(TransferPump, AControllerThatFallsSilentHasTheTransferGivenUp) {
    link()->firmwareStringNameCallfunc({entry("3", "main.bin", "2.3.1")}, 1);
    ASSERT_EQ(onIdle().size(), 1u);
    // A late answer is still taken.
    pass(5.0f);
    queryReply(1);
    ASSERT_EQ(onIdle().size(), 1u);
    pass(3.05f);
    // Then nothing more: no idle frame takes the data.
    const int before = dialogsOnScreen();
    pass(9.0f);
    EXPECT_TRUE(link()->isTransferPending());
    pass(2.0f);
    expectNothingLeft();
    EXPECT_TRUE(link()->getFirmwareStruct().empty());
    EXPECT_EQ(dialogsOnScreen(), before + 1);
    // An end frame the controller never answers is given up the same way.
    startMain();
    pass(3.05f);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(onIdle().size(), 1u);
    EXPECT_TRUE(link()->isTransferPending());
    pass(11.0f);
    EXPECT_FALSE(link()->isTransferPending());
    EXPECT_TRUE(link()->getFirmwareStruct().empty());
}

TEST_F(TransferPump, AFailureCodeEndsTheFileAndTheNextAttemptStartsClean) {
    modeReply(2, 1);
    startMain();
    pass(3.05f);
    ASSERT_TRUE(onIdle().empty());
    pass(0.06f);
    EventLog errors(BlueService::eventName(LinkEvent::ErrorMessgae), 20);
    endResult(4);
    ASSERT_EQ(errors.count(), 1u);
    expectNothingLeft();
    EXPECT_FALSE(link()->getGUJIANGENGXIN());
    takePieces();
    startMain();
    pass(3.05f);
    ASSERT_TRUE(onIdle().empty());
    pass(0.2f);
    const auto pieces = takePieces();
    ASSERT_EQ(pieces.size(), 10u);
    EXPECT_EQ(testhex::text(pieces[0].data(), 5), "55 01 03 02 01") << "no piece left from the failed file";
}

TEST_F(TransferPump, TheAlternativePathQueuesTheWholeFileAndPacesItByTheIdleFramesFlag) {
    link()->firmwareStringNameCallfunc({entry("3", "main.bin", "2.3.1")}, 1);
    ASSERT_EQ(onIdle().size(), 1u);
    link()->setIsNewVersion(2);
    queryReply(1);
    EXPECT_EQ(link()->getIsSendStartData(), 1);
    EXPECT_EQ(link()->getMaxNum(), 5) << "start, three data frames and the end, at once";
    auto sent = onIdle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(show(sent[0]), kStartMain30);
    EXPECT_EQ(link()->getIsSendStartData(), 2);
    EXPECT_TRUE(onIdle().empty()) << "b4 of the idle frame is 0: the controller is not ready";
    std::vector<std::string> rest;
    for (int i = 0; i < 5; ++i) {
        for (const auto& f : [&] {
                 deliver(linktest::make(1, 2, 0, {{4, 1}}));
                 return takeWritten();
             }())
            rest.push_back(show(f));
    }
    ASSERT_EQ(rest.size(), 4u);
    EXPECT_EQ(rest[0].substr(0, 14), "55 01 03 02 01");
    EXPECT_EQ(rest[3], kEndMain30);
}

}  // namespace
