/*
 * Edits what each rocker direction does, with control type 0 binding one code per direction and
 * the other types two, one for motor A and one for motor B. While the editor is open the tags of
 * the binding buttons hold the working copy: init fills them from JoystickData, the choice dialog
 * and the reset change them through showCode, and saveData reads them back into lists. Nothing is
 * stored until the editor is closed by its button or the back key. init also records a button's
 * rectangle for the guide, which it shows once per type.
 */
#include "control/JoystickEditLayer.h"

#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/BackKey.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "control/AllInstructionScene.h"
#include "control/JoystickEditDialog.h"
#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/Scale9Sprite.h"
#include "engine/ui/Text.h"

namespace {

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }
std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

std::string nameOf(const char* format, int number) {
    char name[16];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

// Taking the array by reference fixes its length at 4, so the range check and the table cannot
// drift apart. Code 0 and other unknown codes give "Undefined".
const char* labelKey(int code, const char* const (&keys)[4]) {
    return code >= 1 && code <= 4 ? keys[code - 1] : "Undefined";
}

}  // namespace

JoystickEditLayer* JoystickEditLayer::create(int controlType) {
    return engine::createAndInit<JoystickEditLayer>(controlType);
}

std::string JoystickEditLayer::getBtnStringA(int code) {
    static const char* const kKeys[4] = {"Forward", "Reverse", "Turn left1", "Turn right1"};
    return text(labelKey(code, kKeys));
}

// Odd codes run a motor forward and even codes reverse it, 1 and 2 for motor A and 3 and 4 for
// motor B. chooseFor relies on this numbering when it builds a code.
std::string JoystickEditLayer::getBtnStringB(int code) {
    static const char* const kKeys[4] = {"Motor A forward", "Motor A inversion", "Motor B forward",
                                         "Motor B inversion"};
    const std::string label = text(labelKey(code, kKeys));
    if (code < 1 || code > 4) engine::log("string == %s", label.c_str());
    return label;
}

std::string JoystickEditLayer::getTxString(int direction) {
    static const char* const kKeys[4] = {"Upward", "Down", "Turn left", "Turn right"};
    return text(direction >= 1 && direction <= 4 ? kKeys[direction - 1] : "Upward");
}

// Control types other than 0 and 1 get an empty key, which init takes to mean that there is no
// guide to show.
std::string JoystickEditLayer::guideKey(int controlType) {
    // The final byte 0x10 belongs to the stored keys.
    if (controlType == 1) return std::string("InsRockerFreeEdit") + '\x10';
    if (controlType == 0) return std::string("InsRockerBalanceEdit") + '\x10';
    return std::string();
}

// Gives null when the layout has no button of that name, so callers must check the result.
engine::ui::Button* JoystickEditLayer::bindingButton(int number) const {
    if (m_rootNode == nullptr) return nullptr;
    return dynamic_cast<engine::ui::Button*>(m_rootNode->getChildByName(nameOf("btn%d", number)));
}

