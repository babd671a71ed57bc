// The guides of the wireless car's screens: its custom joystick, its control screen and its
// automatic-configuration pop-up.
#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "control/AllInstructionScene.h"
#include "engine/ActionInstant.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {

// Opens the wireless car's guides and draws their steps. openOnce checks the stored setting,
// builds the overlay and calls the given start method, which stores the points and passes its
// steps to startGuide. The steps differ just in image, side and text keys and share wirelessStep,
// which picks the point by m_stepCounter. The order of the points therefore has to match the order
// of the steps.
std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

}  // namespace

AllInstructionScene* AllInstructionScene::openOnce(const char* key, int next, Start start,
                                                   std::vector<engine::Vec2> points, engine::Node* parent,
                                                   int z, engine::ActionInstant* closing) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getIntegerForKey(key, 1) != 1) {
        if (closing && parent) parent->runAction(closing);
        return nullptr;
    }
    auto* guide = engine::createAndInit<AllInstructionScene>();
    if (!guide || !parent) {
        // A failed overlay still runs the closing action, so what the opener put in it is not
        // lost; with no parent there is nothing to run it on.
        if (closing && parent) parent->runAction(closing);
        return nullptr;
    }
    (guide->*start)(std::move(points));
    if (closing) {
        // Holds the action until the guide ends, which may be long after the caller's own hold on
        // it is gone.
        closing->retain();
        guide->closingAction = closing;
    }
    parent->addChild(guide, z);
    // Written only once the overlay is on its parent. The early returns leave the setting as it
    // was, so a failed opening is tried again next time.
    store->setIntegerForKey(key, next);
    return guide;
}

void AllInstructionScene::wirelessStep(const char* image, bool rightward, const char* titleKey,
                                       const char* descriptionKey, float descriptionWidthShare) {
    m_holder->removeAllChildrenWithCleanup(true);
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Sprite* highlight = guideSprite(image);
    highlight->setName("highlight");
    highlight->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_holder->addChild(highlight);
    // The corner is set first as the default and replaced when a point exists: with two points,
    // counters 0 and 1 use them and counter 2 stays in the corner.
    highlight->setPosition(adapt->getToRTInByDis(highlight, 55.0f, 55.0f, 1));
    if (m_stepCounter >= 0 && m_stepCounter < static_cast<int>(m_points.size()))
        highlight->setPosition(m_holder->convertToNodeSpace(m_points[static_cast<size_t>(m_stepCounter)]));
    adapt->setScaleScreenMin(highlight, true);
    Pointer pointer;
    // Mirrors the offsets along x: leftward, the title shift becomes (-22, 0) and the end mark
    // lies on the left.
    const float side = rightward ? 1.0f : -1.0f;
    pointer.lineAnchor = engine::Vec2(rightward ? 0.0f : 1.0f, 0.5f);
    // Both sides reveal the line from its far end back toward the ring.
    pointer.midpoint = engine::Vec2(1.0f, 0.0f);
    pointer.direction = engine::Vec2(side, 0.0f);
    pointer.titleShift = engine::Vec2(side * 22.0f, 0.0f);
    pointer.titleAnchor = engine::Vec2(rightward ? 0.0f : 1.0f, 0.5f);
    // The sides differ in height as well: a rightward description is centred on its anchor point,
    // a leftward one hangs down from its top edge.
    pointer.descriptionAnchor = rightward ? engine::Vec2(0.0f, 0.5f) : engine::Vec2(1.0f, 1.0f);
    pointer.descriptionShift = engine::Vec2(0.0f, -20.0f);
    pointer.descriptionWidthShare = descriptionWidthShare;
    pointerMark(highlight, pointer, text(titleKey), text(descriptionKey));
}

void AllInstructionScene::startWirelessCarCustomJoystickLayer(std::vector<engine::Vec2> points) {
    m_points = std::move(points);
    startGuide({&AllInstructionScene::WirelessCarsCustomJoystickLayerAni1});
}

void AllInstructionScene::startWirelessCarCustomJoystickLayerWTwo(std::vector<engine::Vec2> points) {
    m_points = std::move(points);
    // Needs the point of the complete button first and that of the delete button second.
    startGuide({&AllInstructionScene::WirelessCarsCustomJoystickLayerAni2,
                &AllInstructionScene::WirelessCarsCustomJoystickLayerAni3});
}

