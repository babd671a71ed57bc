/*
 * Builds the popup for the wireless car's turn centre, speed and speed mode from a layout, and
 * fills it from the stored settings. Changes are not stored here: raise() sends each new value as
 * a custom event for listeners to act on. Widgets absent from the layout are skipped, but the root
 * itself is required. Texts are set before placeRows(), because the rows are spaced by measured
 * widths.
 */
#include "wireless/AdvanceSetLayer.h"

#include <algorithm>
#include <utility>

#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/WirelessDialog.h"

namespace {

// The turn centre runs from 128 to 218 with 173 in the middle, against the slider's direction. A
// slider released between 46 and 54, both included, jumps to 50.
constexpr int kCentreLow = 128;
constexpr int kCentreSpan = 90;
constexpr int kCentreHigh = 218;
constexpr int kCentreMiddle = 173;
constexpr int kSnapLow = 46;
constexpr int kSnapHigh = 54;
constexpr int kSnapTo = 50;
constexpr float kTextGap = 20.0f;
constexpr float kBoxGap = 46.0f;
constexpr float kSliderGap = 26.0f;
constexpr float kTopMargin = 26.0f;

// Node, its parent panel (empty for the root), the text key.
struct TextRow {
    const char* panel;
    const char* name;
    const char* key;
};
// "Text_low" and "Text_high" occur in two panels, so the panel name is needed to tell them apart.
const TextRow kTexts[] = {
    {"", "text_turn", "fix_turn"},
    {"", "text_speed", "text_speed_DR"},
    {"", "text_speed_mode", "text_speed_mode"},
    {"Panel_turn", "Text_left", "text_left"},
    {"Panel_turn", "Text_right", "text_right"},
    {"Panel_speed", "Text_low", "text_low"},
    {"Panel_speed", "Text_high", "text_high"},
    {"Panel_speed_mode", "Text_low", "text_low_speed"},
    {"Panel_speed_mode", "Text_high", "text_high_speed"},
};

// Gives null for a missing parent, a missing child or a child of another type, so callers make one
// check.
template <typename T>
T* named(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

void raise(const char* event, int value) {
    // The listeners get the address of this local parameter, so they have to copy the number
    // before they return.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, &value);
}

// Takes the node's x as its left edge. A missing node gives 0, which lets the other label decide
// in std::max().
float rightEdge(engine::Node* node) {
    return node ? node->getPositionX() + node->getBoundingBox().size.width : 0.0f;
}

}  // namespace

// Mirrors the range: 128 gives 100, 173 gives 50 and 218 gives 0. The input is not clamped.
int AdvanceSetLayer::percentOfCentre(int centre) {
    return 100 - static_cast<int>(static_cast<float>(centre - kCentreLow) / kCentreSpan * 100);
}

// The reverse of percentOfCentre(), so 50 gives 173. Both cut off fractions, so a round trip can
// lose a step: 129 becomes 99 percent, which becomes 128.
int AdvanceSetLayer::centreOfPercent(int percent) {
    return static_cast<int>(static_cast<float>(percent) / -100.0f * kCentreSpan + kCentreHigh);
}

bool AdvanceSetLayer::init() {
    if (!PopupBaseLayer::init()) return false;
    m_root = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (!m_root) {
        engine::log("AdvanceSetLayer: layout %s could not be loaded", kLayout);
        return false;
    }
    m_root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(m_root, 10);
    adaptUI();

    CultrureService* texts = CultrureService::getInstance();
    const bool english = ConfigDataManager::getInstance()->getLanguageType() == 1;
    for (const TextRow& row : kTexts) {
        // An empty panel name means the text sits directly under the root.
        engine::Node* parent = *row.panel ? m_root->getChildByName(row.panel) : m_root;
        auto* text = named<engine::ui::Text>(parent, row.name);
        if (!text) continue;
        text->setString(texts->getString(row.key));
        // Shrinks relative to the layout's own scale, and before placeRows() measures the labels.
        if (english) text->setScale(text->getScaleX() * 0.7f, text->getScaleY() * 0.7f);
    }
    if (engine::Node* close = m_root->getChildByName("Button_close")) close->setVisible(false);

    engine::Node* modes = m_root->getChildByName("Panel_speed_mode");
    m_low = named<engine::ui::CheckBox>(modes, "CheckBox_disu");
    m_high = named<engine::ui::CheckBox>(modes, "CheckBox_gaosu");
    m_turn = named<engine::ui::Slider>(m_root->getChildByName("Panel_turn"), "Slider");
    m_speed = named<engine::ui::Slider>(m_root->getChildByName("Panel_speed"), "Slider");
    placeRows();

    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // 2 stands for high and is the default; any other stored number selects low.
    const bool high = settings->getIntegerForKey("wireless_speed_mode", 2) == 2;
    if (m_low && m_high) {
        m_high->setSelected(high);
        // The selected box takes no touch, so a tap cannot clear it and leave both boxes empty.
        m_high->setTouchEnabled(!high);
        m_low->setSelected(!high);
        m_low->setTouchEnabled(high);
        m_low->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType type) {
            if (type == engine::ui::CheckBox::EventType::SELECTED) selectMode(false);
        });
        m_high->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType type) {
            if (type == engine::ui::CheckBox::EventType::SELECTED) selectMode(true);
        });
    }
    if (m_turn) {
        // The stored centre is turned into a slider percentage; the default 173 puts the slider at
        // 50.
        m_turn->setPercent(percentOfCentre(settings->getIntegerForKey("wireless_baseRotate", kCentreMiddle)));
        m_turn->addEventListener([this](engine::Ref*, engine::ui::Slider::EventType type) {
            turnChanged(static_cast<int>(type));
        });
    }
    if (m_speed) {
        // Unlike the turn centre, the speed is stored as the percentage itself.
        m_speed->setPercent(settings->getIntegerForKey("wireless_throttle_dr", 50));
        m_speed->addEventListener([this](engine::Ref*, engine::ui::Slider::EventType type) {
            speedChanged(static_cast<int>(type));
        });
    }

    m_touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        engine::Node* parent = m_root->getParent();
        // The root's bounding box is in its parent's coordinates, so the touch is converted to
        // that space first. A touch ending outside the box closes the popup.
        const engine::Vec2 at = parent->convertToNodeSpace(touch->getLocation());
        if (!m_root->getBoundingBox().containsPoint(at)) removeFromParent();
    };
    return true;
}

