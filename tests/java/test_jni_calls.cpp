// Static calls of every result kind, in the variadic, va_list and jvalue-array
// forms, with arguments decoded from the signature and recorded in order.
#include <gtest/gtest.h>

#include <cstdarg>
#include <functional>
#include <thread>

#include "engine/JniUtils.h"
#include "java/JavaMachine.h"
#include "support/JavaRecorder.h"

namespace {

using javapart::JavaValue;
using javapart::MethodCall;

// Calls static Java methods through a JNI environment that a recorder supplies, and checks both
// directions: the arguments the Java side received and the result the caller got back. A test
// registers an answer, a body or a throw for a class, method and signature, looks the method up,
// calls it and then reads the recorded calls. Result kinds are driven by a table whose rows carry
// the function that makes the call in a requested form. References are deleted by hand, and some
// tests count them to show that a call leaves none behind. The death tests near the end cover
// misuse that ends the process.
enum class Form { Variadic, VaList, Array };
// The loops run over this table, so a form added to the enum is exercised only after it is listed
// here and handled in the switches.
const Form kForms[] = {Form::Variadic, Form::VaList, Form::Array};

const char* formName(Form form) {
    switch (form) {
        case Form::Variadic:
            return "variadic";
        case Form::VaList:
            return "va_list";
        case Form::Array:
            return "jvalue[]";
    }
    // Reached only for a value outside the enumerators; it keeps the function from ending without
    // a result.
    return "?";
}

// Reaches a ...MethodV function the way a variadic wrapper does.
template <typename R>
R viaVaList(JNIEnv* env, R (JNIEnv::*fn)(jclass, jmethodID, va_list), jclass cls, jmethodID id, ...) {
    va_list args;
    // The method id is the last named parameter, so reading starts with the first Java argument
    // after it.
    va_start(args, id);
    // A void call has no result to store, so the two branches differ only there. Both must run
    // va_end after the call has consumed the list and before the function returns.
    if constexpr (std::is_void_v<R>) {
        (env->*fn)(cls, id, args);
        va_end(args);
    } else {
        R result = (env->*fn)(cls, id, args);
        va_end(args);
        return result;
    }
}

class JniCalls : public ::testing::Test {
protected:
    // Looks a method up as the bridge does; the test releases the class.
    engine::JniMethodInfo lookup(const char* cls, const char* method, const char* sig) {
        // A failed lookup is recorded as a non-fatal failure and the info is still returned,
        // because googletest's fatal assertions cannot be used in a function that returns a value.
        engine::JniMethodInfo info;
        EXPECT_TRUE(engine::JniUtils::getStaticMethodInfo(info, cls, method, sig))
            << cls << "." << method << sig;
        return info;
    }

    // Reads a returned object back as a value, releasing its reference.
    JavaValue objectValue(jobject object, bool isString) {
        // Null has to be caught before the conversion. jstring2string turns a null string into an
        // empty text, so without this line the NullString and EmptyString rows could not be told
        // apart.
        if (!object) return JavaValue(nullptr);
        JavaValue value;
        if (isString) {
            value = JavaValue(engine::JniUtils::jstring2string(env, static_cast<jstring>(object)));
        } else {
            auto array = static_cast<jbyteArray>(object);
            // The length comes from the Java array itself, so an answer that is too short or too
            // long shows up in the comparison.
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(env->GetArrayLength(array)));
            env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                    reinterpret_cast<jbyte*>(bytes.data()));
            value = JavaValue(std::move(bytes));
        }
        // The value now holds its own copy, so the reference can go. The results test compares the
        // reference count after each form and would fail if this were left out.
        env->DeleteLocalRef(object);
        return value;
    }

    // Must stay declared before env: members are initialised in declaration order, and env is
    // taken from this recorder. Googletest builds a new fixture for each test, so registrations
    // and recorded calls do not carry over.
    testsupport::JavaRecorder java;
    JNIEnv* env = java.env();
};

