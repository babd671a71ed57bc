// Native entry points called as Java calls them: bound by JNI name, run on a
// Java thread with its own env, arguments converted and released afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "engine/JniUtils.h"
#include "java/JavaMachine.h"
#include "java/JavaThread.h"
#include "java/NativeCall.h"
#include "support/JavaRecorder.h"

namespace {

// One delivery as the native side saw it. The bytes are copied because the Java array reference is
// valid only during the call; env and thread are kept to compare with the posting thread later.
struct Received {
    std::vector<std::uint8_t> bytes;
    JNIEnv* env = nullptr;
    std::thread::id thread;
};

// Guards received, which entry points fill from several Java threads while the test thread empties
// it.
std::mutex receivedMutex;
std::vector<Received> received;

// Copies and clears under one lock, so a delivery is handed out once and none can slip in between
// the two steps.
std::vector<Received> takeReceived() {
    std::lock_guard<std::mutex> lock(receivedMutex);
    auto out = received;
    received.clear();
    return out;
}

}  // namespace

// Entry points of a test-only class of the kit's package.
extern "C" {

JNIEXPORT void JNICALL Java_org_robokit_companion_NativeProbe_bytesReceived(JNIEnv* env, jclass,
                                                                            jbyteArray data) {
    Received r;
    r.env = env;
    r.thread = std::this_thread::get_id();
    jsize length = env->GetArrayLength(data);
    r.bytes.resize(static_cast<std::size_t>(length));
    jbyte* elements = env->GetByteArrayElements(data, nullptr);
    // Empty arrays do arrive here. An empty vector's data() may be null, which memcpy must not be
    // given even for zero bytes.
    if (length > 0) std::memcpy(r.bytes.data(), elements, r.bytes.size());
    // JNI_ABORT releases the elements without copying them back, which is enough as they were only
    // read. Without the release the buffer would still count as pinned.
    env->ReleaseByteArrayElements(data, elements, JNI_ABORT);
    // Locked only for the push, so threads do not wait for each other's array copying.
    std::lock_guard<std::mutex> lock(receivedMutex);
    received.push_back(std::move(r));
}

JNIEXPORT jint JNICALL Java_org_robokit_companion_NativeProbe_sum(JNIEnv*, jclass, jint a, jint b,
                                                                  jboolean negate) {
    return negate ? -(a + b) : a + b;
}

// In a JNI symbol "_1" stands for an underscore, so Java knows this method as echo_text. With
// times at zero or below the loop does not run and the result is an empty string.
JNIEXPORT jstring JNICALL Java_org_robokit_companion_NativeProbe_echo_1text(JNIEnv* env, jclass, jstring text,
                                                                            jint times) {
    std::string one = engine::JniUtils::jstring2string(env, text);
    std::string all;
    for (int i = 0; i < times; ++i) all += one;
    return engine::JniUtils::newStringUTF(env, all);
}

// Each call leaves count string references and an open local frame holding one array, so the
// caller has to release them.
JNIEXPORT jboolean JNICALL Java_org_robokit_companion_NativeProbe_leak(JNIEnv* env, jclass, jint count) {
    for (int i = 0; i < count; ++i) env->NewStringUTF("never deleted");
    env->PushLocalFrame(2);  // and a frame it forgets to pop
    env->NewByteArray(1);
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_org_robokit_companion_NativeProbe_callJava(JNIEnv* env, jclass) {
    engine::JniMethodInfo info;
    // Returns silently when fail is not defined, so a test expecting the exception must define it
    // first.
    if (!engine::JniUtils::getStaticMethodInfo(info, "NativeProbe", "fail", "()V")) return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID);  // throws; not cleared
    // DeleteLocalRef is one of the few JNI calls permitted while an exception is pending.
    env->DeleteLocalRef(info.classID);
}

// Mixes 64-bit and floating-point arguments, so one passed in the wrong width or order changes the
// sum.
JNIEXPORT jlong JNICALL Java_org_robokit_companion_NativeProbe_wide(JNIEnv*, jclass, jlong a, jdouble d,
                                                                    jfloat f) {
    return a + static_cast<jlong>(d * 10) + static_cast<jlong>(f * 100);
}

}  // extern "C"

namespace {

class JniNatives : public ::testing::Test {
protected:
    // received outlives a single test, so leftovers from an earlier one are dropped first.
    void SetUp() override { takeReceived(); }

