// Work posted from other threads runs on the engine thread, in posting
// order, at the next frame - also while the frame loop is stopped.
#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
