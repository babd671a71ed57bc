// Injected faults: bad checksums, chunking of the outgoing stream, garbage,
// silence, a dropped link, and writes the controller cannot take.

#include "ControllerTestKit.h"

#include "controller/ControllerTypes.h"

using namespace simtest;
using sim::ChunkPolicy;
using sim::ControllerConfig;
using sim::WireFrame;

namespace {

// The expected bytes come from WireFrame itself, so comparisons check order, count and cuts, not
// the idle frame's own layout.
Bytes idleStream(int frames) {
    Bytes out;
    const Bytes one = WireFrame::make(0x01, 0x02, 0x00).toVector();
    for (int i = 0; i < frames; ++i) out.insert(out.end(), one.begin(), one.end());
    return out;
}

}  // namespace

// SetUp gives each test a fresh, connected controller with an idle pace of 0.05 s, so a time
// passed to advance reads as a frame count: 0.15 is three frames.
class SimControllerFaults : public ControllerFixture {};

TEST_F(SimControllerFaults, CorruptsTheChecksumOfTheNextFramesOnly) {
    controller->corruptChecksums(2);
    controller->advance(0.15);
    const auto f = take();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_FALSE(f[0].hasValidChecksum());
    EXPECT_TRUE(f[0].hasValidStart());
    EXPECT_TRUE(f[0].hasValidEnd());
    EXPECT_FALSE(f[1].hasValidChecksum());
    // The count of two is used up by now. Byte 18 is the checksum, pinned to a literal so the
    // check does not rest on valid() alone.
    EXPECT_TRUE(f[2].valid());
    EXPECT_EQ(f[2][18], 0x56);
}

TEST_F(SimControllerFaults, CorruptionAppliesToRepliesAsWell) {
    controller->corruptChecksums(1);
    // No time passes here, so the reply is the first frame out and takes the single corruption;
    // its type bytes still match.
    send(handshake());
    const auto f = take();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_TRUE(f[0].is(0x01, 0x01, 0x01));
    EXPECT_FALSE(f[0].valid());
}

TEST_F(SimControllerFaults, WholeFramesGoOutOneDeliveryEach) {
    controller->advance(0.2);
    ASSERT_EQ(wire.deliveries.size(), 4u);
    for (const Bytes& d : wire.deliveries) EXPECT_EQ(d.size(), 20u);
}

class SimControllerChunking : public ControllerFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SimControllerChunking, FixedChunksCutTheStreamAtEveryOffset) {
    const auto size = std::size_t(GetParam());
    controller->setChunkPolicy(ChunkPolicy::fixed(size));
    controller->advance(0.2);  // one burst of four idle frames, 80 bytes
    EXPECT_EQ(wire.stream(), idleStream(4));
    ASSERT_FALSE(wire.deliveries.empty());
    for (std::size_t i = 0; i + 1 < wire.deliveries.size(); ++i) EXPECT_EQ(wire.deliveries[i].size(), size);
    // What is left when the burst ends goes out at once instead of waiting for a full chunk. Size
    // 7 gives eleven chunks and a tail of 3; size 40 divides 80 evenly, so its tail is a full 40.
    const std::size_t tail = 80 % size == 0 ? std::min<std::size_t>(size, 80) : 80 % size;
    EXPECT_EQ(wire.deliveries.back().size(), tail);

    // A single frame: the first cut falls at byte `size`.
    wire.clear();
    controller->advance(0.05);
    EXPECT_EQ(wire.stream(), idleStream(1));
    EXPECT_EQ(wire.deliveries.front().size(), std::min<std::size_t>(size, 20));
}

// Range leaves out its end, so the sizes run from 1 to 45: cuts inside a frame, on the frame
// boundaries at 20 and 40, and chunks longer than two frames.
INSTANTIATE_TEST_SUITE_P(Sizes, SimControllerChunking, ::testing::Range(1, 46));

TEST_F(SimControllerFaults, RandomChunksAreReproducibleFromTheSeed) {
    auto run = [this](std::uint32_t seed) {
        // A new controller restarts the clock and the chunking for each run. The wire belongs to
        // the fixture and outlives it, hence the clear before returning.
        make(quietConfig());
        controller->setChunkPolicy(ChunkPolicy::random(seed, 3, 33));
        controller->advance(1.0);  // twenty idle frames
        EXPECT_EQ(wire.stream(), idleStream(20));
        std::vector<std::size_t> sizes;
        for (const Bytes& d : wire.deliveries) sizes.push_back(d.size());
        wire.clear();
        return sizes;
    };
    const auto a = run(7);
    const auto b = run(7);
    const auto c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The last chunk is skipped: it holds only the rest of the 400 bytes and may be shorter than
    // 3.
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        EXPECT_GE(a[i], 3u);
        EXPECT_LE(a[i], 33u);
    }
    bool cutsInside = false;
    std::size_t pos = 0;
    for (std::size_t s : a) {
        pos += s;
        // The final offset, 400, is a multiple of 20, so only a cut before the end of the stream
        // can set this.
        if (pos % 20 != 0) cutsInside = true;
    }
    EXPECT_TRUE(cutsInside);
}

