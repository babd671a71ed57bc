/*
 * Builds the screen pieces that the settings pop-ups share and keeps them in step with the
 * direction being edited. The component must be set before the direction selector is built,
 * because its type decides which boxes and arrows appear; createFor sets it ahead of init for that
 * reason. The title line that loadPadRoot hands out supplies the scale buildDirectionNode uses to
 * lower the selector. After that, a tap on a box changes mSelectDir, refreshes the boxes and then
 * calls back into the pop-up.
 */
#include "control/ComponentSettingsPopup.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <utility>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "control/ComponentImputValueLayer.h"
#include "control/CustomComponentBase.h"
#include "control/ElectricMachineData.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"

namespace popuphelp {

// A null node, or one that is not a widget, is skipped silently. The listener keeps its own copy
// of the action, so whatever the action captures must live as long as the widget can be touched.
void onEnded(engine::Node* node, const std::function<void()>& action) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(node);
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([action](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) action();
    });
}

// A missing parent or label is ignored, so showMotorRow can serve layouts that lack some of the
// texts.
void setText(engine::Node* parent, const char* name, const std::string& value) {
    if (!parent) return;
    if (auto* label = parent->getChildByName<engine::ui::Text*>(name)) label->setString(value);
}

std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }

void play(const char* sound) { AudioCache::getInstance()->playEffect(sound, false, false); }

// Null is accepted, so openPicker can pass on the result of create unchecked. Without a running
// scene the node is not added anywhere.
void addToRunningScene(engine::Node* node, int z) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (node && scene) scene->addChild(node, z);
}

void swallowTouchesBelow(engine::Node* owner) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch. Swallowing applies to claimed touches only, so false here
    // would let them through to the nodes below.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
}

}  // namespace popuphelp

namespace {

// One picture pointing up serves all the arrows of the two-way pads; buildDirectionNode rotates or
// flips it.
constexpr const char* kArrowPicture = "Texture/CustomPonentScene/new_ui_btn_dir_up.png";

// The four direction boxes and the direction each stands for.
const std::pair<const char*, int> kDirBoxes[] = {{"CheckBox_left", gf::Left},
                                                 {"CheckBox_right", gf::Right},
                                                 {"CheckBox_up", gf::Top},
                                                 {"CheckBox_down", gf::Bottom}};

}  // namespace

