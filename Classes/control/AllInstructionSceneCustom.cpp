// The guides of the custom joysticks of the main controller and of the wireless car.
#include "app/AdaptUIManager.h"
#include "app/CultrureService.h"
#include "control/AllInstructionScene.h"
#include "engine/Sprite.h"

namespace {

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

}  // namespace

void AllInstructionScene::startCustomJoystickLayer() { startGuide({&AllInstructionScene::insCustomJoystickLayerAni1}); }

void AllInstructionScene::startCustomJoystickLayerTwo() { startGuide({&AllInstructionScene::insCustomJoystickLayerAni2}); }

void AllInstructionScene::startWirelessCarCustomJoystickLayer(std::vector<engine::Vec2> points) {
    m_points = std::move(points);
    startGuide({&AllInstructionScene::WirelessCarsCustomJoystickLayerAni1});
}

void AllInstructionScene::startWirelessCarCustomJoystickLayerWTwo(std::vector<engine::Vec2> points) {
    m_points = std::move(points);
    startGuide({&AllInstructionScene::WirelessCarsCustomJoystickLayerAni2, &AllInstructionScene::WirelessCarsCustomJoystickLayerAni3});
}

void AllInstructionScene::startWirelessCarCustomJoystickLayerWThree(std::vector<engine::Vec2> points) {
    m_points = std::move(points);
    startGuide({&AllInstructionScene::WirelessCarsCustomJoystickLayerAni4});
}

void AllInstructionScene::WirelessCarsCustomJoystickLayerAni1() {
    leftPointerStep("Texture/CustomPonentScene/new_ui_btn_edit.png", m_stepCounter, "component_edit", "component_edit_intro");
}

void AllInstructionScene::WirelessCarsCustomJoystickLayerAni2() {
    leftPointerStep("Texture/CustomPonentScene/new_ui_complete.png", m_stepCounter, "component_edit_complete",
                    "component_edit_complete_intro");
}

void AllInstructionScene::WirelessCarsCustomJoystickLayerAni3() {
    leftPointerStep("Texture/CustomPonentScene/new_ui_delete.png", m_stepCounter, "component_delete_title",
                    "component_delete_intro");
}

void AllInstructionScene::WirelessCarsCustomJoystickLayerAni4() {
    m_descriptionShift = 0.4f;
    leftPointerStep("Texture/CustomPonentScene/new_ui_btn_edit_small.png", m_stepCounter, "component_edit_title",
                    "component_edit_intro_small");
    m_descriptionShift = 0.0f;
}

void AllInstructionScene::insCustomJoystickLayerAni1() {
    cornerStep("Texture/CustomPonentScene/new_ui_btn_edit.png", "component_edit", "component_edit_intro");
}

void AllInstructionScene::insCustomJoystickLayerAni2() {
    cornerStep("Texture/CustomPonentScene/new_ui_complete.png", "component_edit_complete", "component_edit_complete_intro");
}

void AllInstructionScene::cornerStep(const std::string& image, const char* titleKey, const char* descriptionKey) {
    m_holder->removeAllChildrenWithCleanup(true);
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Sprite* highlight = guideSprite(image);
    highlight->setName("highlight");
    highlight->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_holder->addChild(highlight);
    // Placed before it is scaled; the scale keeps its centre.
    highlight->setPosition(adapt->getToRTInByDis(highlight, 55.0f, 55.0f, 1));
    adapt->setScaleScreenMin(highlight, true);
    coachMark(highlight, true, text(titleKey), text(descriptionKey));
}
