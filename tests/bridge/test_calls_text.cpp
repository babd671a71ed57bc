// Texts to and from the Java part cross as UTF-16 with the bridge's own
// conversion: every valid UTF-8 text arrives in Java as the same characters
// and comes back byte for byte, planes above the first included; what is no
// valid UTF-8 arrives as U+FFFD, and a NUL ends the text.
#include <gtest/gtest.h>

#include <string>

#include "bridge/JavaStaticCall.h"
#include "bridge/JavaText.h"
#include "support/JavaRecorder.h"

using javapart::JavaValue;

namespace {

// JNI descriptor: one String argument, String result. The definition in SetUp and the lookup in
// echo share it, because JNI finds a static method by name and descriptor together.
constexpr const char* kEcho = "(Ljava/lang/String;)Ljava/lang/String;";

class BridgeText : public ::testing::Test {
protected:
    void SetUp() override {
        java.define("VoiceUitty", "resultPinyin", kEcho,
                    [](const javapart::MethodCall& call) { return JavaValue(call.stringArg(0)); });
    }

    // The text through Java and back; `seen` is what the Java method got.
    std::string echo(const std::string& text, std::string* seen) {
        // Declared outside the inner block so that the text outlives the call object, which is
        // gone before the recorder is read.
        std::string answer;
        {
            JavaStaticCall call("VoiceUitty", "resultPinyin", kEcho);
            EXPECT_TRUE(call.found());
            answer = call.callString(call.string(text));
        }
        // Takes the recorded calls and then clears them, so that a second echo in the same test
        // would again find exactly one.
        auto calls = java.calls();
        java.clearCalls();
        *seen = calls.size() == 1 ? calls[0].stringArg(0) : std::string("<no call>");
        return answer;
    }