TEST_F(JniCalls, EveryParameterTypeIsDecodedInEveryForm) {
    // The parameters in order are boolean, int, long, float, double, string and byte array; the
    // final V means a void result.
    const char* sig = "(ZIJFDLjava/lang/String;[B)V";
    java.defineAnswer("SDKCommonUtils", "all", sig);
    auto info = lookup("SDKCommonUtils", "all", sig);

    jstring text = env->NewStringUTF("蓝牙 ok");
    jbyteArray bytes = env->NewByteArray(3);
    // jbyte is signed, so 0xAA is stored as -86 and must come back as the unsigned 0xAA below. The
    // zero in the middle would reveal a copy that stops at the first zero byte.
    const jbyte raw[] = {0x55, 0x00, static_cast<jbyte>(0xAA)};
    env->SetByteArrayRegion(bytes, 0, 3, raw);
    const jint i = -123456;
    // Needs more than 32 bits, so a long decoded as an int would lose its upper part and fail the
    // comparison.
    const jlong j = 0x123456789ALL;
    // 1.5 and -2.25 have exact binary forms, so they can be compared for equality without a
    // tolerance.
    const jfloat f = 1.5f;
    const jdouble d = -2.25;

    for (Form form : kForms) {
        SCOPED_TRACE(formName(form));
        // Drops the previous form's call; the size check below expects exactly one.
        java.clearCalls();
        switch (form) {
            case Form::Variadic:
                // Passing through an ellipsis promotes the float to a double, so the decoder has
                // to read a double for F and narrow it again. The jvalue form below carries a real
                // jfloat instead.
                env->CallStaticVoidMethod(info.classID, info.methodID, JNI_TRUE, i, j, f, d, text, bytes);
                break;
            case Form::VaList:
                viaVaList(env, &JNIEnv::CallStaticVoidMethodV, info.classID, info.methodID, JNI_TRUE, i, j, f,
                          d, text, bytes);
                break;
            case Form::Array: {
                // jvalue is a union, so each slot must be filled through the member that matches
                // its letter in the signature; the array itself carries no type information.
                jvalue args[7];
                args[0].z = JNI_TRUE;
                args[1].i = i;
                args[2].j = j;
                args[3].f = f;
                args[4].d = d;
                args[5].l = text;
                args[6].l = bytes;
                env->CallStaticVoidMethodA(info.classID, info.methodID, args);
                break;
            }
        }
        auto calls = java.calls();
        // Fatal on purpose of the next line: indexing the first call is valid only if there is
        // one.
        ASSERT_EQ(calls.size(), 1u);
        const MethodCall& call = calls[0];
        EXPECT_EQ(call.className, std::string(KIT_JAVA_PACKAGE) + "/SDKCommonUtils");
        EXPECT_EQ(call.simpleClassName(), "SDKCommonUtils");
        EXPECT_EQ(call.methodName, "all");
        EXPECT_EQ(call.signature, sig);
        EXPECT_EQ(call.args, (std::vector<JavaValue>{true, std::int32_t{i}, std::int64_t{j}, 1.5f, -2.25,
                                                     std::string("蓝牙 ok"),
                                                     std::vector<std::uint8_t>{0x55, 0x00, 0xAA}}));
    }
    EXPECT_FALSE(env->ExceptionCheck());
    // The string and the array are reused by all three forms, so they are released after the loop
    // and not inside it.
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(bytes);
    env->DeleteLocalRef(info.classID);
}

