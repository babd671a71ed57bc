#pragma once
// Frame-driven callbacks: per-frame updates and keyed interval timers, both
// grouped by target so a target can be paused, resumed or dropped at once.
// Also the door to the engine thread's run queue.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/PointerMap.h"

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = 0xffffffffu;
    // Update priority of the engine's own per-frame work (actions); runs first.
    static constexpr int PRIORITY_SYSTEM = -0x7fffffff;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `callback` with the time since its last call, first after `delay`
    // (or `interval` when delay is 0), then every `interval` seconds (0: every
    // frame), `repeat` more times after the first call (REPEAT_FOREVER: until
    // unscheduled). A key already scheduled for the target keeps its timing
    // and gets the new callback and interval. `paused` only matters when the
    // target is not known to the scheduler yet.
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    // One call after `delay` seconds.
    void scheduleOnce(const Callback& callback, void* target, float delay, bool paused,
                      const std::string& key) {
        schedule(callback, target, 0.0f, 0, delay, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Calls `callback(dt)` every frame, lower priorities first. A second call
    // for the same target replaces the callback and priority.
    void scheduleUpdate(const Callback& callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // A paused target's timers neither run nor advance.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;
    // For services that are nodes but never enter a scene: the target runs
    // even when paused through pauseTarget or scheduled as paused.
    void setTargetNeverPaused(void* target, bool neverPaused);

    // How many keyed timers are live (all targets).
    std::size_t getTimerCount() const;

    // Runs one frame: per-frame updates, then timers whose time has come.
    void update(float dt);

    // Thread-safe: `fn` runs on the engine thread at the start of a later frame.
    void performFunctionInEngineThread(std::function<void()> fn);
    // Engine thread: runs what was posted so far. Returns how many ran.
    std::size_t runPostedFunctions();

private:
    struct Timer {
        void* target = nullptr;
        std::string key;
        Callback callback;
        double interval = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        unsigned int repeat = 0;
        unsigned int timesExecuted = 0;
        bool useDelay = false;
        bool dead = false;
    };
    struct Update {
        void* target = nullptr;
        Callback callback;
        int priority = 0;
        unsigned long order = 0;
        bool dead = false;
    };
    struct TargetState {
        bool paused = false;
        bool neverPaused = false;
        // Live keyed timers of the target.
        std::uint32_t timers = 0;
    };

    TargetState& stateFor(void* target, bool paused);
    bool runsNow(const void* target) const;
    // Drops the index entry of a live timer.
    void forgetTimer(std::map<std::pair<const void*, std::string>, Timer*>::iterator entry);
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::map<std::pair<const void*, std::string>, Timer*> timerIndex_;
    std::vector<std::unique_ptr<Update>> updates_;
    std::unordered_map<const void*, Update*> updateIndex_;
    // Every target scheduled, paused or marked, until it is dropped.
    PointerMap<TargetState> targets_;
    unsigned long updateOrder_ = 0;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