    testsupport::JavaRecorder java;
};

struct TextCase {
    const char* name;
    std::string text;
};

// Runs the round trip once for each TextCase; name becomes the test's suffix, so it has to be
// unique and made of letters, digits or underscores.
class ValidText : public BridgeText, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ValidText, ArrivesWholeAndComesBackByteForByte) {
    // Counted before the crossing and compared after it: a local reference left behind by either
    // direction would raise the number.
    const std::size_t refs = java.localRefs();
    std::string seen;
    EXPECT_EQ(echo(GetParam().text, &seen), GetParam().text);
    EXPECT_EQ(seen, GetParam().text);
    EXPECT_EQ(java.localRefs(), refs);
    EXPECT_EQ(java.pinnedBuffers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ValidText,
    ::testing::Values(TextCase{"Ascii", "AA:BB:CC:DD:EE:FF"}, TextCase{"Empty", ""},
                      TextCase{"Latin", "caf\xc3\xa9"},
                      TextCase{"Chinese", "\xe8\x93\x9d\xe7\x89\x99\xe8\xbf\x9e\xe6\x8e\xa5"},
                      TextCase{"Nickname", "Nick\xf0\x9f\x98\x80\xe4\xbd\xa0"},
                      TextCase{"SupplementaryIdeograph", "\xf0\xa0\x80\x80"},
                      TextCase{"HighestCodePoint", "\xf4\x8f\xbf\xbf"},
                      TextCase{"ProgramName", "'Prog\xf0\x9f\xa4\x96@&x')"},
                      TextCase{"ControlBytes", "a\x01\x1b\x7f\t\r\nb"},
                      TextCase{"LongAscii", std::string(50000, 'x') + "'@&%"},
                      // After the 'a' every second unit starts a pair: wherever a long
                      // text is cut into pieces, some pair is cut too.
                      TextCase{"LongWithPairsEverywhere",
                               [] {
                                   std::string text = "a";
                                   // Gives 1 + 2 * 10000 = 20001 UTF-16 units with high halves at
                                   // the odd indexes. A cut before unit 4096, for instance, parts
                                   // the high half at 4095 from its low half.
                                   for (int i = 0; i < 10000; ++i) text += "\xf0\x9f\x98\x80";
                                   return text;
                               }()}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

struct InvalidCase {
    const char* name;
    std::string text;
    // Serves for both directions: once a bad byte has become U+FFFD, the way back encodes that
    // character as three ordinary bytes and does not restore the original.
    std::string arrives;
};

class InvalidText : public BridgeText, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(InvalidText, ArrivesWithReplacementCharacters) {
    std::string seen;
    EXPECT_EQ(echo(GetParam().text, &seen), GetParam().arrives);
    EXPECT_EQ(seen, GetParam().arrives);
}

// A macro and not a constant, because only literals can be joined to their neighbours by the
// compiler.
#define REPLACED "\xef\xbf\xbd"
// A cut but so far valid sequence gives one replacement (e4 b8), while bytes that can't belong
// together give one each: c0 80 two, ed a0 bd three, f4 90 80 80 four. The NUL case passes its
// length 5, since a plain literal would already stop at "ab" in the std::string constructor.
INSTANTIATE_TEST_SUITE_P(
    Texts, InvalidText,
    ::testing::Values(InvalidCase{"LoneBytes",
                                  "a\xff\xfe"
                                  "b",
                                  "a" REPLACED REPLACED "b"},
                      InvalidCase{"StrayContinuation", "\x80x", REPLACED "x"},
                      InvalidCase{"CutSequence", "ok\xe4\xb8", "ok" REPLACED},
                      InvalidCase{"OverlongNul", "\xc0\x80", REPLACED REPLACED},
                      InvalidCase{"EncodedSurrogate", "\xed\xa0\xbd", REPLACED REPLACED REPLACED},
                      InvalidCase{"AboveUnicode", "\xf4\x90\x80\x80", REPLACED REPLACED REPLACED REPLACED},
                      InvalidCase{"NulEndsTheText", std::string("ab\0cd", 5), "ab"}),
    [](const ::testing::TestParamInfo<InvalidCase>& info) { return std::string(info.param.name); });
#undef REPLACED

TEST(BridgeTextUnits, ALoneSurrogateFromJavaBecomesAReplacementCharacter) {
    const char16_t units[] = {'a', 0xD800, 'b', 0xDC00};
    // The literal is split before 'b' because b is a hex digit and would otherwise be read as part
    // of the \xbd escape.
    EXPECT_EQ(javatext::toUtf8(units, 4),
              "a\xef\xbf\xbd"
              "b\xef\xbf\xbd");
    // The same kind of halves in the right order do combine: 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600, four bytes in UTF-8.
    const char16_t pair[] = {0xD83D, 0xDE00};
    EXPECT_EQ(javatext::toUtf8(pair, 2), "\xf0\x9f\x98\x80");
}

TEST_F(BridgeText, ALongJavaStringEndingInALoneSurrogateEndsInAReplacementCharacter) {
    std::u16string units(20000, u'x');
    // The high half is the very last of 20001 units, so the converter has no following unit to
    // look at and must still emit the replacement.
    units.push_back(0xD800);
    jstring text =
        java.env()->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    EXPECT_EQ(javatext::javaStringText(java.env(), text), std::string(20000, 'x') + "\xef\xbf\xbd");
    // This reference was made by hand through the environment, so the test releases it itself.
    java.env()->DeleteLocalRef(text);
}

TEST_F(BridgeText, NullAndMissingGiveTheNeutralText) {
    EXPECT_EQ(javatext::javaStringText(java.env(), nullptr), "");
    EXPECT_EQ(javatext::newJavaString(nullptr, "x"), nullptr);
    // The class is known to the recorder but the method is not; such a call object may still be
    // used, and its string() gives null.
    JavaStaticCall missing("VoiceUitty", "noSuchMethod", kEcho);
    EXPECT_FALSE(missing.found());
    EXPECT_EQ(missing.string("x"), nullptr);
}

}  // namespace
