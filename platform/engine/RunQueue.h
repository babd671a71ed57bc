#pragma once
// The only engine facility other threads may touch: functions posted from any
// thread run on the engine thread, in posting order, at the next frame.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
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

    // Work handed to another thread that owes this queue an answer (a reply, a download's end,
    // an unpacked package): held from the hand-over until the answer is posted or the work is
    // dropped, so a frame loop that runs ahead of the wall clock can wait for what it was
    // promised. Movable; released by its destructor or release(), from any thread.
    class Expected {
    public:
        Expected() = default;
        Expected(Expected&& other) noexcept;
        Expected& operator=(Expected&& other) noexcept;
        Expected(const Expected&) = delete;
        Expected& operator=(const Expected&) = delete;
        ~Expected() { release(); }
        void release();
        // Part of the answer has been posted (a download's progress): a wait already under way
        // has what it waited for, and the rest is owed from now on.
        void answeredInPart();

    private:
        friend class RunQueue;
        Expected(RunQueue* queue, std::uint64_t id) : queue_(queue), id_(id) {}
        RunQueue* queue_ = nullptr;
        std::uint64_t id_ = 0;
    };

    // Thread-safe. An answer to wait for from now on.
    Expected expect();
    // Thread-safe. Answers expected and not yet posted.
    std::size_t expected() const;
    // Until every answer expected since less than `patience` ago has been released or answered
    // in part. What has been out longer is given up on (a peer may never answer) and no longer
    // waited for. False when something given up on is still out.
    bool waitForExpected(std::chrono::milliseconds patience) const;

private:
    void released(std::uint64_t id);

    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
    struct Owed {
        std::chrono::steady_clock::time_point since;
        // Waited for once this many drains have run: the rest of an answer given in part
        // counts only after the part posted has run.
        std::uint64_t fromDrain = 0;
    };
    // An answer owed from now on, or (the rest of one given in part) from the next drain on.
    Expected expectOwed(bool afterNextDrain);
    // When each expected answer was handed over, in the order of its id.
    std::map<std::uint64_t, Owed> expected_;
    std::uint64_t nextExpected_ = 1;
    std::uint64_t drains_ = 0;
    mutable std::condition_variable answered_;
};

// The process-wide queue of the engine thread; the scheduler drains it at the
// start of every frame.
RunQueue& engineRunQueue();

}  // namespace engine
