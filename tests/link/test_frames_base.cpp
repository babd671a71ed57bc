// The frame every command holds: checksum, copies for sending, acceptance.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "link/commands/QVCommand.h"
#include "link/commands/QVNullCommand.h"
#include "link/commands/QVRockerCommand.h"
#include "link/test_frames_bytes.h"

namespace {

using frametest::Bytes;
using frametest::hex;
using frametest::show;

// The idle frame as it travels. Byte 18 is the exclusive or of the bytes before it, 55^01^02 = 56,
// and AA closes the frame.
const Bytes kIdle = hex("55 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 56 AA");

// The checksum is written into the copy that is sent and not into the command's own buffer, where
// byte 18 stays 0. The caller owns the returned array, hence the unique_ptr.
TEST(FrameChecksum, ToByteArrayFillsChecksumAndLeavesBufferAlone) {
    QVNullCommand idle;
    std::unique_ptr<unsigned char[]> sent(idle.toByteArray());
    ASSERT_NE(sent, nullptr);
    Bytes copy{};
    std::copy(sent.get(), sent.get() + 20, copy.begin());
    EXPECT_EQ(show(copy), show(kIdle));
    EXPECT_EQ(idle.getMESSY()[18], 0);
    EXPECT_NE(sent.get(), idle.getMESSY());
}

// Two sends of the same command must not share memory: a change to one array reaches neither the
// other array nor the command.
TEST(FrameChecksum, EachCallGivesItsOwnCopy) {
    QVRockerCommand drive(128, 128);
    std::unique_ptr<unsigned char[]> first(drive.toByteArray());
    std::unique_ptr<unsigned char[]> second(drive.toByteArray());
    EXPECT_NE(first.get(), second.get());
    first[4] = 0;
    EXPECT_EQ(second[4], 128);
    EXPECT_EQ(drive.getMESSY()[4], 128);
}

// 300 does not fit into one byte. However the command stores it, both ways of producing the frame
// must give the same bytes.
TEST(FrameChecksum, ToFrameMatchesToByteArray) {
    QVRockerCommand drive(10, 300);
    std::unique_ptr<unsigned char[]> sent(drive.toByteArray());
    const QVFrame frame = drive.toFrame();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(frame[i], sent[i]) << i;
    EXPECT_EQ(frame[18], frametest::xorOf(frametest::bufferOf(drive)));
}

// The old checksum byte 77 is ignored and replaced: 55^02^02^04^01^FF^01^0E = A0. The closing AA
// is not part of the sum, and the result is a new array, so the input keeps its 77.
TEST(FrameChecksum, HexcheckReplacesByte18AndKeepsTheInput) {
    QVCommand command;
    Bytes input = hex("55 02 02 04 01 FF 01 0E 00 00 00 00 00 00 00 00 00 00 77 AA");
    const Bytes before = input;
    std::unique_ptr<unsigned char[]> out(command.getHexcheckData(input.data()));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out[18], 0xA0);
    for (int i = 0; i < 20; ++i) {
        if (i != 18) {
            EXPECT_EQ(out[i], input[i]) << i;
        }
    }
    EXPECT_EQ(input, before);

    Bytes zeros = hex("55 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA");
    std::unique_ptr<unsigned char[]> zeroOut(command.getHexcheckData(zeros.data()));
    // With zeros everywhere else, only the start byte 55 is left in the sum.
    EXPECT_EQ(zeroOut[18], 0x55);

    EXPECT_EQ(command.getHexcheckData(nullptr), nullptr);
    // A null frame has the checksum 0 and does not crash, just as the call above returns null for
    // it.
    EXPECT_EQ(QVCommand::checksumOf(nullptr), 0);
}

