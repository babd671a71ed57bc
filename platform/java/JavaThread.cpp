#include "java/JavaThread.h"

#include <pthread.h>

#include <stdexcept>

#include "java/JavaMachine.h"

namespace javapart {

JavaThread::JavaThread(std::string name) : name_(std::move(name)) {
    thread_ = std::thread([this] { run(); });
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return started_; });
}

JavaThread::~JavaThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void JavaThread::post(Task task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
        ++posted_;
    }
    wake_.notify_one();
}

void JavaThread::waitIdle() {
    if (isCurrent()) throw std::logic_error("JavaThread::waitIdle called on the thread itself");
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t target = posted_;
    idle_.wait(lock, [&] { return done_ >= target; });
    if (failure_) {
        auto failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

void JavaThread::run() {
    // Linux keeps at most 15 characters of a thread name.
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    JNIEnv* env = attachCurrentThread();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        env_ = env;
        started_ = true;
    }
    idle_.notify_all();

    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) break;  // stopping, and everything queued has run
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        task = nullptr;  // what the task captured goes on this thread
        lock.lock();
        if (failure && !failure_) failure_ = failure;
        ++done_;
        idle_.notify_all();
    }
    lock.unlock();
    detachCurrentThread();
}

}  // namespace javapart
