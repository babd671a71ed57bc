#pragma once
// A thread of the Java part: runs posted tasks one by one, in posting order,
// on its own std::thread with an env attached, as a JVM thread would. The
// stand-in classes make their callbacks into the library from one.
#include <jni.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace javapart {

class JavaThread {
public:
    using Task = std::function<void()>;

    explicit JavaThread(std::string name = "JavaThread");
    // Runs what is still queued, then detaches and joins.
    ~JavaThread();
    JavaThread(const JavaThread&) = delete;
    JavaThread& operator=(const JavaThread&) = delete;

    // Thread-safe.
    void post(Task task);
    // Blocks until every task posted before the call has run, then rethrows the
    // first exception a task let out since the last wait. Not from the thread itself.
    void waitIdle();

    JNIEnv* env() const { return env_; }
    std::thread::id id() const { return thread_.get_id(); }
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }
    const std::string& name() const { return name_; }

private:
    void run();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    std::uint64_t posted_ = 0;
    std::uint64_t done_ = 0;
    bool stopping_ = false;
    bool started_ = false;
    std::exception_ptr failure_;
    JNIEnv* env_ = nullptr;
    std::thread thread_;
};

}  // namespace javapart
