/*
 * Runs per-frame updates and keyed timers on each update(dt): first the updates by priority, then
 * the timers in the order they were added. timers_ and updates_ own the entries, while timerIndex_
 * and updateIndex_ find the live ones. Cancelling marks an entry dead and takes it out of its
 * index at once, but compact() frees it only when no update() is running, so the loops never lose
 * an entry under their feet. targets_ keeps the pause flags and the number of live timers of each
 * non-null target.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/RunQueue.h"

namespace engine {

namespace {
// Frame times are floats; a timer due within this margin fires this frame.
constexpr double kDueMargin = 1e-6;
}  // namespace

Scheduler::~Scheduler() = default;

Scheduler::TargetState& Scheduler::stateFor(void* target, bool paused) {
    // A known state wins: `paused` counts only when the state is created, so scheduling more on a
    // paused target does not wake it.
    if (TargetState* known = targets_.find(target)) return *known;
    TargetState& state = targets_[target];
    state.paused = paused;
    return state;
}

// Erases the entry, so a caller walking the index must step past it first. The target's timer
// count falls with it; timers without a target have no state to count in.
void Scheduler::forgetTimer(std::map<std::pair<const void*, std::string>, Timer*>::iterator entry) {
    entry->second->dead = true;
    if (entry->first.first) {
        if (TargetState* state = targets_.find(entry->first.first)) --state->timers;
    }
    timerIndex_.erase(entry);
    needsCompact_ = true;
}

bool Scheduler::runsNow(const void* target) const {
    const TargetState* state = targets_.find(target);
    // A null target ends up here too, as it never gets a state; its callbacks cannot be paused.
    if (!state) return true;
    return !state->paused || state->neverPaused;
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback) return;
    if (interval < 0.0f) interval = 0.0f;
    if (delay < 0.0f) delay = 0.0f;
    auto found = timerIndex_.find({target, key});
    if (found != timerIndex_.end()) {
        // Scheduling a known key again changes only the callback and the interval; the elapsed
        // time, delay, repeat count and pause state stay as they were.
        found->second->callback = callback;
        found->second->interval = interval;
        return;
    }
    if (target) ++stateFor(target, paused).timers;
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = callback;
    timer->interval = interval;
    timer->delay = delay;
    timer->repeat = repeat;
    timer->useDelay = delay > 0.0f;
    timerIndex_[{target, key}] = timer.get();
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto found = timerIndex_.find({target, key});
    if (found == timerIndex_.end()) return;
    forgetTimer(found);
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return timerIndex_.count({target, key}) != 0;
}

void Scheduler::scheduleUpdate(const Callback& callback, void* target, int priority, bool paused) {
    if (!callback) return;
    auto found = updateIndex_.find(target);
    if (found != updateIndex_.end()) {
        Update* old = found->second;
        if (old->priority == priority) {
            old->callback = callback;
            return;
        }
        // Only marked, since this very entry's callback may be the one running. A new priority
        // needs a new entry because the list is sorted by it.
        old->dead = true;
        updateIndex_.erase(found);
        needsCompact_ = true;
    }
    if (target) stateFor(target, paused);
    auto update = std::make_unique<Update>();
    update->target = target;
    update->callback = callback;
    update->priority = priority;
    update->order = ++updateOrder_;
    updateIndex_[target] = update.get();
    // Sorted by priority, then by order of scheduling.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::unique_ptr<Update>& u) { return p < u->priority; });
    if (updating_) {
        // Keep indices of the running loop stable: new entries go to the end
        // for this frame and are sorted in by compact().
        updates_.push_back(std::move(update));
        needsCompact_ = true;
    } else {
        updates_.insert(pos, std::move(update));
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    auto found = updateIndex_.find(target);
    if (found == updateIndex_.end()) return;
    found->second->dead = true;
    updateIndex_.erase(found);
    needsCompact_ = true;
    if (!updating_) compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const { return updateIndex_.count(target) != 0; }

void Scheduler::unscheduleAllForTarget(void* target) {
    const TargetState* state = targets_.find(target);
    // Scheduling gives a target its state first: every node that dies comes
    // here, and most never scheduled anything.
    if (target && !state) return;
    // The index is ordered by target first: its timers lie side by side.
    if (!target || state->timers > 0) {
        // The empty string sorts before every other key, so this finds the target's first timer.
        // The iterator moves on before forgetTimer() erases the entry it stood on.
        for (auto it = timerIndex_.lower_bound({target, std::string()});
             it != timerIndex_.end() && it->first.first == target;)
            forgetTimer(it++);
    }
    unscheduleUpdate(target);
    state = targets_.find(target);
    // A never-paused mark outlives the timers. Otherwise the pause flag is forgotten as well, and
    // the next scheduling starts from the `paused` it is given.
    if (state && !state->neverPaused) targets_.erase(target);
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t->dead = true;
    for (auto& u : updates_) u->dead = true;
    // The index is cleared without forgetTimer(), so the counts are zeroed by hand; pause flags
    // stay.
    targets_.forEachValue([](TargetState& state) { state.timers = 0; });
    timerIndex_.clear();
    updateIndex_.clear();
    needsCompact_ = true;
    if (!updating_) compact();
}

void Scheduler::pauseTarget(void* target) {
    if (!target) return;
    // Creates the state if needed: a target paused before it schedules anything stays paused when
    // it does.
    targets_[target].paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (!target) return;
    if (TargetState* state = targets_.find(target)) state->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const { return !runsNow(target); }

void Scheduler::setTargetNeverPaused(void* target, bool neverPaused) {
    if (!target) return;
    if (neverPaused) {
        targets_[target].neverPaused = true;
        return;
    }
    if (TargetState* state = targets_.find(target)) state->neverPaused = false;
}

std::size_t Scheduler::getTimerCount() const { return timerIndex_.size(); }

void Scheduler::update(float dt) {
    // A callback may call update() again. Only the outermost call compacts, or the inner one would
    // free and move entries the outer loops still use.
    const bool outer = !updating_;
    updating_ = true;

    // The count is fixed beforehand, so updates added by callbacks wait for the next frame.
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount && i < updates_.size(); ++i) {
        Update* u = updates_[i].get();
        if (u->dead || !runsNow(u->target)) continue;
        Callback callback = u->callback;  // the callback may replace itself
        callback(dt);
    }

    // Counted after the updates have run: a timer scheduled by one of them already gets this
    // frame's dt, while one scheduled by a timer waits a frame.
    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount && i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || !runsNow(t->target)) continue;
        t->elapsed += dt;
        // The delay replaces the first interval instead of adding to it: with a delay of 2 and an
        // interval of 0.5, calls come at 2, 2.5 and 3 seconds.
        const double due = t->useDelay ? t->delay : t->interval;
        if (t->elapsed + kDueMargin < due) continue;
        const float sinceLast = static_cast<float>(t->elapsed);
        // With an interval of 0.5 and 1.7 elapsed, 1.2 is left, which the next step cuts to 0.2:
        // one call gets 1.7, and the next is due 0.3 later. The max() covers a timer that fired a
        // hair early within the margin.
        t->elapsed = due > 0.0 ? std::max(0.0, t->elapsed - due) : 0.0;
        // After a long frame keep the phase but do not fire a burst of calls.
        if (t->interval > 0.0 && t->elapsed >= t->interval) t->elapsed = std::fmod(t->elapsed, t->interval);
        if (t->interval <= 0.0) t->elapsed = 0.0;
        t->useDelay = false;
        ++t->timesExecuted;
        // A copy is called, because scheduling the same key from inside would overwrite the stored
        // callback while it runs.
        Callback callback = t->callback;
        // `repeat` counts the calls after the first: with 2, the third call brings timesExecuted
        // to 3 and is the last.
        if (t->repeat != REPEAT_FOREVER && t->timesExecuted > t->repeat) {
            // Gone before its last call, so the callback may schedule the key anew.
            // A live timer is in the index.
            forgetTimer(timerIndex_.find({t->target, t->key}));
        }
        callback(sinceLast);
    }

    if (outer) {
        updating_ = false;
        compact();
    }
}

void Scheduler::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                  timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [](const std::unique_ptr<Update>& u) { return u->dead; }),
                   updates_.end());
    // Brings entries appended during a frame to their place; among equal priorities the one
    // scheduled first runs first.
    std::stable_sort(updates_.begin(), updates_.end(),
                     [](const std::unique_ptr<Update>& a, const std::unique_ptr<Update>& b) {
                         if (a->priority != b->priority) return a->priority < b->priority;
                         return a->order < b->order;
                     });
}

// Works only on the process-wide queue, whose post() takes a lock, so a call from another thread
// touches no scheduler state. An empty function is dropped there.
void Scheduler::performFunctionInEngineThread(std::function<void()> fn) {
    engineRunQueue().post(std::move(fn));
}

std::size_t Scheduler::runPostedFunctions() { return engineRunQueue().drain(); }

}  // namespace engine