TEST_F(JniCalls, NullAndEmptyReferencesAreDecodedAsSuch) {
    java.defineAnswer("OpenOtherApp", "launchapp", "(Ljava/lang/String;[B)V");
    auto info = lookup("OpenOtherApp", "launchapp", "(Ljava/lang/String;[B)V");
    jstring empty = env->NewStringUTF("");
    jbyteArray none = env->NewByteArray(0);
    // Null references first, then a text and an array of length zero. The checks below keep the
    // two apart: null must not be recorded as empty, nor empty as null.
    env->CallStaticVoidMethod(info.classID, info.methodID, nullptr, nullptr);
    env->CallStaticVoidMethod(info.classID, info.methodID, empty, none);
    auto calls = java.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].arg(0).isNull());
    EXPECT_TRUE(calls[0].arg(1).isNull());
    EXPECT_EQ(calls[1].stringArg(0), "");
    EXPECT_TRUE(calls[1].bytesArg(1).empty());
    env->DeleteLocalRef(empty);
    env->DeleteLocalRef(none);
    env->DeleteLocalRef(info.classID);
}

// One result kind: its signature, what the Java side answers, and how each form is called.
struct ResultCase {
    // Becomes the last part of the test's name, so it must be unique in the table and use
    // characters that googletest accepts there.
    const char* name;
    const char* signature;  // takes one int, so the argument is checked in every form too
    // Used twice: it is registered as the Java side's answer and is also the value the call must
    // give back.
    JavaValue answer;
    // Makes one call in the given form and wraps the result as a JavaValue, so that all kinds can
    // be compared the same way. The fixture is passed along for the object kinds, which need it to
    // read the returned reference.
    std::function<JavaValue(JniCalls&, JNIEnv*, jclass, jmethodID, Form)> call;
};

// Joins the fixture with the table's rows. The using declaration makes the protected helper
// public, which lets the free function callObject reach it.
class JniCallResults : public JniCalls, public ::testing::WithParamInterface<ResultCase> {
public:
    using JniCalls::objectValue;
};

// Picks the member pointer that belongs to the form and makes the call with a single int argument.
// The callers name R explicitly and pass the three pointers for that result type, so one switch
// serves every result kind.
template <typename R>
R callForm(JNIEnv* env, Form form, jclass cls, jmethodID id, R (JNIEnv::*variadic)(jclass, jmethodID, ...),
           R (JNIEnv::*vaForm)(jclass, jmethodID, va_list),
           R (JNIEnv::*arrayForm)(jclass, jmethodID, const jvalue*)) {
    // The results test expects this same 41 in the recorded call; the two must change together.
    const jint arg = 41;
    switch (form) {
        case Form::Variadic:
            return (env->*variadic)(cls, id, arg);
        case Form::VaList:
            return viaVaList(env, vaForm, cls, id, arg);
        case Form::Array: {
            jvalue args[1];
            args[0].i = arg;
            return (env->*arrayForm)(cls, id, args);
        }
    }
    // Reached only for a value outside the enumerators. R() is a zero value, and is also valid
    // when R is void.
    return R();
}

TEST_P(JniCallResults, TheAnswerComesBackInEveryForm) {
    const ResultCase& c = GetParam();
    java.defineAnswer("UpdateHelper", "probe", c.signature, c.answer);
    auto info = lookup("UpdateHelper", "probe", c.signature);
    // Counted after the lookup, so the class reference the test still holds is part of the
    // baseline.
    const std::size_t refs = java.localRefs();
    for (Form form : kForms) {
        SCOPED_TRACE(formName(form));
        java.clearCalls();
        // Evaluating the row's function makes the call, so the recorded calls are read only after
        // this line.
        EXPECT_EQ(c.call(*this, env, info.classID, info.methodID, form), c.answer);
        EXPECT_FALSE(env->ExceptionCheck());
        auto calls = java.calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].intArg(0), 41);
        // An object result creates a reference that objectValue deletes again, so the count
        // returns to the baseline after each form.
        EXPECT_EQ(java.localRefs(), refs);
    }
    env->DeleteLocalRef(info.classID);
}

