// The phone's own sensors: values through the Java part, the permission tips,
// the registers the controller gave them and the clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RegistryTestKit.h"
#include "app/PopMenu.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "link/sensors/SensorPhoneValueS.h"
#include "link/sensors/SensorTool.h"
#include "support/JavaRecorder.h"

namespace {

using engine::ui::Button;

class PhoneSensorTest : public registrytest::RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        java_ = std::make_unique<testsupport::JavaRecorder>();
        java_->define("SDKCommonUtils", "isAudioEnable", "()Z",
                      [this](const javapart::MethodCall&) { return javapart::JavaValue(audioGranted); });
        java_->define("SDKCommonUtils", "isLocationEnable", "()Z",
                      [this](const javapart::MethodCall&) { return javapart::JavaValue(locationGranted); });
        java_->defineAnswer("SDKCommonUtils", "settingAuidoEnable", "()V");
        java_->defineAnswer("SDKCommonUtils", "stopAudioRecord", "()V");
        text("getLongitudeValue", &longitude);
        text("getLatitudeValue", &latitude);
        text("getAudioSensorValue", &sound);
        text("getLightSensorValue", &light);
        loadTexts({{"SensorTipContent1", "Allow the microphone?"},
                   {"SensorTipContent2", "Allow the location?"},
                   {"Cancel", "Not now"},
                   {"OK", "Allow"}});
        tool()->setShowAll(true);
    }
    void TearDown() override {
        java_.reset();
        RegistryTest::TearDown();
    }

    void text(const char* method, std::string* value) {
        java_->define("SDKCommonUtils", method, "()Ljava/lang/String;",
                      [this, method, value](const javapart::MethodCall&) {
                          order.push_back(method);
                          return javapart::JavaValue(*value);
                      });
    }

    SensorTool* tool() { return SensorTool::getInstance(); }
    testsupport::JavaRecorder& java() { return *java_; }
    std::size_t permissionRequests() { return java_->callsTo("SDKCommonUtils", "settingAuidoEnable").size(); }

    // The tips on screen, in order.
    std::vector<PopMenu*> tips() {
        std::vector<PopMenu*> found;
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) {
                found.push_back(dialog);
            }
        }
        return found;
    }
    static Button* buttonTitled(engine::Node* root, const std::string& title) {
        for (engine::Node* child : root->getChildren()) {
            if (auto* button = dynamic_cast<Button*>(child); button && button->getTitleText() == title) {
                return button;
            }
            if (Button* inner = buttonTitled(child, title)) {
                return inner;
            }
        }
        return nullptr;
    }
    void press(const std::string& title) {
        ASSERT_EQ(tips().size(), 1u);
        ASSERT_TRUE(tap(buttonTitled(tips()[0], title)));
        step(2);
    }

    bool audioGranted = false;
    bool locationGranted = false;
    std::string longitude = "116.39";
    std::string latitude = "39.9";
    std::string sound = "43.2";
    std::string light = "120";
    std::vector<std::string> order;

private:
    std::unique_ptr<testsupport::JavaRecorder> java_;
};

// ---- Values ----

TEST_F(PhoneSensorTest, ValuesComeFromTheJavaPart) {
    audioGranted = locationGranted = true;
    EXPECT_EQ(tool()->soundSend("ignored"), "43.2");
    EXPECT_EQ(tool()->lightSend("ignored"), "120");
    EXPECT_EQ(tool()->gpslongitude(), "116.39");
    EXPECT_EQ(tool()->gpslatitude(), "39.9");
    EXPECT_TRUE(tool()->isAudioEnable());
    EXPECT_TRUE(tool()->isLocationEnable());
    tool()->stopSoundSend();
    EXPECT_EQ(java().callsTo("SDKCommonUtils", "stopAudioRecord").size(), 1u);
    EXPECT_TRUE(tips().empty());
}

TEST_F(PhoneSensorTest, MissingJavaMethodsGiveNeutralAnswers) {
    java().removeClass("SDKCommonUtils");
    tool()->setShowAll(false);
    EXPECT_EQ(tool()->soundSend(""), "");
    EXPECT_EQ(tool()->lightSend(""), "");
    EXPECT_EQ(tool()->gpslongitude(), "");
    EXPECT_EQ(tool()->gpslatitude(), "");
    EXPECT_FALSE(tool()->isAudioEnable());
    EXPECT_FALSE(tool()->isLocationEnable());
    tool()->settingAuidoEnable();
    tool()->stopSoundSend();
}

TEST_F(PhoneSensorTest, LightIsReadWithoutTipAndLogged) {
    engine::Log::clearRecent();
    tool()->lightSend("");
    EXPECT_TRUE(engine::Log::recentContains("SensorTool::lightSend"));
    EXPECT_TRUE(tips().empty());
}

