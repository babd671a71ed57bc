/*
 * Builds a modal panel with two picture tiles and turns a finished tap on one of them into the
 * chosen robot mode. init() calls initUI(), which lays the panel over a mask and makes one button
 * per row of kTiles, with its normal and pressed looks as children. btnTouchEvent() swaps those
 * looks during a touch and, on release, passes the tile's tag minus one to changeModel(). That
 * stores the mode, hands it to BlueService and then asks GameSceneManager for home().
 */
#include "screens/start/ChooseModelLayer.h"

#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "link/BlueService.h"
#include "screens/settings/SettingsPanel.h"

namespace {

// One choice of the panel. The tag is both the key for getTile() and, less one, the mode given to
// changeModel(), so a changed tag also changes the mode.
struct Tile {
    int tag;
    float x;  // of the panel's width
    const char* normalIcon;
    const char* pressedIcon;
    float pressedIconX;  // of the tile's width
    const char* labelKey;
};
// Positions are fractions: on a panel 1000 wide the tiles are centred at 300 and 700. The robot's
// pressed icon sits slightly right of the middle, at 104 on a tile 200 wide.
constexpr Tile kTiles[] = {
    {1, 0.3f, "modelRobotN.png", "modelRobotS.png", 0.52f, "TavoBuilder"},
    {2, 0.7f, "modleTrackN.png", "modleTrackS.png", 0.5f, "Rover"},
};
constexpr const char* kRegularFont = "fonts/LanTing_Regular.ttf";

// Makes one complete face of a tile. Icon and label are placed from the background's own size and
// added to it, so showing or hiding the returned sprite shows or hides all three.
engine::Sprite* look(const char* background, const char* icon, float iconX, const char* labelKey,
                     bool pressed) {
    engine::Sprite* tile = SettingsPanel::skinSprite(background);
    const engine::Size size = tile->getContentSize();
    engine::Sprite* picture = SettingsPanel::skinSprite(icon);
    picture->setPosition(engine::Vec2(size.width * iconX, size.height / 2.0f));
    tile->addChild(picture);
    engine::Label* label = engine::Label::createWithTTF(CultrureService::getInstance()->getString(labelKey),
                                                        kRegularFont, 19.0f);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(engine::Vec2(size.width / 2.0f, 2.0f));
    if (pressed) {
        label->setColor(engine::Color3B(203, 76, 70));
    } else {
        // Opacity runs to 255, so 50 leaves the unpressed label at about a fifth of full strength.
        label->setOpacity(50);
    }
    tile->addChild(label);
    return tile;
}

}  // namespace

bool ChooseModelLayer::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    // Only a choice ends the question: it has nothing to cancel to.
    backkey::keep(this);
    return true;
}

void ChooseModelLayer::initUI() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The mask goes below the panel, which has z-order 1; without a mask the panel is still built.
    if (LayerMask* mask = LayerMask::create()) addChild(mask, -1);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::Sprite* panel = SettingsPanel::skinSprite("bg_onlyblackscene.png");
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel->setPosition(engine::Vec2(window.width / 2.0f, window.height / 2.0f));
    addChild(panel, 1);
    m_panel = panel;
    const engine::Size size = panel->getContentSize();

    engine::Label* title = engine::Label::createWithTTF(
        CultrureService::getInstance()->getString("select device"), kRegularFont, 40.0f);
    title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    title->setPosition(engine::Vec2(size.width / 2.0f, size.height * 0.9f));
    panel->addChild(title);
    if (engine::Scale9Sprite* divider = engine::Scale9Sprite::create("skin001/load/load_line_long.png")) {
        // Only the width is stretched to the panel; the line keeps its own height.
        divider->setContentSize(engine::Size(size.width, divider->getContentSize().height));
        divider->setPosition(engine::Vec2(size.width / 2.0f, size.height * 0.8f));
        panel->addChild(divider);
    }
    for (const Tile& tile : kTiles) {
        auto* button = engine::ui::Button::create(config->fullPathForSkin("modelBgN.png"));
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        button->setPosition(engine::Vec2(size.width * tile.x, size.height * 0.4f));
        button->setTag(tile.tag);
        // Only the two looks show; the button's own picture stays invisible.
        button->setCascadeOpacityEnabled(false);
        // Needs the cascade switched off first, otherwise the zero opacity would reach both looks
        // as well.
        button->setOpacity(0);
        engine::Sprite* normal = look("modelBgN.png", tile.normalIcon, 0.5f, tile.labelKey, false);
        // With its anchor at the lower left corner and the default position, the look starts at
        // the button's own corner.
        normal->setAnchorPoint(engine::Vec2::ZERO);
        normal->setTag(kNormalLook);
        button->addChild(normal);
        engine::Sprite* pressed =
            look("modelBgS.png", tile.pressedIcon, tile.pressedIconX, tile.labelKey, true);
        pressed->setAnchorPoint(engine::Vec2::ZERO);
        pressed->setTag(kPressedLook);
        pressed->setVisible(false);
        button->addChild(pressed);
        button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType event) {
            btnTouchEvent(sender, static_cast<int>(event));
        });
        panel->addChild(button);
    }
}

// Null before initUI() has made the panel, or for a tag that no tile has. The looks use the tags 1
// and 2 too, but below the buttons, so a search among the panel's children meets only tiles.
engine::ui::Button* ChooseModelLayer::getTile(int tag) const {
    return m_panel ? dynamic_cast<engine::ui::Button*>(m_panel->getChildByTag(tag)) : nullptr;
}

void ChooseModelLayer::btnTouchEvent(engine::Ref* sender, int event) {
    using Type = engine::ui::Widget::TouchEventType;
    auto* button = static_cast<engine::ui::Button*>(sender);
    engine::Node* normal = button->getChildByTag(kNormalLook);
    engine::Node* pressed = button->getChildByTag(kPressedLook);
    auto showPressed = [normal, pressed](bool on) {
        if (normal) normal->setVisible(!on);
        if (pressed) pressed->setVisible(on);
    };
    // A move event falls to the default case and leaves the current look as it is.
    switch (static_cast<Type>(event)) {
        case Type::BEGAN:
            showPressed(true);
            break;
        case Type::ENDED:
            AudioCache::getInstance()->playEffect(SettingsPanel::kClickSound);
            showPressed(false);
            // Tile 1 gives mode 0 and tile 2 gives mode 1.
            changeModel(button->getTag() - 1);
            break;
        case Type::CANCELED:
            showPressed(false);
            break;
        default:
            break;
    }
}

// The mode is set before home() is called, so a screen built from there can already read the new
// choice.
void ChooseModelLayer::changeModel(int mode) {
    ConfigDataManager::getInstance()->setModeType(mode);
    BlueService::getInstance()->chooseMachine(mode);
    GameSceneManager::getInstance()->home();
}