    testsupport::JavaRecorder java;
};

struct MangleCase {
    const char* name;
    const char* mangled;
};

TEST(JniNames, FollowTheJniMangling) {
    // A slash becomes "_", while "_", ";" and "[" become "_1", "_2" and "_3". Other characters
    // become "_0" and four lowercase hex digits per UTF-16 unit, so é gives "_000e9" and a
    // character beyond U+FFFF gives two such groups, one for each surrogate.
    const MangleCase cases[] = {
        {"org/robokit/companion/BluetoothUtils", "org_robokit_companion_BluetoothUtils"},
        {"echo_text", "echo_1text"},
        {"[B", "_3B"},
        {"a;b", "a_2b"},
        {"caf\xc3\xa9", "caf_000e9"},
        {"\xf0\x9f\xa4\x96", "_0d83e_0dd16"},
        {"getRecivedState", "getRecivedState"},
    };
    for (const auto& c : cases) EXPECT_EQ(javapart::jniMangle(c.name), c.mangled) << c.name;
    EXPECT_EQ(javapart::nativeSymbolName("BluetoothUtils", "bytesReceived"),
              "Java_org_robokit_companion_BluetoothUtils_bytesReceived");
    EXPECT_EQ(javapart::nativeSymbolName("PelfinLocalStorage", "saveID"),
              "Java_org_robokit_companion_PelfinLocalStorage_saveID");
}

TEST_F(JniNatives, OnlyEntryPointsTheProgramHasAreFound) {
    EXPECT_TRUE(javapart::hasNative("NativeProbe", "bytesReceived"));
    EXPECT_TRUE(javapart::hasNative("org/robokit/companion/NativeProbe", "echo_text"));
    EXPECT_FALSE(javapart::hasNative("NativeProbe", "missing"));
    EXPECT_FALSE(javapart::hasNative("OtherProbe", "bytesReceived"));
    EXPECT_THROW(javapart::callNative("NativeProbe", "missing"), std::runtime_error);
}

TEST_F(JniNatives, AJavaThreadDeliversBytesWithItsOwnEnv) {
    javapart::JavaThread bluetooth("bluetooth");
    ASSERT_NE(bluetooth.env(), nullptr);
    // Starts at a wrong value, so the final check for zero fails if the task that sets it never
    // ran.
    std::size_t refsAfter = 99;
    for (int n = 0; n < 100; ++n) {
        // Sizes run from 0 to 24 and each chunk is filled with its own number, so n = 27 gives two
        // bytes of 27, and n = 0, 25, 50 and 75 give empty arrays.
        std::vector<std::uint8_t> chunk(static_cast<std::size_t>(n % 25), static_cast<std::uint8_t>(n));
        bluetooth.post([chunk] { javapart::callNative("NativeProbe", "bytesReceived", chunk); });
    }
    // Local references belong to a thread, so the count has to be taken on the Java thread itself,
    // after the deliveries queued before it.
    bluetooth.post([&] { refsAfter = javapart::localRefCount(); });
    bluetooth.waitIdle();

    auto got = takeReceived();
    ASSERT_EQ(got.size(), 100u);
    for (int n = 0; n < 100; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(got[n].bytes,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(n % 25), static_cast<std::uint8_t>(n)));
        EXPECT_EQ(got[n].env, bluetooth.env());
        EXPECT_EQ(got[n].thread, bluetooth.id());
    }
    EXPECT_EQ(refsAfter, 0u);
    EXPECT_EQ(java.pinnedBuffers(), 0u);
}

TEST_F(JniNatives, ArgumentsAndResultsAreConverted) {
    EXPECT_EQ(javapart::callNative<int>("NativeProbe", "sum", 40, 2, false), 42);
    EXPECT_EQ(javapart::callNative<int>("NativeProbe", "sum", 40, 2, true), -42);
    // The text mixes multi-byte characters with a control character, and both must survive the
    // trip to a Java string and back.
    EXPECT_EQ(javapart::callNative<std::string>("NativeProbe", "echo_text", std::string("蓝牙\x01"), 2),
              "蓝牙\x01蓝牙\x01");
    EXPECT_EQ(javapart::callNative<std::string>("NativeProbe", "echo_text", "ab", 0), "");
    // 1 << 40 does not fit in 32 bits, so a narrowed argument or result would show. The rest is
    // 0.5 * 10 = 5 and 0.25 * 100 = 25, both exact in binary.
    EXPECT_EQ(javapart::callNative<std::int64_t>("NativeProbe", "wide", std::int64_t{1} << 40, 0.5, 0.25f),
              (std::int64_t{1} << 40) + 5 + 25);
    EXPECT_EQ(javapart::localRefCount(), 0u);
}

