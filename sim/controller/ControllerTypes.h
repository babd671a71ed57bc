#pragma once

#include "controller/WireFrame.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// A version as the controller sends it: a byte pair read by the app as
// (hi >> 1).(lo & 0x0F).(hi & 1).
struct VersionBytes {
    std::uint8_t lo = 0;
    std::uint8_t hi = 0;

    // major 0-127, minor 0-15, patch 0-1; larger values keep only what fits.
    static VersionBytes of(int major, int minor, int patch);
    std::string text() const;  // "major.minor.patch"
};

struct ControllerVersions {
    VersionBytes firmware = VersionBytes::of(2, 3, 1);      // versions frame bytes 6-7
    VersionBytes voiceModule = VersionBytes::of(1, 2, 0);   // bytes 10-11
    VersionBytes balance = VersionBytes::of(1, 0, 0);       // bytes 14-15
    VersionBytes voiceLibrary = VersionBytes::of(1, 1, 0);  // voice-library frame bytes 6-7
};

// The settings report (01 04 01), byte by byte.
struct ControllerSettings {
    std::uint8_t speech = 0;       // b4: 1 speech recognition on, 0 off
    std::uint8_t volume = 8;       // b5: 0-15
    std::uint8_t modeChoice = 0;   // b6
    std::uint8_t offline = 0;      // b8: 0 online, 1 or 2 offline
    std::uint8_t slave = 0;        // b9: not 0 = slave
    std::uint8_t eightColour = 1;  // b10: 0 = eight-colour state on
    std::uint8_t productType = 0;  // b11
};

// One live-value frame (02 06 00).
struct LiveValue {
    std::uint8_t reg = 0;          // b4: register (0xC8 battery, 0xCA speed)
    std::uint8_t valueHigh = 0;    // b5
    std::uint8_t valueLow = 0;     // b6
    std::uint8_t hundredths = 0;   // b7
    std::uint8_t batteryHigh = 0;  // b8
    std::uint8_t batteryLow = 0;   // b9
    std::uint8_t workState = 0;    // b10 (the app runs its send pump only when not 0)
    std::uint8_t channel = 0;      // b11
    std::uint8_t state = 0;        // b17

    WireFrame frame() const;
};

// A sensor as the controller reports it (05 00 00).
struct SensorReport {
    std::uint8_t reg = 0;                  // b4
    std::uint8_t type = 0;                 // b5
    std::array<std::uint8_t, 5> serial{};  // b6-b10
    std::uint8_t channel = 0;              // b11
    VersionBytes version;                  // b14 (lo), b15 (hi)
    std::uint8_t workState = 0;            // b16
    std::uint8_t kind = 0;                 // b17: 0 wired, 1 phone, 2 special, 3 line
    // Not in the report: what the sensor's update query reply says of its battery.
    std::uint16_t batteryMillivolts = 4000;

    WireFrame frame() const;
    static SensorReport fromFrame(const WireFrame& frame);
};

// Phone sensor type codes, also the register numbers the app asks the
// controller to assign.
enum class PhoneValue : std::uint8_t {
    Longitude = 0x8C,
    Latitude = 0x8D,
    TimeOfDay = 0x8E,
    Light = 0x92,
    Sound = 0x93,
    Controls = 0x94,
};

// A frame the controller took from the phone.
struct ReceivedFrame {
    WireFrame frame;
    std::uint64_t idleIndex = 0;  // idle frames sent before it arrived
    bool paced = true;            // false for frames the phone writes outside the pacing
};

// A write the controller could not take.
struct RejectedWrite {
    std::vector<std::uint8_t> bytes;
    std::string reason;
};

// The program kept from the last download.
struct DownloadedProgram {
    std::vector<WireFrame::Payload> instructions;
    std::vector<WireFrame::Payload> registers;
    std::uint32_t declaredInstructions = 0;
    std::uint32_t declaredRegisters = 0;
    bool complete = false;  // both groups taken and their counts matched
    bool failed = false;    // a group was out of order or its count did not match
};

// The phone's answer to a phone-value request (02 06 00 sent by the phone).
struct PhoneAnswer {
    std::uint8_t reg = 0;
    WireFrame frame;

