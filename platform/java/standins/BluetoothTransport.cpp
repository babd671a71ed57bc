/*
 * Guards the hand-over of callbacks between the thread that replaces them and the threads that are
 * running them.
 */
#include "java/standins/BluetoothTransport.h"

namespace javapart {

void BluetoothTransport::setCallbacks(Callbacks callbacks) {
    std::unique_lock<std::mutex> lock(gateMutex_);
    callbacks_ = std::move(callbacks);
    // A callback may replace the callbacks itself; only other threads are waited for.
    const std::thread::id self = std::this_thread::get_id();
    gateIdle_.wait(lock, [&] {
        for (const auto& entry : inFlight_) {
            if (entry.first != self && entry.second > 0) return false;
        }
        return true;
    });
}

void BluetoothTransport::notify(const std::function<void(const Callbacks&)>& fn) {
    const std::thread::id self = std::this_thread::get_id();
    Callbacks current;
    {
        // Copying and counting under one lock leaves no gap: setCallbacks() either sees this call
        // and waits, or this call gets the new callbacks.
        std::lock_guard<std::mutex> lock(gateMutex_);
        current = callbacks_;
        ++inFlight_[self];
    }
    // Counts down even if fn throws. Nested calls on one thread count 2, then 1, then the entry
    // goes.
    struct Leave {
        BluetoothTransport* owner;
        std::thread::id self;
        ~Leave() {
            std::lock_guard<std::mutex> lock(owner->gateMutex_);
            if (--owner->inFlight_[self] == 0) owner->inFlight_.erase(self);
            owner->gateIdle_.notify_all();
        }
    } leave{this, self};
    fn(current);
}

}  // namespace javapart
