// References: local references counted per thread and released, frames,
// global references, object identity, the VM's attach rules, and the slots
// of the function table the stand-in does not provide.
#include <gtest/gtest.h>

#include <cstddef>
#include <thread>

#include "engine/JniUtils.h"
#include "java/JavaMachine.h"
#include "java/NativeInterface.h"
#include "support/JavaRecorder.h"

namespace {

using javapart::JavaValue;

// Makes real JNI calls and compares the reference counters before and after them. The fixture
// tests share a recorder, which answers the Java calls a test has defined, and the env taken from
// it; writeFrame and query repeat the bridge's call pattern on top of that. The JniVm and JniTable
// tests work without the fixture, on the VM and on the raw function table. In the death tests each
// misuse happens in a child process, whose error output must match the given pattern.
class JniRefs : public ::testing::Test {
protected:
    testsupport::JavaRecorder java;
    // Must stay below java: members are initialised in declaration order, so the recorder exists
    // before its env is asked for.
    JNIEnv* env = java.env();
};

// The frame write of the bridge: look up, make the array, call, release.
void writeFrame(const std::uint8_t* frame) {
    engine::JniMethodInfo info;
    // A failed lookup returns before anything is allocated. The missed-lookup test relies on this
    // path leaving neither a local reference nor a pending exception.
    if (!engine::JniUtils::getStaticMethodInfo(info, "BluetoothUtils", "writeDataToDevice", "([B)V")) return;
    jbyteArray array = info.env->NewByteArray(20);
    // Copies exactly 20 bytes from a bare pointer that carries no length, so a caller must pass a
    // buffer of at least that size.
    info.env->SetByteArrayRegion(array, 0, 20, reinterpret_cast<const jbyte*>(frame));
    info.env->CallStaticVoidMethod(info.classID, info.methodID, array);
    // A local reference is freed by itself only when a native method returns to Java or the thread
    // detaches. A test loop does neither, so without these two deletes every call would add two
    // entries to the table.
    info.env->DeleteLocalRef(array);
    info.env->DeleteLocalRef(info.classID);
}

// A text query of the bridge.
std::string query(const std::string& sql) {
    engine::JniMethodInfo info;
    if (!engine::JniUtils::getStaticMethodInfo(info, "PelfinLocalStorage", "getItem",
                                               "(Ljava/lang/String;II)Ljava/lang/String;")) {
        return std::string();
    }
    jstring statement = engine::JniUtils::newStringUTF(info.env, sql);
    // The two zeros fill the II of the signature. Variadic arguments are not checked by the
    // compiler, so their number, order and types must follow the signature string.
    auto answer =
        static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID, statement, 0, 0));
    // The text is copied into a std::string before the answer is released, so the returned value
    // does not depend on any reference.
    std::string text = engine::JniUtils::jstring2string(info.env, answer);
    info.env->DeleteLocalRef(answer);
    info.env->DeleteLocalRef(statement);
    info.env->DeleteLocalRef(info.classID);
    return text;
}

TEST_F(JniRefs, TenThousandBridgeCallsLeaveNoReferenceBehind) {
    java.defineAnswer("BluetoothUtils", "writeDataToDevice", "([B)V");
    java.define("PelfinLocalStorage", "getItem", "(Ljava/lang/String;II)Ljava/lang/String;",
                [](const javapart::MethodCall& call) { return JavaValue("1@&1@&n@&" + call.stringArg(0)); });
    // The baseline is taken after the definitions, so whatever they may hold is not charged to the
    // loop.
    const std::size_t refs = java.localRefs();
    std::uint8_t frame[20] = {0x55, 0x01, 0x02};
    for (int n = 0; n < 10000; ++n) {
        // The last byte tells the writes apart and wraps at 256: for n = 9999 it is 9999 - 39 *
        // 256 = 15.
        frame[19] = static_cast<std::uint8_t>(n);
        writeFrame(frame);
        ASSERT_EQ(query("q"), "1@&1@&n@&q");
        // Checked inside the loop, so the first call that leaves a reference ends the test and is
        // named, instead of one total at the end.
        ASSERT_EQ(java.localRefs(), refs) << "after call " << n;
    }
    EXPECT_EQ(java.pinnedBuffers(), 0u);
    auto writes = java.callsTo("BluetoothUtils", "writeDataToDevice");
    ASSERT_EQ(writes.size(), 10000u);
    EXPECT_EQ(writes[9999].bytesArg(0).size(), 20u);
    EXPECT_EQ(writes[9999].bytesArg(0)[19], static_cast<std::uint8_t>(9999));
}

