/*
 * Runs a simulated controller behind an asynchronous transport. Public calls queue requests, and
 * one runner thread handles them in order, moves simulated time and collects events, which it
 * delivers to the callbacks with the lock released. mutex_ guards the controller, the queues and
 * the flags. The counters posted_ and finished_ tell waitUntilIdle() when the work asked for so
 * far, callbacks included, is done. Time comes from tick() or, in real-time mode, from the steady
 * clock.
 */
#include "controller/SimControllerTransport.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace sim {

namespace {

std::int64_t micros(double seconds) {
    // Written as a negated test so that NaN gives 0 too, like zero and negative times.
    if (!(seconds > 0)) return 0;
    // The cap makes at most 10^15 microseconds, which fits in 64 bits.
    if (seconds > 1e9) seconds = 1e9;
    return std::llround(seconds * 1e6);
}

bool sameAddress(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Hex digits may differ in case between the two addresses. The cast matters because
        // tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A due time that simulated time does not reach, used to switch off repeated scan results.
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

}  // namespace

SimControllerTransport::SimControllerTransport(ControllerConfig config, TransportOptions options)
    : options_(options), controller_(std::move(config)) {
    // Both run with mutex_ held: inside the runner's work or inside withController.
    controller_.setSink(
        [this](std::vector<std::uint8_t> bytes) { events_.push_back(BytesEvent{std::move(bytes)}); });
    controller_.setDropHandler([this] { events_.push_back(DisconnectedEvent{}); });
    // Started last, once the sink and drop handler are in place, because the runner may use the
    // controller at once.
    runner_ = std::thread([this] { run(); });
    runnerId_ = runner_.get_id();
}

SimControllerTransport::~SimControllerTransport() { stop(); }

// Lets the runner finish its current round, then joins it. May be called repeatedly: call_once
// joins a single time, and other callers wait for that join.
void SimControllerTransport::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (std::this_thread::get_id() == runnerId_) return;  // a callback cannot wait for itself
    std::call_once(joinOnce_, [this] { runner_.join(); });
}

void SimControllerTransport::setCallbacks(Callbacks callbacks) {
    std::lock_guard<std::mutex> lock(mutex_);
    callbacks_ = std::move(callbacks);
}

void SimControllerTransport::post(Request request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // After stop() new requests are dropped without being counted, so waitUntilIdle() does not
        // wait for them.
        if (stopping_) return;
        requests_.push_back(std::move(request));
        ++posted_;
    }
    wake_.notify_all();
}

void SimControllerTransport::startScan() { post(ScanStart{}); }
void SimControllerTransport::stopScan() { post(ScanStop{}); }
void SimControllerTransport::connect(const std::string& address) { post(Connect{address}); }
void SimControllerTransport::disconnect() { post(Disconnect{}); }
void SimControllerTransport::write(std::vector<std::uint8_t> bytes) { post(Write{std::move(bytes)}); }

void SimControllerTransport::write(const std::uint8_t* data, std::size_t length) {
    // A null pointer becomes an empty write, whatever length came with it.
    if (data == nullptr) length = 0;
    post(Write{std::vector<std::uint8_t>(data, data + length)});
}

void SimControllerTransport::tick(double seconds) {
    // In real-time mode the clock moves time, and a tick on top would count it twice.
    if (!options_.realTime) post(Tick{seconds});
}

bool SimControllerTransport::waitUntilIdle(std::chrono::milliseconds timeout) {
    // The runner cannot finish its round while a callback waits here, so it gets false at once.
    if (std::this_thread::get_id() == runnerId_) return false;
    std::unique_lock<std::mutex> lock(mutex_);
    // Fixed at entry: requests posted later, by callbacks for instance, do not prolong the wait.
    const std::uint64_t target = posted_;
    return done_.wait_for(lock, timeout, [&] { return finished_ >= target || stopped_; }) &&
           finished_ >= target;
}

void SimControllerTransport::withController(const std::function<void(SimulatedController&)>& fn) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Runs on the caller's thread with mutex_ held, so fn must not call this transport's own
        // locking methods, or it would deadlock.
        fn(controller_);
        ++posted_;  // a round of the runner delivers what fn sent
    }
    wake_.notify_all();
}

void SimControllerTransport::setAcceptConnections(bool accept) {
    std::lock_guard<std::mutex> lock(mutex_);
    accept_ = accept;
}

bool SimControllerTransport::isConnected() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return controller_.connected();
}

bool SimControllerTransport::isScanning() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return scanning_;
}

std::string SimControllerTransport::address() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return controller_.config().address;
}

std::string SimControllerTransport::name() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return controller_.config().name;
}

