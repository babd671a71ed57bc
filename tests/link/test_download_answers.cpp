// The phone's answers while a downloaded program runs: phone values on
// request, written at once outside the queues, and the variable reports the
// program shows on the phone's screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "DownloadTestKit.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "program/CallbackVarValue.h"
#include "link/sensors/SensorPhoneValueS.h"

using namespace downloadtest;

namespace {

// Checks what the link writes when a running program asks for a phone value, and which event it
// raises when the program reports a variable. The fixture fakes the phone's Java readings, assigns
// a register to each value by controller frames and starts an empty download. Tests then deliver
// one request frame and compare the frames written during that call. VariableReports builds on the
// same set-up but listens for the screen event. The register table is shared state, so set-up
// clears it first.
class PhoneAnswers : public DownloadTest {
protected:
    void SetUp() override {
        DownloadTest::SetUp();
        java().defineAnswer("SDKCommonUtils", "isAudioEnable", "()Z", javapart::JavaValue(true));
        java().defineAnswer("SDKCommonUtils", "isLocationEnable", "()Z", javapart::JavaValue(true));
        phoneText("getLongitudeValue", &longitude);
        phoneText("getLatitudeValue", &latitude);
        phoneText("getAudioSensorValue", &sound);
        phoneText("getLightSensorValue", &light);
        SensorPhoneValueS& regs = SensorPhoneValueS::shared();
        regs = SensorPhoneValueS();
        // As the controller assigns them when the phone registers its sensors.
        deliver(make(5, 0, 0, {{4, 5}, {5, 0x8C}, {17, 1}}));
        // In these frames b4 is the register and b5 selects the value it carries. The tests below
        // rely on 5 for longitude, 6 latitude, 0x0A sound, 0x0B light, 0x0C time and 0x0D the
        // on-screen controls.
        deliver(make(5, 0, 0, {{4, 6}, {5, 0x8D}, {17, 1}}));
        deliver(make(5, 0, 0, {{4, 0x0A}, {5, 0x93}, {17, 1}}));
        deliver(make(5, 0, 0, {{4, 0x0B}, {5, 0x92}, {17, 1}}));
        deliver(make(5, 0, 0, {{4, 0x0C}, {5, 0x8E}, {17, 1}}));
        deliver(make(5, 0, 0, {{4, 0x0D}, {5, 0x94}, {17, 1}}));
        takeWritten();
        std::vector<Instruction> none;
        // Requests are answered only in the download state, so even tests that need no program
        // must start one.
        startDownload(none);
        pump(4);
    }
    void phoneText(const char* method, std::string* value) {
        // The handler keeps the pointer and reads the string at each call, so a test changes the
        // phone's next reading by assigning the member. The string must outlive the Java
        // recorder's use of it.
        java().define("SDKCommonUtils", method, "()Ljava/lang/String;",
                      [value](const javapart::MethodCall&) { return javapart::JavaValue(*value); });
    }
    // A phone-value request for the register (and control id); what was written at once.
    std::vector<Frame> request(int reg, int control = 0) {
        // The answer is written inside this delivery, so no engine step is needed before
        // collecting it.
        deliver(make(1, 8, 0, {{4, reg}, {6, control}}));
        return takeWritten();
    }
    static Frame reply(int reg, int b5, int b6, int b7) {
        // For numbers, b5 and b6 hold the whole part as 16 bits, high byte first, and b7 the
        // hundredths. The time of day puts hours, minutes and seconds in the same three bytes.
        return make(2, 6, 0, {{4, reg}, {5, b5}, {6, b6}, {7, b7}});
    }

