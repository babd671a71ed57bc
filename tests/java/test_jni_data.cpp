// Strings and byte arrays across JNI: strings as a JVM makes and gives them
// (modified UTF-8, UTF-16 units), and arrays with exactly the bytes and length given.
#include <gtest/gtest.h>

#include "engine/JniUtils.h"
#include "java/JavaMachine.h"
#include "support/JavaRecorder.h"

namespace {

using javapart::JavaValue;
using javapart::MethodCall;
using Bytes = std::vector<std::uint8_t>;

// Passes strings and byte arrays through a JNI environment in both directions and compares units,
// bytes, lengths and pending exceptions exactly. The setup registers a method that echoes its text
// and one that takes a byte array, so some tests also follow the data into a recorded call and
// back. Small helpers copy Java objects into C++ containers, while the recorder counts local
// references and buffers not yet released. A test that provokes an exception clears it before
// going on, because JNI permits few functions while one is pending.
class JniData : public ::testing::Test {
protected:
    void SetUp() override {
        // Echoes its argument, so a text crosses the boundary twice and a change in either
        // direction is visible.
        java.define("VoiceUitty", "resultPinyin", "(Ljava/lang/String;)Ljava/lang/String;",
                    [](const MethodCall& call) { return JavaValue(call.stringArg(0)); });
        java.defineAnswer("BluetoothUtils", "writeDataToDevice", "([B)V");
    }

    // The caller owns the returned local reference and must delete it.
    jbyteArray newBytes(const Bytes& bytes) {
        jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                reinterpret_cast<const jbyte*>(bytes.data()));
        return array;
    }

    // Sized from the Java array, so a wrong length shows up in the comparison as well as a wrong
    // byte.
    Bytes readBytes(jbyteArray array) {
        Bytes bytes(static_cast<std::size_t>(env->GetArrayLength(array)));
        env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                reinterpret_cast<jbyte*>(bytes.data()));
        return bytes;
    }

    // Gives the class name with slashes, or an empty text when nothing is pending. It only looks:
    // the exception stays pending until the test clears it.
    std::string pendingClass() {
        auto& pending = static_cast<javapart::JavaEnv*>(env)->pending();
        return pending ? pending->typeName() : "";
    }

    // Must stay declared before env, whose initialiser reads it.
    testsupport::JavaRecorder java;
    JNIEnv* env = java.env();
};

// Copies the UTF-16 units by length, so NULs and lone surrogates survive. A region copy pins no
// buffer, so there is nothing to release.
std::u16string units(jstring text, JNIEnv* env) {
    std::u16string out(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(out.size()), reinterpret_cast<jchar*>(out.data()));
    return out;
}

std::string utfChars(jstring text, JNIEnv* env) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // Copied before the release, after which the pointer is no longer valid. Stopping at the first
    // zero byte loses nothing, because a NUL inside the text is encoded as C0 80.
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

// NewStringUTF and GetStringUTFChars speak the JVM's modified UTF-8: NUL as
// C0 80, a character above U+FFFF as its two surrogates of three bytes each,
// and a byte that starts no form of it taken as the unit of its own value, with
// one unit per byte that is not a continuation byte. Worked out from those rules.
struct ModifiedCase {
    const char* name;
    // Passed as a C string, so a row cannot hold a plain zero byte; EncodedNul uses the two-byte
    // form instead.
    std::string given;     // to NewStringUTF
    std::u16string units;  // of the String made
    // Differs from the given bytes where these were not valid modified UTF-8, because the units
    // are encoded afresh.
    std::string back;      // from GetStringUTFChars
};

class JniModifiedUtf8 : public JniData, public ::testing::WithParamInterface<ModifiedCase> {};

TEST_P(JniModifiedUtf8, MakesAndGivesTextsAsAJvmDoes) {
    const ModifiedCase& c = GetParam();
    const std::size_t refs = java.localRefs();
    jstring text = env->NewStringUTF(c.given.c_str());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(units(text, env), c.units);
    // This length counts UTF-16 units, while the one below counts encoded bytes: the Chinese row
    // has 2 units but 6 bytes.
    EXPECT_EQ(env->GetStringLength(text), static_cast<jsize>(c.units.size()));
    EXPECT_EQ(utfChars(text, env), c.back);
    EXPECT_EQ(env->GetStringUTFLength(text), static_cast<jsize>(c.back.size()));
    env->DeleteLocalRef(text);
    EXPECT_EQ(java.localRefs(), refs);
    // Shows that utfChars gave its buffer back; the reference count above covers the string
    // itself.
    EXPECT_EQ(java.pinnedBuffers(), 0u);
}