TEST_F(JniRefs, TenThousandMissedLookupsLeaveNothingEither) {
    const std::size_t refs = java.localRefs();
    const std::uint8_t frame[20] = {};
    // No method is defined in this test, so both lookups miss each time: writeFrame returns early
    // and query gives the empty string.
    for (int n = 0; n < 10000; ++n) {
        writeFrame(frame);
        ASSERT_EQ(query("q"), "");
    }
    EXPECT_EQ(java.localRefs(), refs);
    // A failed JNI lookup raises a Java exception, so the helper has to clear it; left pending, it
    // would spoil the next JNI call.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(java.callCount(), 0u);
}

TEST_F(JniRefs, EveryReferenceLeftBehindIsCounted) {
    const std::size_t refs = java.localRefs();
    std::vector<jobject> leaked;
    for (int n = 0; n < 100; ++n) leaked.push_back(env->NewStringUTF("leak"));
    EXPECT_EQ(java.localRefs(), refs + 100);
    for (jobject ref : leaked) env->DeleteLocalRef(ref);
    EXPECT_EQ(java.localRefs(), refs);
    env->DeleteLocalRef(nullptr);  // allowed, does nothing
}

TEST_F(JniRefs, EachThreadCountsItsOwnReferences) {
    jobject mine = env->NewStringUTF("main");
    const std::size_t mainRefs = java.localRefs();
    // Starts at a value the check below rejects, so a worker that never stored its count cannot
    // pass.
    std::size_t otherRefs = 99;
    JNIEnv* otherEnv = nullptr;
    std::thread([&] {
        otherEnv = engine::JniUtils::getEnv();
        jobject a = otherEnv->NewStringUTF("a");
        jobject b = otherEnv->NewByteArray(1);
        // Read on the worker, because the count belongs to the calling thread: two objects made
        // here give 2, whatever the main thread holds.
        otherRefs = javapart::localRefCount();
        otherEnv->DeleteLocalRef(a);
        otherEnv->DeleteLocalRef(b);
    }).join();
    EXPECT_NE(otherEnv, env);
    EXPECT_EQ(otherRefs, 2u);
    EXPECT_EQ(java.localRefs(), mainRefs);
    env->DeleteLocalRef(mine);
}

TEST_F(JniRefs, APoppedFrameReleasesItsReferencesAndKeepsTheResult) {
    const std::size_t refs = java.localRefs();
    ASSERT_EQ(env->PushLocalFrame(4), JNI_OK);
    env->NewStringUTF("a");
    env->NewByteArray(2);
    jstring kept = env->NewStringUTF("kept");
    EXPECT_EQ(java.localRefs(), refs + 3);
    jobject result = env->PopLocalFrame(kept);
    // The pop frees all three references of the frame and makes one new reference to the kept
    // object in the outer frame, hence refs + 1.
    EXPECT_EQ(java.localRefs(), refs + 1);
    // Reads through result, not kept: the old handle died with its frame although the object lives
    // on.
    EXPECT_EQ(engine::JniUtils::jstring2string(env, static_cast<jstring>(result)), "kept");
    env->DeleteLocalRef(result);

    ASSERT_EQ(env->PushLocalFrame(1), JNI_OK);
    env->NewStringUTF("b");
    EXPECT_EQ(env->PopLocalFrame(nullptr), nullptr);
    EXPECT_EQ(java.localRefs(), refs);
    // A refused push opens no frame, so there is nothing to pop afterwards.
    EXPECT_EQ(env->PushLocalFrame(-1), JNI_ERR);
}

TEST_F(JniRefs, CapacityCanBeRaisedPastTheDefault) {
    // Goes 100 past the default so that the loop would overflow the table without the raised
    // capacity; the death test below shows that one past the default is enough to abort.
    const std::size_t extra = javapart::JavaEnv::kDefaultLocalCapacity + 100;
    ASSERT_EQ(env->EnsureLocalCapacity(static_cast<jint>(extra)), JNI_OK);
    std::vector<jobject> refs;
    for (std::size_t n = 0; n < extra; ++n) refs.push_back(env->NewByteArray(0));
    for (jobject ref : refs) env->DeleteLocalRef(ref);
    EXPECT_EQ(env->EnsureLocalCapacity(-1), JNI_ERR);
}

TEST_F(JniRefs, GlobalReferencesOutliveTheLocalOneAndCrossThreads) {
    const std::size_t globals = javapart::globalRefCount();
    jstring local = env->NewStringUTF("shared");
    jobject global = env->NewGlobalRef(local);
    EXPECT_NE(global, local);
    EXPECT_TRUE(env->IsSameObject(global, local));
    // With the local reference gone, the global one alone keeps the string alive, which the read
    // on the other thread then proves.
    env->DeleteLocalRef(local);
    EXPECT_EQ(javapart::globalRefCount(), globals + 1);

    std::string seen;
    std::thread([&] { seen = engine::JniUtils::jstring2string(static_cast<jstring>(global)); }).join();
    EXPECT_EQ(seen, "shared");

    env->DeleteGlobalRef(global);
    EXPECT_EQ(javapart::globalRefCount(), globals);
    EXPECT_EQ(env->NewGlobalRef(nullptr), nullptr);
    env->DeleteGlobalRef(nullptr);
}