// There is no result to wrap, so it returns an empty JavaValue, the same as the Void row's answer;
// the row's real checks are the recorded argument and the absence of an exception.
JavaValue callVoid(JniCalls&, JNIEnv* env, jclass cls, jmethodID id, Form form) {
    callForm<void>(env, form, cls, id, &JNIEnv::CallStaticVoidMethod, &JNIEnv::CallStaticVoidMethodV,
                   &JNIEnv::CallStaticVoidMethodA);
    return JavaValue();
}
JavaValue callBoolean(JniCalls&, JNIEnv* env, jclass cls, jmethodID id, Form form) {
    jboolean r = callForm<jboolean>(env, form, cls, id, &JNIEnv::CallStaticBooleanMethod,
                                    &JNIEnv::CallStaticBooleanMethodV, &JNIEnv::CallStaticBooleanMethodA);
    // A jboolean is a whole byte. Without this check a stray 2 would be turned into false by the
    // comparison below and could pass in the BooleanFalse row.
    EXPECT_TRUE(r == JNI_TRUE || r == JNI_FALSE);
    return JavaValue(r == JNI_TRUE);
}
// The explicit 32-bit type gives the JavaValue the same kind as the row's answer, and the braces
// refuse a narrowing conversion at compile time.
JavaValue callInt(JniCalls&, JNIEnv* env, jclass cls, jmethodID id, Form form) {
    return JavaValue(
        std::int32_t{callForm<jint>(env, form, cls, id, &JNIEnv::CallStaticIntMethod,
                                    &JNIEnv::CallStaticIntMethodV, &JNIEnv::CallStaticIntMethodA)});
}
// Same pattern as callInt with 64 bits, so the wrapped value matches the Long row's type.
JavaValue callLong(JniCalls&, JNIEnv* env, jclass cls, jmethodID id, Form form) {
    return JavaValue(
        std::int64_t{callForm<jlong>(env, form, cls, id, &JNIEnv::CallStaticLongMethod,
                                     &JNIEnv::CallStaticLongMethodV, &JNIEnv::CallStaticLongMethodA)});
}
JavaValue callFloat(JniCalls&, JNIEnv* env, jclass cls, jmethodID id, Form form) {
    return JavaValue(callForm<jfloat>(env, form, cls, id, &JNIEnv::CallStaticFloatMethod,
                                      &JNIEnv::CallStaticFloatMethodV, &JNIEnv::CallStaticFloatMethodA));
}
JavaValue callDouble(JniCalls&, JNIEnv* env, jclass cls, jmethodID id, Form form) {
    return JavaValue(callForm<jdouble>(env, form, cls, id, &JNIEnv::CallStaticDoubleMethod,
                                       &JNIEnv::CallStaticDoubleMethodV, &JNIEnv::CallStaticDoubleMethodA));
}
// Strings and byte arrays both come back as a plain jobject, so the caller has to say which one it
// is; the reference is not inspected to find out.
JavaValue callObject(JniCalls& self, JNIEnv* env, jclass cls, jmethodID id, Form form, bool isString) {
    jobject r = callForm<jobject>(env, form, cls, id, &JNIEnv::CallStaticObjectMethod,
                                  &JNIEnv::CallStaticObjectMethodV, &JNIEnv::CallStaticObjectMethodA);
    // The downcast is valid only when the fixture really is a JniCallResults. That holds because
    // the row functions are called from that fixture's parameterised test, which passes itself.
    return static_cast<JniCallResults&>(self).objectValue(r, isString);
}
JavaValue callString(JniCalls& self, JNIEnv* env, jclass cls, jmethodID id, Form form) {
    return callObject(self, env, cls, id, form, true);
}
JavaValue callBytes(JniCalls& self, JNIEnv* env, jclass cls, jmethodID id, Form form) {
    return callObject(self, env, cls, id, form, false);
}

