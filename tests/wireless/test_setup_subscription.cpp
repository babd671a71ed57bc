// The group subscription step on its own: the routes of the four attempts, their time-outs,
// which reports count, and the two outcomes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "SetupTestKit.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/GroupSubscriptionStep.h"

namespace {

using setuptest::SetupTest;
using Step = GroupSubscriptionStep;

class Subscription : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        host_ = engine::Node::create();
        director()->getRunningScene()->addChild(host_);
        step_ = std::make_unique<Step>(
            host_, [this]() { ++subscribed_; },
            [this]() {
                step_->cancelAttempt();
                ++givenUp_;
            });
        step_->listen();
    }
    void TearDown() override {
        step_.reset();
        host_->removeFromParent();
        SetupTest::TearDown();
    }
    // Links to a motor module whose unicast the link knows as `unicast`; `answers` false makes
    // the module deaf to its own set-group request.
    void linkModule(int unicast, bool answers) {
        sim::SimulatedModule& m = net().addModule(meshtest::motor(1, true, 0x21));
        m.faults().silent = !answers;
        ConnectDeviceInfo* current = linkTo(m.config());
        ASSERT_NE(current, nullptr);
        current->dstAddr = static_cast<std::int16_t>(unicast);
    }
    int group() const { return service()->getMotorGroupAddress(); }
    std::string addCall(int unicast) const {
        return "addSubscription " + std::to_string(unicast) + " " + std::to_string(unicast) + " " +
               std::to_string(group());
    }
    // The module's own set-group requests on the direct link: 02 63 hi lo.
    int setGroupCount() const {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0263%04X", group() & 0xFFFF);
        int n = 0;
        for (const std::string& call : sent()) n += call.find(hex) != std::string::npos ? 1 : 0;
        return n;
    }
    void report(int status, int address, int subaddress) {
        int values[3] = {status, address, subaddress};
        raise(meshevent::kAddSubState, values);
    }
    engine::Node* host_ = nullptr;
    std::unique_ptr<Step> step_;
    int subscribed_ = 0;
    int givenUp_ = 0;
};

TEST_F(Subscription, AModuleThatNeverAnswersGetsTwoStackAndTwoOwnAttemptsThenTheStepGoesOn) {
    // 0x33 is no module on the air: the stack's subscription goes unanswered.
    linkModule(0x33, false);
    step_->startAfter(0.5f);
    double now = 0;
    auto until = [&](double t) {
        run(t - now);
        now = t;
    };
    until(0.45);
    EXPECT_TRUE(callsStarting("addSubscription").empty());
    until(0.55);
    EXPECT_EQ(callsStarting("addSubscription"), (std::vector<std::string>{addCall(0x33)}));
    EXPECT_TRUE(host_->isScheduled(Step::kAttemptKey));
    until(4.45);
    EXPECT_EQ(callsStarting("addSubscription").size(), 1u);
    until(4.55);  // the second attempt, by the same route
    EXPECT_EQ(callsStarting("addSubscription").size(), 2u);
    until(8.45);
    EXPECT_EQ(setGroupCount(), 0);
    until(8.85);  // the module's own request, sent by the link's next pump tick
    EXPECT_EQ(setGroupCount(), 1);
    until(12.85);
    EXPECT_EQ(setGroupCount(), 2);
    EXPECT_EQ(step_->getRetryCount(), 3);
    until(16.45);
    EXPECT_EQ(givenUp_, 0);
    until(16.55);
    EXPECT_EQ(givenUp_, 1);
    EXPECT_EQ(subscribed_, 0);
    EXPECT_FALSE(host_->isScheduled(Step::kAttemptKey));
    until(21.0);
    EXPECT_EQ(callsStarting("addSubscription").size(), 2u);
    EXPECT_EQ(setGroupCount(), 2);
}

TEST_F(Subscription, OnlyTheCurrentModulesReportForTheCarGroupSucceedsAndOnlyWhileAnAttemptWaits) {
    linkModule(0x33, false);
    step_->setRetryCount(0);
    step_->scheduleAddSubAddress();
    const int other = 0xC001;
    report(1, 0x33, other);    // a refusal for another group
    report(0, 0x34, group());  // another module
    report(0, 0x33, other);    // another group
    EXPECT_EQ(step_->getRetryCount(), 0);
    EXPECT_EQ(subscribed_, 0);
    report(0, 0x33, group());
    EXPECT_EQ(subscribed_, 1);
    EXPECT_FALSE(host_->isScheduled(Step::kAttemptKey));
    report(0, 0x33, group());  // nothing waits any more
    EXPECT_EQ(subscribed_, 1);
}

TEST_F(Subscription, RefusalsForTheCarGroupCountEvenWhenNoAttemptWaits) {
    linkModule(0x33, false);
    step_->scheduleAddSubAddress();
    run(4.1);  // the first attempt timed out; the second waits
    EXPECT_EQ(step_->getRetryCount(), 1);
    report(0, 0x33, static_cast<std::int16_t>(group()));  // signed 16 bits: still the car group
    EXPECT_EQ(subscribed_, 1);
    report(2, 0x33, group());  // a late refusal still counts, and starts the third attempt
    EXPECT_EQ(step_->getRetryCount(), 2);
    EXPECT_TRUE(host_->isScheduled(Step::kAttemptKey));
    run(0.3);
    EXPECT_EQ(setGroupCount(), 1);
}

TEST_F(Subscription, TheModulesOwnAnswerDecidesInAnyAttempt) {
    linkModule(0x33, false);
    step_->scheduleAddSubAddress();
    int refused = 0;
    raise(meshevent::kAddSubStateSelf, &refused);  // no address: a failure even in attempt 1
    EXPECT_EQ(step_->getRetryCount(), 1);
    int applied = 1;
    raise(meshevent::kAddSubStateSelf, &applied);
    EXPECT_EQ(subscribed_, 1);
}

TEST_F(Subscription, WithoutALinkedModuleAnAttemptSendsNothingAndStartsNoTimer) {
    step_->scheduleAddSubAddress();
    EXPECT_FALSE(host_->isScheduled(Step::kAttemptKey));
    EXPECT_TRUE(callsStarting("addSubscription").empty());
}

TEST_F(Subscription, AnsweringModulesAreSubscribedOnTheFirstAttempt) {
    linkModule(0x21, true);
    step_->startAfter(0.5f);
    run(0.8);
    EXPECT_EQ(subscribed_, 1);
    EXPECT_TRUE(net().withModule(meshtest::motor(1).address,
                                 [this](sim::SimulatedModule& m) { EXPECT_TRUE(m.subscribed(group())); }));
}

}  // namespace
