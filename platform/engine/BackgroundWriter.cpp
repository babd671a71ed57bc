#include "engine/BackgroundWriter.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <pthread.h>
#include <set>
#include <thread>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace engine {

namespace {

struct Job {
    std::string path;
    std::string bytes;
    std::string failureLine;
};

struct State {
    std::mutex mutex;
    std::condition_variable wake;  // the thread: a write to start, or the end
    std::condition_variable done;  // waiters: a write finished
    std::deque<Job> queue;         // in the order asked, one per path
    std::set<std::string> running;
    std::map<std::string, BackgroundWriter::Outcome> outcomes;
    bool held = false;
    bool stopped = false;
    bool endRegistered = false;
    std::thread* thread = nullptr;  // of this process: a forked child has none
    // Writes queued or under way. Read without the mutex by every engine read, which has
    // nothing to wait for when it is 0 (the thread that asked a write sees its own count).
    std::atomic<int> outstanding{0};
};

State& state();

// A child forked while the thread held the mutex would find it locked for good; and the
// thread is not copied into the child, which starts its own when it writes.
void beforeFork() { state().mutex.lock(); }
void afterForkInParent() { state().mutex.unlock(); }
void afterForkInChild() {
    State& s = state();
    s.thread = nullptr;  // the parent's, not to be joined here
    // The parent finishes what its thread was writing.
    s.outstanding.fetch_sub(static_cast<int>(s.running.size()));
    s.running.clear();
    s.mutex.unlock();
}

State& state() {
    static State* s = [] {
        auto* made = new State();  // writes may be asked during exit
        pthread_atfork(beforeFork, afterForkInParent, afterForkInChild);
        return made;
    }();
    return *s;
}

using Match = std::function<bool(const std::string&)>;

// The first queued write that may start now: one path is never written twice at once,
// so a newer write waits until the older one's rename is done.
std::deque<Job>::iterator firstStartable(State& s, const Match& match) {
    return std::find_if(s.queue.begin(), s.queue.end(),
                        [&](const Job& job) { return match(job.path) && s.running.count(job.path) == 0; });
}

void perform(const Job& job, std::unique_lock<std::mutex>& lock, State& s) {
    s.running.insert(job.path);
    lock.unlock();
    const bool ok = AtomicFile::writeWhole(job.path, job.bytes.data(), job.bytes.size());
    if (!ok && !job.failureLine.empty()) log("%s", job.failureLine.c_str());
    lock.lock();
    s.running.erase(job.path);
    s.outstanding.fetch_sub(1);
    // A write that logs its failure has told what it had to; only the others are kept
    // for takeOutcome, so paths nobody asks about do not pile up.
    if (job.failureLine.empty())
        s.outcomes[job.path] = ok ? BackgroundWriter::Outcome::Written : BackgroundWriter::Outcome::Failed;
    else
        s.outcomes.erase(job.path);
    s.done.notify_all();
    s.wake.notify_one();  // a write of the same path may have waited for this one
}

void takeNext(State& s, std::deque<Job>::iterator at, std::unique_lock<std::mutex>& lock) {
    Job job = std::move(*at);
    s.queue.erase(at);
    perform(job, lock, s);
}

void run() {
    State& s = state();
    const Match any = [](const std::string&) { return true; };
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return s.stopped || (!s.held && firstStartable(s, any) != s.queue.end()); });
        if (s.stopped) return;
        takeNext(s, firstStartable(s, any), lock);
    }
}

// The waiting thread does the matching writes still queued, in order, and waits for
// those under way elsewhere.
void waitMatching(const Match& match) {
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        auto next = firstStartable(s, match);
        if (next != s.queue.end()) {
            takeNext(s, next, lock);
            continue;
        }
        const bool busy =
            std::any_of(s.running.begin(), s.running.end(), match) ||
            std::any_of(s.queue.begin(), s.queue.end(), [&](const Job& job) { return match(job.path); });
        if (!busy) return;
        s.done.wait(lock);
    }
}

bool nothingOutstanding() { return state().outstanding.load() == 0; }

}  // namespace

void BackgroundWriter::write(const std::string& path, std::string bytes, std::string failureLine) {
    State& s = state();
    bool stopped = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto queued =
            std::find_if(s.queue.begin(), s.queue.end(), [&](const Job& job) { return job.path == path; });
        if (queued != s.queue.end()) {
            queued->bytes = std::move(bytes);
            queued->failureLine = std::move(failureLine);
        } else {
            s.queue.push_back(Job{path, std::move(bytes), std::move(failureLine)});
            s.outstanding.fetch_add(1);
        }
        stopped = s.stopped;
        if (!stopped && !s.thread) {
            s.thread = new std::thread(run);
            if (!s.endRegistered) {
                s.endRegistered = true;
                // The thread ends before the statics of the process go.
                std::atexit([] { BackgroundWriter::shutdown(); });
            }
        }
        s.wake.notify_one();
    }
    if (stopped) waitFor(path);
}

void BackgroundWriter::waitFor(const std::string& path) {
    if (nothingOutstanding()) return;
    waitMatching([&](const std::string& queued) { return queued == path; });
}

void BackgroundWriter::waitForUnder(const std::string& prefix) {
    if (nothingOutstanding()) return;
    waitMatching([&](const std::string& queued) { return queued.compare(0, prefix.size(), prefix) == 0; });
}

void BackgroundWriter::waitForAll() {
    if (nothingOutstanding()) return;
    waitMatching([](const std::string&) { return true; });
}

BackgroundWriter::Outcome BackgroundWriter::takeOutcome(const std::string& path) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.outcomes.find(path);
    if (it == s.outcomes.end()) return Outcome::None;
    const Outcome outcome = it->second;
    s.outcomes.erase(it);
    return outcome;
}

void BackgroundWriter::shutdown() {
    State& s = state();
    std::thread* thread = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.stopped = true;
        thread = s.thread;
        s.thread = nullptr;
        s.wake.notify_all();
    }
    if (thread) {
        thread->join();
        delete thread;
    }
    waitForAll();
}

void BackgroundWriter::setHeld(bool held) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.held = held;
    s.wake.notify_all();
}

bool BackgroundWriter::isPending(const std::string& path) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.running.count(path) > 0 ||
           std::any_of(s.queue.begin(), s.queue.end(), [&](const Job& job) { return job.path == path; });
}

}  // namespace engine