// The values are ones that a wrong width or a lost distinction would change. The Long row does not
// fit in 32 bits, 1e300 would overflow a float, and the byte row holds both 0 and 0xFF. Null and
// empty strings have separate rows, since a caller sees a null reference for one and a real object
// for the other.
INSTANTIATE_TEST_SUITE_P(
    Kinds, JniCallResults,
    ::testing::Values(ResultCase{"Void", "(I)V", JavaValue(), callVoid},
                      ResultCase{"BooleanTrue", "(I)Z", JavaValue(true), callBoolean},
                      ResultCase{"BooleanFalse", "(I)Z", JavaValue(false), callBoolean},
                      ResultCase{"IntNegative", "(I)I", JavaValue(std::int32_t{-1}), callInt},
                      ResultCase{"IntMax", "(I)I", JavaValue(std::int32_t{2147483647}), callInt},
                      ResultCase{"Long", "(I)J", JavaValue(std::int64_t{-0x7FFFFFFFFFFFLL}), callLong},
                      ResultCase{"Float", "(I)F", JavaValue(0.25f), callFloat},
                      ResultCase{"Double", "(I)D", JavaValue(1e300), callDouble},
                      ResultCase{"String", "(I)Ljava/lang/String;", JavaValue("2@&6@&A@&B"), callString},
                      ResultCase{"EmptyString", "(I)Ljava/lang/String;", JavaValue(""), callString},
                      ResultCase{"NullString", "(I)Ljava/lang/String;", JavaValue(nullptr), callString},
                      ResultCase{"Bytes", "(I)[B", JavaValue(std::vector<std::uint8_t>{0, 1, 0xFF}),
                                 callBytes},
                      ResultCase{"EmptyBytes", "(I)[B", JavaValue(std::vector<std::uint8_t>{}), callBytes}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

TEST_F(JniCalls, ALongOrDoubleMethodMayAnswerTheNarrowerNumber) {
    // The registered kinds differ from the declared results: an int for a long, a float for a
    // double and, in the third line, a double for a float. 5 and 0.5 are exact in either width, so
    // the results can be compared for equality.
    java.defineAnswer("UpdateHelper", "size", "()J", std::int32_t{5});
    java.defineAnswer("UpdateHelper", "ratio", "()D", 0.5f);
    java.defineAnswer("UpdateHelper", "scale", "()F", 0.5);
    auto size = lookup("UpdateHelper", "size", "()J");
    auto ratio = lookup("UpdateHelper", "ratio", "()D");
    auto scale = lookup("UpdateHelper", "scale", "()F");
    EXPECT_EQ(env->CallStaticLongMethod(size.classID, size.methodID), 5);
    EXPECT_EQ(env->CallStaticDoubleMethod(ratio.classID, ratio.methodID), 0.5);
    EXPECT_EQ(env->CallStaticFloatMethod(scale.classID, scale.methodID), 0.5f);
    for (auto* info : {&size, &ratio, &scale}) env->DeleteLocalRef(info->classID);
}

TEST_F(JniCalls, CallsAreRecordedInOrderWithTheirArguments) {
    java.defineAnswer("BluetoothUtils", "scanLeDevice", "(Z)V");
    java.defineAnswer("UpdateHelper", "checkDornilUpdateVersion", "(II)V");
    auto scan = lookup("BluetoothUtils", "scanLeDevice", "(Z)V");
    auto check = lookup("UpdateHelper", "checkDornilUpdateVersion", "(II)V");
    env->CallStaticVoidMethod(scan.classID, scan.methodID, JNI_TRUE);
    env->CallStaticVoidMethod(check.classID, check.methodID, 1, 0);
    env->CallStaticVoidMethod(scan.classID, scan.methodID, JNI_FALSE);

    auto calls = java.calls();
    ASSERT_EQ(calls.size(), 3u);
    // The description joins the simple class name, the method, its signature and the decoded
    // arguments, so one text checks them all.
    EXPECT_EQ(calls[0].describe(), "BluetoothUtils.scanLeDevice(Z)V(true)");
    EXPECT_EQ(calls[1].describe(), "UpdateHelper.checkDornilUpdateVersion(II)V(1, 0)");
    EXPECT_EQ(calls[2].describe(), "BluetoothUtils.scanLeDevice(Z)V(false)");
    // Filters by class and method but keeps the order: recorded calls 0 and 2 become entries 0 and
    // 1 here.
    auto scans = java.callsTo("BluetoothUtils", "scanLeDevice");
    ASSERT_EQ(scans.size(), 2u);
    EXPECT_TRUE(scans[0].boolArg(0));
    EXPECT_FALSE(scans[1].boolArg(0));
    java.clearCalls();
    EXPECT_EQ(java.callCount(), 0u);
    env->DeleteLocalRef(scan.classID);
    env->DeleteLocalRef(check.classID);
}

TEST_F(JniCalls, ABodySeesItsArgumentsAndDecidesTheAnswer) {
    // The body answers with a question mark for any other text, so an argument damaged on its way
    // in shows up as a wrong answer.
    java.define(
        "VoiceUitty", "resultPinyin", "(Ljava/lang/String;)Ljava/lang/String;",
        [](const MethodCall& call) { return JavaValue(call.stringArg(0) == "你好" ? "ni hao" : "?"); });
    auto info = lookup("VoiceUitty", "resultPinyin", "(Ljava/lang/String;)Ljava/lang/String;");
    jstring in = engine::JniUtils::newStringUTF(env, "你好");
    auto out = static_cast<jstring>(env->CallStaticObjectMethod(info.classID, info.methodID, in));
    EXPECT_EQ(engine::JniUtils::jstring2string(out), "ni hao");
    env->DeleteLocalRef(out);
    env->DeleteLocalRef(in);
    env->DeleteLocalRef(info.classID);
}

TEST_F(JniCalls, CallsFromSeveralThreadsAreAllRecorded) {
    java.defineAnswer("BluetoothUtils", "writeDataToDevice", "([B)V");
    // Threads of the library's own find the app's classes only through the kept class loader.
    ASSERT_TRUE(engine::JniUtils::cacheClassLoader(env, "BluetoothUtils"));
    constexpr int kThreads = 4;
    constexpr int kCalls = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop changes its variable while
        // earlier threads are still running.
        threads.emplace_back([t] {
            for (int n = 0; n < kCalls; ++n) {
                // A JNIEnv belongs to one thread, so each worker uses the one the lookup puts into
                // info and not the fixture's env.
                engine::JniMethodInfo info;
                // A fatal assertion in the lambda leaves only that lambda. The thread then stops
                // early, and the total count checked after the join comes out short.
                ASSERT_TRUE(engine::JniUtils::getStaticMethodInfo(info, "BluetoothUtils", "writeDataToDevice",
                                                                  "([B)V"));
                jbyteArray frame = info.env->NewByteArray(2);
                // Each frame carries its thread and its call number. The largest number is 199,
                // which fits in a byte: it is stored as -57 and read back unsigned as 199.
                const jbyte raw[] = {static_cast<jbyte>(t), static_cast<jbyte>(n)};
                info.env->SetByteArrayRegion(frame, 0, 2, raw);
                info.env->CallStaticVoidMethod(info.classID, info.methodID, frame);
                info.env->DeleteLocalRef(frame);
                info.env->DeleteLocalRef(info.classID);
            }
        });
    }
    // All threads must be finished before the calls are read, or the count could still be growing.
    for (auto& thread : threads) thread.join();

    auto calls = java.calls();
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(kThreads * kCalls));
    std::vector<int> next(kThreads, 0);  // each thread's calls stay in its own order
    for (const auto& call : calls) {
        const auto& bytes = call.bytesArg(0);
        ASSERT_EQ(bytes.size(), 2u);
        // The first byte selects the thread's counter and the second must equal it. A thread's
        // frames therefore have to arrive as 0, 1, 2 and so on, while frames of different threads
        // may interleave freely.
        EXPECT_EQ(bytes[1], static_cast<std::uint8_t>(next[bytes[0]]++));
    }
}

