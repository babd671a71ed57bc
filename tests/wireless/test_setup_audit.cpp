// What a person sees of the setup pop-ups and the settings panels, in both languages: every
// touchable can be pressed where it is drawn, every text is readable, every picture is shipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SetupTestKit.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/TouchTarget.h"
#include "engine/ui/ListView.h"
#include "wireless/NewWirelessCarDeviceUpdateLayer.h"
#include "wireless/WirelessBallSwitch.h"
#include "wireless/WirelessCarSelectGroup.h"
#include "wireless/WirelessDeviceGroup.h"
#include "wireless/WirelessDevicePriority.h"
#include "wireless/WirelessMusicConfigLayer.h"
#include "wireless/WirelessPerfenceSetLayer.h"

namespace {

using setuptest::SetupTest;

class SetupAudit : public SetupTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        CultrureService::getInstance()->init(std::string("skin001/") + GetParam() + "/data.xml");
        // The folders the app's launch searches for pictures named without one.
        engine::FileUtils::getInstance()->setSearchPaths({"", "skin001", "skin001/helpInterface", "res"});
        engine::TextureCache::getInstance()->clearRequestedNames();
    }
    void savedCar() {
        dir().write(WirelessBlueService::kStoreFile,
                    std::string(R"({"Devices":[)") + meshtest::storedJson(meshtest::motor(1, true, 5), 2) +
                        "," + meshtest::storedJson(meshtest::servo(1, true, 6), -1) + "]}");
        addCar();
        service()->updateGroupMap();
    }
    // A settings panel in a panel area the size of the settings box, fitted to the screen.
    template <typename T>
    T* panelInArea() {
        T* panel = T::create();
        EXPECT_NE(panel, nullptr);
        if (!panel) return nullptr;
        const engine::Size box = WirelessBallSwitch::boxSize();
        const engine::Size visible = director()->getVisibleSize();
        const float scale = std::min(visible.width / box.width, visible.height / box.height);
        panel->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        panel->setScale(scale);
        panel->setPosition(engine::Vec2((visible.width - box.width * scale) / 2.0f,
                                        (visible.height - box.height * scale) / 2.0f));
        director()->getRunningScene()->addChild(panel);
        frame();
        return panel;
    }
    void expectClean(const char* what) {
        std::string all;
        for (const std::string& line : auditFindings()) all += line + "\n";
        EXPECT_TRUE(all.empty()) << what << ":\n" << all;
    }
};

TEST_P(SetupAudit, TheAutomaticConfigurationAndItsFoundPanel) {
    net().addModule(meshtest::motor(2, true, 1));
    net().addModule(meshtest::servo(2, true, 2));
    openCar();
    ASSERT_NE(config(), nullptr);
    run(0.3);
    expectClean("searching");
    ASSERT_TRUE(runUntil(
        [this]() { return config()->getChildByName(NewWirelessCarAutoConfig::kFoundPanelName); }, 6));
    run(0.5);
    expectClean("found panel");
}

TEST_P(SetupAudit, TheAutomaticConnectionWaitingForTheUser) {
    savedCar();
    openCar();
    ASSERT_NE(connect(), nullptr);
    run(0.3);
    expectClean("waiting");
}

TEST_P(SetupAudit, TheModuleUpdateListWithTheLinkedModule) {
    savedCar();
    net().addModule(meshtest::motor(2, true, 9));  // a module of no saved car
    auto* list = NewWirelessCarDeviceUpdateLayer::create();
    ASSERT_NE(list, nullptr);
    director()->getRunningScene()->addChild(list);
    run(2.0);
    ASSERT_GE(list->getDeviceListView()->getItems().size(), 1u);
    expectClean("update list");
}

TEST_P(SetupAudit, TheSettingsPanelsAndTheGroupPopup) {
    savedCar();
    ConnectDeviceInfo* current = linkTo(meshtest::motor(1, true, 5));
    ASSERT_NE(current, nullptr);
    current->dstAddr = 5;
    auto* sound = panelInArea<WirelessMusicConfigLayer>();
    expectClean("sound panel");
    sound->removeFromParent();
    auto* mirror = panelInArea<WirelessPerfenceSetLayer>();
    expectClean("mirror panel");
    mirror->removeFromParent();
    auto* priority = panelInArea<WirelessDevicePriority>();
    run(3.0);
    expectClean("main-module list");
    priority->removeFromParent();
    auto* groups = panelInArea<WirelessDeviceGroup>();
    run(3.0);
    expectClean("group list");
    groups->selectGroup(groups->getMotors().front());
    frame();
    ASSERT_NE(director()->getRunningScene()->getChildByTag(WirelessDeviceGroup::kPopupTag), nullptr);
    // The pop-up covers the panel below it, as a dialog does.
    groups->setVisible(false);
    expectClean("group pop-up");
}

// The hint under the response order and the module groups reads at the size of the panel's
// other small texts and nearly as bright, wrapped inside the panel.
TEST_P(SetupAudit, ThePanelHintsAreReadable) {
    savedCar();
    ConnectDeviceInfo* current = linkTo(meshtest::motor(1, true, 5));
    ASSERT_NE(current, nullptr);
    current->dstAddr = 5;
    auto check = [this](engine::Node* panel, const char* what) {
        run(3.0);
        // The hint is the panel's own label nearest its foot.
        engine::Label* hint = nullptr;
        for (engine::Node* child : panel->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label && !label->getString().empty() &&
                (!hint || label->getPositionY() < hint->getPositionY()))
                hint = label;
        }
        ASSERT_NE(hint, nullptr) << what;
        const engine::Rect drawn = engine::TouchTarget::worldRect(hint);
        const engine::Rect box = engine::TouchTarget::worldRect(panel);
        // In the panel's own units, as its other texts are sized.
        EXPECT_GE(hint->getFontSize() * hint->getScale(), 14.0f) << what;
        EXPECT_GE(hint->getDisplayedOpacity(), 200) << what;
        EXPECT_GE(drawn.getMinX(), box.getMinX()) << what;
        EXPECT_LE(drawn.getMaxX(), box.getMaxX()) << what;
    };
    auto* priority = panelInArea<WirelessDevicePriority>();
    check(priority, "response order");
    priority->removeFromParent();
    auto* groups = panelInArea<WirelessDeviceGroup>();
    check(groups, "module groups");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SetupAudit, ::testing::Values("en", "ch"));

}  // namespace
