#pragma once
// Makes the module the link holds subscribe to the car group address: after a pause, up to
// four attempts of 4 s each, the first two through the mesh stack's subscription, the last two
// through the module's own set-group message. The screen that runs it owns the timers (they end
// with it, or when it cancels all of its timers) and chooses what follows either outcome.
#include <functional>

#include "mesh/AddSubState.h"

namespace engine {
class Node;
}

class GroupSubscriptionStep {
public:
    static constexpr const char* kPauseKey = "addSubscription";
    static constexpr const char* kAttemptKey = "schedule_sub_address";
    static constexpr float kAttemptSeconds = 4.0f;
    // Attempts with a counter below this go through the mesh stack's subscription.
    static constexpr int kStackAttempts = 2;
    // The failure that finds the counter at this value gives up.
    static constexpr int kLastRetry = 3;

    // `subscribed` runs after a success, `givenUp` after the fourth failure.
    GroupSubscriptionStep(engine::Node* host, std::function<void()> subscribed,
                          std::function<void()> givenUp);

    // Subscribes the two report events with the host as their owner.
    void listen();
    // Starts the pause; when it ends the counter is 0 and the first attempt starts.
    void startAfter(float pause);
    void scheduleAddSubAddress();
    void nextOperation(const AddSubState& state);
    void setSubSuccess();
    void setSubFail();
    // Cancels a waiting attempt; the host's give-up path calls it.
    void cancelAttempt();

    int getRetryCount() const { return m_retryCount; }
    void setRetryCount(int count) { m_retryCount = count; }

private:
    engine::Node* m_host;
    std::function<void()> m_subscribed;
    std::function<void()> m_givenUp;
    int m_retryCount = 0;
};