// ---- throwing methods

TEST_F(JniCalls, AThrowingMethodAnswersZeroAndLeavesTheExceptionPending) {
    java.defineThrow("BluetoothUtils", "writeDataToDeviceForResult", "([B)Z", "java/io/IOException",
                     "socket closed");
    java.defineThrow("BluetoothUtils", "getDeviceInfo", "()Ljava/lang/String;",
                     "java/lang/IllegalStateException");
    auto write = lookup("BluetoothUtils", "writeDataToDeviceForResult", "([B)Z");
    auto info = lookup("BluetoothUtils", "getDeviceInfo", "()Ljava/lang/String;");
    jbyteArray frame = env->NewByteArray(20);
    const std::size_t refs = java.localRefs();

    // The false result alone does not show a failure, since the method could have answered false;
    // the pending exception makes the difference.
    EXPECT_EQ(env->CallStaticBooleanMethod(write.classID, write.methodID, frame), JNI_FALSE);
    ASSERT_TRUE(env->ExceptionCheck());
    EXPECT_EQ(static_cast<javapart::JavaEnv*>(env)->pending()->typeName(), "java/io/IOException");
    EXPECT_EQ(static_cast<javapart::JavaEnv*>(env)->pending()->text(), "socket closed");
    // Clearing writes the exception to stderr, so the capture must start before it. The text read
    // back names the class with dots, although it was registered with slashes.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(engine::JniUtils::clearPendingException(env));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("java.io.IOException: socket closed"),
              std::string::npos);
    EXPECT_FALSE(env->ExceptionCheck());
    // With nothing pending any more, a second clear reports false.
    EXPECT_FALSE(engine::JniUtils::clearPendingException(env));

    EXPECT_EQ(env->CallStaticObjectMethod(info.classID, info.methodID), nullptr);  // no string is made
    EXPECT_TRUE(env->ExceptionCheck());
    // Cleared directly through JNI here. The exception must be gone before the test ends its work
    // with the environment.
    env->ExceptionClear();
    EXPECT_EQ(java.localRefs(), refs);
    EXPECT_EQ(java.callCount(), 2u);  // a throwing call was still made

    env->DeleteLocalRef(frame);
    env->DeleteLocalRef(write.classID);
    env->DeleteLocalRef(info.classID);
}