void AdvanceSetLayer::adaptUI() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Vec2 scale = adapt->setScaleScreenMin(m_root, true);
    // The panel gets 0.45 of the screen scale, so a scale of 2 becomes 0.9.
    m_root->setScale(scale.x * 0.5f * 0.9f, scale.y * 0.5f * 0.9f);
    engine::Director* director = engine::Director::getInstance();
    m_root->setPositionX(director->getVisibleOrigin().x + director->getVisibleSize().width / 2.0f);
    // Just the y of the result is used, as x was centred above; the scale is set beforehand
    // because the helper is given the node.
    m_root->setPositionY(adapt->getToLTInByDis(m_root, -1.0f, kTopMargin, engine::Vec2(0.0f, 1.0f)).y);
}

void AdvanceSetLayer::setRootNodePostitonY(float worldY) {
    const engine::Vec2 local = convertToNodeSpace(engine::Vec2(0.0f, worldY));
    // Moving the anchor to the top edge makes the given world height the panel's top; the
    // horizontal anchor stays at the middle.
    m_root->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    m_root->setPositionY(local.y);
}

void AdvanceSetLayer::placeRows() {
    engine::Node* modes = m_root->getChildByName("Panel_speed_mode");
    if (m_low && m_high && modes) {
        engine::Node* lowText = modes->getChildByName("Text_low");
        engine::Node* highText = modes->getChildByName("Text_high");
        if (lowText && highText) {
            // Each x builds on the one set before it, so these three steps have to keep their
            // order.
            lowText->setPositionX(m_low->getPositionX() + m_low->getBoundingBox().size.width + kTextGap);
            m_high->setPositionX(lowText->getPositionX() + lowText->getBoundingBox().size.width + kBoxGap);
            highText->setPositionX(m_high->getPositionX() + m_high->getBoundingBox().size.width + kTextGap);
        }
    }
    engine::Node* turn = m_root->getChildByName("Panel_turn");
    engine::Node* speed = m_root->getChildByName("Panel_speed");
    if (!turn || !speed) return;
    // Both sliders start after the wider of the two left labels, which keeps them aligned.
    const float right =
        std::max(rightEdge(turn->getChildByName("Text_left")), rightEdge(speed->getChildByName("Text_low")));
    for (auto [panel, far] :
         {std::pair<engine::Node*, const char*>{turn, "Text_right"}, {speed, "Text_high"}}) {
        engine::Node* slider = panel->getChildByName("Slider");
        engine::Node* text = panel->getChildByName(far);
        if (!slider) continue;
        const float width = slider->getBoundingBox().size.width;
        // The slider is placed by its centre. With right at 110 and a width of 200 it goes to 236,
        // and the far text to 362.
        slider->setPositionX(right + kSliderGap + width / 2.0f);
        if (text) text->setPositionX(slider->getPositionX() + width / 2.0f + kSliderGap);
    }
}