TEST_F(JniRefs, IdentityIsTheObjectNotTheHandle) {
    jstring a = env->NewStringUTF("same");
    jstring b = env->NewStringUTF("same");
    EXPECT_FALSE(env->IsSameObject(a, b));  // equal texts, two objects
    EXPECT_TRUE(env->IsSameObject(a, a));
    EXPECT_TRUE(env->IsSameObject(nullptr, nullptr));
    EXPECT_FALSE(env->IsSameObject(a, nullptr));

    java.defineClass("BluetoothUtils");
    jclass first = env->FindClass("org/robokit/companion/BluetoothUtils");
    jclass second = env->FindClass("org/robokit/companion/BluetoothUtils");
    EXPECT_TRUE(env->IsSameObject(first, second));

    jclass stringClass = env->GetObjectClass(a);
    jclass expected = env->FindClass("java/lang/String");
    EXPECT_TRUE(env->IsSameObject(stringClass, expected));
    jclass arrayClass = env->GetObjectClass(env->NewByteArray(1));
    // "[B" is the JNI name of the class byte[]; array classes are looked up by this form.
    jclass byteArrayClass = env->FindClass("[B");
    EXPECT_TRUE(env->IsSameObject(arrayClass, byteArrayClass));
}

TEST(JniVm, GetEnvAttachAndDetachFollowTheRules) {
    JavaVM* vm = javapart::javaVM();
    // Runs on a new thread because that one is sure to start detached, while the test's own thread
    // may have been attached by an earlier test.
    std::thread([vm] {
        // Starts non-null so that the check shows GetEnv itself writing null for a detached
        // thread.
        void* env = reinterpret_cast<void*>(1);
        EXPECT_EQ(vm->GetEnv(&env, JNI_VERSION_1_6), JNI_EDETACHED);
        EXPECT_EQ(env, nullptr);
        void* attached = nullptr;
        ASSERT_EQ(vm->AttachCurrentThread(&attached, nullptr), JNI_OK);
        void* again = nullptr;
        ASSERT_EQ(vm->AttachCurrentThread(&again, nullptr), JNI_OK);
        EXPECT_EQ(again, attached);  // one env per thread
        EXPECT_EQ(vm->GetEnv(&env, JNI_VERSION_1_6), JNI_OK);
        EXPECT_EQ(env, attached);
        EXPECT_EQ(vm->GetEnv(&env, 0x7fff0000), JNI_EVERSION);
        EXPECT_EQ(vm->DetachCurrentThread(), JNI_OK);
        EXPECT_EQ(vm->GetEnv(&env, JNI_VERSION_1_6), JNI_EDETACHED);
        EXPECT_EQ(vm->DetachCurrentThread(), JNI_EDETACHED);
    }).join();
}

TEST(JniVm, AThreadThatEndsAttachedIsDetached) {
    testsupport::JavaRecorder java;
    java.env();
    // Counted after env() was called, so an attachment made by that call belongs to the baseline.
    const std::size_t attached = javapart::JavaMachine::instance().attachedThreadCount();
    std::thread([] {
        JNIEnv* env = engine::JniUtils::getEnv();
        ASSERT_NE(env, nullptr);
        env->NewStringUTF("left behind");  // freed with the thread's env
        EXPECT_EQ(engine::JniUtils::getEnv(), env);
    }).join();
    std::thread([] { javapart::attachCurrentThread(); }).join();
    EXPECT_EQ(javapart::JavaMachine::instance().attachedThreadCount(), attached);
}

TEST(JniTable, OnlyTheReservedSlotsAreEmptyAndTheNamesLineUp) {
    const JNINativeInterface_* table = javapart::NativeInterface::table();
    // The table is a struct made up of pointers, so it can be walked as an array with one slot per
    // pointer.
    const auto* slots = reinterpret_cast<void* const*>(table);
    const std::size_t count = javapart::NativeInterface::slotCount();
    for (std::size_t i = 0; i < count; ++i) {
        // JNI reserves the first four slots. Any other slot must be filled, even for functions
        // that are not provided, so that a call ends in a named abort and not in a jump through
        // null.
        if (i < 4)
            EXPECT_EQ(slots[i], nullptr) << i;
        else
            EXPECT_NE(slots[i], nullptr) << javapart::NativeInterface::slotName(i);
    }
    // Turns a member offset into a slot index: with 8-byte pointers FindClass lies at offset 48,
    // which is slot 6. Names are compared at several depths because one missing or doubled name
    // would shift those after it.
    auto slotOf = [](std::size_t offset) {
        return javapart::NativeInterface::slotName(offset / sizeof(void*));
    };
    EXPECT_STREQ(slotOf(offsetof(JNINativeInterface_, FindClass)), "FindClass");
    EXPECT_STREQ(slotOf(offsetof(JNINativeInterface_, GetStaticMethodID)), "GetStaticMethodID");
    EXPECT_STREQ(slotOf(offsetof(JNINativeInterface_, CallStaticVoidMethodA)), "CallStaticVoidMethodA");
    EXPECT_STREQ(slotOf(offsetof(JNINativeInterface_, ReleaseByteArrayElements)), "ReleaseByteArrayElements");
    EXPECT_STREQ(slotOf(offsetof(JNINativeInterface_, GetModule)), "GetModule");
}

