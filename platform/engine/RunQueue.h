#pragma once
// The only engine facility other threads may touch: functions posted from any
// thread run on the engine thread, in posting order, at the next frame.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class RunQueue {
public:
    using Task = std::function<void()>;

    // Thread-safe. The task runs on the engine thread during a later drain().
    void post(Task task);

    // Engine thread only. Runs every task posted before the call began; tasks
    // posted while draining wait for the next drain. Returns how many ran.
    std::size_t drain();

    // Thread-safe.
    std::size_t pending() const;

    // Engine thread only. Drops what is waiting without running it.
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
};

// The process-wide queue of the engine thread; the scheduler drains it at the
// start of every frame.
RunQueue& engineRunQueue();

}  // namespace engine
