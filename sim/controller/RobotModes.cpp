/*
 * Reacts to one phone frame at a time: handle() picks the branch by header and payload bytes,
 * updates the stored state and returns the replies, often none. Calibration and PID frames can
 * produce replies, while motion, cube and picture frames are only recorded. A picture spans
 * several calls, held in current_ between its start and end frames.
 */
#include "controller/RobotModes.h"

namespace sim {

namespace {

// Big-endian: 00 BB 80 gives 48000.
std::uint32_t be24(const WireFrame& f) {
    return (std::uint32_t(f[4]) << 16) | (std::uint32_t(f[5]) << 8) | f[6];
}

bool isPictureMark(const WireFrame& f) {
    return f[4] == 0x01 && f[5] == 0x08 && f[6] == 0x02 && f[7] == 0x00;
}

}  // namespace

WireFrame RobotModes::pidReport() const {
    WireFrame f = WireFrame::make(0x03, 0x00, 0x02);
    f[4] = std::uint8_t(pid_.angleP >> 16);
    f[5] = std::uint8_t(pid_.angleP >> 8);
    f[6] = std::uint8_t(pid_.angleP);
    f[7] = std::uint8_t(pid_.speedP >> 16);
    f[8] = std::uint8_t(pid_.speedP >> 8);
    f[9] = std::uint8_t(pid_.speedP);
    f[10] = std::uint8_t(pid_.angleD >> 8);
    f[11] = std::uint8_t(pid_.angleD);
    f[12] = std::uint8_t(pid_.speedI >> 8);
    f[13] = std::uint8_t(pid_.speedI);
    f[14] = std::uint8_t(pid_.angle >> 8);
    f[15] = std::uint8_t(pid_.angle);
    f[16] = pid_.speed;
    return f.seal();
}

std::vector<WireFrame> RobotModes::handle(const WireFrame& f, std::uint8_t mode, std::uint64_t idleFrames) {
    std::vector<WireFrame> out;
    if (f.is(0x06, 0x00, 0x00) && f[4] == 0xCA) {
        const int step = f[5];
        // Recorded before any other test, so muted requests and those outside mode 3 are listed
        // too.
        calibrationSteps_.push_back(step);
        std::uint32_t result = 2;
        // Outside mode 3 the script is left alone, and its results wait for the next request made
        // in that mode.
        if (mode != 3) {
            result = 1;
        } else if (auto it = script_.find(step); it != script_.end() && !it->second.empty()) {
            result = it->second.front();
            it->second.pop_front();
        }
        // Muting comes after the script step, so an unanswered request still uses up its scripted
        // result.
        if (calibrationMuted_) return out;
        WireFrame reply = WireFrame::make(0x06, 0x00, 0x01);
        // Lowest byte first: result 2 goes out as 02 00 00 00.
        for (int i = 0; i < 4; ++i) reply[4 + i] = std::uint8_t(result >> (8 * i));
        out.push_back(reply.seal());
    } else if (f.group() == 0x03 && f.command() == 0x00) {
        switch (f.sub()) {
            case 0x01:
                out.push_back(pidReport());
                break;
            case 0x03:
                // Setters change only the working values and send nothing; saved_ follows on a
                // save or a factory reset.
                pid_.angleP = be24(f);
                break;
            case 0x04:
                pid_.angleD = std::uint16_t(be24(f));
                break;
            case 0x05:
                pid_.speedP = be24(f);
                break;
            case 0x06:
                pid_.speedI = std::uint16_t(be24(f));
                break;
            case 0x09:
                pid_.angle = std::uint16_t((f[5] << 8) | f[6]);
                break;
            case 0x0A:
                pid_.speed = f[6];
                break;
            case 0x07:
                if (f[4] == 0x01) {
                    saved_ = pid_;
                } else if (f[4] == 0x02) {
                    pid_ = factoryPid();
                    // A factory reset also overwrites the saved values, so the earlier save is
                    // gone.
                    saved_ = pid_;
                } else {
                    // Leaves the switch before the report, so another value in b4 changes nothing
                    // and gets no answer.
                    break;
                }
                if (!pidSilent_) out.push_back(pidReport());
                break;
            default:
                break;
        }
    } else if (f.is(0x02, 0x02, 0x00)) {
        // Tested before the path branch and without regard to mode, so a stop counts everywhere
        // and never enters the path.
        if (f[4] == 0x80 && f[5] == 0x80 && f[6] == 0x80) {
            ++stops_;
        } else if (mode == 8 && f[4] == 0xC8) {
            // Bytes 01 2C record the value 300.
            path_.push_back(PathValue{f[5] * 256 + f[6], idleFrames});
        }
    } else if (f.is(0x02, 0x02, 0x04)) {
        // The move-done report follows after the move's time (the settings store sends it).
        ++cubeTurns_;
    } else if (f.is(0x01, 0x03, 0x00) && isPictureMark(f)) {
        // A new start drops the rows of a picture that is still open.
        current_ = Picture{};
        current_.rows = f.be32(8);
        pictureOpen_ = true;
    } else if (f.is(0x08, 0x02, 0x00) && pictureOpen_) {
        for (int i = 0; i < 8; ++i) current_.values.push_back(f[4 + i]);
    } else if (f.is(0x01, 0x03, 0x01) && isPictureMark(f) && pictureOpen_) {
        // The picture closes even when the counts disagree; it is then just not kept. Two declared
        // rows need exactly 16 values and a 2 in the end frame as well.
        pictureOpen_ = false;
        if (f.be32(8) == current_.rows && current_.values.size() == current_.rows * 8u) {
            pictures_.push_back(current_);
        }
    }
    return out;
}

}  // namespace sim
