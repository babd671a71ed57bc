/*
 * Runs the subscription's retry loop on the host's timers. Each attempt sends one request and arms
 * a timeout; a report or that timeout then leads to setSubSuccess or setSubFail, and a failure
 * either sends the next attempt or gives up. The reports arrive only once listen has been called.
 */
#include "wireless/GroupSubscriptionStep.h"

#include <cstdint>
#include <utility>

#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Node.h"
#include "mesh/WirelessBlueService.h"

GroupSubscriptionStep::GroupSubscriptionStep(engine::Node* host, std::function<void()> subscribed,
                                             std::function<void()> givenUp)
    : m_host(host), m_subscribed(std::move(subscribed)), m_givenUp(std::move(givenUp)) {}

// Both listeners capture this step, so it must live as long as they stay registered on the host.
void GroupSubscriptionStep::listen() {
    engine::EventDispatcher* dispatcher = m_host->getEventDispatcher();
    auto* report = engine::EventListenerCustom::create(
        meshevent::kAddSubState,
        [this](engine::EventCustom* e) { nextOperation(AddSubState::fromEventData(e->getUserData())); });
    dispatcher->addEventListenerWithSceneGraphPriority(report, m_host);
    auto* own =
        engine::EventListenerCustom::create(meshevent::kAddSubStateSelf, [this](engine::EventCustom* e) {
            const int* status = static_cast<const int*>(e->getUserData());
            if (status && *status == 1)
                setSubSuccess();
            else
                setSubFail();
        });
    dispatcher->addEventListenerWithSceneGraphPriority(own, m_host);
}

void GroupSubscriptionStep::startAfter(float pause) {
    m_host->scheduleOnce(
        [this](float) {
            m_retryCount = 0;
            scheduleAddSubAddress();
        },
        pause, kPauseKey);
}

void GroupSubscriptionStep::scheduleAddSubAddress() {
    // After a failure that came by report the old timeout is still armed; left alone, it would
    // count against the new attempt.
    m_host->unschedule(kAttemptKey);
    WirelessBlueService* link = WirelessBlueService::getInstance();
    ConnectDeviceInfo* module = link->getCurConnectDevice();
    if (!module) return;
    const int unicast = static_cast<std::uint16_t>(module->dstAddr);
    const int group = link->getMotorGroupAddress();
    // Counter values 0 and 1 use the stack, 2 and 3 the module's own message.
    if (m_retryCount < kStackAttempts)
        link->addSubscription(unicast, unicast, group);
    else
        link->setGroup(group);
    m_host->scheduleOnce([this](float) { setSubFail(); }, kAttemptSeconds, kAttemptKey);
}

void GroupSubscriptionStep::nextOperation(const AddSubState& state) {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    // The stack reports 16-bit addresses; compare them as such.
    const auto group = static_cast<std::uint16_t>(link->getMotorGroupAddress());
    if (state.status != 0) {
        // A failure is matched by group alone, while a success must also name the held module.
        if (static_cast<std::uint16_t>(state.subaddress) == group) setSubFail();
        return;
    }
    ConnectDeviceInfo* module = link->getCurConnectDevice();
    if (!module) return;
    if (static_cast<std::uint16_t>(state.subaddress) == group &&
        static_cast<std::uint16_t>(state.address) == static_cast<std::uint16_t>(module->dstAddr))
        setSubSuccess();
}

void GroupSubscriptionStep::setSubSuccess() {
    // The armed timeout marks an open attempt, so a second success report for the same attempt is
    // ignored.
    if (!m_host->isScheduled(kAttemptKey)) return;
    m_host->unschedule(kAttemptKey);
    if (m_subscribed) m_subscribed();
}

void GroupSubscriptionStep::setSubFail() {
    // Failures that find 0, 1 and 2 try again; the fourth finds 3 and gives up.
    const int before = m_retryCount++;
    if (before < kLastRetry) {
        scheduleAddSubAddress();
        return;
    }
    if (m_givenUp) m_givenUp();
}

// Needed after a fourth failure that came by report, since its timeout is still armed.
void GroupSubscriptionStep::cancelAttempt() { m_host->unschedule(kAttemptKey); }