void SimControllerTransport::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    auto last = std::chrono::steady_clock::now();
    // The floor of 500 microseconds keeps a tiny or zero tickSeconds from turning the loop into a
    // busy spin.
    const auto step = std::chrono::microseconds(std::max<std::int64_t>(micros(options_.tickSeconds), 500));
    for (;;) {
        // Read under the same lock as the swap below, so the count covers exactly the requests
        // taken in this round.
        const std::uint64_t upTo = posted_;
        std::deque<Request> work;
        work.swap(requests_);
        for (Request& r : work) handle(r);
        if (options_.realTime) {
            const auto now = std::chrono::steady_clock::now();
            const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - last);
            // Adding the rounded value instead of storing now carries fractions of a microsecond
            // into the next round.
            last += elapsed;
            advanceLocked(elapsed.count());
        }
        if (!events_.empty()) {
            std::vector<Event> events;
            events.swap(events_);
            // Callbacks run unlocked on a copy, so they may call write() or setCallbacks(); a
            // replacement takes effect with the next batch of events.
            const Callbacks callbacks = callbacks_;
            lock.unlock();
            deliver(events, callbacks);
            lock.lock();
        }
        // Set after delivery, so a successful waitUntilIdle() means the callbacks have returned.
        // Requests posted meanwhile leave posted_ ahead and start another round.
        finished_ = upTo;
        done_.notify_all();
        // Tested at the end of a round, so requests taken together with the stop are still handled
        // and their events delivered.
        if (stopping_) break;
        auto pending = [this] {
            // The counter comparison is needed for withController(), which raises posted_ without
            // queueing a request.
            return stopping_ || !requests_.empty() || !events_.empty() || posted_ != finished_;
        };
        if (options_.realTime) {
            wake_.wait_for(lock, step, pending);
        } else {
            wake_.wait(lock, pending);
        }
    }
    stopped_ = true;
    done_.notify_all();
}

void SimControllerTransport::handle(Request& request) {
    if (auto* w = std::get_if<Write>(&request)) {
        // A write on a closed link goes nowhere, as on a closed socket.
        if (controller_.connected()) controller_.receive(w->bytes);
    } else if (auto* t = std::get_if<Tick>(&request)) {
        advanceLocked(micros(t->seconds));
    } else if (auto* c = std::get_if<Connect>(&request)) {
        if (controller_.connected()) {
            // Already linked: the same address is confirmed without connecting the controller
            // again, another one fails, and the existing link stays.
            events_.push_back(sameAddress(c->address, controller_.config().address)
                                  ? Event{ConnectedEvent{c->address}}
                                  : Event{FailedEvent{c->address}});
            return;
        }
        // A second connect during the delay replaces the address and restarts the delay; the first
        // attempt gets no event of its own.
        connecting_ = true;
        connectAddress_ = c->address;
        connectDueUs_ = timeUs_ + micros(options_.connectDelay);
        // With no delay the attempt ends here, without needing a tick.
        if (connectDueUs_ <= timeUs_) finishConnect();
    } else if (std::holds_alternative<Disconnect>(request)) {
        if (connecting_) {
            connecting_ = false;
            // A pending attempt that is cancelled is reported as a failed connection, not as a
            // disconnect.
            events_.push_back(FailedEvent{connectAddress_});
        }
        if (controller_.connected()) {
            controller_.disconnect();
            events_.push_back(DisconnectedEvent{});
        }
    } else if (std::holds_alternative<ScanStart>(request)) {
        scanning_ = true;
        // Results come from advanceLocked() alone, so without real time even a zero delay needs a
        // tick. Starting again restarts the delay.
        nextScanUs_ = timeUs_ + micros(options_.scanDelay);
    } else if (std::holds_alternative<ScanStop>(request)) {
        scanning_ = false;
    }
}

void SimControllerTransport::finishConnect() {
    connecting_ = false;
    // accept_ is read when the delay ends, so a change made while the attempt is pending still
    // counts.
    if (accept_ && sameAddress(connectAddress_, controller_.config().address)) {
        controller_.connect();
        events_.push_back(ConnectedEvent{connectAddress_});
    } else {
        events_.push_back(FailedEvent{connectAddress_});
    }
}

// Moves time in pieces that stop at each due scan result or connection, so events keep their order
// with what the controller sends. With a scan due at 0.5 s and repeated every 1 s, a 2 s step
// stops at 0.5, 1.5 and 2 s.
void SimControllerTransport::advanceLocked(std::int64_t us) {
    const std::int64_t target = timeUs_ + std::max<std::int64_t>(us, 0);
    for (;;) {
        std::int64_t next = target;
        if (scanning_ && nextScanUs_ < next) next = nextScanUs_;
        if (connecting_ && connectDueUs_ < next) next = connectDueUs_;
        if (next > timeUs_) controller_.advance(double(next - timeUs_) / 1e6);
        // Guards against a due time already past, which must not turn the clock back.
        timeUs_ = std::max(timeUs_, next);
        if (connecting_ && connectDueUs_ <= timeUs_) finishConnect();
        if (scanning_ && nextScanUs_ <= timeUs_) {
            const ControllerConfig& cfg = controller_.config();
            events_.push_back(FoundEvent{FoundDevice{cfg.name, cfg.address, cfg.rssi}});
            const std::int64_t repeat = micros(options_.scanRepeat);
            // Counted from the due time, not the current time, so repeats do not drift. A repeat
            // of 0 reports the device once per scan start.
            nextScanUs_ = repeat > 0 ? nextScanUs_ + repeat : kNever;
        }
        if (timeUs_ >= target) break;
    }
}

// Called without the lock and in the order the events arose. An event whose callback is unset is
// dropped, not kept for later.
void SimControllerTransport::deliver(std::vector<Event>& events, const Callbacks& cb) {
    for (Event& e : events) {
        if (auto* f = std::get_if<FoundEvent>(&e)) {
            if (cb.found) cb.found(f->device);
        } else if (auto* c = std::get_if<ConnectedEvent>(&e)) {
            if (cb.connected) cb.connected(c->address);
        } else if (auto* x = std::get_if<FailedEvent>(&e)) {
            if (cb.connectFailed) cb.connectFailed(x->address);
        } else if (auto* b = std::get_if<BytesEvent>(&e)) {
            if (cb.bytes) cb.bytes(b->bytes);
        } else if (std::holds_alternative<DisconnectedEvent>(e)) {
            if (cb.disconnected) cb.disconnected();
        }
    }
}

}  // namespace sim
