// Reassembly and checking of the controller's byte stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ServiceTestKit.h"
#include "engine/Log.h"

using namespace linktest;

namespace {

class Reception : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        markers_ = std::make_unique<EventLog>("correctionSix", 1);
    }
    void TearDown() override {
        markers_.reset();
        LinkTest::TearDown();
    }
    // b4 of every marker frame accepted so far, in order.
    std::vector<int> accepted() const {
        std::vector<int> ids;
        for (const Bytes& data : markers_->seen) ids.push_back(data.at(0));
        return ids;
    }
    void deliverInChunks(const Bytes& stream, std::size_t chunk) {
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            // min() shortens the last piece: 240 bytes in chunks of 33 give seven full pieces and
            // one of 9.
            deliver(Bytes(stream.begin() + at, stream.begin() + std::min(stream.size(), at + chunk)));
        }
    }

    // A pointer lets the log begin after the base set-up and end before the base tear-down; a
    // plain member would outlive TearDown().
    std::unique_ptr<EventLog> markers_;
};

// Frames carry the ids 1 to frames, so oneTo(frames) is what a stream without loss must yield in
// accepted().
Bytes streamOf(int frames) {
    Bytes stream;
    for (int i = 1; i <= frames; ++i) {
        const Frame f = marker(i);
        stream.insert(stream.end(), f.begin(), f.end());
    }
    return stream;
}

std::vector<int> oneTo(int n) {
    std::vector<int> ids;
    for (int i = 1; i <= n; ++i) ids.push_back(i);
    return ids;
}

}  // namespace

TEST_F(Reception, WholeFrameIsAcceptedAndShakesHandsOnce) {
    EventLog shaken("deviceShakeHandle");
    deliver(marker(1));
    deliver(marker(2));
    EXPECT_EQ(accepted(), (std::vector<int>{1, 2}));
    EXPECT_EQ(shaken.count(), 1u);
    EXPECT_TRUE(link()->getIsShakeHands());
    EXPECT_TRUE(link()->getIsConnected());
    EXPECT_TRUE(link()->getReceiveBuffer().empty());
}

// A disconnection clears the handshake state, so the next accepted frame raises the event a second
// time.
TEST_F(Reception, HandshakeIsRaisedAgainAfterADisconnection) {
    EventLog shaken("deviceShakeHandle");
    deliver(marker(1));
    link()->deviceDisconnected();
    deliver(marker(2));
    EXPECT_EQ(shaken.count(), 2u);
}

TEST_F(Reception, AStreamCutAtEveryOffsetLosesNoFrame) {
    const Bytes stream = streamOf(3);
    // Both ends are included: cut 0 and cut 60 make one delivery empty and the other the whole
    // stream.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        markers_->seen.clear();
        deliver(Bytes(stream.begin(), stream.begin() + cut));
        deliver(Bytes(stream.begin() + cut, stream.end()));
        EXPECT_EQ(accepted(), oneTo(3)) << "cut at " << cut;
        EXPECT_TRUE(link()->getReceiveBuffer().empty()) << "cut at " << cut;
    }
}

TEST_F(Reception, AStreamCutTwiceLosesNoFrame) {
    const Bytes stream = streamOf(2);
    for (std::size_t a = 0; a <= stream.size(); ++a) {
        // b starts at a, so the middle piece may be empty. For 40 bytes that makes 861 pairs, and
        // ASSERT stops at the first bad one.
        for (std::size_t b = a; b <= stream.size(); ++b) {
            markers_->seen.clear();
            deliver(Bytes(stream.begin(), stream.begin() + a));
            deliver(Bytes(stream.begin() + a, stream.begin() + b));
            deliver(Bytes(stream.begin() + b, stream.end()));
            ASSERT_EQ(accepted(), oneTo(2)) << "cuts at " << a << " and " << b;
        }
    }
}

TEST_F(Reception, ChunksOfAnySizeFrameTheWholeStream) {
    const Bytes stream = streamOf(12);
    // The sizes sit around the 20-byte frame: 19 and 21 shift the frame border by one byte on each
    // delivery, and 240 is the whole stream of 12 frames at once.
    for (std::size_t chunk : {1u, 7u, 19u, 20u, 21u, 33u, 40u, 41u, 240u}) {
        markers_->seen.clear();
        deliverInChunks(stream, chunk);
        EXPECT_EQ(accepted(), oneTo(12)) << chunk << "-byte chunks";
        EXPECT_TRUE(link()->getReceiveBuffer().empty()) << chunk << "-byte chunks";
    }
}

