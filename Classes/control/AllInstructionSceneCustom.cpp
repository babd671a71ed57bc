// The guides of the custom joystick of the main controller.
#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "control/AllInstructionScene.h"
#include "engine/Sprite.h"

namespace {

// Shows two guides of one step, which ring a button near the top-right corner and explain it. Each
// start method hands its single step to startGuide; both steps end in cornerStep, which clears the
// holder, places the button's image and leaves the pointer and texts to coachMark.
std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

}  // namespace

void AllInstructionScene::startCustomJoystickLayer() {
    startGuide({&AllInstructionScene::insCustomJoystickLayerAni1});
}

void AllInstructionScene::startCustomJoystickLayerTwo() {
    startGuide({&AllInstructionScene::insCustomJoystickLayerAni2});
}

void AllInstructionScene::insCustomJoystickLayerAni1() {
    cornerStep("Texture/CustomPonentScene/new_ui_btn_edit.png", "component_edit", "component_edit_intro");
}

void AllInstructionScene::insCustomJoystickLayerAni2() {
    cornerStep("Texture/CustomPonentScene/new_ui_complete.png", "component_edit_complete",
               "component_edit_complete_intro");
}

void AllInstructionScene::cornerStep(const std::string& image, const char* titleKey,
                                     const char* descriptionKey) {
    // The holder keeps what the step before drew; without this the two marks would lie over each
    // other.
    m_holder->removeAllChildrenWithCleanup(true);
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Sprite* highlight = guideSprite(image);
    highlight->setName("highlight");
    highlight->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_holder->addChild(highlight);
    // Placed before it is scaled; the scale keeps its centre.
    highlight->setPosition(adapt->getToRTInByDis(highlight, 55.0f, 55.0f, 1));
    adapt->setScaleScreenMin(highlight, true);
    // true runs the pointer left, toward the middle, as the image stands by the right edge.
    coachMark(highlight, true, text(titleKey), text(descriptionKey));
}