TEST(FrameBuilding, ComposeTakesTheHeaderOfTheFrameTypeAndSeals) {
    const unsigned char payload[14] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    // 55^02^07^00 = 50, and 01^02^...^0E = 0F: the checksum is 5F.
    EXPECT_EQ(show(QVCommand::compose(eStateCardUpdateCommand, payload)),
              "55 02 07 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 5F AA");
    // 55^02^08^00 = 5F: the register frame's checksum is 50.
    EXPECT_EQ(show(QVCommand::compose(eStateCardWorkingCommand, payload)),
              "55 02 08 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 50 AA");
    // 55^02^06^00 = 51, and 8C^01 = 8D: DC.
    const unsigned char answer[14] = {0x8C, 0x01};
    EXPECT_EQ(show(QVCommand::compose(eStateSensorStateCommand, answer)),
              "55 02 06 00 8C 01 00 00 00 00 00 00 00 00 00 00 00 00 DC AA");
    Bytes frame = hex("55 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 77 00");
    // Sealing works in place and sets both closing bytes: the wrong checksum 77 becomes 56 and the
    // missing end byte becomes AA.
    QVCommand::seal(frame.data());
    EXPECT_EQ(frame, kIdle);
    const unsigned char three[3] = {0xF0, 0x0F, 0x01};
    // F0^0F = FF, and FF^01 = FE. A length of zero reads no byte and gives 0.
    EXPECT_EQ(QVCommand::xorOf(three, 3), 0xFE);
    EXPECT_EQ(QVCommand::xorOf(three, 0), 0x00);
}

// A field may use bytes 4 to 17 and be 1, 2 or 4 bytes wide. A constant field can be checked while
// compiling; one built from run-time values throws instead of overwriting the header, the checksum
// or the end byte.
TEST(FrameBuilding, AFieldOutsideThePayloadIsRefusedWhereItIsWritten) {
    static_assert(QVFrameField(4, 1).offset == 4, "the first payload byte");
    static_assert(QVFrameField(14, 1, 4).width == 4, "a 32-bit value ending at byte 17");
    static_assert(!QVFrameField::fits(3, 1) && !QVFrameField::fits(18, 1), "header and checksum");
    static_assert(!QVFrameField::fits(15, 4) && !QVFrameField::fits(5, 3), "past byte 17, odd width");
    // Pairs of offset and width. Some start outside the payload; 16 with width 4 would reach byte
    // 19, 17 with width 2 would reach the checksum, and 6 with width 3 has a width that is not
    // allowed.
    const int offsets[][2] = {{3, 1}, {18, 1}, {19, 1}, {16, 4}, {17, 2}, {0, 1}, {-1, 1}, {6, 3}};
    for (const auto& f : offsets) {
        SCOPED_TRACE(f[0]);
        EXPECT_THROW(QVFrameField(f[0], 0x12, f[1]), std::out_of_range);
    }
    // The last payload byte on its own, and below it the last two together, are the furthest
    // places still accepted.
    EXPECT_NO_THROW(QVFrameField(17, 0xFF));
    EXPECT_NO_THROW(QVFrameField(16, 0x1234, 2));
}

TEST(FrameKinds, AFrameClassSendsTheHeaderItsKindIsDecodedBy) {
    // The idle frame and the drive frame take their headers from the decode table.
    EXPECT_EQ(show(QVNullCommand().toFrame()), show(kIdle));
    EXPECT_EQ(show(QVRockerCommand(1, 2).toFrame()).substr(0, 11), "55 02 02 00");
    // kindOf and toCommandtype have to be each other's reverse: the header built from a type's
    // kind must decode to that type again, or a sent frame would be read as another command.
    const QVFrameKind rocker = QVCommand::kindOf(eStateRockerCommand);
    const unsigned char header[4] = {0x55, rocker.group, rocker.command, rocker.subCommand};
    EXPECT_EQ(QVCommand::toCommandtype(header), eStateRockerCommand);
    const QVFrameKind none = QVCommand::kindOf(eStateUnknownCommand);
    // The three parts are joined with or, so the result is 0 only if each of them is 0.
    EXPECT_EQ(none.group | none.command | none.subCommand, 0);
}

