/*
 * Builds a popup from a layout file and hangs it on the running scene under a mask. The mask owns
 * the lifetime: the layout, the notes label and the key listener are all tied to it, and both ways
 * of closing simply detach it from its parent. After the layout is accepted, a missing button,
 * title or scroll area only leaves out that part, and the mask is still returned.
 */
#include "app/UpdateNotesPopup.h"

#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

engine::Node* UpdateNotesPopup::show(const std::string& text) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    if (!running) return nullptr;
    LayerMask* mask = LayerMask::create();
    if (!mask) return nullptr;
    mask->setName(kMaskName);
    // The scene holds the popup; OK removes the mask with everything on it.
    running->addChild(mask, kZOrder);

    engine::Node* root =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    engine::Node* panel = root ? root->getChildByName("Image_1") : nullptr;
    // The mask is already in the scene here, so it has to be taken out again; otherwise an empty
    // mask would stay on screen with no button to close it.
    if (!panel) {
        engine::log("update notes: layout %s could not be used", kLayout);
        mask->removeFromParent();
        return nullptr;
    }
    mask->addChild(root, kZOrder);
    auto* big = panel->getChildByName<engine::ui::Button*>("Button_Big");
    auto* right = panel->getChildByName<engine::ui::Button*>("Button_right");
    auto* left = panel->getChildByName<engine::ui::Button*>("Button_left");
    auto* title = panel->getChildByName<engine::ui::Text*>("Text_update");
    auto* scroll = panel->getChildByName<engine::ui::ScrollView*>("ScrollView_1");
    // The layout brings two side buttons besides the big one; they are hidden and also disabled,
    // as this popup has a single answer.
    for (engine::ui::Button* b : {right, left}) {
        if (!b) continue;
        b->setVisible(false);
        b->setEnabled(false);
    }
    CultrureService* texts = CultrureService::getInstance();
    if (big) {
        big->setTitleText(texts->getString("OK"));
        big->setTitleFontSize(20);
        big->addClickEventListener([mask](engine::Ref*) {
            if (mask->getParent()) mask->removeFromParent();
        });
    }
    // The back key closes the notes as OK does, and only them.
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [mask](engine::EventKeyboard::KeyCode key, engine::Event* event) {
        if (key != engine::EventKeyboard::KeyCode::KEY_BACK || !mask->getParent()) return;
        // Stopping the event before the mask goes keeps the same key press from also acting on
        // what lies under the popup.
        if (event) event->stopPropagation();
        mask->removeFromParent();
    };
    mask->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, mask);
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // The hidden left button still lends its size: the panel sits half that height above the
    // centre of the visible area, so a button 60 high raises it by 30.
    const float raise = left ? left->getContentSize().height / 2.0f : 0.0f;
    panel->setPosition(
        engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f + raise));
    if (title) title->setString(texts->getString("Update Tips"));

    // The width is fixed so that long lines wrap, while the height of 0 leaves it to the text; the
    // resulting height is read back below for placing and scrolling.
    engine::Label* notes =
        engine::Label::createWithTTF(text, kFont, kFontSize, engine::Size(kTextWidth, 0.0f),
                                     engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    if (!notes || !scroll) return mask;
    notes->setName("notes");
    // Light on the dark panel: dark grey there could not be read.
    notes->setColor(engine::Color3B(255, 255, 255));
    notes->setOpacity(230);
    notes->setAnchorPoint(engine::Vec2::ZERO);
    const float labelHeight = notes->getContentSize().height;
    const float areaHeight = scroll->getContentSize().height;
    // The anchor is the lower left corner, so a short text is centred by its bottom edge: an area
    // of 200 and a label of 120 give y = 40. A text as tall as the area or taller starts at 0 and
    // fills the inner container.
    notes->setPosition(labelHeight < areaHeight ? engine::Vec2(0.0f, (areaHeight - labelHeight) / 2.0f)
                                                : engine::Vec2::ZERO);
    scroll->setScrollBarEnabled(false);
    scroll->setInnerContainerSize(notes->getContentSize());
    scroll->addChild(notes);
    return mask;
}
