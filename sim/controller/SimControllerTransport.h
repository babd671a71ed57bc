#pragma once

#include "controller/ControllerTypes.h"
#include "controller/SimulatedController.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace sim {

struct FoundDevice {
    std::string name;
    std::string address;
    int rssi = 0;
};

struct TransportOptions {
    // Real time: the runner advances the controller by the clock. Manual: time
    // moves only by tick(), for tests.
    bool realTime = true;
    double tickSeconds = 0.005;  // real-time step of the runner
    double scanDelay = 0.1;      // from scan start to the first report
    double scanRepeat = 1.0;     // between reports while scanning; 0 = once per scan
    double connectDelay = 0.05;  // from connect() to the outcome
};

// Runs a simulated controller on a thread of its own, the way a phone's
// Bluetooth stack runs the real link: calls from any thread are handed over
// in order, and every callback (found, connected, failed, bytes,
// disconnected) comes from the runner thread, in the order things happened.
// Callbacks must not destroy the transport; they may call any other method.
class SimControllerTransport {
public:
    struct Callbacks {
        std::function<void(const FoundDevice&)> found;
        std::function<void(const std::string& address)> connected;
        std::function<void(const std::string& address)> connectFailed;
        std::function<void(const std::vector<std::uint8_t>&)> bytes;
        std::function<void()> disconnected;
    };

    explicit SimControllerTransport(ControllerConfig config = {}, TransportOptions options = {});
    ~SimControllerTransport();

    SimControllerTransport(const SimControllerTransport&) = delete;
    SimControllerTransport& operator=(const SimControllerTransport&) = delete;

    void setCallbacks(Callbacks callbacks);

    void startScan();
    void stopScan();
    // Connects when the address names this controller (letter case ignored)
    // and it accepts connections; otherwise reports a failure.
    void connect(const std::string& address);
    void disconnect();
    void write(std::vector<std::uint8_t> bytes);
    void write(const std::uint8_t* data, std::size_t length);

    // Manual mode: moves time on by `seconds` once the work posted before it
    // is done. Ignored in real-time mode.
    void tick(double seconds);

    // Waits until everything posted before this call has been handled and its
    // callbacks have returned. False on time-out or when called from a callback.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

    // Runs `fn` on the calling thread with the controller locked: for tests
    // and tools to inject faults and read what it kept. Whatever it sends is
    // delivered by the runner afterwards.
    void withController(const std::function<void(SimulatedController&)>& fn);

    void setAcceptConnections(bool accept);
    bool isConnected() const;
    bool isScanning() const;
    std::string address() const;
    std::string name() const;

    // Stops the runner after the work already posted; later calls are
    // ignored. The destructor calls it; from a callback it only asks.
    void stop();

private:
    struct ScanStart {};
    struct ScanStop {};
    struct Connect {
        std::string address;
    };
    struct Disconnect {};
    struct Write {
        std::vector<std::uint8_t> bytes;
    };
    struct Tick {
        double seconds;
    };
    using Request = std::variant<ScanStart, ScanStop, Connect, Disconnect, Write, Tick>;

    struct FoundEvent {
        FoundDevice device;
    };
    struct ConnectedEvent {
        std::string address;
    };
    struct FailedEvent {
        std::string address;
    };
    struct BytesEvent {
        std::vector<std::uint8_t> bytes;
    };
    struct DisconnectedEvent {};
    using Event = std::variant<FoundEvent, ConnectedEvent, FailedEvent, BytesEvent, DisconnectedEvent>;

    void post(Request request);
    void run();
    void handle(Request& request);
    void advanceLocked(std::int64_t micros);
    void finishConnect();
    static void deliver(std::vector<Event>& events, const Callbacks& callbacks);

    TransportOptions options_;
    SimulatedController controller_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Request> requests_;
    std::vector<Event> events_;
    Callbacks callbacks_;
    std::uint64_t posted_ = 0;
    std::uint64_t finished_ = 0;
    bool stopping_ = false;

    // Runner state, under mutex_.
    std::int64_t timeUs_ = 0;
    bool accept_ = true;
    bool scanning_ = false;
    std::int64_t nextScanUs_ = 0;
    bool connecting_ = false;
    std::string connectAddress_;
    std::int64_t connectDueUs_ = 0;
    bool stopped_ = false;  // the runner has left its loop

    std::thread runner_;
    std::thread::id runnerId_;
    std::once_flag joinOnce_;
};

}  // namespace sim