// A frame needs exactly 20 bytes, the start byte, the end byte and a matching checksum. Each case
// below spoils just one of these, so a check that went missing could not hide behind another.
TEST(FrameAcceptance, TakesOnlyWholeCheckedFrames) {
    Bytes good = kIdle;
    EXPECT_TRUE(QVCommand::isAcceptedFrame(good.data(), 20));

    EXPECT_FALSE(QVCommand::isAcceptedFrame(good.data(), 19));
    EXPECT_FALSE(QVCommand::isAcceptedFrame(good.data(), 21));
    EXPECT_FALSE(QVCommand::isAcceptedFrame(nullptr, 20));

    Bytes badStart = good;
    badStart[0] = 0x54;
    EXPECT_FALSE(QVCommand::isAcceptedFrame(badStart.data(), 20));
    Bytes badEnd = good;
    badEnd[19] = 0xAB;
    EXPECT_FALSE(QVCommand::isAcceptedFrame(badEnd.data(), 20));
    Bytes badSum = good;
    badSum[18] ^= 0x01;
    EXPECT_FALSE(QVCommand::isAcceptedFrame(badSum.data(), 20));
    Bytes flipped = good;
    flipped[9] = 0x10;  // payload changed, checksum not
    EXPECT_FALSE(QVCommand::isAcceptedFrame(flipped.data(), 20));
}

// toFrame adds the checksum that the stored buffer lacks, so the frame passes and the buffer
// itself does not. Code that sends has to go through toFrame or toByteArray.
TEST(FrameAcceptance, EveryBuiltFrameIsAcceptedOnceSent) {
    QVRockerCommand drive(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    const QVFrame frame = drive.toFrame();
    EXPECT_TRUE(QVCommand::isAcceptedFrame(frame.data(), frame.size()));
    // The stored buffer itself is not a sendable frame (byte 18 is 0).
    EXPECT_FALSE(QVCommand::isAcceptedFrame(drive.getMESSY(), 20));
}

TEST(FrameCommand, PlainCommandIsZeroedAndUnknown) {
    QVCommand command;
    EXPECT_EQ(show(frametest::bufferOf(command)), show(Bytes{}));
    EXPECT_EQ(command.getCurMessage(), eStateUnknownCommand);
    command.setCurMessage(eStateRockerCommand);
    EXPECT_EQ(command.getCurMessage(), eStateRockerCommand);
}

// The command keeps its one buffer for life and copies into it, so pointers from getMESSY stay
// valid. Null leaves the contents as they are, and passing the command its own buffer must do no
// harm either.
TEST(FrameCommand, SetMessyCopiesTheCallersBytes) {
    QVCommand command;
    unsigned char* own = command.getMESSY();
    Bytes given = kIdle;
    command.setMESSY(given.data());
    EXPECT_EQ(command.getMESSY(), own);
    EXPECT_EQ(frametest::bufferOf(command), kIdle);
    given[4] = 0x42;  // the caller's buffer stays the caller's
    EXPECT_EQ(command.getMESSY()[4], 0);

    command.setMESSY(nullptr);
    EXPECT_EQ(command.getMESSY(), own);
    EXPECT_EQ(frametest::bufferOf(command), kIdle);
    command.setMESSY(command.getMESSY());
    EXPECT_EQ(frametest::bufferOf(command), kIdle);
}

// Deleting a derived command through a QVCommand pointer is defined only if the base destructor is
// virtual.
TEST(FrameCommand, DeletedThroughTheBase) {
    QVCommand* command = new QVRockerCommand(1, 2);
    EXPECT_EQ(command->getCurMessage(), eStateRockerCommand);
    delete command;  // the link's queues do exactly this
}

// The argument is not used: two calls, one of them with null, give the same object, which holds
// zeros and the unknown type. Since that object is shared, a caller must not delete it.
TEST(FrameCommand, FromByteArrayIsOneSharedZeroedCommand) {
    unsigned char ignored[20] = {0x55, 0x01, 0x02};
    QVCommand* first = QVCommand::fromByteArray(ignored);
    QVCommand* second = QVCommand::fromByteArray(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->getCurMessage(), eStateUnknownCommand);
    EXPECT_EQ(show(frametest::bufferOf(*first)), show(Bytes{}));
}

}  // namespace