// In NotUtf8 the byte FF starts no valid form, so it becomes the unit 00FF and returns as the two
// bytes C3 BF. In SurrogatePair, ED A0 BE is the unit D83E and ED B4 96 is DD16, and both return
// unchanged. The EncodedNul literals are split because a hex escape takes in all hex digits that
// follow, so the letter b would otherwise join the 80.
INSTANTIATE_TEST_SUITE_P(
    Texts, JniModifiedUtf8,
    ::testing::Values(
        ModifiedCase{"Ascii", "AA:BB:CC:DD:EE:FF", u"AA:BB:CC:DD:EE:FF", "AA:BB:CC:DD:EE:FF"},
        ModifiedCase{"Empty", "", u"", ""},
        ModifiedCase{"Chinese", "\xe8\x93\x9d\xe7\x89\x99", {0x84DD, 0x7259}, "\xe8\x93\x9d\xe7\x89\x99"},
        ModifiedCase{"ControlBytes", "a\x01\x1b\x7f\tb", {'a', 1, 0x1B, 0x7F, '\t', 'b'}, "a\x01\x1b\x7f\tb"},
        ModifiedCase{"SurrogatePair",
                     "robot \xed\xa0\xbe\xed\xb4\x96",
                     {'r', 'o', 'b', 'o', 't', ' ', 0xD83E, 0xDD16},
                     "robot \xed\xa0\xbe\xed\xb4\x96"},
        // Five lead bytes give five units: the emoji's four bytes fill three of them, the
        // closing quote and bracket are lost.
        ModifiedCase{"FourByteSequence",
                     "'a\xf0\x9f\x98\x80')",
                     {'\'', 'a', 0xF0, 0x9F, 0x98},
                     "'a\xc3\xb0\xc2\x9f\xc2\x98"},
        ModifiedCase{"EncodedNul",
                     "a\xc0\x80"
                     "b",
                     {'a', 0, 'b'},
                     "a\xc0\x80"
                     "b"},
        ModifiedCase{"NotUtf8", "\xff\xfe", {0xFF, 0xFE}, "\xc3\xbf\xc3\xbe"},
        ModifiedCase{"AnswerSeparator",
                     "2@&6@&\xe5\x90\x8d@&",
                     {'2', '@', '&', '6', '@', '&', 0x540D, '@', '&'},
                     "2@&6@&\xe5\x90\x8d@&"}),
    [](const ::testing::TestParamInfo<ModifiedCase>& info) { return std::string(info.param.name); });

TEST_F(JniData, GetStringUTFCharsSplitsACharacterAboveTheBasicPlane) {
    // "Nick😀你" as Java holds it.
    const std::u16string nick = {'N', 'i', 'c', 'k', 0xD83D, 0xDE00, 0x4F60};
    jstring text =
        env->NewString(reinterpret_cast<const jchar*>(nick.data()), static_cast<jsize>(nick.size()));
    // The two surrogates take three bytes each, so the result has 4 + 6 + 3 = 13 bytes and not the
    // four-byte form of standard UTF-8.
    EXPECT_EQ(utfChars(text, env), "Nick\xed\xa0\xbd\xed\xb8\x80\xe4\xbd\xa0");
    env->DeleteLocalRef(text);
}

TEST_F(JniData, NewStringAndGetStringRegionCarryTheUnitsExactly) {
    // An emoji, a lone surrogate and a NUL: Java strings may hold all three.
    const std::u16string given = {'r', 0xD83E, 0xDD16, 0xDC00, 0, 0x4E2D};
    jstring text =
        env->NewString(reinterpret_cast<const jchar*>(given.data()), static_cast<jsize>(given.size()));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(env->GetStringLength(text), 6);
    EXPECT_EQ(units(text, env), given);

    jchar part[2] = {0, 0};
    // Start 1 and length 2 pick out exactly the surrogate pair.
    env->GetStringRegion(text, 1, 2, part);
    EXPECT_EQ(part[0], 0xD83E);
    EXPECT_EQ(part[1], 0xDD16);
    // 5 + 2 = 7 passes the length of 6, so the request is refused although its first unit exists.
    env->GetStringRegion(text, 5, 2, part);
    EXPECT_EQ(pendingClass(), "java/lang/StringIndexOutOfBoundsException");
    env->ExceptionClear();

    jboolean isCopy = JNI_FALSE;
    const jchar* chars = env->GetStringChars(text, &isCopy);
    EXPECT_EQ(isCopy, JNI_TRUE);
    // The length is given explicitly, since the NUL at index 4 would end a scan for a terminator
    // too early.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(chars), 6), given);
    EXPECT_EQ(java.pinnedBuffers(), 1u);
    env->ReleaseStringChars(text, chars);
    EXPECT_EQ(java.pinnedBuffers(), 0u);
    env->DeleteLocalRef(text);
}