TEST_F(Reception, SeveralFramesInOneDeliveryAreAllAcceptedInOrder) {
    deliver(concat({marker(1), marker(2), marker(3)}));
    EXPECT_EQ(accepted(), (std::vector<int>{1, 2, 3}));
}

TEST_F(Reception, TheStartOfTheNextFrameWaitsInTheBuffer) {
    const Frame next = marker(2);
    Bytes delivery = bytesOf(marker(1));
    delivery.insert(delivery.end(), next.begin(), next.begin() + 7);
    deliver(delivery);
    EXPECT_EQ(accepted(), (std::vector<int>{1}));
    EXPECT_EQ(link()->getReceiveBuffer(), Bytes(next.begin(), next.begin() + 7));
    deliver(Bytes(next.begin() + 7, next.end()));
    EXPECT_EQ(accepted(), (std::vector<int>{1, 2}));
}

// The cases the reception rules name one by one.
TEST_F(Reception, SevenThenThirteenBytesCompleteAFrame) {
    const Frame f = marker(5);
    deliver(Bytes(f.begin(), f.begin() + 7));
    EXPECT_TRUE(accepted().empty());
    EXPECT_EQ(link()->getReceiveBuffer().size(), 7u);
    deliver(Bytes(f.begin() + 7, f.end()));
    EXPECT_EQ(accepted(), (std::vector<int>{5}));
}

TEST_F(Reception, SevenThenTwentyWithTheNextStartKeepsItsSevenBytes) {
    const Frame first = marker(1);
    const Frame second = marker(2);
    deliver(Bytes(first.begin(), first.begin() + 7));
    Bytes delivery(first.begin() + 7, first.end());
    delivery.insert(delivery.end(), second.begin(), second.begin() + 7);
    // 13 + 7 is exactly one frame's length. A receiver that took a 20-byte delivery for a frame by
    // its size would lose both frames here.
    ASSERT_EQ(delivery.size(), 20u);
    deliver(delivery);
    EXPECT_EQ(accepted(), (std::vector<int>{1}));
    EXPECT_EQ(link()->getReceiveBuffer(), Bytes(second.begin(), second.begin() + 7));
}

TEST_F(Reception, SevenThenTwentyWithoutAStartDropsTheTail) {
    const Frame first = marker(1);
    deliver(Bytes(first.begin(), first.begin() + 7));
    Bytes delivery(first.begin() + 7, first.end());
    // None of these bytes is 0x55, so no frame can begin in the tail and there is nothing to wait
    // for.
    for (int b : {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07})
        delivery.push_back(static_cast<unsigned char>(b));
    deliver(delivery);
    EXPECT_EQ(accepted(), (std::vector<int>{1}));
    EXPECT_TRUE(link()->getReceiveBuffer().empty());
}

TEST_F(Reception, LeadingBytesThatCannotStartAFrameAreDropped) {
    const Frame f = marker(3);
    Bytes delivery{0x01, 0x02, 0xAA};
    delivery.insert(delivery.end(), f.begin(), f.begin() + 10);
    deliver(delivery);
    EXPECT_EQ(link()->getReceiveBuffer(), Bytes(f.begin(), f.begin() + 10));
    deliver(Bytes(f.begin() + 10, f.end()));
    EXPECT_EQ(accepted(), (std::vector<int>{3}));
}

TEST_F(Reception, GarbageBetweenFramesLosesNoGoodFrame) {
    // The 0x55 bytes in here look like frame starts. After such a start fails its checks the
    // search has to go on from the next byte, because skipping 20 bytes would cut into marker 2.
    const Bytes garbage{0x00, 0x55, 0x13, 0xAA, 0x55, 0x55, 0x01};
    Bytes stream = bytesOf(marker(1));
    stream.insert(stream.end(), garbage.begin(), garbage.end());
    const Frame second = marker(2);
    stream.insert(stream.end(), second.begin(), second.end());
    // A frame whose end was lost, followed by a good one.
    const Frame cut = marker(9);
    // The 11 bytes of marker 9 need 9 more, which are then the first bytes of marker 3. Discarding
    // all 20 would lose that good frame.
    stream.insert(stream.end(), cut.begin(), cut.begin() + 11);
    const Frame third = marker(3);
    stream.insert(stream.end(), third.begin(), third.end());
    for (std::size_t chunk : {1u, 5u, 20u, 33u, 40u, 1000u}) {
        markers_->seen.clear();
        deliverInChunks(stream, chunk);
        EXPECT_EQ(accepted(), (std::vector<int>{1, 2, 3})) << chunk << "-byte chunks";
    }
}

