// Strings and byte arrays across the bridge: any UTF-8 text round-trips byte
// for byte, and arrays carry exactly the bytes and length given.
#include <gtest/gtest.h>

#include "engine/JniUtils.h"
#include "java/JavaMachine.h"
#include "support/JavaRecorder.h"

namespace {

using javapart::JavaValue;
using javapart::MethodCall;
using Bytes = std::vector<std::uint8_t>;

class JniData : public ::testing::Test {
protected:
    void SetUp() override {
        java.define("VoiceUitty", "resultPinyin", "(Ljava/lang/String;)Ljava/lang/String;",
                    [](const MethodCall& call) { return JavaValue(call.stringArg(0)); });
        java.defineAnswer("BluetoothUtils", "writeDataToDevice", "([B)V");
    }

    jbyteArray newBytes(const Bytes& bytes) {
        jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
        return array;
    }

    Bytes readBytes(jbyteArray array) {
        Bytes bytes(static_cast<std::size_t>(env->GetArrayLength(array)));
        env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
        return bytes;
    }

    std::string pendingClass() {
        auto& pending = static_cast<javapart::JavaEnv*>(env)->pending();
        return pending ? pending->typeName() : "";
    }

    testsupport::JavaRecorder java;
    JNIEnv* env = java.env();
};

struct TextCase {
    const char* name;
    std::string text;
    jsize utf16Length;
};

class JniText : public JniData, public ::testing::WithParamInterface<TextCase> {};

TEST_P(JniText, RoundTripsThroughJavaUnchanged) {
    const TextCase& c = GetParam();
    const std::size_t refs = java.localRefs();

    jstring text = engine::JniUtils::newStringUTF(env, c.text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(env->GetStringUTFLength(text), static_cast<jsize>(c.text.size()));
    EXPECT_EQ(env->GetStringLength(text), c.utf16Length);
    EXPECT_EQ(engine::JniUtils::jstring2string(env, text), c.text);

    engine::JniMethodInfo info;
    ASSERT_TRUE(engine::JniUtils::getStaticMethodInfo(info, "VoiceUitty", "resultPinyin",
                                                      "(Ljava/lang/String;)Ljava/lang/String;"));
    auto answer = static_cast<jstring>(env->CallStaticObjectMethod(info.classID, info.methodID, text));
    EXPECT_EQ(engine::JniUtils::jstring2string(answer), c.text);
    auto calls = java.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].stringArg(0), c.text);

