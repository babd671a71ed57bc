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

RunQueue& engineRunQueue() {
    // Never destroyed: worker threads of other statics may still post while
    // the process exits.
    static RunQueue* queue = new RunQueue();
    return *queue;
}

}  // namespace engine