TEST_F(JniData, APlainAsciiStringShowsTheSameUnitsAsAnyOther) {
    // Kept one byte a unit inside, as the phone's runtime keeps such strings.
    const std::u16string given = u"it's @&% \x7f";
    jstring text =
        env->NewString(reinterpret_cast<const jchar*>(given.data()), static_cast<jsize>(given.size()));
    EXPECT_EQ(env->GetStringLength(text), static_cast<jsize>(given.size()));
    EXPECT_EQ(units(text, env), given);
    jchar part[3] = {0, 0, 0};
    // Start 2 and length 3 cover the apostrophe, the s and the space.
    env->GetStringRegion(text, 2, 3, part);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(part), 3), u"'s ");
    const jchar* chars = env->GetStringChars(text, nullptr);
    // Reads one unit past the text to check that the buffer ends with a zero unit.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(chars), given.size() + 1),
              given + std::u16string(1, u'\0'));
    env->ReleaseStringChars(text, chars);
    EXPECT_EQ(utfChars(text, env), "it's @&% \x7f");
    // All ten units lie between 01 and 7F and take one byte each, so the byte length equals the
    // unit count.
    EXPECT_EQ(env->GetStringUTFLength(text), 10);
    env->DeleteLocalRef(text);
}

TEST_F(JniData, TheJavaPartSeesAndAnswersItsStringsAsUtf8) {
    engine::JniMethodInfo info;
    ASSERT_TRUE(engine::JniUtils::getStaticMethodInfo(info, "VoiceUitty", "resultPinyin",
                                                      "(Ljava/lang/String;)Ljava/lang/String;"));
    const std::u16string nick = {'N', 'i', 'c', 'k', 0xD83D, 0xDE00, 0x4F60};
    jstring text =
        env->NewString(reinterpret_cast<const jchar*>(nick.data()), static_cast<jsize>(nick.size()));
    auto answer = static_cast<jstring>(env->CallStaticObjectMethod(info.classID, info.methodID, text));
    auto calls = java.calls();
    ASSERT_EQ(calls.size(), 1u);
    // The Java side's text is standard UTF-8, with the emoji as one four-byte sequence, unlike the
    // six bytes GetStringUTFChars gives for the same string.
    EXPECT_EQ(calls[0].stringArg(0), "Nick\xf0\x9f\x98\x80\xe4\xbd\xa0");
    // The echo is made from that UTF-8 again, as new String(bytes, UTF_8) would.
    EXPECT_EQ(units(answer, env), nick);
    env->DeleteLocalRef(answer);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(info.classID);
}

TEST_F(JniData, GetStringUTFCharsIsACopyUntilReleased) {
    jstring text = env->NewStringUTF("中文");
    // Starts as false, so finding true afterwards proves that the call wrote it.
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
    // The helper turns a null reference into an empty text, so its callers cannot tell null from
    // empty by the result.
    EXPECT_EQ(engine::JniUtils::jstring2string(env, nullptr), "");
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniData, AFrameCarriesExactlyTheLengthGiven) {
    // The bridge's frame write: a buffer longer than 20 bytes, of which only 20 go.
    Bytes buffer(30);
    // The values count up from F0 and wrap: index 15 gives FF, index 16 gives 00 and index 19
    // gives 03.
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(0xF0 + i);
    // With a zero as the second byte, code that treated the frame as a C string would keep one
    // byte of the twenty.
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
    // Start 3 and length 2 replace the 4 and the 5 and leave the first three bytes alone.
    env->SetByteArrayRegion(array, 3, 2, patch);
    EXPECT_EQ(readBytes(array), (Bytes{1, 2, 3, 9, 8}));
    jbyte middle[3] = {0, 0, 0};
    // Reads indexes 1 to 3, which now hold 2, 3 and 9.
    env->GetByteArrayRegion(array, 1, 3, middle);
    EXPECT_EQ(middle[0], 2);
    EXPECT_EQ(middle[2], 9);
    env->SetByteArrayRegion(array, 5, 0, patch);  // empty region at the end is fine
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(array);
}

