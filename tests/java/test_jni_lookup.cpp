// Class and static-method lookup, as the library's bridge does it and as raw JNI sees it.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/JniUtils.h"
#include "java/ClassRegistry.h"
#include "java/JavaMachine.h"
#include "java/MethodSignature.h"
#include "support/JavaRecorder.h"

namespace {

using javapart::JavaValue;

// Each test starts with one class holding two static methods: connect, which answers true, and
// disconnect, which returns nothing. Lookups that should fail are judged against this registry.
class JniLookup : public ::testing::Test {
protected:
    void SetUp() override {
        java.defineAnswer("BluetoothUtils", "connect", "(Ljava/lang/String;)Z", true);
        java.defineAnswer("BluetoothUtils", "disconnect", "()V");
    }

    // Must stay declared before env, because members are initialised in declaration order and env
    // is taken from this recorder.
    testsupport::JavaRecorder java;
    JNIEnv* env = java.env();
};

TEST_F(JniLookup, FindsARegisteredMethodBySimpleOrFullClassName) {
    // Reference checks compare with this count instead of zero, so they measure just what the
    // lookups add.
    const std::size_t refsBefore = java.localRefs();
    for (const char* name : {"BluetoothUtils", "org/robokit/companion/BluetoothUtils"}) {
        SCOPED_TRACE(name);
        engine::JniMethodInfo info;
        ASSERT_TRUE(engine::JniUtils::getStaticMethodInfo(info, name, "connect", "(Ljava/lang/String;)Z"));
        // The lookup runs on the test's own thread, so it must hand back the same env the fixture
        // holds.
        EXPECT_EQ(info.env, env);
        ASSERT_NE(info.classID, nullptr);
        ASSERT_NE(info.methodID, nullptr);
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(java.localRefs(), refsBefore + 1);  // the class reference, which the caller releases
        // Released inside the loop so that the second name starts from refsBefore again; otherwise
        // its count would be refsBefore + 2.
        env->DeleteLocalRef(info.classID);
    }
    EXPECT_EQ(java.localRefs(), refsBefore);
    EXPECT_EQ(java.callCount(), 0u);  // looking up calls nothing
}

// One lookup that must fail. The field what only names the test case; the other three go to
// getStaticMethodInfo as they are, and method may be null.
struct Miss {
    const char* what;
    const char* className;
    const char* method;
    const char* signature;
};

// Deriving from JniLookup runs the same SetUp for each case, so BluetoothUtils exists and a miss
// comes from the altered argument, not from an empty registry.
class JniLookupMiss : public JniLookup, public ::testing::WithParamInterface<Miss> {};

TEST_P(JniLookupMiss, AnswersFalseAndLeavesNothingBehind) {
    const Miss& miss = GetParam();
    const std::size_t refsBefore = java.localRefs();
    engine::JniMethodInfo info;
    info.env = env;  // stale content must be reset
    EXPECT_FALSE(engine::JniUtils::getStaticMethodInfo(info, miss.className, miss.method, miss.signature));
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_EQ(info.methodID, nullptr);
    // A raw JNI miss leaves a Java exception pending, and few JNI calls are allowed in that state.
    // The bridge has to clear it before it answers false.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(java.localRefs(), refsBefore);
    EXPECT_EQ(java.callCount(), 0u);
}

// Most rows differ from a registered method in a single part. The result type counts too: connect
// with V instead of Z is a miss, as a JNI signature includes what the method returns. Class names
// need slashes, so the dotted form of an existing class also misses.
INSTANTIATE_TEST_SUITE_P(
    Cases, JniLookupMiss,
    ::testing::Values(Miss{"missing class", "HaveNotch", "isHaveNotch", "()Z"},
                      Miss{"missing method", "BluetoothUtils", "close", "()V"},
                      Miss{"wrong result type", "BluetoothUtils", "connect", "(Ljava/lang/String;)V"},
                      Miss{"wrong parameter", "BluetoothUtils", "connect", "(I)Z"},
                      Miss{"method of another name", "BluetoothUtils", "Connect", "(Ljava/lang/String;)Z"},
                      Miss{"same simple name, other package", "org/other/BluetoothUtils", "connect",
                           "(Ljava/lang/String;)Z"},
                      Miss{"dotted class name", "org.robokit.companion.BluetoothUtils", "connect",
                           "(Ljava/lang/String;)Z"},
                      Miss{"empty class name", "", "connect", "(Ljava/lang/String;)Z"},
                      Miss{"null method name", "BluetoothUtils", nullptr, "()V"}),
    [](const ::testing::TestParamInfo<Miss>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique within the suite. "wrong result type" becomes "wrong_result_type". The cast
        // matters because isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& c : name) {
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

// Shows what the bridge hides: raw FindClass returns null and also leaves an exception that the
// caller has to clear.
TEST_F(JniLookup, RawFindClassMissThrowsNoClassDefFoundError) {
    EXPECT_EQ(env->FindClass("org/robokit/companion/HaveNotch"), nullptr);
    ASSERT_TRUE(env->ExceptionCheck());
    // This local reference keeps the throwable reachable after ExceptionClear. Clearing has to
    // come before GetObjectClass and FindClass, which must not be called with an exception
    // pending.
    jthrowable thrown = env->ExceptionOccurred();
    ASSERT_NE(thrown, nullptr);
    env->ExceptionClear();
    EXPECT_FALSE(env->ExceptionCheck());

    jclass thrownClass = env->GetObjectClass(thrown);
    jclass expected = env->FindClass("java/lang/NoClassDefFoundError");
    ASSERT_NE(expected, nullptr);
    // Two references to one class may have different pointer values, so identity is asked of JNI
    // rather than compared with ==.
    EXPECT_TRUE(env->IsSameObject(thrownClass, expected));
    env->DeleteLocalRef(expected);
    env->DeleteLocalRef(thrownClass);
    env->DeleteLocalRef(thrown);
}

TEST_F(JniLookup, RawGetStaticMethodIDMissThrowsNoSuchMethodError) {
    jclass cls = env->FindClass("org/robokit/companion/BluetoothUtils");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(env->GetStaticMethodID(cls, "connect", "(I)Z"), nullptr);
    ASSERT_TRUE(env->ExceptionCheck());
    EXPECT_EQ(static_cast<javapart::JavaEnv*>(env)->pending()->typeName(), "java/lang/NoSuchMethodError");
    // The message must hold the method name directly followed by its signature, which tells
    // overloads apart in a log.
    EXPECT_NE(static_cast<javapart::JavaEnv*>(env)->pending()->text().find("connect(I)Z"), std::string::npos);
    env->ExceptionClear();
    // A failed method lookup leaves the class reference usable: once the exception is cleared, the
    // right signature is found through the same cls.
    EXPECT_NE(env->GetStaticMethodID(cls, "connect", "(Ljava/lang/String;)Z"), nullptr);
    env->DeleteLocalRef(cls);
}

TEST_F(JniLookup, ExceptionDescribeClearsLikeAJvm) {
    EXPECT_EQ(env->FindClass("NoSuchClass"), nullptr);
    testing::internal::CaptureStderr();
    // Prints the pending exception to stderr and clears it as a side effect, so no ExceptionClear
    // follows. The printed type uses dots, unlike the slashed names used for lookups.
    env->ExceptionDescribe();
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("java.lang.NoClassDefFoundError: NoSuchClass"), std::string::npos) << printed;
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniLookup, AStaleExceptionDoesNotSpoilTheNextLookup) {
    EXPECT_EQ(env->FindClass("NoSuchClass"), nullptr);  // left pending by a careless caller
    // Whatever the lookup writes to stderr while the old exception is pending is captured and
    // dropped, not checked.
    testing::internal::CaptureStderr();
    engine::JniMethodInfo info;
    EXPECT_TRUE(engine::JniUtils::getStaticMethodInfo(info, "BluetoothUtils", "disconnect", "()V"));
    testing::internal::GetCapturedStderr();
    env->DeleteLocalRef(info.classID);
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniLookup, RemovedMethodsAndClassesAreNoLongerFound) {
    engine::JniMethodInfo info;
    EXPECT_TRUE(java.remove("BluetoothUtils", "connect", "(Ljava/lang/String;)Z"));
    // remove reports whether something was there to remove, so repeating the same call answers
    // false.
    EXPECT_FALSE(java.remove("BluetoothUtils", "connect", "(Ljava/lang/String;)Z"));
    EXPECT_FALSE(
        engine::JniUtils::getStaticMethodInfo(info, "BluetoothUtils", "connect", "(Ljava/lang/String;)Z"));
    // Removal goes by name and signature, so the class and its other method survive. Only this
    // successful lookup yields a class reference to delete; the failing ones leave none.
    ASSERT_TRUE(engine::JniUtils::getStaticMethodInfo(info, "BluetoothUtils", "disconnect", "()V"));
    env->DeleteLocalRef(info.classID);

    EXPECT_TRUE(java.removeClass("BluetoothUtils"));
    EXPECT_FALSE(engine::JniUtils::getStaticMethodInfo(info, "BluetoothUtils", "disconnect", "()V"));
    EXPECT_FALSE(javapart::ClassRegistry::instance().hasClass("BluetoothUtils"));

    // BluetoothUtils is already gone here, so a new class is defined to give clear() something to
    // remove.
    java.defineAnswer("UpdateHelper", "getNetWorkType", "()I", -1);
    javapart::ClassRegistry::instance().clear();
    EXPECT_FALSE(engine::JniUtils::getStaticMethodInfo(info, "UpdateHelper", "getNetWorkType", "()I"));
    EXPECT_FALSE(env->ExceptionCheck());
}

// Here the class itself is found and the miss moves on to GetStaticMethodID, unlike the "missing
// class" case, where the same HaveNotch was never defined.
TEST_F(JniLookup, AnEmptyClassHasNoMethods) {
    java.defineClass("HaveNotch");
    jclass cls = env->FindClass("org/robokit/companion/HaveNotch");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(env->GetStaticMethodID(cls, "isHaveNotch", "()Z"), nullptr);
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
}

TEST_F(JniLookup, RedefiningReplacesTheBodyBehindTheSameId) {
    engine::JniMethodInfo info;
    java.defineAnswer("UpdateHelper", "getUpdateChannel", "()I", 3);
    ASSERT_TRUE(engine::JniUtils::getStaticMethodInfo(info, "UpdateHelper", "getUpdateChannel", "()I"));
    EXPECT_EQ(env->CallStaticIntMethod(info.classID, info.methodID), 3);
    // The ID was looked up once, before this line. The second call goes through that same ID and
    // must give 7, so code that keeps method IDs sees the new body without another lookup.
    java.defineAnswer("UpdateHelper", "getUpdateChannel", "()I", 7);
    EXPECT_EQ(env->CallStaticIntMethod(info.classID, info.methodID), 7);
    env->DeleteLocalRef(info.classID);
}

// On a thread the library started (attached through AttachCurrentThread) a
// JVM's FindClass asks the system class loader, which lacks the app's classes.
TEST_F(JniLookup, OnALibraryThreadFindClassSeesOnlyTheSystemClasses) {
    std::string pending;
    bool foundString = false;
    std::thread worker([&] {
        JNIEnv* own = engine::JniUtils::getEnv();
        // A failed ASSERT returns from the lambda only. The thread then ends normally, and the
        // checks after join fail because pending and foundString keep their initial values.
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->FindClass("org/robokit/companion/BluetoothUtils"), nullptr);
        // The type name is copied before ExceptionClear drops the exception, and the clearing in
        // turn must precede the next FindClass.
        if (auto& thrown = static_cast<javapart::JavaEnv*>(own)->pending()) pending = thrown->typeName();
        own->ExceptionClear();
        jclass string = own->FindClass("java/lang/String");
        foundString = string != nullptr;
        if (string) own->DeleteLocalRef(string);
        engine::JniMethodInfo info;
        // No class loader has been kept in this test, so the bridge misses on this thread as well,
        // though without leaving an exception.
        EXPECT_FALSE(engine::JniUtils::getStaticMethodInfo(info, "BluetoothUtils", "disconnect", "()V"));
        EXPECT_FALSE(own->ExceptionCheck());
    });
    // The worker writes pending and foundString without a lock; joining first is what makes
    // reading them here well defined.
    worker.join();
    EXPECT_EQ(pending, "java/lang/NoClassDefFoundError");
    EXPECT_TRUE(foundString);
}

TEST_F(JniLookup, TheKeptClassLoaderFindsTheAppsClassesOnEveryThread) {
    const std::size_t globals = javapart::globalRefCount();
    // Called on a thread that can see the app's classes. The loader is held by one global
    // reference, since a local one would be valid only on the thread that made it.
    ASSERT_TRUE(engine::JniUtils::cacheClassLoader(env, "BluetoothUtils"));
    EXPECT_TRUE(engine::JniUtils::hasClassLoader());
    EXPECT_EQ(javapart::globalRefCount(), globals + 1);
    for (int round = 0; round < 2; ++round) {  // the loader thread itself, then a library thread
        SCOPED_TRACE(round);
        auto lookUp = [] {
            JNIEnv* own = engine::JniUtils::getEnv();
            // Local references are counted per thread, so each round takes its baseline from its
            // own env.
            const std::size_t refs = javapart::localRefCount(own);
            engine::JniMethodInfo info;
            ASSERT_TRUE(engine::JniUtils::getStaticMethodInfo(info, "BluetoothUtils", "disconnect", "()V"));
            own->CallStaticVoidMethod(info.classID, info.methodID);
            own->DeleteLocalRef(info.classID);
            // A missing class is a miss with nothing left pending.
            EXPECT_FALSE(engine::JniUtils::getStaticMethodInfo(info, "BlueMeshUtils", "disconnect", "()V"));
            EXPECT_FALSE(own->ExceptionCheck());
            // Covers the hit and the miss together: temporaries made on the way through the loader
            // must be gone too, not just the class reference deleted above.
            EXPECT_EQ(javapart::localRefCount(own), refs);
        };
        if (round == 0) {
            lookUp();
        } else {
            std::thread worker(lookUp);
            worker.join();
        }
    }
    // One disconnect per round makes two; keeping the loader and looking methods up are not
    // recorded as calls.
    EXPECT_EQ(java.callCount(), 2u);
    // A new VM forgets the loader and releases its reference.
    engine::JniUtils::setJavaVM(javapart::javaVM());
    EXPECT_FALSE(engine::JniUtils::hasClassLoader());
    EXPECT_EQ(javapart::globalRefCount(), globals);
}

// A failed attempt must leave no half-kept loader and no pending exception.
TEST_F(JniLookup, NoLoaderCanBeKeptFromAMissingClass) {
    EXPECT_FALSE(engine::JniUtils::cacheClassLoader(env, "NoSuchActivity"));
    EXPECT_FALSE(engine::JniUtils::hasClassLoader());
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST(JniRegistry, RefusesSignaturesTheBridgeCannotCarry) {
    testsupport::JavaRecorder java;
    // Some entries are malformed, such as "(I" without its closing bracket or
    // "(Ljava/lang/String)V" without the semicolon. Others, such as "()[I" and
    // "(Ljava/lang/Object;)V", are valid JNI but still refused.
    for (const char* bad : {"", "()", "V", "(V)V", "(X)V", "(Ljava/lang/Object;)V", "()[I", "(I)VV", "(I",
                            "(Ljava/lang/String)V", "([[B)V"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(java.defineAnswer("BluetoothUtils", "m", bad), std::invalid_argument);
    }
    // The signature is checked before anything is registered, so a refused definition does not
    // leave an empty class behind.
    EXPECT_FALSE(javapart::ClassRegistry::instance().hasClass("BluetoothUtils"));
}

TEST(JniRegistry, ParsesEverySignatureKindTheLibraryUses) {
    using javapart::JavaType;
    // Eight parameters with nothing between them: primitives take one letter, while the string
    // runs up to its semicolon and the byte array is the pair "[B". J is long and Z is boolean.
    auto sig = javapart::MethodSignature::parse("(ZSIJFDLjava/lang/String;[B)Ljava/lang/String;");
    ASSERT_TRUE(sig);
    EXPECT_EQ(sig->parameters(), (std::vector<JavaType>{JavaType::Boolean, JavaType::Short, JavaType::Int,
                                                        JavaType::Long, JavaType::Float, JavaType::Double,
                                                        JavaType::String, JavaType::ByteArray}));
    EXPECT_EQ(sig->result(), JavaType::String);
    auto getItem = javapart::MethodSignature::parse("(Ljava/lang/String;II)Ljava/lang/String;");
    ASSERT_TRUE(getItem);
    EXPECT_EQ(getItem->parameters().size(), 3u);
    auto write = javapart::MethodSignature::parse("([B)Z");
    ASSERT_TRUE(write);
    EXPECT_EQ(write->result(), JavaType::Boolean);
}

// The registry and the bridge must expand names alike, or a method defined under a bare name could
// not be found by it. Bare names get the package; those already carrying one stay unchanged.
TEST(JniRegistry, FullNamesPrefixTheKitPackage) {
    EXPECT_EQ(javapart::ClassRegistry::fullName("BluetoothUtils"),
              std::string(KIT_JAVA_PACKAGE) + "/BluetoothUtils");
    EXPECT_EQ(javapart::ClassRegistry::fullName("java/lang/String"), "java/lang/String");
    EXPECT_EQ(engine::JniUtils::fullClassName("PelfinLocalStorage"),
              std::string(KIT_JAVA_PACKAGE) + "/PelfinLocalStorage");
    EXPECT_EQ(engine::JniUtils::fullClassName("org/other/AppActivity"), "org/other/AppActivity");
}

TEST(JniUtilsWithoutVm, EveryHelperGivesTheNeutralAnswer) {
    // The VM is held behind static functions, so this affects the whole process and not just this
    // test.
    engine::JniUtils::setJavaVM(nullptr);
    EXPECT_EQ(engine::JniUtils::getEnv(), nullptr);
    engine::JniMethodInfo info;
    EXPECT_FALSE(engine::JniUtils::getStaticMethodInfo(info, "BluetoothUtils", "disconnect", "()V"));
    EXPECT_EQ(engine::JniUtils::jstring2string(nullptr), "");
    EXPECT_EQ(engine::JniUtils::newStringUTF(nullptr, "x"), nullptr);
}

}  // namespace
