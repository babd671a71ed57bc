#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>

#include "engine/Ref.h"
#include "link/commands/QVCommandType.h"

// Header bytes 1 to 3 of a frame kind and the type its command records.
struct QVFrameKind {
    unsigned char group;
    unsigned char command;
    unsigned char subCommand;
    QVCommandType type;
};

// One payload value of a frame: `width` bytes (1, 2 or 4) from byte `offset`,
// most significant first. A value wider than its bytes keeps its low bits.
// A field must lie inside the payload (bytes 4 to 17): one that does not is
// refused where it is written, a compile error in a constant expression and
// std::out_of_range otherwise, so no layout can lose a value unseen.
struct QVFrameField {
    static constexpr int kPayloadFirst = 4;
    static constexpr int kPayloadEnd = 18;  // the checksum byte

    constexpr QVFrameField(int fieldOffset, int fieldValue, int fieldWidth = 1)
        : offset(checkedOffset(fieldOffset, fieldWidth)), value(fieldValue), width(fieldWidth) {}

    static constexpr bool fits(int offset, int width) {
        return (width == 1 || width == 2 || width == 4) && offset >= kPayloadFirst &&
               offset + width <= kPayloadEnd;
    }

    int offset;
    int value;
    int width;

private:
    static constexpr int checkedOffset(int offset, int width) {
        return fits(offset, width) ? offset
                                   : throw std::out_of_range("frame field outside the payload (bytes 4-17)");
    }
};

// A finished frame: bytes 0 to 19 with the checksum in byte 18.
using QVFrame = std::array<unsigned char, 20>;

// One 20-byte frame for the main controller:
//   0 start 0x55 | 1 group | 2 command | 3 sub-command | 4-17 payload |
//   18 XOR of bytes 0-17 | 19 end 0xAA.
// The command owns its buffer, whose byte 18 stays 0; the checksum is filled in
// only in the copies handed out for sending. The link creates commands with
// new and deletes them once written or dropped; reference counts are used only
// by group commands that hold members.
class QVCommand : public engine::Ref {
public:
    static constexpr int kFrameSize = 20;
    static constexpr int kChecksumIndex = 18;
    static constexpr unsigned char kStartByte = 0x55;
    static constexpr unsigned char kEndByte = 0xAA;

    // An all-zero buffer and the unknown type.
    QVCommand();
    ~QVCommand() override;

    // A new 20-byte copy of the frame with its checksum; the caller frees it
    // with delete[].
    virtual unsigned char* toByteArray() const;
    // A new 20-byte copy of `frame` with byte 18 set to the XOR of bytes 0-17;
    // `frame` is left as it is. The caller frees it with delete[]. Null gives
    // null.
    virtual unsigned char* getHexcheckData(const unsigned char* frame) const;
    // The command's own 20-byte buffer.
    virtual unsigned char* getMESSY() const;
    // Copies 20 bytes from `frame` into the command's buffer; the caller keeps
    // `frame`. Null is ignored.
    virtual void setMESSY(const unsigned char* frame);
    virtual QVCommandType getCurMessage() const;
    virtual void setCurMessage(QVCommandType type);

    // The frame ready to send, by value.
    QVFrame toFrame() const;

    // Type of a received frame from bytes 1 to 3 alone; the caller has already
    // accepted the frame. Null gives the unknown type.
    static QVCommandType toCommandtype(const unsigned char* frame);
    // The header (group, command, sub-command) the decode table gives `type`; the unknown
    // kind's all-zero header when the table has none.
    static QVFrameKind kindOf(QVCommandType type);
    // XOR of bytes 0 to 17.
    static unsigned char checksumOf(const unsigned char* frame);
    // XOR of `count` bytes: the one checksum rule, also for lengths other than a frame's.
    static unsigned char xorOf(const unsigned char* bytes, std::size_t count);
    // Finishes a 20-byte frame in place: the checksum in byte 18 and the end byte.
    static void seal(unsigned char* frame);
    // The frame of `type` (its header from the decode table) around 14 payload bytes, sealed.
    static QVFrame compose(QVCommandType type, const unsigned char* payload);
    // A received frame is taken when it is 20 bytes long, starts with 0x55,
    // ends with 0xAA and carries the right checksum.
    static bool isAcceptedFrame(const unsigned char* bytes, std::size_t length);

    // One command shared by the whole process, zero-filled and of unknown type;
    // the argument is not read. Never delete or release it.
    static QVCommand* fromByteArray(unsigned char* frame);

protected:
    // Writes the complete frame: start byte, header, the given fields, zeros
    // elsewhere (checksum byte included) and the end byte.
    QVCommand(const QVFrameKind& kind, std::initializer_list<QVFrameField> fields = {});
    // The same with the header the decode table pairs with `type`: each pair is written once.
    // Only for kinds whose frames go out with the header they are decoded by.
    QVCommand(QVCommandType type, std::initializer_list<QVFrameField> fields = {});

    unsigned char* MESSY;
    QVCommandType CurMessage;
};