    std::string longitude = "116.39";
    std::string latitude = "39.9";
    std::string sound = "43.2";
    std::string light = "120";
};

// ---- Phone values ----

TEST_F(PhoneAnswers, LongitudeIsAnsweredAtOnceWithTheExactFrame) {
    const auto sent = request(5);
    ASSERT_EQ(sent.size(), 1u);
    // Spelled out in full because reply() seals its frames with the app's own checksum function.
    // 116 is 00 74, 39 hundredths is 27, and 07 is the XOR of the eighteen bytes before it.
    EXPECT_EQ(linktest::show(sent[0]), "55 02 06 00 05 00 74 27 00 00 00 00 00 00 00 00 00 00 07 AA");
}

TEST_F(PhoneAnswers, EachPhoneSensorIsAnsweredFromItsSource) {
    EXPECT_EQ(request(6), (std::vector<Frame>{reply(6, 0, 39, 90)}));
    EXPECT_EQ(request(0x0A), (std::vector<Frame>{reply(0x0A, 0, 43, 20)}));
    EXPECT_EQ(request(0x0B), (std::vector<Frame>{reply(0x0B, 0, 120, 0)}));
}

TEST_F(PhoneAnswers, NumbersKeepTheirSignAndTruncate) {
    struct Case {
        const char* text;
        int b5, b6, b7;
    };
    // Both parts carry the sign: -2.5 gives -2 (FF FE) and -50 (CE). The hundredths of 0.999 come
    // out as 100 without carrying into the whole part. Leading blanks and trailing text are
    // skipped, exponents are read, and text without a decimal number gives zero.
    const Case cases[] = {
        {"-2.5", 0xFF, 0xFE, 0xCE}, {"40000", 0x9C, 0x40, 0}, {"0.999", 0, 0, 100}, {"", 0, 0, 0},
        {"no fix", 0, 0, 0},        {"  12.5dB", 0, 12, 50},  {"0x10", 0, 0, 0},    {"nan", 0, 0, 0},
        {"1e3", 0x03, 0xE8, 0},     {"1e40", 0xFF, 0xFF, 0},
    };
    for (const Case& c : cases) {
        longitude = c.text;
        EXPECT_EQ(request(5), (std::vector<Frame>{reply(5, c.b5, c.b6, c.b7)})) << '"' << c.text << '"';
    }
}

TEST_F(PhoneAnswers, TimeOfDayIsAnsweredInTheTimeForm) {
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new TZ, so the expected hour does not depend on the
    // machine's zone.
    tzset();
    // The clock counts milliseconds; the cast comes before the multiplication because the product
    // does not fit in 32 bits.
    engine::Clock::setMillisSource([] { return static_cast<std::int64_t>(1709276709) * 1000; });  // 07:05:09
    EXPECT_EQ(request(0x0C), (std::vector<Frame>{reply(0x0C, 7, 5, 9)}));
}

TEST_F(PhoneAnswers, OnScreenControlsAnswerTheirState) {
    ProgrammingData::getInstance()->MapContainVirBtnInsert(1, 1);
    ProgrammingData::getInstance()->MapContainVirBtnInsert(14, static_cast<char>(-3));
    EXPECT_EQ(request(0x0D, 1), (std::vector<Frame>{reply(0x0D, 0, 1, 0)}));
    // The stored -3 is widened with its sign to 16 bits, FF FD.
    EXPECT_EQ(request(0x0D, 14), (std::vector<Frame>{reply(0x0D, 0xFF, 0xFD, 0)}));
    engine::Log::clearRecent();
    EXPECT_TRUE(request(0x0D, 2).empty()) << "a control the program did not register";
    // An unregistered control is passed over silently, unlike an unknown register, which is
    // logged.
    EXPECT_FALSE(engine::Log::recentContains("RequestVirtualSensorCommand default"));
}

TEST_F(PhoneAnswers, UnknownRegisterIsLoggedAndUnanswered) {
    engine::Log::clearRecent();
    EXPECT_TRUE(request(0x40).empty());
    EXPECT_TRUE(engine::Log::recentContains("RequestVirtualSensorCommand default 64"));
    EXPECT_TRUE(engine::Log::recentContains("RequestVirtualSensorCommand = 64  VirBtnValueReg = 13"));
}

TEST_F(PhoneAnswers, SharedRegisterGoesToTheEarlierType) {
    SensorPhoneValueS& regs = SensorPhoneValueS::shared();
    // All six values now share register 5, so the order of the checks decides. Moving the winner
    // to 99 each time uncovers the next: longitude, latitude, sound, then light, which still wins
    // over time and controls.
    regs.latitudeReg = regs.soundReg = regs.lightReg = regs.timeReg = regs.controlsReg = regs.longitudeReg;
    EXPECT_EQ(request(5), (std::vector<Frame>{reply(5, 0, 116, 39)}));
    regs.longitudeReg = 99;
    EXPECT_EQ(request(5), (std::vector<Frame>{reply(5, 0, 39, 90)}));
    regs.latitudeReg = 99;
    EXPECT_EQ(request(5), (std::vector<Frame>{reply(5, 0, 43, 20)}));
    regs.soundReg = 99;
    EXPECT_EQ(request(5), (std::vector<Frame>{reply(5, 0, 120, 0)}));
}

TEST_F(PhoneAnswers, AnswersBypassTheQueueWhileTheDownloadWaits) {
    std::vector<Instruction> instructions = program(2);
    startDownload(instructions);
    ASSERT_EQ(pump(1).size(), 1u);
    EXPECT_EQ(request(5).size(), 1u);
    // The answer was collected by request(), so these five are the download's own frames, none
    // lost or displaced by it.
    EXPECT_EQ(pump(6).size(), 5u) << "the queue is as it was";
}

TEST_F(PhoneAnswers, NothingIsAnsweredOutsideTheDownloadState) {
    link()->SwitchState(1);
    EXPECT_EQ(link()->getSendType(), SendTypeCommands);
    EXPECT_TRUE(request(5).empty());
}

TEST_F(PhoneAnswers, AFreshStoreStillAnswersValuesButNoControls) {
    ProgrammingData::getInstance()->MapContainVirBtnInsert(1, 1);
    // Control values go with this store, while the register numbers live in SensorPhoneValueS and
    // survive. That is why longitude is still answered but control 1 is not.
    ProgrammingData::deleteProgrammingData();
    EXPECT_EQ(request(5).size(), 1u);
    EXPECT_TRUE(request(0x0D, 1).empty());
}

// ---- Variable reports ----

class VariableReports : public PhoneAnswers {
protected:
    struct Seen {
        int screen;
        int extra;
        float value;
    };
    void SetUp() override {
        PhoneAnswers::SetUp();
        listener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "CallbackScreenVarValue", [this](engine::EventCustom* event) {
                // The user data is an untyped pointer, so the cast must match what the link sends.
                // The fields are copied here so that nothing depends on the report after the
                // dispatch.
                const auto* report = static_cast<const CallbackVarValue*>(event->getUserData());
                seen.push_back({report->screen, report->extra, report->value});
            });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is removed before the base tears down.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        PhoneAnswers::TearDown();
    }
    std::vector<Seen> seen;

private:
    engine::EventListenerCustom* listener_ = nullptr;
};