// ---- Tips ----

TEST_F(PhoneSensorTest, MissingMicrophonePermissionOpensOneTipAtATime) {
    EXPECT_EQ(tool()->soundSend(""), "43.2") << "the value is read anyway";
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(tool()->getJurisdiction(), tips()[0]);
    EXPECT_EQ(tips()[0]->getLocalZOrder(), 100);
    EXPECT_NE(buttonTitled(tips()[0], "Not now"), nullptr);
    EXPECT_NE(buttonTitled(tips()[0], "Allow"), nullptr);

    tool()->soundSend("");
    tool()->gpslatitude();
    EXPECT_EQ(tips().size(), 1u);
}

TEST_F(PhoneSensorTest, CancelTurnsTheTipOffUntilTurnedOnAgain) {
    tool()->soundSend("");
    press("Not now");
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(tool()->getJurisdiction(), nullptr);
    EXPECT_FALSE(tool()->getIsShowAuido());
    EXPECT_EQ(permissionRequests(), 0u);

    tool()->soundSend("");
    EXPECT_TRUE(tips().empty());
    tool()->setIsShowAuido(true);
    tool()->soundSend("");
    EXPECT_EQ(tips().size(), 1u);
    press("Not now");
    tool()->setShowAll(true);
    tool()->soundSend("");
    EXPECT_EQ(tips().size(), 1u);
}