TEST_F(Reception, AWaitingPartialFrameGivesWayToAWholeFrame) {
    const Frame stale = marker(7);
    // The eleven missing bytes do not come. The nine must make way without costing marker 8 a
    // byte, and leave nothing in the buffer.
    deliver(Bytes(stale.begin(), stale.begin() + 9));
    deliver(marker(8));
    EXPECT_EQ(accepted(), (std::vector<int>{8}));
    EXPECT_TRUE(link()->getReceiveBuffer().empty());
}

struct BadFrame {
    const char* what;
    int index;
    int value;
};

class BadFrames : public Reception, public ::testing::WithParamInterface<BadFrame> {};

TEST_P(BadFrames, AreDroppedWithoutEffect) {
    Frame frame = marker(4);
    frame[static_cast<std::size_t>(GetParam().index)] = static_cast<unsigned char>(GetParam().value);
    engine::Log::clearRecent();
    deliver(frame);
    EXPECT_TRUE(accepted().empty());
    EXPECT_FALSE(link()->getIsShakeHands());
    // The log line belongs to the checksum check, so the start and end cases, which fail on a
    // fixed byte, are not held to it.
    if (frame[0] == 0x55 && frame[19] == 0xAA) {
        EXPECT_TRUE(engine::Log::recentContains("char18 = "));
    }
    // The stream goes on: the next good frame is taken.
    deliver(marker(5));
    EXPECT_EQ(accepted(), (std::vector<int>{5}));
}