TEST_F(JniNatives, WhatANativeLeavesBehindIsReleasedAfterIt) {
    // Attached explicitly so that the baseline is read from an env this thread already has.
    javapart::attachCurrentThread();
    const std::size_t refs = javapart::localRefCount();
    // Each call leaves five strings and one array, so 1000 calls would pile up 6000 references if
    // they were not released.
    for (int n = 0; n < 1000; ++n) ASSERT_TRUE(javapart::callNative<bool>("NativeProbe", "leak", 5));
    EXPECT_EQ(javapart::localRefCount(), refs);
}

TEST_F(JniNatives, AnExceptionLeftByANativeReachesTheCaller) {
    // The Java method throws, callJava returns with the exception still pending, and callNative
    // turns it into a C++ JavaException.
    java.defineThrow("NativeProbe", "fail", "()V", "java/lang/IllegalStateException", "not now");
    try {
        javapart::callNative("NativeProbe", "callJava");
        FAIL() << "no exception";
    } catch (const javapart::JavaException& e) {
        EXPECT_EQ(e.className(), "java/lang/IllegalStateException");
        EXPECT_EQ(e.javaMessage(), "not now");
    }
    EXPECT_FALSE(javapart::hasPendingException());
    // The thread is usable again at once.
    EXPECT_EQ(javapart::callNative<int>("NativeProbe", "sum", 1, 1, false), 2);
}

TEST_F(JniNatives, SeveralThreadsEachGetTheirOwnEnv) {
    constexpr int kThreads = 4;
    std::vector<std::unique_ptr<javapart::JavaThread>> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.push_back(std::make_unique<javapart::JavaThread>("java-" + std::to_string(t)));
    for (int t = 0; t < kThreads; ++t) {
        for (int n = 0; n < 50; ++n) {
            threads[t]->post([t, n] {
                javapart::callNative(
                    "NativeProbe", "bytesReceived",
                    std::vector<std::uint8_t>{static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(n)});
            });
        }
    }
    for (auto& thread : threads) thread->waitIdle();

    auto got = takeReceived();
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kThreads * 50));
    // Threads may interleave freely in received, so order is checked per thread: next[t] is the
    // number expected from thread t's next delivery.
    std::vector<int> next(kThreads, 0);
    for (const auto& r : got) {
        const int t = r.bytes[0];
        EXPECT_EQ(r.env, threads[t]->env());
        EXPECT_EQ(r.thread, threads[t]->id());
        EXPECT_EQ(r.bytes[1], next[t]++);  // each thread's calls in its posting order
    }
    for (int a = 0; a < kThreads; ++a) {
        // All the threads are still alive here, so equal pointers would mean a shared env and not
        // a reused address.
        for (int b = a + 1; b < kThreads; ++b) EXPECT_NE(threads[a]->env(), threads[b]->env());
    }
    const std::size_t attached = javapart::JavaMachine::instance().attachedThreadCount();
    // Destroying a JavaThread must detach it before the destructor returns, since the count is
    // read straight afterwards.
    threads.clear();
    EXPECT_EQ(javapart::JavaMachine::instance().attachedThreadCount(), attached - kThreads);
}

TEST(JniJavaThread, RunsTasksInOrderAndReportsTheFirstFailure) {
    javapart::JavaThread thread;
    std::vector<int> order;
    for (int n = 0; n < 5; ++n) thread.post([&order, n] { order.push_back(n); });
    thread.post([] { throw std::runtime_error("first"); });
    thread.post([] { throw std::runtime_error("second"); });
    // Still runs after two tasks have thrown: a failure is remembered but does not stop the queue.
    thread.post([&order] { order.push_back(5); });
    try {
        thread.waitIdle();
        FAIL() << "no failure reported";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    thread.waitIdle();  // reported once
}

TEST(JniJavaThread, TasksSeeTheThreadsEnvAndCannotWaitForThemselves) {
    javapart::JavaThread thread;
    JNIEnv* seen = nullptr;
    bool refused = false;
    thread.post([&] {
        seen = javapart::currentEnv();
        try {
            // The running task is itself unfinished work, so waiting here could never end; the
            // call throws logic_error instead of blocking.
            thread.waitIdle();
        } catch (const std::logic_error&) {
            refused = true;
        }
    });
    thread.waitIdle();
    EXPECT_EQ(seen, thread.env());
    EXPECT_TRUE(refused);
}

TEST(JniJavaThread, FinishesWhatIsQueuedBeforeItEnds) {
    int ran = 0;
    {
        javapart::JavaThread thread;
        // Nothing waits for these tasks. The destructor at the end of the scope has to run them
        // all before it returns, which is also why ran is declared outside and needs no lock.
        for (int n = 0; n < 100; ++n) thread.post([&ran] { ++ran; });
    }
    EXPECT_EQ(ran, 100);
}

}  // namespace