// Out-of-range numbers are clamped instead of wrapping: "99999999999" gives INT_MAX and
// "-99999999999" gives INT_MIN. " -12a" gives -12, and "--5" gives 0 because only one sign is
// accepted.
int ComponentSettingsPopup::typedValue(const std::string& text) {
    // The cast to unsigned char is needed because isspace and isdigit are undefined for negative
    // char values, which bytes of non-ASCII text can have.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    // Capping at each digit keeps value * 10 far from overflowing long long, however long the text
    // is. The cap is one above INT_MAX so that "-2147483648" still reaches INT_MIN exactly; the
    // positive case is cut back to INT_MAX at the end.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

// False means that the layout did not load or lacks one of the four boxes. In the second case the
// node has already been added as a child and mDirNode stays set.
bool ComponentSettingsPopup::buildDirectionNode(engine::Node* titleLine,
                                                const std::function<void()>& changed) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    mDirNode = engine::LayoutLoader::createNode(config->fullPathForSkin(kDirLayout));
    if (!mDirNode) return false;
    // The selector fills the height left under the 110 points by which loadPadRoot lowers the
    // title line. With a visible height of 640 and a layout 1060 high, the scale is 530 / 1060 =
    // 0.5.
    if (mDirNode->getContentSize().height > 0.0f)
        mDirNode->setScale((visible.height - 110.0f) / mDirNode->getContentSize().height);
    addChild(mDirNode);
    const float notch = notchWidth();
    engine::Vec2 at = adapt->getToLBInByDis(mDirNode, notch, 0.0f, AnchorPointLeftBottom);
    // The small drop follows the title line's own scale, so the selector stays just under the line
    // when that is stretched; without a line the drop is 2 points.
    at.y -= 2.0f * (titleLine ? titleLine->getScaleY() : 1.0f);
    mDirNode->setPosition(at);
    auto box = [this](const char* name) { return mDirNode->getChildByName<engine::ui::CheckBox*>(name); };
    for (const auto& row : kDirBoxes) {
        engine::ui::CheckBox* check = box(row.first);
        if (!check) return false;
        const int dir = row.second;
        // The direction and the callback are captured by value because they must outlive this
        // loop. mSelectDir is written first, so both the box refresh and the callback see the new
        // direction.
        check->addEventListener([this, dir, changed](engine::Ref*, engine::ui::CheckBox::EventType type) {
            if (type != engine::ui::CheckBox::EventType::SELECTED) return;
            popuphelp::play(kClick);
            mSelectDir = dir;
            updateFourDirUIDirButton();
            changed();
        });
    }
    // The result is null when the box has no arrow sprite, so each use below tests it. The boxes
    // themselves are used untested further down because the loop above has already returned if one
    // was missing.
    auto arrowOf = [&box](const char* name) -> engine::Sprite* {
        engine::ui::CheckBox* check = box(name);
        return check ? check->getChildByName<engine::Sprite*>("arrow_select_1") : nullptr;
    };
    const std::string arrow = config->fullPathForSkin(kArrowPicture);
    const gf::CustomCompType type = mComponent->getType();
    if (type == gf::FourDir || type == gf::WirelessCarFourDir) {
        for (const auto& row : kDirBoxes)
            if (engine::Sprite* sprite = arrowOf(row.first)) sprite->setScale(sprite->getScaleX() * 1.35f);
    } else if (type == gf::HorDir || type == gf::WirelessCarHorDir) {
        // A horizontal pad has no up or down binding to choose, so these boxes are hidden rather
        // than removed; updateFourDirUIDirButton still finds and updates them.
        box("CheckBox_up")->setVisible(false);
        box("CheckBox_down")->setVisible(false);
        // The upward picture is turned a quarter to each side: -90 degrees points it left and 90
        // points it right.
        for (const auto& [name, rotation] :
             {std::make_pair("CheckBox_left", -90.0f), {"CheckBox_right", 90.0f}}) {
            if (engine::Sprite* sprite = arrowOf(name)) {
                sprite->setTexture(arrow);
                sprite->setRotation(rotation);
                sprite->setScale(0.5f);
            }
        }
    } else {
        // Any remaining type is laid out as a vertical pad. The up and down boxes take over the
        // heights of the left and right boxes, which are then hidden.
        box("CheckBox_up")->setPositionY(box("CheckBox_left")->getPositionY());
        box("CheckBox_down")->setPositionY(box("CheckBox_right")->getPositionY());
        box("CheckBox_left")->setVisible(false);
        box("CheckBox_right")->setVisible(false);
        if (engine::Sprite* sprite = arrowOf("CheckBox_up")) {
            sprite->setTexture(arrow);
            sprite->setRotation(0.0f);
            sprite->setScale(0.5f);
        }
        if (engine::Sprite* sprite = arrowOf("CheckBox_down")) {
            sprite->setTexture(arrow);
            // The negative scale flips the upward picture so that it points down, at the same half
            // size as the up arrow.
            sprite->setScale(-0.5f);
        }
    }
    return true;
}

// Does nothing before the selector exists. With mSelectDir at 2 (Top) only "CheckBox_up" is
// selected and locked; a value outside 0..3 leaves all four unselected and touchable.
void ComponentSettingsPopup::updateFourDirUIDirButton() {
    if (!mDirNode) return;
    for (const auto& row : kDirBoxes) {
        auto* check = mDirNode->getChildByName<engine::ui::CheckBox*>(row.first);
        if (!check) continue;
        check->setSelected(mSelectDir == row.second);
        check->setTouchEnabled(mSelectDir != row.second);
    }
}

// The picked data is attached to the pop-up before the picker is created, so it is already in
// place when create receives this pop-up as its owner.
void ComponentSettingsPopup::openPicker(int kind, engine::Ref* data) {
    setUserObject(data);
    popuphelp::addToRunningScene(ComponentImputValueLayer::create(static_cast<InputLayerType>(kind), this),
                                 10);
}

engine::Node* ComponentSettingsPopup::loadPadRoot(const char* layout, int z, engine::Node** titleLine) {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Node* root =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(layout));
    if (!root) return nullptr;
    addChild(root, z);
    // This scale must be set before the correction below, which multiplies it: a root 1080 high at
    // scale 0.8 ends at 0.8 * 540 / 1080 = 0.4. Centring comes last, once the size is final.
    adapt->setScaleScreenMin(root, true);
    if (root->getContentSize().height > 0.0f)
        root->setScale(root->getScaleX() * 540.0f / root->getContentSize().height);
    adapt->setToScreenCentor(root);
    engine::Node* line = root->getChildByName("new_line_4");
    if (line) {
        adapt->setScaleByScreenWidth(line, false);
        line->setPosition(adapt->getToLTInByDis(line, -1.0f, 110.0f, AnchorPointCenter));
        line->setLocalZOrder(10);
    }
    // A layout without the line gives null here although the root loaded, which buildDirectionNode
    // accepts. When the root fails to load, the caller's pointer is left untouched.
    if (titleLine) *titleLine = line;
    return root;
}