bool JoystickEditLayer::init(int controlType) {
    if (!engine::Layer::init()) return false;
    if (ClipLayer* guard = ClipLayer::create()) addChild(guard, 1024);
    m_controlType = controlType;
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    if (engine::Sprite* background = engine::Sprite::create(skin("bg_onlyblackscene.png"))) {
        const engine::Size size = background->getContentSize();
        background->setPosition(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f);
        // Guards the divisions below against a picture without a size. A picture 640 wide on a
        // visible width of 1280 is scaled by 2.
        if (size.width > 0.0f && size.height > 0.0f) {
            background->setScaleX(visible.width / size.width);
            background->setScaleY(visible.height / size.height);
        }
        addChild(background, 0);
        adapt->setFillScreen(background);
    }
    if (auto* divider = engine::Scale9Sprite::create(skin("ui_line_setscene.png"))) {
        divider->setContentSize(engine::Size(visible.width, divider->getContentSize().height));
        divider->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        divider->setPosition(origin.x + visible.width / 2.0f, origin.y + visible.height - 107.0f);
        addChild(divider);
    }

    m_rootNode = engine::LayoutLoader::createNode(
        skin(controlType == 0 ? "joystickedit/JoystickEdit" : "joystickedit/JoystickEdit1"));
    // An empty node stands in for a layout that failed to load. The lookups below then find
    // nothing and skip their part, and m_rootNode is never null after this.
    if (m_rootNode == nullptr) m_rootNode = engine::Node::create();
    adapt->setScaleScreenMin(m_rootNode, true);
    addChild(m_rootNode, 1);
    for (int n = 1; n <= 4; ++n) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(m_rootNode->getChildByName(nameOf("tx%d", n))))
            label->setString(getTxString(n));
    }

    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(text("JoystickEdit"));
        bar->setName("qvbaselayer");
        bar->toConnect();
        addChild(bar, 2);
    }

    // Touches that no control of the editor takes end here instead of reaching the screen
    // underneath.
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);

    adapt->setToScreenCentor(m_rootNode);
    if (auto* close = dynamic_cast<engine::ui::Button*>(m_rootNode->getChildByName("btn_close"))) {
        close->setPosition(adapt->getToRTInByDis(close, 55.0f, 55.0f, engine::Vec2(0.5f, 0.5f)));
        const auto closeEditor = [this] {
            // The lists are read from the buttons, so saving has to come before the layer is
            // removed.
            saveData();
            // This runs inside a click or back key handler that belongs to the layer. Without the
            // extra reference, removeFromParent could destroy the layer while that handler is
            // still running.
            retain();
            autorelease();
            removeFromParent();
        };
        close->addClickEventListener([closeEditor](engine::Ref*) { closeEditor(); });
        // The back key closes the editor as its close button does, keeping the bindings.
        backkey::closeWith(this, closeEditor);
    }
    if (auto* reset = dynamic_cast<engine::ui::Button*>(m_rootNode->getChildByName("btn_reset"))) {
        // The distance is measured to the button's centre, so half its scaled width is added to a
        // fixed 110. A button 200 wide at scale 1 lands 210 from the right edge.
        const float width = reset->getContentSize().width / 2.0f * adapt->getTrueScale(reset).x + 110.0f;
        reset->setPosition(adapt->getToRTInByDis(reset, width, 55.0f, engine::Vec2(0.5f, 0.5f)));
        reset->addClickEventListener([this](engine::Ref*) { resetData(); });
    }

    // Without a data store the lists stay empty and the buttons all show code 0, "Undefined".
    JoystickData* data = ConfigDataManager::getInstance()->getJoystickData();
    const JoystickData::ControlList lists =
        data != nullptr ? data->getControl(controlType) : JoystickData::ControlList{};
    for (int n = 1; n <= buttonCount(); ++n) {
        engine::ui::Button* button = bindingButton(n);
        if (button == nullptr) continue;
        // Type 0 maps button n straight to slot n - 1. The other types put two buttons in a slot:
        // button 6 gives slot 2 and code 1, the motor B entry of the third direction.
        // listsFromButtons must keep the reverse of this mapping.
        const size_t slot = controlType == 0 ? static_cast<size_t>(n - 1) : static_cast<size_t>((n - 1) / 2);
        const size_t code = controlType == 0 ? 0 : static_cast<size_t>((n - 1) % 2);
        // Stored lists may be shorter than expected, so both indexes are checked and a gap reads
        // as 0.
        const int value = slot < lists.size() && code < lists[slot].size() ? lists[slot][code] : 0;
        showCode(button, value);
        if (controlType != 0) engine::log("btn tag = %d", value);
        button->addClickEventListener([this, button, n](engine::Ref*) { chooseFor(button, n); });
        // One button serves as the guide's example, the first for type 0 and the second for the
        // others. Both conversions give the world position of the button's anchor point, and the
        // size is scaled to match what is on screen.
        if ((controlType == 0 && n == 1) || (controlType != 0 && n == 2)) {
            const engine::Vec2 scale = adapt->getTrueScale(button);
            const engine::Size size = button->getContentSize();
            const engine::Vec2 where = controlType == 0
                                           ? button->convertToWorldSpaceAR(engine::Vec2::ZERO)
                                           : button->getParent()->convertToWorldSpace(button->getPosition());
            AllInstructionScene::s_editBtnRect =
                engine::Rect(where.x, where.y, size.width * scale.x, size.height * scale.y);
        }
    }
    applyOrientation();

    // The guide reads the rectangle filled above.
    const std::string key = guideKey(controlType);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (!key.empty() && !settings->getBoolForKey(key, false)) {
        // The flag is stored before the guide is created, so it is attempted only once even if
        // creation fails.
        settings->setBoolForKey(key, true);
        if (AllInstructionScene* guide = engine::createAndInit<AllInstructionScene>()) {
            // The key is non-empty only for types 1 and 0, so the second branch is type 0.
            controlType == 1 ? guide->startInstructionRockerEdit() : guide->startInsRockerBalanceEdit();
            if (engine::Scene* running = director->getRunningScene()) running->addChild(guide, 3);
        }
    }
    return true;
}