TEST_F(JniCalls, ACppExceptionInABodyBecomesARuntimeException) {
    // The lambda has no return statement, so its result type has to be written out to fit a method
    // body.
    java.define("UpdateHelper", "getNetWorkType", "()I",
                [](const MethodCall&) -> JavaValue { throw std::runtime_error("no network service"); });
    auto info = lookup("UpdateHelper", "getNetWorkType", "()I");
    // The C++ exception does not reach this caller; it sees a zero result and a pending Java
    // exception whose message is the what() text.
    EXPECT_EQ(env->CallStaticIntMethod(info.classID, info.methodID), 0);
    ASSERT_TRUE(env->ExceptionCheck());
    EXPECT_EQ(static_cast<javapart::JavaEnv*>(env)->pending()->typeName(), "java/lang/RuntimeException");
    EXPECT_EQ(static_cast<javapart::JavaEnv*>(env)->pending()->text(), "no network service");
    env->ExceptionClear();
    env->DeleteLocalRef(info.classID);
}

// ---- misuse a checking JVM refuses

class JniCallsDeathTest : public JniCalls {
protected:
    // In this style googletest starts the test program anew for each death check and runs just
    // that test up to the statement, instead of continuing in a plain fork of the current process.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(JniCallsDeathTest, TheWrongCallFormForTheResultAborts) {
    java.defineAnswer("HaveNotch", "isHaveNotch", "()Z", true);
    auto info = lookup("HaveNotch", "isHaveNotch", "()Z");
    // The dying statement runs in a child process, so the parent keeps its class reference and
    // still has to delete it. The expected text is a regular expression, which is why the
    // parentheses are escaped.
    EXPECT_DEATH(env->CallStaticIntMethod(info.classID, info.methodID),
                 "CallStaticIntMethod used for .*isHaveNotch\\(\\)Z");
    EXPECT_DEATH(env->CallStaticVoidMethod(info.classID, info.methodID), "CallStaticVoidMethod used for");
    env->DeleteLocalRef(info.classID);
}

