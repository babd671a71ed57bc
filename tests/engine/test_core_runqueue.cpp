// Work posted from other threads runs on the engine thread, in posting
// order, at the next frame - also while the frame loop is stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/RunQueue.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "support/EngineFixture.h"

namespace {

using testsupport::EngineFixture;

class RunQueueTest : public EngineFixture {
protected:
    // The timers write to the test's locals: they go with the test.
    void TearDown() override {
        scene()->unschedule("t");
        EngineFixture::TearDown();
    }
};

TEST_F(RunQueueTest, PostsFromSeveralThreadsRunInEachThreadsOrderOnTheEngineThread) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    const std::thread::id engineThread = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> wrongThread{0};
    std::atomic<bool> go{false};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i) {
                director()->getScheduler()->performFunctionInEngineThread([&, t, i] {
                    if (std::this_thread::get_id() != engineThread) ++wrongThread;
                    seen[t].push_back(i);
                });
            }
        });
    }
    go = true;
    // Frames run while the threads are still posting.
    bool done = waitFor([&] {
        std::size_t total = 0;
        for (auto& s : seen) total += s.size();
        return total == static_cast<std::size_t>(kThreads * kPerThread);
    });
    for (auto& th : threads) th.join();
    step();
    ASSERT_TRUE(done);
    EXPECT_EQ(wrongThread.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(RunQueueTest, PostedWorkRunsBeforeTimersOfTheSameFrame) {
    std::vector<std::string> order;
    scene()->schedule([&](float) { order.push_back("timer"); }, "t");
    director()->getScheduler()->performFunctionInEngineThread([&] { order.push_back("posted"); });
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "timer"}));
}

TEST_F(RunQueueTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    int second = 0;
    director()->getScheduler()->performFunctionInEngineThread(
        [&] { director()->getScheduler()->performFunctionInEngineThread([&] { ++second; }); });
    step();
    EXPECT_EQ(second, 0);
    step();
    EXPECT_EQ(second, 1);
}

TEST_F(RunQueueTest, AStoppedLoopOnlyDrainsTheRunQueue) {
    int ticks = 0;
    scene()->schedule([&](float) { ++ticks; }, "t");
    const unsigned long framesBefore = director()->getTotalFrames();
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());

    int posted = 0;
    std::thread worker([&] { director()->getScheduler()->performFunctionInEngineThread([&] { ++posted; }); });
    worker.join();
    step(5);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director()->getTotalFrames(), framesBefore);

    // drainRunQueue works on its own too.
    director()->getScheduler()->performFunctionInEngineThread([&] { ++posted; });
    EXPECT_EQ(director()->drainRunQueue(), 1u);
    EXPECT_EQ(posted, 2);

    director()->startAnimation();
    step();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(director()->getTotalFrames(), framesBefore + 1);
}

// An expected answer counts from its hand-over until it is released, by its holder or by the
// holder's end, once however often it is moved; a wait with no patience left gives up on it.
TEST_F(RunQueueTest, AnExpectedAnswerCountsUntilReleasedAndIsGivenUpOnAfterThePatience) {
    engine::RunQueue queue;
    EXPECT_TRUE(queue.waitForExpected(std::chrono::milliseconds(0)));
    engine::RunQueue::Expected first = queue.expect();
    {
        engine::RunQueue::Expected second = queue.expect();
        EXPECT_EQ(queue.expected(), 2u);
        engine::RunQueue::Expected moved = std::move(second);
        engine::RunQueue::Expected assigned;
        assigned = std::move(moved);
        EXPECT_EQ(queue.expected(), 2u);
    }
    EXPECT_EQ(queue.expected(), 1u);
    EXPECT_FALSE(queue.waitForExpected(std::chrono::milliseconds(0)));
    first.release();
    first.release();
    EXPECT_EQ(queue.expected(), 0u);
    EXPECT_TRUE(queue.waitForExpected(std::chrono::milliseconds(0)));
}

// The wait returns once the thread that owes the answer has posted it and let go.
TEST_F(RunQueueTest, TheWaitForExpectedAnswersEndsWhenTheThreadPostedAndLetGo) {
    engine::RunQueue queue;
    std::thread worker([&queue, answer = queue.expect()]() mutable {
        std::vector<int> values;
        for (int i = 0; i < 20000; ++i) values.push_back(i * i);
        queue.post([values] {});
        answer.release();
    });
    EXPECT_TRUE(queue.waitForExpected(std::chrono::seconds(30)));
    EXPECT_EQ(queue.pending(), 1u);
    worker.join();
}

}  // namespace