// Changes only the pictures and direction labels, never the bindings. With "forwardOne" false, the
// first picture turns by -90 degrees and labels 1 and 2 read "Turn left" and "Turn right" instead
// of "Upward" and "Down"; "forwardTwo" does the reverse for labels 3 and 4. An absent setting
// counts as true.
void JoystickEditLayer::applyOrientation() {
    auto* settings = engine::UserDefault::getInstance();
    auto setLabel = [this](int textNumber, int direction) {
        if (auto* label =
                dynamic_cast<engine::ui::Text*>(m_rootNode->getChildByName(nameOf("tx%d", textNumber))))
            label->setString(getTxString(direction));
    };
    const bool one = settings->getBoolForKey("forwardOne", true);
    if (engine::Node* picture = m_rootNode->getChildByName("updown_2"))
        picture->setRotation(one ? 0.0f : -90.0f);
    setLabel(1, one ? 1 : 3);
    setLabel(2, one ? 2 : 4);
    const bool two = settings->getBoolForKey("forwardTwo", true);
    if (engine::Node* picture = m_rootNode->getChildByName("leftright_3"))
        picture->setRotation(two ? 0.0f : -90.0f);
    setLabel(3, two ? 3 : 1);
    setLabel(4, two ? 4 : 2);
}

// The tag is the binding and the title only displays it. Any change of a code must go through
// here, or the saved value and the visible text would differ.
void JoystickEditLayer::showCode(engine::ui::Button* button, int code) {
    button->setTag(code);
    button->setTitleText(m_controlType == 0 ? getBtnStringA(code) : getBtnStringB(code));
}

void JoystickEditLayer::chooseFor(engine::ui::Button* button, int number) {
    // Odd button numbers belong to motor A and even ones to motor B. For type 0 the value goes
    // unused.
    const int side = (number - 1) % 2;  // 0 motor A, 1 motor B
    JoystickEditDialog* dialog =
        JoystickEditDialog::create(m_controlType, button->getTag(), [this, button, side](int value) {
            if (m_controlType == 0) {
                showCode(button, value);
                return;
            }
            engine::log("call tag= %d", value);
            engine::log("b== %d", side);
            // The dialog answers 0, 1 or 2 whichever motor is edited, and motor B's codes start 2
            // higher. Reverse on motor B is 2 + 2 * 1 = 4, while 0 stays 0 because undefined is
            // the same for both.
            showCode(button, value == 0 ? 0 : value + 2 * side);
        });
    if (dialog != nullptr) addChild(dialog, 3);
}

JoystickData::ControlList JoystickEditLayer::listsFromButtons() const {
    JoystickData::ControlList lists;
    for (int slot = 0; slot < JoystickData::kSlotCount; ++slot) {
        std::vector<int32_t> codes;
        const int perSlot = m_controlType == 0 ? 1 : 2;
        for (int k = 0; k < perSlot; ++k) {
            // Slot 2 with k 1 gives button 2 * 2 + 1 + 1 = 6 for the motor types. A missing button
            // is saved as 0, so the lists keep their full shape.
            engine::ui::Button* button = bindingButton(slot * perSlot + k + 1);
            codes.push_back(button != nullptr ? button->getTag() : 0);
        }
        lists.push_back(codes);
    }
    return lists;
}

void JoystickEditLayer::saveData() {
    if (JoystickData* data = ConfigDataManager::getInstance()->getJoystickData())
        data->setControl(listsFromButtons(), m_controlType);
}

// The buttons change only when the box is confirmed, and even then the defaults are not stored
// until the editor closes.
void JoystickEditLayer::resetData() {
    engine::log("reset click");
    engine::CallFunc* confirm = engine::CallFunc::create([this] {
        // Indexed by button number less one, in motor A, motor B pairs: 2 and 4 for the first
        // direction reverse both motors. For type 0 the default code equals the button number.
        static const int kMotorDefaults[kMotorButtons] = {2, 4, 1, 3, 1, 4, 2, 3};
        for (int n = 1; n <= buttonCount(); ++n) {
            if (engine::ui::Button* button = bindingButton(n))
                showCode(button, m_controlType == 0 ? n : kMotorDefaults[n - 1]);
        }
    });
    if (PopMenu* box =
            PopMenu::create("", text("ResetToast"), text("Reset"), text("Cancel"), 2, confirm, nullptr))
        addChild(box, 3);
}

void JoystickEditLayer::onExit() {
    // The lookup starts at the running scene, while this editor's own title bar, which has the
    // same name, is a child of the editor. The bar found there is made the current one again as
    // the editor goes.
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) {
        if (auto* bar = dynamic_cast<QVBaseLayer*>(running->getChildByName("qvbaselayer")))
            GameSceneManager::getInstance()->setCurBaseLayer(bar);
    }
    engine::Layer::onExit();
}