// The back key backs out of either tip as its "Cancel" button does: it never asks for the
// permission.
TEST_F(PhoneSensorTest, TheBackKeyTurnsATipOffAsCancelDoes) {
    struct Case {
        const char* name;
        std::function<void()> read;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {"microphone", [this] { tool()->soundSend(""); }, [this] { return tool()->getIsShowAuido(); }},
        {"location", [this] { tool()->gpslatitude(); }, [this] { return tool()->getIsShowLocation(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tool()->setShowAll(true);
        c.read();
        ASSERT_EQ(tips().size(), 1u);
        testsupport::sendBackKey();
        step(2);
        EXPECT_TRUE(tips().empty());
        EXPECT_EQ(tool()->getJurisdiction(), nullptr);
        EXPECT_FALSE(c.shown());
        EXPECT_EQ(permissionRequests(), 0u);
        c.read();
        EXPECT_TRUE(tips().empty());
    }
}

TEST_F(PhoneSensorTest, OkAsksForThePermissionAndLeavesTheTipOn) {
    tool()->soundSend("");
    press("Allow");
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(permissionRequests(), 1u);
    EXPECT_TRUE(tool()->getIsShowAuido());
    tool()->soundSend("");
    EXPECT_EQ(tips().size(), 1u);
}

TEST_F(PhoneSensorTest, GrantedPermissionNeverTips) {
    audioGranted = locationGranted = true;
    tool()->soundSend("");
    tool()->gpslongitude();
    tool()->gpslatitude();
    tool()->showTipAudio();
    tool()->showTipLocation();
    EXPECT_TRUE(tips().empty());
}

TEST_F(PhoneSensorTest, LongitudeIsReadBeforeTheTipLatitudeAfter) {
    std::vector<std::string> seen;
    auto note = [&] { seen.push_back(tips().empty() ? "no tip" : "tip"); };
    // The Java reads record whether a tip was open when they ran.
    java().define("SDKCommonUtils", "getLongitudeValue", "()Ljava/lang/String;",
                  [&](const javapart::MethodCall&) {
                      note();
                      return javapart::JavaValue("1.5");
                  });
    java().define("SDKCommonUtils", "getLatitudeValue", "()Ljava/lang/String;",
                  [&](const javapart::MethodCall&) {
                      note();
                      return javapart::JavaValue("2.5");
                  });
    EXPECT_EQ(tool()->gpslongitude(), "1.5");
    press("Allow");
    EXPECT_EQ(tool()->gpslatitude(), "2.5");
    EXPECT_EQ(seen, (std::vector<std::string>{"no tip", "tip"}));
}

TEST_F(PhoneSensorTest, LocationTipUsesItsOwnTextAndFlag) {
    audioGranted = true;
    tool()->gpslatitude();
    ASSERT_EQ(tips().size(), 1u);
    press("Not now");
    EXPECT_FALSE(tool()->getIsShowLocation());
    EXPECT_TRUE(tool()->getIsShowAuido());
    tool()->gpslongitude();
    EXPECT_TRUE(tips().empty());

    tool()->setIsShowLocation(true);
    tool()->gpslongitude();
    press("Allow");
    EXPECT_EQ(permissionRequests(), 1u) << "the phone offers one permission request for both tips";
}

TEST_F(PhoneSensorTest, TipGoneWithItsSceneNoLongerBlocksTheNext) {
    tool()->soundSend("");
    ASSERT_EQ(tips().size(), 1u);
    engine::Scene* next = engine::Scene::create();
    director()->replaceScene(next);
    step(2);
    ASSERT_EQ(director()->getRunningScene(), next);
    EXPECT_EQ(tool()->getJurisdiction(), nullptr);
    tool()->soundSend("");
    int onNext = 0;
    for (engine::Node* child : next->getChildren()) {
        onNext += dynamic_cast<PopMenu*>(child) != nullptr;
    }
    EXPECT_EQ(onNext, 1);
}

// ---- Types and registers ----

TEST_F(PhoneSensorTest, PhoneSensorListIsACopy) {
    std::vector<SensorPhoneType> list = tool()->getSensorPhoneList();
    EXPECT_EQ(list, (std::vector<SensorPhoneType>{SensorPhoneSound, SensorPhoneLight, SensorPhoneLongitude,
                                                  SensorPhoneLatitude}));
    list.clear();
    EXPECT_EQ(tool()->getSensorPhoneList().size(), 4u);
    tool()->setSensorPhoneList({SensorPhoneTime});
    EXPECT_EQ(tool()->getSensorPhoneList(), (std::vector<SensorPhoneType>{SensorPhoneTime}));
}

TEST_F(PhoneSensorTest, RegistersStartAtTheUsualNumbersAndFollowReports) {
    SensorPhoneValueS& regs = tool()->getPhoneValues();
    EXPECT_EQ(&regs, &SensorPhoneValueS::shared());
    const std::vector<int> initial = {regs.soundReg,  regs.lightReg, regs.longitudeReg, regs.latitudeReg,
                                      regs.spareReg5, regs.timeReg,  regs.controlsReg,  regs.spareReg8};
    EXPECT_EQ(initial, (std::vector<int>{7, 6, 0, 1, 8, 2, 9, 9}));

    struct Case {
        int type;
        int32_t SensorPhoneValueS::*field;
    };
    const Case cases[] = {
        {0x93, &SensorPhoneValueS::soundReg},     {0x92, &SensorPhoneValueS::lightReg},
        {0x8C, &SensorPhoneValueS::longitudeReg}, {0x8D, &SensorPhoneValueS::latitudeReg},
        {0x8E, &SensorPhoneValueS::timeReg},      {0x94, &SensorPhoneValueS::controlsReg},
    };
    int reg = 20;
    for (const Case& c : cases) {
        tool()->resetPhoneSensorReg(c.type, reg);
        EXPECT_EQ(regs.*(c.field), reg) << c.type;
        ++reg;
    }
    const SensorPhoneValueS before = regs;
    for (int type : {0x8F, 0x3D, 0x33, 0x90, 0x91}) {
        tool()->resetPhoneSensorReg(type, 99);
    }
    const std::vector<int> after = {regs.soundReg,  regs.lightReg, regs.longitudeReg, regs.latitudeReg,
                                    regs.spareReg5, regs.timeReg,  regs.controlsReg,  regs.spareReg8};
    EXPECT_EQ(after, (std::vector<int>{before.soundReg, before.lightReg, before.longitudeReg,
                                       before.latitudeReg, 8, before.timeReg, before.controlsReg, 9}));
}

TEST_F(PhoneSensorTest, UsualRegisterOfEachType) {
    const std::vector<std::pair<int, int>> table = {{0x8C, 0}, {0x8D, 1}, {0x92, 6},  {0x93, 7},
                                                    {0x94, 9}, {0x32, 8}, {0x8E, -1}, {0x33, -1}};
    for (const auto& [type, reg] : table) {
        EXPECT_EQ(tool()->getRgsIdByPhoneType(type), reg) << type;
    }
}

// ---- Clock ----

TEST_F(PhoneSensorTest, ClockReadsTheLocalTime) {
    setenv("TZ", "UTC", 1);
    tzset();
    // 2024-03-01 07:05:09 UTC.
    engine::Clock::setMillisSource([] { return static_cast<std::int64_t>(1709276709) * 1000 + 250; });
    EXPECT_EQ(tool()->getTimeHour(), 7);
    EXPECT_EQ(tool()->getTimeMin(), 5);
    EXPECT_EQ(tool()->getTimeSec(), 9);
    EXPECT_EQ(tool()->getTime(), "07:05:09");

    setenv("TZ", "UTC-8", 1);
    tzset();
    EXPECT_EQ(tool()->getTimeHour(), 15);
    EXPECT_EQ(tool()->getTime(), "15:05:09");
    setenv("TZ", "UTC", 1);
    tzset();
}

}  // namespace
