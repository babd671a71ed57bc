#pragma once

#include "controller/WireFrame.h"

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace sim {

// The balance robot's configuration and special modes, seen from the wire:
// - Calibration (mode 3): a request 55 06 00 00 CA n (n = step 1..4) is answered
//   with 55 06 00 01 and the result as LE32 in bytes 4-7. Results come from a
//   per-step script (default 2: done); outside mode 3 every request fails (1).
// - PID store: 55 03 00 03/04/05/06 set angle P, angle D, speed P, speed I
//   (BE24 in b4-b6; angle D and speed I keep their low 16 bits), 09 the balance
//   angle (b5 b6), 0A the speed rating (b6). 55 03 00 07 01 saves the values,
//   07 02 goes back to the factory values; both, and the query 55 03 00 01, are
//   answered with the report 55 03 00 02.
// - Path driving (mode 8): every motion frame 55 02 02 00 C8 hi lo is recorded
//   with the number of idle frames sent before it; the stop 80 80 80 is counted.
// - Dot matrix: start 55 01 03 00 01 08 02 00 + row count (BE32 b8-b11), rows
//   55 08 02 00 (eight values in b4-b11), end 55 01 03 01; a picture whose rows
//   and counts agree is kept.
// - Cube: each turn 55 02 02 04 is answered with the move-done frame 55 02 02 05.
class RobotModes {
public:
    struct Pid {
        std::uint32_t angleP = 48000;
        std::uint32_t speedP = 0;
        std::uint16_t angleD = 5250;
        std::uint16_t speedI = 0;
        std::uint16_t angle = 18000;
        std::uint8_t speed = 36;
        bool operator==(const Pid& o) const {
            return angleP == o.angleP && speedP == o.speedP && angleD == o.angleD && speedI == o.speedI &&
                   angle == o.angle && speed == o.speed;
        }
    };
    struct PathValue {
        int value;                // 0..511 as sent (hi * 256 + lo)
        std::uint64_t idleFrame;  // idle frames sent before it
    };
    struct Picture {
        std::uint32_t rows = 0;
        std::vector<std::uint8_t> values;  // eight per row
    };

    // Replies to one frame from the phone; `mode` is the controller's mode, `idleFrames`
    // how many idle frames it has sent.
    std::vector<WireFrame> handle(const WireFrame& frame, std::uint8_t mode, std::uint64_t idleFrames);

    // Calibration: the results the next requests of a step get, in order; when the list
    // runs out a step answers 2.
    void scriptCalibration(int step, std::deque<std::uint32_t> results) {
        script_[step] = std::move(results);
    }
    // Answers to calibration requests are held back while muted.
    void setCalibrationMuted(bool muted) { calibrationMuted_ = muted; }
    const std::vector<int>& calibrationSteps() const { return calibrationSteps_; }

    // PID store.
    const Pid& pid() const { return pid_; }
    const Pid& savedPid() const { return saved_; }
    void setPid(const Pid& pid) { pid_ = pid; }
    static Pid factoryPid() { return Pid{}; }
    // Save and restore are not answered while silent.
    void setPidSilent(bool silent) { pidSilent_ = silent; }

    // Path driving.
    const std::vector<PathValue>& pathValues() const { return path_; }
    std::size_t stops() const { return stops_; }

    // Dot matrix: the pictures taken whole, and whether one is still open.
    const std::vector<Picture>& pictures() const { return pictures_; }
    bool pictureOpen() const { return pictureOpen_; }

    // Cube.
    std::size_t cubeTurns() const { return cubeTurns_; }

private:
    WireFrame pidReport() const;

    std::map<int, std::deque<std::uint32_t>> script_;
    std::vector<int> calibrationSteps_;
    bool calibrationMuted_ = false;
    Pid pid_;
    Pid saved_;
    bool pidSilent_ = false;
    std::vector<PathValue> path_;
    std::size_t stops_ = 0;
    std::vector<Picture> pictures_;
    Picture current_;
    bool pictureOpen_ = false;
    std::size_t cubeTurns_ = 0;
};

}  // namespace sim