// A start and length that do not fit an array of four bytes. Both are signed, as in JNI, so
// negative values can be asked for too.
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
    // Must come before readBytes, which calls JNI functions that are not allowed while an
    // exception is pending.
    env->ExceptionClear();
    EXPECT_EQ(readBytes(array), (Bytes{1, 2, 3, 4}));

    env->GetByteArrayRegion(array, GetParam().start, GetParam().length, buffer);
    EXPECT_EQ(pendingClass(), "java/lang/ArrayIndexOutOfBoundsException");
    env->ExceptionClear();
    // The buffer still holds its fill value, so the refused read did not copy a first part before
    // failing.
    EXPECT_EQ(buffer[0], 7);
    env->DeleteLocalRef(array);
}

// The first three reach one byte past the end: 0 + 5, 3 + 2 and 4 + 1 all give 5. Two more have a
// negative start or length. In the last, start plus length exceeds the 32-bit range, so a bounds
// check that adds them in 32 bits could wrap to a negative sum and let it through.
INSTANTIATE_TEST_SUITE_P(Regions, JniBadRegion,
                         ::testing::Values(Region{0, 5}, Region{3, 2}, Region{4, 1}, Region{-1, 1},
                                           Region{0, -1}, Region{2147483647, 2}));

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
    // JNI_ABORT frees the buffer without copying it back, so the 10 never reaches the array.
    env->ReleaseByteArrayElements(array, elements, JNI_ABORT);
    EXPECT_EQ(readBytes(array), (Bytes{1, 2, 3}));

    elements = env->GetByteArrayElements(array, nullptr);
    elements[1] = 20;
    // JNI_COMMIT copies the buffer back but does not free it, so the same pointer may still be
    // written and needs a final release.
    env->ReleaseByteArrayElements(array, elements, JNI_COMMIT);
    EXPECT_EQ(readBytes(array), (Bytes{1, 20, 3}));
    EXPECT_EQ(java.pinnedBuffers(), 1u);  // a commit keeps the buffer
    elements[2] = 30;
    // Mode 0 copies back and frees, which brings in the 30 and ends the buffer's life.
    env->ReleaseByteArrayElements(array, elements, 0);
    EXPECT_EQ(readBytes(array), (Bytes{1, 20, 30}));
    EXPECT_EQ(java.pinnedBuffers(), 0u);

    jbyteArray empty = env->NewByteArray(0);
    jbyte* none = env->GetByteArrayElements(empty, nullptr);
    // An empty array still gives a real pointer, so null can be kept for failure; the pointer has
    // to be released like any other.
    EXPECT_NE(none, nullptr);
    env->ReleaseByteArrayElements(empty, none, 0);
    env->DeleteLocalRef(empty);
    env->DeleteLocalRef(array);
}

TEST_F(JniData, AByteArrayAnswerKeepsEveryByte) {
    // Zeros at both ends would be lost if the answer were handled as text or trimmed.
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
        // The base setup has to run as well, since overriding it would otherwise drop the two
        // registered methods.
        JniData::SetUp();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(JniDataDeathTest, ReleasingABufferTwiceAborts) {
    jstring text = env->NewStringUTF("x");
    const char* chars = env->GetStringUTFChars(text, nullptr);
    env->ReleaseStringUTFChars(text, chars);
    // The second release happens in the child process; in the parent the buffer has been released
    // once and the string is still valid.
    EXPECT_DEATH(env->ReleaseStringUTFChars(text, chars), "released twice");
    env->DeleteLocalRef(text);
}

TEST_F(JniDataDeathTest, ReleasingIntoAnotherArrayAborts) {
    jbyteArray a = newBytes({1});
    jbyteArray b = newBytes({2});
    jbyte* elements = env->GetByteArrayElements(a, nullptr);
    EXPECT_DEATH(env->ReleaseByteArrayElements(b, elements, 0), "belongs to another object");
    // The failed release took place in the child process, so the parent still holds the buffer and
    // returns it to the array it came from.
    env->ReleaseByteArrayElements(a, elements, JNI_ABORT);
    env->DeleteLocalRef(a);
    env->DeleteLocalRef(b);
}

TEST_F(JniDataDeathTest, AStringIsNotAnArray) {
    jstring text = env->NewStringUTF("x");
    // jstring and jarray are unrelated types, so the cast is needed to compile, and the mistake
    // can be noticed only at run time.
    EXPECT_DEATH(env->GetArrayLength(reinterpret_cast<jarray>(text)), "expected a byte\\[\\] but got String");
    env->DeleteLocalRef(text);
}

}  // namespace