void ComponentSettingsPopup::placeCornerButtons(engine::Node* root) {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    if (engine::Node* sure = root->getChildByName("Button_sure"))
        sure->setPosition(adapt->getToRTInByDis(sure, 55.0f, 55.0f, AnchorPointCenter));
    if (engine::Node* back = root->getChildByName("Button_back"))
        back->setPosition(adapt->getToLTInByDis(back, 55.0f, 55.0f, AnchorPointCenter));
}

float ComponentSettingsPopup::notchWidth() {
    return static_cast<float>(BlueService::getInstance()->getLiuHaiPixel());
}

void ComponentSettingsPopup::placeServoEdge(engine::Node* root) {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const float notch = notchWidth();
    auto* slider = root->getChildByName<engine::ui::Widget*>("slider");
    engine::Node* backing = root->getChildByName("Image_slider_bg");
    // The backing keeps the margin the layout gives it above and below the slider.
    const float margin =
        slider && backing
            ? (backing->getBoundingBox().size.height - slider->getBoundingBox().size.height) / 2.0f
            : 0.0f;
    if (!slider) return;
    slider->setTouchEnabled(false);
    slider->setPosition(adapt->getToLTInByDis(slider, notch + 55.0f, -1.0f, AnchorPointCenter));
    engine::Rect span = slider->getBoundingBox();
    for (const char* name : {"new_line_4_0", "new_line_4_1", "new_line_4_0_0"}) {
        engine::Node* line = root->getChildByName(name);
        if (!line) continue;
        line->setPosition(adapt->getToLTInByDis(line, notch + 110.0f, -1.0f, AnchorPointCenter));
        // Each line is moved first and then merged, so the span covers final positions. It starts
        // as the slider's box and can only grow.
        span = span.unionWithRect(line->getBoundingBox());
    }
    if (!backing) return;
    const float height = span.size.height + 2.0f * margin;
    // The content size is stated before scaling, so the wanted height is divided by the scale: a
    // span of 400 with margins of 20 needs 440, which at scale 0.5 means a content height of 880.
    backing->setContentSize(engine::Size(backing->getContentSize().width, height / backing->getScaleY()));
    // Only x comes from the adapter. y puts the bottom edge one margin below the span and adds the
    // anchor's share: lowest point 100, margin 20, height 440 and anchor 0.5 give 80 + 220 = 300.
    backing->setPosition(adapt->getToLTInByDis(backing, notch + 55.0f, -1.0f, AnchorPointCenter).x,
                         span.getMinY() - margin + backing->getAnchorPoint().y * height);
}

// The row must not be null when data is given, because the boxes are looked up on it directly.
void ComponentSettingsPopup::showMotorRow(engine::Node* row, const ElectricMachineData* data) {
    using popuphelp::setText;
    using popuphelp::text;
    if (data) {
        // A direction type other than 0, 1 or -1 leaves the text as the layout or an earlier call
        // set it.
        if (data->dirType == 0) setText(row, "Text_type", text("Forward1"));
        if (data->dirType == 1) setText(row, "Text_type", text("Reverse1"));
        if (data->dirType == -1) setText(row, "Text_type", text("Undefined"));
        for (const auto& [name, kind] :
             {std::pair<const char*, int>{"CheckBox_yunsu", 2}, {"CheckBox_guding", 1}}) {
            if (auto* box = row->getChildByName<engine::ui::CheckBox*>(name)) {
                // The box whose kind equals turnType is selected and locked, so a tap cannot clear
                // it. A turnType that is neither 1 nor 2 leaves both boxes unselected and
                // touchable.
                box->setSelected(data->turnType == kind);
                box->setTouchEnabled(data->turnType != kind);
            }
        }
        setText(row, "Text_sudu", std::to_string(data->turnSpeed));
    }
    setText(row, "Text_yunsu", text("CustomJoystick_cobstanct_speed"));
    setText(row, "Text_fuding", text("CustomJoystick_fixed_speed"));
}