TEST_F(SimControllerFaults, GarbageGoesOutJustBeforeTheNextFrame) {
    const Bytes junk = bytesOf({0x01, 0xAA, 0x55, 0x02});
    controller->injectGarbage(junk);
    EXPECT_TRUE(wire.deliveries.empty());  // waits for a frame
    controller->advance(0.1);
    ASSERT_EQ(wire.deliveries.size(), 3u);  // whole-frame delivery keeps it apart
    EXPECT_EQ(wire.deliveries[0], junk);
    EXPECT_EQ(wire.deliveries[1], idleStream(1));
    EXPECT_EQ(wire.deliveries[2], idleStream(1));

    wire.clear();
    // 24 is the junk's 4 bytes plus one 20-byte frame, so both fit exactly into one delivery.
    controller->setChunkPolicy(ChunkPolicy::fixed(24));
    controller->injectGarbage(junk);
    controller->advance(0.05);
    ASSERT_EQ(wire.deliveries.size(), 1u);  // joined with the frame
    Bytes expected = junk;
    const Bytes idle = idleStream(1);
    expected.insert(expected.end(), idle.begin(), idle.end());
    EXPECT_EQ(wire.deliveries[0], expected);
}

TEST_F(SimControllerFaults, SilenceStopsIdleFramesButNotReplies) {
    controller->setSilent(true);
    controller->advance(1.0);
    EXPECT_TRUE(wire.deliveries.empty());
    send(modeSwitch(7));
    EXPECT_EQ(take().size(), 1u);
    controller->advance(0.02);
    // Silence ends at 1.02 s. A pace restarted here would be only 0.03 s along at the check and
    // send nothing. The count of one also shows that idle frames missed during the silence are not
    // made up.
    controller->setSilent(false);
    controller->advance(0.03);  // the pace grid holds: next idle at 1.05 s
    EXPECT_EQ(take().size(), 1u);
    EXPECT_EQ(controller->idleFramesSent(), 1u);
}

TEST_F(SimControllerFaults, DroppingTheLinkTellsTheTransportOnce) {
    int drops = 0;
    controller->setDropHandler([&] { ++drops; });
    send(handshake());
    // Discards the handshake reply, so the empty wire checked below speaks only for the time after
    // the drop.
    take();
    EXPECT_TRUE(controller->dropLink());
    EXPECT_EQ(drops, 1);
    EXPECT_FALSE(controller->connected());
    EXPECT_FALSE(controller->handshaken());
    EXPECT_FALSE(controller->dropLink());
    EXPECT_EQ(drops, 1);
    controller->advance(1.0);
    EXPECT_FALSE(controller->sendBattery(4000));
    EXPECT_TRUE(wire.deliveries.empty());

    controller->connect();  // a reconnection starts over
    controller->advance(0.05);
    EXPECT_EQ(take().size(), 1u);
    EXPECT_FALSE(controller->handshaken());
}

TEST_F(SimControllerFaults, ASinkThatAnswersAtOnceKeepsTheStreamInOrder) {
    // A sink that writes back on every idle frame, from inside the delivery.
    make(quietConfig(), false);
    std::vector<WireFrame> seen;
    // Set before connecting, so this sink sees the stream from its start. It relies on whole-frame
    // delivery: fromBytes must get exactly one frame for the dereference to hold.
    controller->setSink([&](Bytes b) {
        const WireFrame f = *WireFrame::fromBytes(b.data(), b.size());
        seen.push_back(f);
        // This send re-enters the controller while advance is still delivering. The size check
        // limits it to the first idle frame, so exactly one reply joins the two idle frames.
        if (isIdle(f) && seen.size() == 1) send(modeSwitch(7));
    });
    controller->connect();
    controller->advance(0.1);  // two idle frames in one burst
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(isIdle(seen[0]));
    EXPECT_TRUE(isIdle(seen[1]));  // already on its way before the reply
    EXPECT_TRUE(seen[2].is(0x01, 0x05, 0x01));
}

struct BadWrite {
    const char* reason;
    Bytes bytes;
};

class SimControllerBadWrites : public ControllerFixture, public ::testing::WithParamInterface<BadWrite> {};

TEST_P(SimControllerBadWrites, AreKeptAsideAndNotActedOn) {
    const BadWrite& w = GetParam();
    controller->receive(w.bytes.data(), w.bytes.size());
    EXPECT_TRUE(wire.deliveries.empty());
    EXPECT_TRUE(controller->received().empty());
    // One write makes one entry, whatever its length: the 40-byte write starts with a complete
    // handshake, yet it is neither split nor acted on. An empty write is recorded too.
    ASSERT_EQ(controller->rejected().size(), 1u);
    EXPECT_EQ(controller->rejected()[0].reason, w.reason);
    EXPECT_EQ(controller->rejected()[0].bytes, w.bytes);
    EXPECT_FALSE(controller->handshaken());
}

namespace {

// The checksum is not recomputed after the change, so the result differs from a good handshake in
// this one byte.
Bytes handshakeWith(std::size_t index, std::uint8_t value) {
    Bytes b = handshake().toVector();
    b[index] = value;
    return b;
}

// Shrinking to 19 cuts off the end byte; growing to 40 keeps the handshake whole and pads it with
// 0xAA.
Bytes handshakeResized(std::size_t size) {
    Bytes b = handshake().toVector();
    b.resize(size, 0xAA);
    return b;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Writes, SimControllerBadWrites,
                         ::testing::Values(BadWrite{"not one frame", handshakeResized(19)},
                                           BadWrite{"not one frame", handshakeResized(40)},
                                           BadWrite{"not one frame", Bytes{}},
                                           BadWrite{"bad start byte", handshakeWith(0, 0x54)},
                                           BadWrite{"bad end byte", handshakeWith(19, 0x00)},
                                           BadWrite{"bad checksum", handshakeWith(18, 0x54)}));
