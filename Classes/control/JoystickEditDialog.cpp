/*
 * Shows a modal box with the choices for one key binding and hands the picked value to a callback.
 * init shades the screen, loads the layout, shows the panel that belongs to the kind and fills its
 * numbered texts and buttons. A click runs the callback first and then removes the box.
 */
#include "control/JoystickEditDialog.h"

#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

std::string nameOf(const char* format, int number) {
    char name[16];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

}  // namespace

JoystickEditDialog* JoystickEditDialog::create(int kind, int current, Callback callback) {
    return engine::createAndInit<JoystickEditDialog>(kind, current, std::move(callback));
}

std::string JoystickEditDialog::getBtnString(int code) {
    static const char* const kKeys[] = {"Forward",     "Reverse",  "Turn left1",
                                        "Turn right1", "Forward1", "Reverse1"};
    // Codes start at 1, so code 5 reads entry 4, "Forward1". 0 and anything outside 1 to 6 become
    // "Undefined".
    const char* key = code >= 1 && code <= 6 ? kKeys[code - 1] : "Undefined";
    return CultrureService::getInstance()->getString(key);
}

std::string JoystickEditDialog::getBtnNormalPng(int number) const {
    static const char* const kMotor[] = {"btn_foreward_p.png", "btn_reversal_p.png", "btn_left_p.png",
                                         "btn_right_p.png"};
    static const char* const kBalance[] = {"btn_up_p.png", "btn_down_p.png", "btn_left_p.png",
                                           "btn_right_p.png"};
    // The number counts from 1 within the kind's own table. Choice 0 of the motor kinds has no
    // entry and takes the undefined picture.
    const char* name =
        number >= 1 && number <= 4 ? (m_kind == 0 ? kBalance : kMotor)[number - 1] : "btn_undefined_p.png";
    return ConfigDataManager::getInstance()->fullPathForSkin(std::string("joystickedit/") + name);
}

// Motor codes alternate between forward (odd) and reverse (even) for both motors, so parity alone
// gives the choice: code 3 marks 1, code 4 marks 2, and 0 marks the "undefined" choice. For kind
// 0, a code outside 1 to 4 marks nothing.
int JoystickEditDialog::markedChoice(int kind, int current) {
    if (kind == 0) return current >= 1 && current <= 4 ? current : -1;
    if (current <= 0) return 0;
    return current % 2 == 1 ? 1 : 2;
}

bool JoystickEditDialog::init(int kind, int current, Callback callback) {
    if (!engine::Layer::init()) return false;
    m_kind = kind;
    m_callback = std::move(callback);

    engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200));
    addChild(shade, 50);
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // The listener is tied to the shade, so touches are blocked for as long as the shade is on
    // screen.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, shade);

    engine::Node* root =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (root == nullptr) return true;  // an empty shade still closes nothing and swallows touches
    shade->addChild(root);
    AdaptUIManager::getInstance()->setScaleScreenMin(root, true);
    AdaptUIManager::getInstance()->setToScreenCentor(root);
    engine::Node* a = root->getChildByName("a");
    engine::Node* b = root->getChildByName("b");
    if (a != nullptr) a->setVisible(kind != 0);
    if (b != nullptr) b->setVisible(kind == 0);
    m_panel = kind == 0 ? b : a;
    if (auto* title = dynamic_cast<engine::ui::Text*>(root->getChildByName("title")))
        title->setString(CultrureService::getInstance()->getString("JoystickDialogToast"));
    if (m_panel == nullptr) return true;

    // These bounds follow the names in the two panels: tx1 to tx4 and btn1 to btn4 for kind 0, tx0
    // to tx2 and btn0 to btn2 otherwise.
    const int first = kind == 0 ? 1 : 0;
    const int last = kind == 0 ? 4 : 2;
    const int marked = markedChoice(kind, current);
    for (int n = first; n <= last; ++n) {
        auto* text = dynamic_cast<engine::ui::Text*>(m_panel->getChildByName(nameOf("tx%d", n)));
        auto* button = dynamic_cast<engine::ui::Button*>(m_panel->getChildByName(nameOf("btn%d", n)));
        if (text != nullptr) {
            // The label comes from the tag the layout gave the text, not from n, so the tags in
            // the layout must hold valid codes.
            text->setString(getBtnString(text->getTag()));
            text->setOpacity(n == marked ? 255 : 178);
        }
        // A choice without a button still shows its text but cannot be picked.
        if (button == nullptr) continue;
        button->setEnabled(true);
        if (n == marked) button->loadTextureNormal(getBtnNormalPng(n));
        button->addClickEventListener([this, button, n](engine::Ref*) {
            // Without a callback a click is ignored and the box stays open.
            if (!m_callback) return;
            // For kind 0 the tag set in the layout is the code itself. For the motor kinds n is
            // only the choice, which the caller turns into a code for motor A or B.
            m_callback(m_kind == 0 ? button->getTag() : n);
            // Kept until the frame ends: the click is still being handled.
            retain();
            autorelease();
            removeFromParent();
        });
    }
    return true;
}