void AllInstructionScene::startWirelessCarCustomJoystickLayerWThree(std::vector<engine::Vec2> points) {
    m_points = std::move(points);
    startGuide({&AllInstructionScene::WirelessCarsCustomJoystickLayerAni4});
}

void AllInstructionScene::startWirelessCarControlGuide(std::vector<engine::Vec2> points) {
    m_points = std::move(points);
    // Seven points are expected in this order; leaving one out in the middle would move the later
    // marks onto the wrong controls.
    startGuide({&AllInstructionScene::startWirelessCarControlGuideAni1,
                &AllInstructionScene::startWirelessCarControlGuideAni2,
                &AllInstructionScene::startWirelessCarControlGuideAni3,
                &AllInstructionScene::startWirelessCarControlGuideAni4,
                &AllInstructionScene::startWirelessCarControlGuideAni5,
                &AllInstructionScene::startWirelessCarControlGuideAni6,
                &AllInstructionScene::startWirelessCarControlGuideAni7});
}

void AllInstructionScene::startWirelessAutoCOnfigGuide(std::vector<engine::Vec2> points) {
    m_points = std::move(points);
    startGuide({&AllInstructionScene::startWirelessAutoCOnfigGuideAni1});
}

void AllInstructionScene::WirelessCarsCustomJoystickLayerAni1() {
    wirelessStep("Texture/CustomPonentScene/new_ui_btn_edit.png", false, "component_edit",
                 "component_edit_intro");
}

void AllInstructionScene::WirelessCarsCustomJoystickLayerAni2() {
    wirelessStep("Texture/CustomPonentScene/new_ui_complete.png", false, "component_edit_complete",
                 "component_edit_complete_intro");
}

void AllInstructionScene::WirelessCarsCustomJoystickLayerAni3() {
    wirelessStep("Texture/CustomPonentScene/new_ui_delete.png", false, "component_delete_title",
                 "component_delete_intro");
}

void AllInstructionScene::WirelessCarsCustomJoystickLayerAni4() {
    // The share of 0.4 moves the description by part of its own width: a text 200 wide is shifted
    // by a further 80.
    wirelessStep("Texture/CustomPonentScene/new_ui_btn_edit_small.png", false, "component_edit_title",
                 "component_edit_intro_small", 0.4f);
}

void AllInstructionScene::startWirelessCarControlGuideAni1() {
    wirelessStep("Texture/WirelessCar/btn_manual.png", true, "wireless_car_zembrafold_title",
                 "wireless_car_zembrafold_content");
}

void AllInstructionScene::startWirelessCarControlGuideAni2() {
    wirelessStep("button_bluetooth.png", true, "wireless_car_lanya_title", "wireless_car_lanya_content");
}

void AllInstructionScene::startWirelessCarControlGuideAni3() {
    wirelessStep("Texture/joystickedit/btn_jedit.png", false, "wireless_car_advance_title",
                 "wireless_car_advance_content");
}

void AllInstructionScene::startWirelessCarControlGuideAni4() {
    wirelessStep("Texture/CustomPonentScene/new_btn_set_2.png", false, "wireless_car_set_title",
                 "wireless_car_set_content");
}

void AllInstructionScene::startWirelessCarControlGuideAni5() {
    wirelessStep("Texture/WirelessCar/btn_mchange.png", false, "wireless_car_joy_title",
                 "wireless_car_joy_content");
}

void AllInstructionScene::startWirelessCarControlGuideAni6() {
    // Uses the same image and text keys as the horn step of the off-road guide, so a change to
    // those strings shows in both.
    wirelessStep("Texture/SuvCarsicon/sound.png", true, "Off-road vehicle guidance7",
                 "Off-road vehicle guidance8");
}

void AllInstructionScene::startWirelessCarControlGuideAni7() {
    // Shares its title with the off-road guide but has its own description; the key contains a
    // space and must match the string table exactly.
    wirelessStep("Texture/SuvCarsicon/speed.png", true, "Off-road vehicle guidance5",
                 "wireless_car vehicle guidance6");
}

void AllInstructionScene::startWirelessAutoCOnfigGuideAni1() {
    wirelessStep("Texture/WirelessCar/new_ui/btn_xiu.png", false, "wireless_auto_config_title1",
                 "wireless_auto_config_content1");
}
