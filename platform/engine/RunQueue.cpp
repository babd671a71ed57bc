#include "engine/RunQueue.h"

#include <utility>

namespace engine {

void RunQueue::post(Task task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t RunQueue::drain() {
    std::deque<Task> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
        ++drains_;
    }
    std::size_t ran = 0;
    for (auto& task : batch) {
        task();
        ++ran;
    }
    return ran;
}

std::size_t RunQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

void RunQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.clear();
}

RunQueue::Expected::Expected(Expected&& other) noexcept : queue_(other.queue_), id_(other.id_) {
    other.queue_ = nullptr;
}

RunQueue::Expected& RunQueue::Expected::operator=(Expected&& other) noexcept {
    if (this != &other) {
        release();
        queue_ = other.queue_;
        id_ = other.id_;
        other.queue_ = nullptr;
    }
    return *this;
}

void RunQueue::Expected::release() {
    if (!queue_) return;
    queue_->released(id_);
    queue_ = nullptr;
}

RunQueue::Expected RunQueue::expect() { return expectOwed(false); }

RunQueue::Expected RunQueue::expectOwed(bool afterNextDrain) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::uint64_t id = nextExpected_++;
    expected_.emplace(id, Owed{std::chrono::steady_clock::now(), afterNextDrain ? drains_ + 1 : 0});
    return Expected(this, id);
}

void RunQueue::released(std::uint64_t id) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        expected_.erase(id);
    }
    answered_.notify_all();
}

std::size_t RunQueue::expected() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return expected_.size();
}

void RunQueue::Expected::answeredInPart() {
    // The rest is taken before the part is let go: a wait never sees nothing owed in between.
    if (queue_) *this = queue_->expectOwed(true);
}

bool RunQueue::waitForExpected(std::chrono::milliseconds patience) const {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Ids grow with the time of the hand-over: the newest answer is the last given up on.
        auto newest = expected_.rbegin();
        while (newest != expected_.rend() && newest->second.fromDrain > drains_) ++newest;
        if (newest == expected_.rend()) return true;
        const auto givenUp = newest->second.since + patience;
        if (std::chrono::steady_clock::now() >= givenUp) return false;
        answered_.wait_until(lock, givenUp);
    }
}

RunQueue& engineRunQueue() {
    // Never destroyed: worker threads of other statics may still post while
    // the process exits.
    static RunQueue* queue = new RunQueue();
    return *queue;
}

}  // namespace engine