TEST_F(VariableReports, ScreenValueIsRaisedDecoded) {
    // b4 is the screen, b6 to b9 the whole part with the high byte first, b10 the hundredths and
    // b11 the extra value. Here 0x012C is 300 and 0x32 is 50, giving 300.5.
    deliver(make(3, 4, 1, {{4, 2}, {5, 2}, {8, 0x01}, {9, 0x2C}, {10, 0x32}, {11, 7}}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].screen, 2);
    EXPECT_EQ(seen[0].extra, 7);
    EXPECT_FLOAT_EQ(seen[0].value, 300.5f);
    EXPECT_TRUE(takeWritten().empty());
}

TEST_F(VariableReports, ValuesKeepTheirSign) {
    struct Case {
        std::map<int, int> bytes;
        float value;
    };
    // The hundredths are added with their own sign: 5 and 0x9C (-100) make 5 - 1 = 4. The whole
    // part is a signed 32-bit number, so FF FF FF FE is -2, and with CE (-50) the value is -2.5.
    const Case cases[] = {
        {{{9, 5}, {10, 0x9C}}, 4.0f},  // hundredths -100
        {{{6, 0xFF}, {7, 0xFF}, {8, 0xFF}, {9, 0xFE}, {10, 0xCE}}, -2.5f},
        {{{10, 0x80}}, -1.28f},  // the hundredths byte is signed
        {{{6, 0x7F}, {7, 0xFF}, {8, 0xFF}, {9, 0xFF}}, 2147483647.0f},
    };
    for (const Case& c : cases) {
        std::map<int, int> bytes = c.bytes;
        bytes[4] = 1;
        bytes[5] = 2;
        deliver(make(3, 4, 1, bytes));
        // Stops the test before back() would be called on an empty vector.
        ASSERT_FALSE(seen.empty());
        EXPECT_FLOAT_EQ(seen.back().value, c.value);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(VariableReports, OtherKindsAreIgnored) {
    // Only kind 2 in b5 is a screen value; b9 is set so that a wrongly accepted report would carry
    // a real value.
    for (int kind : {0, 1, 3, 0xFF}) {
        deliver(make(3, 4, 1, {{4, 2}, {5, kind}, {9, 1}}));
    }
    EXPECT_TRUE(seen.empty());
}

TEST_F(VariableReports, ReportsOutsideTheDownloadStateAreNotRaised) {
    link()->SwitchState(1);
    // The kind is the accepted one, so only the link's state can keep this report from being
    // raised.
    deliver(make(3, 4, 1, {{4, 2}, {5, 2}, {9, 1}}));
    EXPECT_TRUE(seen.empty());
}

}  // namespace
