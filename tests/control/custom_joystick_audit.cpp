// The custom joystick as a person meets it, in both languages: the screen in edit mode with one
// control of each kind, every settings pop-up, the pickers and the picture guide. Every
// touchable node can be seen and pressed, every text read, every picture is shipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/base/CultrureService.h"
#include "control/ComponentImputValueLayer.h"
#include "control/ComponentSetLayer.h"
#include "control/CustomComponentKinds.h"
#include "control/CustomJoystickGuideLayer.h"
#include "control/CustomJoystickLayer.h"
#include "control/WirelessCarComponentSetLayer.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "program/sensors/SensorTool.h"
#include "screens/ScreensTestKit.h"
#include "support/ScreenAudit.h"

namespace {

// Walks the custom joystick through each text file in turn, gathers what the screen auditor
// reports into one list, and fails once at the end with the whole list. In each pass the layout
// file is written, the screen opened and switched to edit mode, and each placed control lends its
// settings pop-up and a picker; the guide and two wireless-car pop-ups follow. The fixture
// supplies a servo, the link and the audit helper. The record of requested picture names is shared
// between audits, so each audit empties it when done.
const char* const kTexts[] = {"skin001/en/data.xml", "skin001/ch/data.xml"};

// One control of each controller kind on the two grids.
const char* kEveryKind =
    "{\"componentArry\":[{\"componentType\":1,\"mapIndex\":1,\"mapcells\":[{\"x\":0,\"y\":0},{\"x\":0,\"y\":"
    "1}],"
    "\"data\":{\"0\":[{\"ID\":0,\"turnType\":2,\"dirType\":0,\"turnSpeed\":127}],\"1\":[]}},"
    "{\"componentType\":3,\"mapIndex\":1,\"mapcells\":[{\"x\":1,\"y\":0},{\"x\":1,\"y\":1}]},"
    "{\"componentType\":2,\"mapIndex\":2,\"mapcells\":[{\"x\":0,\"y\":0},{\"x\":1,\"y\":0}],"
    "\"data\":{\"2\":[{\"ID\":1,\"turnType\":1,\"dirType\":1,\"turnSpeed\":60}]}},"
    "{\"componentType\":4,\"mapIndex\":2,\"mapcells\":[{\"x\":0,\"y\":1},{\"x\":1,\"y\":1}]}]}";

class CustomAuditTest : public screenstest::ScreensTest {
protected:
    // The guide key is set so that the picture guide counts as read and does not stand over the
    // screen under audit; the guide is audited separately, as a layer of its own.
    void SetUp() override {
        ScreensTest::SetUp();
        engine::UserDefault::getInstance()->setBoolForKey(CustomJoystickLayer::kGuideKey, true);
        Sensor servo;
        servo.typeText = "0x8b";
        servo.registerId = "12";
        servo.name = "Servo 12";
        // Assigning replaces the list, so this servo is its one entry whatever an earlier test
        // left there.
        SensorTool::getInstance()->getSensorList() = {servo};
        // Linked, so that pressing a control drives instead of asking for the link.
        BlueService::getInstance()->setIsShakeHands(true);
    }
    // These stores outlive a test and are put back by hand: the held bindings, the sensor list,
    // and the texts, which the last pass leaves on the second entry of kTexts.
    void TearDown() override {
        gf::CustomComponentBase::resetData();
        SensorTool::getInstance()->getSensorList().clear();
        CultrureService::getInstance()->init(kTexts[0]);
        ScreensTest::TearDown();
    }
    // Every finding about what the running scene shows, each line naming where it was.
    // The findings about `root` (the running scene when null): a pop-up is met on its own.
    std::vector<std::string> audit(const std::string& where, engine::Node* root = nullptr) const {
        engine::Node* scene = root ? root : director()->getRunningScene();
        std::vector<std::string> out;
        // The first two checks look below the given node. The picture check takes no node: it
        // covers the names requested since the record was last emptied.
        for (const auto& lines : {screenaudit::auditTouchables(scene), screenaudit::auditTexts(scene),
                                  screenaudit::missingPictures()})
            for (const std::string& line : lines) out.push_back(where + ": " + line);
        // Without this, a picture missing here would be reported again under the next audit's
        // name.
        engine::TextureCache::getInstance()->clearRequestedNames();
        return out;
    }
    void add(engine::Node* node) const {
        ASSERT_NE(node, nullptr);
        director()->getRunningScene()->addChild(node, 10);
        testsupport::stepFrames(30);
    }
};

TEST_F(CustomAuditTest, TheScreenItsPopUpsAndItsPickersCanBeSeenReadAndPressedInBothLanguages) {
    std::vector<std::string> findings;
    for (const char* texts : kTexts) {
        CultrureService::getInstance()->init(texts);
        ConfigDataManager::getInstance()->setCarMode(CarModeKitRobot);
        // The file has to exist before the screen opens, because the controls are placed from it
        // at that moment.
        engine::FileUtils::getInstance()->writeStringToFile(
            kEveryKind, engine::FileUtils::getInstance()->getWritablePath() + CustomJoystickLayer::kFileName);
        engine::TextureCache::getInstance()->clearRequestedNames();
        auto* layer = layerOf<CustomJoystickLayer>(open(StateCustomJoystickLayer));
        ASSERT_NE(layer, nullptr);
        for (const std::string& line : audit(std::string(texts) + " play")) findings.push_back(line);
        ASSERT_TRUE(testsupport::tapNode(layer->getEditButton()));
        step(2);
        for (const std::string& line : audit(std::string(texts) + " edit")) findings.push_back(line);

        for (gf::CustomComponentBase* component : layer->getComponentVec()) {
            auto* popup = ComponentSetLayer::create(component);
            add(popup);
            for (const std::string& line : audit(
                     std::string(texts) + " settings of kind " + std::to_string(component->getType()), popup))
                findings.push_back(line);
            // A slider yields its servo record. A pad yields the front of its first non-empty
            // list: kind 1 has one binding under "0" and an empty list under "1".
            engine::Ref* edited = component->getRudderData();
            for (const auto& direction : component->getElectricMachineMap())
                if (!edited && !direction.second.empty()) edited = direction.second.front();
            ASSERT_NE(edited, nullptr);
            // Set before the picker is made, because the picker receives nothing but its kind and
            // this pop-up.
            popup->setUserObject(edited);
            // The picker is met on its own: what lies under its shade is not read.
            engine::RefPtr<ComponentSetLayer> opener(popup);
            // The scene drops its reference here; the one held by opener keeps the pop-up alive
            // while the picker uses it.
            popup->removeFromParent();
            auto* picker = ComponentImputValueLayer::create(
                component->getRudderData() ? InputRudderSelect : InputMarchineTurn, popup);
            add(picker);
            for (const std::string& line :
                 audit(std::string(texts) + " picker of kind " + std::to_string(component->getType())))
                findings.push_back(line);
            // The picker audit takes the whole running scene, so a picker left here would turn up
            // in the next one's findings.
            picker->removeFromParent();
        }
        CustomJoystickGuideLayer* guide = CustomJoystickGuideLayer::create();
        add(guide);
        for (const std::string& line : audit(std::string(texts) + " guide", guide)) findings.push_back(line);

        // The mode stays on the car until the top of the loop sets it back for the next language.
        ConfigDataManager::getInstance()->setCarMode(CarModeWirelessCar);
        for (gf::CustomCompType type : {gf::WirelessCarFourDir, gf::WirelessCarHorRudder}) {
            // A fresh scene for each kind keeps the joystick screen and the previous pop-up out of
            // an audit that starts at the scene.
            engine::Scene* scene = engine::Scene::create();
            director()->replaceScene(scene);
            step(2);
            gf::CustomComponentBase* component = gf::CustomComponentBase::createCustomComponentByType(type);
            ASSERT_NE(component, nullptr);
            component->setVisible(false);
            scene->addChild(component);
            add(WirelessCarComponentSetLayer::create(component));
            for (const std::string& line :
                 audit(std::string(texts) + " car settings of kind " + std::to_string(type)))
                findings.push_back(line);
        }
    }
    // One line per finding, so a single failure shows the complete list.
    std::string report;
    for (const std::string& line : findings) report += line + "\n";
    EXPECT_TRUE(findings.empty()) << report;
}

}  // namespace