TEST_F(JniCallsDeathTest, AnAnswerOfTheWrongKindAborts) {
    // Registering a boolean for an int method goes through; the mismatch is detected when the
    // method is called and its answer is converted.
    java.defineAnswer("UpdateHelper", "getUpdateChannel", "()I", true);
    auto info = lookup("UpdateHelper", "getUpdateChannel", "()I");
    EXPECT_DEATH(env->CallStaticIntMethod(info.classID, info.methodID),
                 "answered true, which does not fit its result type int");
    env->DeleteLocalRef(info.classID);
}

TEST_F(JniCallsDeathTest, CallingWithAnExceptionPendingAborts) {
    java.defineThrow("UpdateHelper", "download", "(Ljava/lang/String;)V", "java/lang/IllegalStateException");
    auto info = lookup("UpdateHelper", "download", "(Ljava/lang/String;)V");
    // This call leaves the exception pending, which is the state the death check below needs.
    env->CallStaticVoidMethod(info.classID, info.methodID, nullptr);
    ASSERT_TRUE(env->ExceptionCheck());
    EXPECT_DEATH(env->NewStringUTF("x"),
                 "NewStringUTF: called with a pending exception java/lang/IllegalStateException");
    // The release, delete and exception functions stay allowed meanwhile.
    env->DeleteLocalRef(info.classID);
    env->ExceptionClear();
}

TEST_F(JniCallsDeathTest, ACachedIdOfARemovedMethodAborts) {
    java.defineAnswer("BluetoothUtils", "close", "()V");
    // The lookup has to come before the removal, because it is the id obtained here that goes
    // stale.
    auto info = lookup("BluetoothUtils", "close", "()V");
    java.remove("BluetoothUtils", "close", "()V");
    EXPECT_DEATH(env->CallStaticVoidMethod(info.classID, info.methodID), "was unregistered");
    env->DeleteLocalRef(info.classID);
}

TEST_F(JniCallsDeathTest, AnArgumentOfTheWrongTypeAborts) {
    java.defineAnswer("BluetoothUtils", "writeDataToDevice", "([B)V");
    auto info = lookup("BluetoothUtils", "writeDataToDevice", "([B)V");
    // A string passes through the ellipsis without any compile-time check, so the mismatch with [B
    // can only be found when the argument is decoded.
    jstring notBytes = env->NewStringUTF("frame");
    EXPECT_DEATH(env->CallStaticVoidMethod(info.classID, info.methodID, notBytes),
                 "expected a byte\\[\\] but got String");
    env->DeleteLocalRef(notBytes);
    env->DeleteLocalRef(info.classID);
}

TEST_F(JniCallsDeathTest, AMethodIdUsedWithAnotherClassAborts) {
    java.defineAnswer("BluetoothUtils", "close", "()V");
    // Both methods share the same name and signature, so the class is all that tells their ids
    // apart.
    java.defineAnswer("UpdateHelper", "close", "()V");
    auto bluetooth = lookup("BluetoothUtils", "close", "()V");
    auto update = lookup("UpdateHelper", "close", "()V");
    EXPECT_DEATH(env->CallStaticVoidMethod(update.classID, bluetooth.methodID), "called on .*UpdateHelper");
    env->DeleteLocalRef(bluetooth.classID);
    env->DeleteLocalRef(update.classID);
}

}  // namespace