    env->DeleteLocalRef(answer);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(info.classID);
    EXPECT_EQ(java.localRefs(), refs);
    EXPECT_EQ(java.pinnedBuffers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JniText,
    ::testing::Values(TextCase{"Ascii", "AA:BB:CC:DD:EE:FF", 17},
                      TextCase{"Empty", "", 0},
                      TextCase{"Chinese", "蓝牙连接成功", 6},
                      TextCase{"TraceText", "BluetoothJNI_Language语言测试---------------------------", 52},
                      TextCase{"ControlBytes", "a\x01\x02\x1b\x7f\t\r\nb", 9},
                      TextCase{"Emoji", "robot \xF0\x9F\xA4\x96", 8},
                      TextCase{"NotUtf8", "\xff\xfe\xc0\x80 \xe4\xb8", 7},
                      TextCase{"AnswerSeparator", "2@&6@&\xe5\x90\x8d@&", 9}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(JniData, GetStringUTFCharsIsACopyUntilReleased) {
    jstring text = env->NewStringUTF("中文");
    jboolean isCopy = JNI_FALSE;
    const char* chars = env->GetStringUTFChars(text, &isCopy);
    EXPECT_EQ(isCopy, JNI_TRUE);
    EXPECT_STREQ(chars, "中文");
    EXPECT_EQ(java.pinnedBuffers(), 1u);  // a bridge that forgets to release shows here
    env->ReleaseStringUTFChars(text, chars);
    EXPECT_EQ(java.pinnedBuffers(), 0u);
    env->DeleteLocalRef(text);
}

TEST_F(JniData, NullTextsStayNull) {
    EXPECT_EQ(env->NewStringUTF(nullptr), nullptr);
    EXPECT_EQ(engine::JniUtils::jstring2string(env, nullptr), "");
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniData, AFrameCarriesExactlyTheLengthGiven) {
    // The bridge's frame write: a buffer longer than 20 bytes, of which only 20 go.
    Bytes buffer(30);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(0xF0 + i);
    buffer[1] = 0x00;
    jbyteArray frame = env->NewByteArray(20);
    EXPECT_EQ(env->GetArrayLength(frame), 20);
    EXPECT_EQ(readBytes(frame), Bytes(20, 0));  // a new array is zeroed
    env->SetByteArrayRegion(frame, 0, 20, reinterpret_cast<const jbyte*>(buffer.data()));

    engine::JniMethodInfo info;
    ASSERT_TRUE(engine::JniUtils::getStaticMethodInfo(info, "BluetoothUtils", "writeDataToDevice", "([B)V"));
    env->CallStaticVoidMethod(info.classID, info.methodID, frame);
    auto calls = java.callsTo("BluetoothUtils", "writeDataToDevice");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].bytesArg(0), Bytes(buffer.begin(), buffer.begin() + 20));
    env->DeleteLocalRef(frame);
    env->DeleteLocalRef(info.classID);
}

TEST_F(JniData, RegionsWriteAndReadOnlyTheirPart) {
    jbyteArray array = newBytes({1, 2, 3, 4, 5});
    const jbyte patch[] = {9, 8};
    env->SetByteArrayRegion(array, 3, 2, patch);
    EXPECT_EQ(readBytes(array), (Bytes{1, 2, 3, 9, 8}));
    jbyte middle[3] = {0, 0, 0};
    env->GetByteArrayRegion(array, 1, 3, middle);
    EXPECT_EQ(middle[0], 2);
    EXPECT_EQ(middle[2], 9);
    env->SetByteArrayRegion(array, 5, 0, patch);  // empty region at the end is fine
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(array);
}

struct Region {
    jsize start;
    jsize length;
};

class JniBadRegion : public JniData, public ::testing::WithParamInterface<Region> {};

TEST_P(JniBadRegion, ThrowsAndTouchesNothing) {
    jbyteArray array = newBytes({1, 2, 3, 4});
    jbyte buffer[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    env->SetByteArrayRegion(array, GetParam().start, GetParam().length, buffer);
    EXPECT_EQ(pendingClass(), "java/lang/ArrayIndexOutOfBoundsException");
    env->ExceptionClear();
    EXPECT_EQ(readBytes(array), (Bytes{1, 2, 3, 4}));

    env->GetByteArrayRegion(array, GetParam().start, GetParam().length, buffer);
    EXPECT_EQ(pendingClass(), "java/lang/ArrayIndexOutOfBoundsException");
    env->ExceptionClear();
    EXPECT_EQ(buffer[0], 7);
    env->DeleteLocalRef(array);
}

INSTANTIATE_TEST_SUITE_P(Regions, JniBadRegion,
                         ::testing::Values(Region{0, 5}, Region{3, 2}, Region{4, 1}, Region{-1, 1}, Region{0, -1},
                                           Region{2147483647, 2}));

TEST_F(JniData, ANegativeLengthArrayThrows) {
    EXPECT_EQ(env->NewByteArray(-1), nullptr);
    EXPECT_EQ(pendingClass(), "java/lang/NegativeArraySizeException");
    env->ExceptionClear();
}

TEST_F(JniData, ElementsAreWrittenBackAccordingToTheReleaseMode) {
    jbyteArray array = newBytes({1, 2, 3});

    jboolean isCopy = JNI_FALSE;
    jbyte* elements = env->GetByteArrayElements(array, &isCopy);
    EXPECT_EQ(isCopy, JNI_TRUE);
    elements[0] = 10;
    env->ReleaseByteArrayElements(array, elements, JNI_ABORT);
    EXPECT_EQ(readBytes(array), (Bytes{1, 2, 3}));

    elements = env->GetByteArrayElements(array, nullptr);
    elements[1] = 20;
    env->ReleaseByteArrayElements(array, elements, JNI_COMMIT);
    EXPECT_EQ(readBytes(array), (Bytes{1, 20, 3}));
    EXPECT_EQ(java.pinnedBuffers(), 1u);  // a commit keeps the buffer
    elements[2] = 30;
    env->ReleaseByteArrayElements(array, elements, 0);
    EXPECT_EQ(readBytes(array), (Bytes{1, 20, 30}));
    EXPECT_EQ(java.pinnedBuffers(), 0u);

    jbyteArray empty = env->NewByteArray(0);
    jbyte* none = env->GetByteArrayElements(empty, nullptr);
    EXPECT_NE(none, nullptr);
    env->ReleaseByteArrayElements(empty, none, 0);
    env->DeleteLocalRef(empty);
    env->DeleteLocalRef(array);
}

TEST_F(JniData, AByteArrayAnswerKeepsEveryByte) {
    Bytes answer{0x00, 0x55, 0xAA, 0xFF, 0x00};
    java.defineAnswer("BluetoothUtils", "readDataFromDevice", "()[B", answer);
    engine::JniMethodInfo info;
    ASSERT_TRUE(engine::JniUtils::getStaticMethodInfo(info, "BluetoothUtils", "readDataFromDevice", "()[B"));
    auto array = static_cast<jbyteArray>(env->CallStaticObjectMethod(info.classID, info.methodID));
    EXPECT_EQ(readBytes(array), answer);
    env->DeleteLocalRef(array);
    env->DeleteLocalRef(info.classID);
}

class JniDataDeathTest : public JniData {
protected:
    void SetUp() override {
        JniData::SetUp();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(JniDataDeathTest, ReleasingABufferTwiceAborts) {
    jstring text = env->NewStringUTF("x");
    const char* chars = env->GetStringUTFChars(text, nullptr);
    env->ReleaseStringUTFChars(text, chars);
    EXPECT_DEATH(env->ReleaseStringUTFChars(text, chars), "released twice");
    env->DeleteLocalRef(text);
}

TEST_F(JniDataDeathTest, ReleasingIntoAnotherArrayAborts) {
    jbyteArray a = newBytes({1});
    jbyteArray b = newBytes({2});
    jbyte* elements = env->GetByteArrayElements(a, nullptr);
    EXPECT_DEATH(env->ReleaseByteArrayElements(b, elements, 0), "belongs to another object");
    env->ReleaseByteArrayElements(a, elements, JNI_ABORT);
    env->DeleteLocalRef(a);
    env->DeleteLocalRef(b);
}

TEST_F(JniDataDeathTest, AStringIsNotAnArray) {
    jstring text = env->NewStringUTF("x");
    EXPECT_DEATH(env->GetArrayLength(reinterpret_cast<jarray>(text)), "expected a byte\\[\\] but got String");
    env->DeleteLocalRef(text);
}

}  // namespace