    // Number form: signed 16-bit b5 b6 plus signed hundredths b7 / 100.
    double number() const;
    // Time form: b5 hour, b6 minute, b7 second.
    int hour() const { return frame[5]; }
    int minute() const { return frame[6]; }
    int second() const { return frame[7]; }
};

// How the outgoing byte stream is cut into deliveries. Every call into the
// controller that sends something makes one burst; a burst is cut by the
// policy and what remains of it is delivered at its end, as a serial link
// never holds bytes back waiting for the next frame.
struct ChunkPolicy {
    enum class Kind { WholeFrames, Fixed, Random };
    Kind kind = Kind::WholeFrames;
    std::size_t size = WireFrame::kSize;  // Fixed
    std::size_t minSize = 1;              // Random, inclusive
    std::size_t maxSize = 40;             // Random, inclusive
    std::uint32_t seed = 1;               // Random

    static ChunkPolicy wholeFrames();
    static ChunkPolicy fixed(std::size_t size);
    static ChunkPolicy random(std::uint32_t seed, std::size_t minSize, std::size_t maxSize);
};

// The balance parameters the PID reply (03 00 02) reports: b4-b6 angle P, b7-b9
// speed P, b10-b11 angle D, b12-b13 speed I, b14-b15 balance angle, b16 speed.
struct BalanceParameters {
    std::uint32_t angleP = 0;  // 24 bits
    std::uint32_t speedP = 0;  // 24 bits
    std::uint16_t angleD = 0;
    std::uint16_t speedI = 0;
    std::uint16_t angle = 0;
    std::uint8_t speed = 0;
    int saved = 0;  // the value of the last save command (03 00 07), 0 before any
};

// How the controller answers update queries and file transfers; tests change it
// to make the controller refuse, answer late, answer nothing or drop the link.
struct TransferBehaviour {
    std::optional<std::uint8_t> queryResult;    // every query gets this result instead of 1 or 3
    double queryReplyDelay = 0.0;               // seconds between a query and its answer
    bool answerQueries = true;                  // false: queries get no answer at all
    bool answerEnds = true;                     // false: an end frame gets no result
    std::size_t dropAfterDataWrites = 0;        // drop the link after this many data writes; 0 never
    std::uint16_t lowBatteryMillivolts = 3500;  // below it a query is answered 2 (battery too low)
};

// A file the controller took whole.
struct ReceivedFile {
    std::uint8_t group = 0;   // 1 controller firmware, 2 voice library
    std::uint8_t device = 0;  // C8 main controller, CA balance board, CB voice module
    std::uint8_t file = 0;    // voice-library file number
    std::vector<std::uint8_t> bytes;
    VersionBytes version;  // from the query that accepted it
    bool longFrames = false;
};

struct ControllerConfig {
    std::string name = "QVbot-Sim";
    std::string address = "02:00:00:00:00:01";
    int rssi = -60;          // signal strength shown in scans
    double idlePace = 0.05;  // seconds between idle frames
    ControllerVersions versions;
    std::array<std::uint8_t, 7> serial{1, 2, 3, 4, 5, 6, 7};  // serial frame b4-b10
    ControllerSettings settings;
    std::uint16_t batteryRaw = 4100;  // b8 b9 of the battery frame (below 71 << 8: millivolts form)
    std::vector<LiveValue> liveValues;
    double reportInterval = 0.0;  // seconds between battery and live reports; 0 = none
    bool announceOnHandshake = true;
    bool allowLongFrames = false;  // mode-2 reply byte 5
    TransferBehaviour transfer;
    BalanceParameters balance;
    double cubeMoveSeconds = 0.2;       // from a cube motor frame to its move-done report
    std::vector<SensorReport> sensors;  // wired sensors reported on registration
    // The controller's own sensors (kind 2), reported with the wired ones; no table or unplugging
    // removes them. Empty for a controller without them.
    std::vector<SensorReport> builtInSensors;
};

// The seven sensors built into the controller, types 0x33 to 0x39 (acceleration x, y, z,
// gyroscope x, y, z, tilt) on registers 0xC1 to 0xC7, the block below the controller's own
// register 0xC8, and their readings at rest: gravity on z (980.66 cm/s2), no turn, no tilt.
// Added to `config` (its built-in sensors and live values).
void addBuiltInSensors(ControllerConfig& config);

}  // namespace sim