class JniRefsDeathTest : public JniRefs {
protected:
    // The threadsafe style starts the test binary again for each death check, so the lines before
    // EXPECT_DEATH run again in the child. Plain forking is unreliable once other threads exist.
    // GoogleTest also runs suites whose names end in DeathTest before the others.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(JniRefsDeathTest, FillingTheLocalTableAborts) {
    // The loop runs to n equal to the capacity, one string more than fits, and fills only the
    // child's table.
    EXPECT_DEATH(
        {
            for (std::size_t n = 0; n <= javapart::JavaEnv::kDefaultLocalCapacity; ++n)
                env->NewStringUTF("x");
        },
        "local reference table overflow");
}

TEST_F(JniRefsDeathTest, ADeadReferenceAborts) {
    jstring text = env->NewStringUTF("x");
    env->DeleteLocalRef(text);
    // The abort happens in the child, so the parent goes on to the next check with the same dead
    // handle.
    EXPECT_DEATH(env->DeleteLocalRef(text), "deleted twice");
    EXPECT_DEATH(env->GetStringUTFLength(text), "neither a live local reference");
}

TEST_F(JniRefsDeathTest, GlobalAndLocalDeletesAreNotInterchangeable) {
    jstring local = env->NewStringUTF("x");
    jobject global = env->NewGlobalRef(local);
    EXPECT_DEATH(env->DeleteLocalRef(global), "DeleteLocalRef: called with a global reference");
    EXPECT_DEATH(env->DeleteGlobalRef(local), "not a live global reference");
    // Both references are still live here, since the wrong deletes above took place only in child
    // processes.
    env->DeleteGlobalRef(global);
    env->DeleteLocalRef(local);
}

TEST_F(JniRefsDeathTest, AnEnvUsedOnAnotherThreadAborts) {
    JNIEnv* mainEnv = env;
    EXPECT_DEATH(std::thread([mainEnv] { mainEnv->NewStringUTF("x"); }).join(),
                 "JNIEnv used on a thread other than the one it belongs to");
}

TEST_F(JniRefsDeathTest, ALocalReferenceUsedOnAnotherThreadAborts) {
    jstring text = env->NewStringUTF("x");
    EXPECT_DEATH(std::thread([text] { engine::JniUtils::jstring2string(text); }).join(),
                 "neither a live local reference of this thread");
    env->DeleteLocalRef(text);
}

TEST_F(JniRefsDeathTest, PoppingWithoutAPushAborts) {
    EXPECT_DEATH(env->PopLocalFrame(nullptr), "no frame pushed");
}

TEST_F(JniRefsDeathTest, SlotsOutsideTheSubsetAbortNamingTheFunction) {
    java.defineClass("BluetoothUtils");
    jclass cls = env->FindClass("org/robokit/companion/BluetoothUtils");
    EXPECT_DEATH(env->GetVersion(), "GetVersion: this JNI function .*is not part of the Java-part stand-in");
    EXPECT_DEATH(env->GetFieldID(cls, "state", "I"), "GetFieldID: this JNI function");
    EXPECT_DEATH(env->NewIntArray(3), "NewIntArray: this JNI function");
    // Calling through the table reaches the variadic slot itself. The C++ member function used in
    // the next check forwards to the V slot, which is why the expected name there ends in V.
    EXPECT_DEATH(env->functions->CallStaticShortMethod(env, cls, nullptr),
                 "CallStaticShortMethod: this JNI function");
    EXPECT_DEATH(env->CallStaticShortMethod(cls, nullptr), "CallStaticShortMethodV: this JNI function");
    EXPECT_DEATH(env->ThrowNew(cls, "x"), "ThrowNew: this JNI function");
    JavaVM* vm = javapart::javaVM();
    EXPECT_DEATH(vm->DestroyJavaVM(), "DestroyJavaVM");
    env->DeleteLocalRef(cls);
}

}  // namespace