// Changing b6 spoils the checksum without touching b18, while the first case alters b18 itself;
// the last two break the fixed bytes 0x55 and 0xAA.
INSTANTIATE_TEST_SUITE_P(Checks, BadFrames,
                         ::testing::Values(BadFrame{"checksum", 18, 0x00}, BadFrame{"payload", 6, 0x99},
                                           BadFrame{"start", 0, 0x54}, BadFrame{"end", 19, 0xAB}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Reception, ABadChecksumLogsOneLineWithBothBytes) {
    Frame frame = make(1, 4, 0, {{4, 2}});
    const unsigned char good = frame[18];
    frame[18] = static_cast<unsigned char>(good ^ 0x01);
    engine::Log::clearRecent();
    deliver(frame);
    char expected[64];
    // The log gives the calculated byte first and the received one second, in two-digit lower-case
    // hex; the text is matched letter for letter.
    std::snprintf(expected, sizeof expected, "char18 = %02x,BayteArray18 = %02x", good, frame[18]);
    EXPECT_TRUE(engine::Log::recentContains(expected));
    EXPECT_TRUE(link()->getReceiveBuffer().empty());
}

TEST_F(Reception, CheckOXRAppliesTheThreeChecks) {
    Frame good = marker(1);
    EXPECT_TRUE(link()->checkOXR(good.data()));
    Frame badStart = good;
    badStart[0] = 0x56;
    EXPECT_FALSE(link()->checkOXR(badStart.data()));
    Frame badSum = good;
    badSum[18] ^= 0xFF;
    EXPECT_FALSE(link()->checkOXR(badSum.data()));
    EXPECT_FALSE(link()->checkOXR(nullptr));
}

TEST_F(Reception, EmptyAndNullDeliveriesChangeNothing) {
    const Frame f = marker(1);
    deliver(Bytes(f.begin(), f.begin() + 5));
    deliver(Bytes{});
    // The length claims 12 bytes, so the null pointer has to be caught before the length is used.
    // The 5 waiting bytes must survive both calls.
    link()->bytesReceived(nullptr, 12);
    EXPECT_EQ(link()->getReceiveBuffer().size(), 5u);
    deliver(Bytes(f.begin() + 5, f.end()));
    EXPECT_EQ(accepted(), (std::vector<int>{1}));
}

TEST_F(Reception, SensorUpdateStateRoutesIdleFramesAwayFromThePumps) {
    shakeHands();
    link()->SwitchState(4);
    // With this state set, an idle frame releases nothing and the mode switch stays queued;
    // setting the normal state lets the same command go.
    link()->setUpdateAllStateType(UpdateStateSensorFirmware);
    EXPECT_TRUE(onIdle().empty());
    EXPECT_EQ(link()->getCommandQueueSize(), 1u);
    link()->setUpdateAllStateType(UpdateStateNormal);
    EXPECT_EQ(onIdle().size(), 1u);
}

TEST_F(Reception, EveryAcceptedFrameRestartsTheSilenceCounter) {
    deliver(marker(1));
    link()->blueUpdate(2.5f);
    EXPECT_FLOAT_EQ(link()->getSilenceSeconds(), 2.5f);
    deliver(marker(2));
    EXPECT_FLOAT_EQ(link()->getSilenceSeconds(), 0.0f);
}

TEST_F(Reception, PrintMessageTracesTwentyBytesWhenAsked) {
    engine::Log::clearRecent();
    const Frame f = make(1, 4, 0);
    link()->printMessage("title", f.data(), false);
    EXPECT_FALSE(engine::Log::recentContains("title->"));
    link()->printMessage("title", f.data(), true);
    EXPECT_TRUE(engine::Log::recentContains("title->55 01 04 00 00 "));
}

namespace {

// Seeded random streams with marker frames placed between random bytes, delivered in random
// pieces: every placed frame is accepted, in order, whatever the bytes around it make of it.
TEST_F(Reception, EveryFramePlacedInRandomBytesIsAccepted) {
    // 16 MiB, shared by the four seeds, so each stream is about 4 MiB.
    constexpr std::size_t kStreamBytes = 16u << 20;
    std::size_t placedInAll = 0;
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        // The standard fixes the sequence of mt19937, so a failing seed gives the same random
        // numbers again.
        std::mt19937 random(seed);
        Bytes stream;
        stream.reserve(kStreamBytes / 4 + 64);
        std::vector<int> placed;
        // Offsets where a delivery must end (the decoys below).
        std::vector<std::size_t> cuts;
        while (stream.size() < kStreamBytes / 4) {
            const std::size_t gap = random() % 48;
            for (std::size_t i = 0; i < gap; ++i) stream.push_back(static_cast<unsigned char>(random()));
            // Ids run from 1 to 250 and start over, so they fit in one byte and are not unique
            // within a stream.
            const int id = static_cast<int>(placed.size() % 250) + 1;
            const Frame f = marker(id);
            if (random() % 8 == 0) {
                // A decoy: six random bytes before the frame that, with its first fourteen, pass
                // every check (the marker's 0xAA at 13 ends it, its 0 at 12 is the checksum),
                // and a delivery that ends with it. The real frame runs on into the next one.
                Frame decoy{};
                decoy[0] = 0x55;
                decoy[1] = decoy[2] = decoy[3] = 0xEE;
                decoy[4] = static_cast<unsigned char>(random());
                std::copy(f.begin(), f.begin() + 14, decoy.begin() + 6);
                unsigned char sum = 0;
                // b18 is already fixed by the copied marker bytes, so b5 is the free byte: the
                // loop XORs the first 18 bytes with b5 taken as zero, and b5 is then set so that
                // the full XOR equals b18.
                for (int i = 0; i < 18; ++i) sum ^= i == 5 ? 0 : decoy[static_cast<std::size_t>(i)];
                decoy[5] = static_cast<unsigned char>(sum ^ decoy[18]);
                ASSERT_EQ(QVCommand::checksumOf(decoy.data()), decoy[18]);
                ASSERT_EQ(decoy[19], 0xAA);
                // Just six bytes go in, since the other fourteen are the real marker's. With the
                // decoy at offset 100 the marker begins at 106 and ends before 126, and the cut at
                // 106 + 14 = 120 ends a delivery inside it.
                stream.insert(stream.end(), decoy.begin(), decoy.begin() + 6);
                cuts.push_back(stream.size() + 14);
            }
            stream.insert(stream.end(), f.begin(), f.end());
            placed.push_back(id);
        }
        markers_->seen.clear();
        std::size_t nextCut = 0;
        for (std::size_t at = 0; at < stream.size();) {
            while (nextCut < cuts.size() && cuts[nextCut] <= at) ++nextCut;
            // Pieces are 1 to 300 bytes. Cuts at or before the current offset have been skipped
            // above, so the difference taken below is above zero and each step moves forward.
            std::size_t piece = std::min<std::size_t>(stream.size() - at, 1 + random() % 300);
            if (nextCut < cuts.size()) piece = std::min(piece, cuts[nextCut] - at);
            link()->bytesReceived(stream.data() + at, static_cast<int>(piece));
            at += piece;
        }
        // Random bytes may make a frame of their own now and then; the placed ones are all there.
        const std::vector<int> got = accepted();
        // Matches placed as a subsequence of got: a stray frame is stepped over, and found
        // advances only on the id expected next. It has to reach placed.size().
        std::size_t found = 0;
        for (std::size_t i = 0; i < got.size() && found < placed.size(); ++i)
            found += got[i] == placed[found];
        EXPECT_EQ(found, placed.size())
            << "seed " << seed << ": frame " << found << " of " << placed.size() << " lost";
        placedInAll += placed.size();
    }
    // Keeps the test from passing on a nearly empty run. A placed frame takes about 44 bytes on
    // average, 20 of its own, 23.5 of gap and 0.75 of decoys, so 16 MiB holds about 379000.
    EXPECT_GT(placedInAll, 300000u);
}

}  // namespace