// Runs after a tap has selected the chosen box. It frees the other box for touch, clears it and
// sends 2 for high or 1 for low, the same numbers init() reads.
void AdvanceSetLayer::selectMode(bool high) {
    engine::ui::CheckBox* chosen = high ? m_high : m_low;
    engine::ui::CheckBox* other = high ? m_low : m_high;
    chosen->setTouchEnabled(false);
    other->setTouchEnabled(true);
    other->setSelected(false);
    raise(kSpeedModeEvent, high ? 2 : 1);
}

void AdvanceSetLayer::turnChanged(int event) {
    using Type = engine::ui::Slider::EventType;
    const bool linked = WirelessBlueService::getInstance()->getCurConnectDevice() != nullptr;
    switch (static_cast<Type>(event)) {
        case Type::ON_PERCENTAGE_CHANGED:
            if (!linked) {
                // Without a connected device the slider returns to the stored centre and no event
                // is sent.
                m_turn->setPercent(percentOfCentre(engine::UserDefault::getInstance()->getIntegerForKey(
                    "wireless_baseRotate", kCentreMiddle)));
                return;
            }
            raise(kTurnEvent, centreOfPercent(m_turn->getPercent()));
            return;
        case Type::ON_SLIDEBALL_DOWN:
            // The tag marks an open dialog, so pressing the slider again does not stack a second
            // one.
            if (linked || getChildByTag(kNoDeviceTag)) return;
            if (PopMenu* dialog = WirelessDialog::show(
                    this, {"prompt", "tip_no_device", "OK", ""}, [this]() { removeChildByTag(kNoDeviceTag); },
                    nullptr, nullptr, 99999))
                dialog->setTag(kNoDeviceTag);
            return;
        case Type::ON_SLIDEBALL_UP: {
            const int percent = m_turn->getPercent();
            if (percent < kSnapLow || percent > kSnapHigh) return;
            m_turn->setPercent(kSnapTo);
            // Sends the middle directly: releasing at 47 would otherwise leave the centre at 175
            // instead of 173.
            raise(kTurnEvent, kCentreMiddle);
            return;
        }
        default:
            return;
    }
}

void AdvanceSetLayer::speedChanged(int event) {
    using Type = engine::ui::Slider::EventType;
    if (static_cast<Type>(event) == Type::ON_PERCENTAGE_CHANGED) {
        // The percentage is sent unconverted while the slider moves.
        raise(kSpeedEvent, m_speed->getPercent());
        return;
    }
    if (static_cast<Type>(event) != Type::ON_SLIDEBALL_UP) return;
    const int percent = m_speed->getPercent();
    if (percent < kSnapLow || percent > kSnapHigh) return;
    m_speed->setPercent(kSnapTo);
    // A release near the middle sends 50 once more, so listeners end on the value the slider
    // shows.
    raise(kSpeedEvent, kSnapTo);
}
