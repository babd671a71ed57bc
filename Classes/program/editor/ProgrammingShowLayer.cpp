/*
 * Builds the run-time panel from a layout and keeps it in step with the programming registry.
 * initUI walks the registered control ids, unhides one holder per switch, rocker pair or slider,
 * and wires each control to write its state back under the same id. Values travel the other way by
 * a custom event: onScreenVarValue looks up the label that initUI stored in m_screenTexts and
 * rewrites its text. The control handlers look their id up in the registry again on each event, so
 * an id that is no longer there is ignored.
 */
#include "program/editor/ProgrammingShowLayer.h"

#include <cstdio>
#include <string>

#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "app/base/GlobalConstants.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "program/CallbackVarValue.h"
#include "program/ProgrammingData.h"

namespace {

// The number follows the localized text with no separator of its own, so any space must come from
// the translated string.
std::string titled(const std::string& key, int number) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d", number);
    return CultrureService::getInstance()->getString(key) + buffer;
}

// A dynamic_cast of null gives null, so callers may pass the result of a failed child lookup; a
// node of another type is skipped as well.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text);
}

// The first hidden holder of the list, shown; all shown: the last one again,
// or null when `reuseLast` is false.
engine::Node* takeHolder(engine::Node* root, std::initializer_list<const char*> names, bool reuseLast) {
    engine::Node* last = nullptr;
    for (const char* name : names) {
        engine::Node* holder = root->findChildByName(name);
        if (!holder) continue;
        last = holder;
        // Visibility is the only mark that a holder is taken, so the layout has to supply these
        // nodes hidden. Names missing from the layout are passed over.
        if (!holder->isVisible()) {
            holder->setVisible(true);
            return holder;
        }
    }
    return reuseLast ? last : nullptr;
}

engine::Sprite* picture(const char* name) {
    const std::string path = ConfigDataManager::getInstance()->fullPathForSkin(name);
    if (engine::Sprite* sprite = engine::Sprite::create(path)) return sprite;
    // Empty, but it asked for the picture: a missing one shows where it belongs.
    engine::Sprite* empty = engine::Sprite::create();
    empty->setTexture(path);
    return empty;
}

}  // namespace

// The integer division comes first and rounds down to a multiple of 5: 133 / 5 is 26, times 5 is
// 130, minus 100 gives 30. Percent 0 gives -100 and 200 gives 100.
int ProgrammingShowLayer::sliderValue(int percent) { return percent / 5 * 5 - 100; }

bool ProgrammingShowLayer::init() {
    if (!engine::Layer::init()) return false;
    // A layout that fails to load does not fail init: the layer then has no controls, and
    // onScreenVarValue returns early because m_screenTexts is empty.
    initUI();
    addEventCustom();
    return true;
}

void ProgrammingShowLayer::initUI() {
    if (LayerMask* mask = LayerMask::create()) addChild(mask);
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Node* root =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (!root) {
        engine::log("ProgrammingShowLayer: layout %s could not be loaded", kLayout);
        return;
    }
    ProgrammingData* data = ProgrammingData::getInstance();
    std::map<int, char>& controls = data->getMapContainVirBtn();
    // An explicit iterator is needed because the rocker branch moves it on by one entry. The map
    // is sorted, so lower ids take the earlier holders.
    for (auto entry = controls.begin(); entry != controls.end(); ++entry) {
        int id = entry->first;
        // The tens digit picks the kind of control: ids 0 to 9 are switches, 10 to 19 are rockers
        // and the slider. Ids from 20 up match neither branch.
        const int tens = id / 10;
        if (tens == 0) {
            engine::Node* holder = takeHolder(root, {"Vir_1", "Vir_2", "Vir_3"}, true);
            if (!holder) continue;
            setText(holder->findChildByName("Vir_title"), titled("KeyBtn", id + 1));
            engine::Label* on = engine::Label::createWithTTF("On", "fonts/LanTing_Regular.ttf", 28);
            engine::Label* off = engine::Label::createWithTTF("Off", "fonts/LanTing_Regular.ttf", 28);
            auto* control =
                engine::ui::ControlSwitch::create(picture("Texture/ProgrammingUI/switch-mask.png"),
                                                  picture("Texture/ProgrammingUI/switch-on.png"),
                                                  picture("Texture/ProgrammingUI/switch-off.png"),
                                                  picture("Texture/ProgrammingUI/switch-thumb.png"), on, off);
            if (!control) continue;
            control->setScale(1.2f);
            control->setPosition(engine::Vec2::ZERO);
            // The tag carries the registry key to onTouchChangeState, so it must stay equal to the
            // id.
            control->setTag(id);
            // Set before the handler is attached, so building the switch writes nothing into the
            // registry.
            control->setOn(false);
            control->addHandler(
                this,
                [this](engine::Ref* sender, engine::ui::Control::EventType event) {
                    onTouchChangeState(sender, event);
                },
                engine::ui::Control::EventType::VALUE_CHANGED);
            holder->addChild(control);
        } else if (tens == 1) {
            // Rockers and slider share two holders and never reuse one; with both taken, a further
            // id is skipped.
            engine::Node* holder = takeHolder(root, {"Node_1", "Node_2"}, false);
            if (!holder) continue;
            // A rocker covers two ids, 10 with 11 or 12 with 13, one for each of its buttons. Both
            // pairs use the same layout node, turned a quarter for the second.
            if (id == 10 || id == 12) {
                if (engine::Node* rocker = holder->getChildByName("Rocker")) {
                    rocker->setVisible(true);
                    if (id == 12) rocker->setRotation(-90.0f);
                    using namespace std::placeholders;
                    auto handler = std::bind(&ProgrammingShowLayer::onTouchChangeRockerState, this, _1, _2);
                    if (auto* b = dynamic_cast<engine::ui::Button*>(rocker->getChildByName("Button_1"))) {
                        b->setTag(id);
                        b->addTouchEventListener(handler);
                    }
                    if (auto* b = dynamic_cast<engine::ui::Button*>(rocker->getChildByName("Button_2"))) {
                        b->setTag(id + 1);
                        b->addTouchEventListener(handler);
                    }
                }
                // The pair's second id is consumed with the first.
                auto partner = std::next(entry);
                if (partner == controls.end()) break;
                entry = partner;
                // The id is read again so that the slider test below sees the partner: after 10
                // comes 11, which is below kSliderId, and the slider part is skipped.
                id = entry->first;
            }
            if (id >= kSliderId) {
                engine::Node* slider = holder->getChildByName("Slider");
                if (!slider) continue;
                slider->setScale(0.6f);
                slider->setVisible(true);
                auto* bar = dynamic_cast<engine::ui::Slider*>(slider->getChildByName("Slider_1"));
                engine::Node* image = slider->getChildByName("Image_1");
                engine::Node* label = image ? image->getChildByName("Text_1") : nullptr;
                // Only the bar is required. The image and its label may be missing, and the code
                // below allows for that.
                if (!bar) continue;
                bar->setMaxPercent(kMaxPercent);
                // Half of 200 is 100, which sliderValue turns into 0, so the slider starts in the
                // middle.
                bar->setPercent(kMaxPercent / 2);
                // The factor 0.005 is 1/200, so the image moves between minus and plus half the
                // bar's width, along y. With a width of 300, percent 100 gives 0 and percent 150
                // gives 75. The listener below must use the same formula.
                if (image)
                    image->setPositionY((bar->getPercent() * 0.005f - 0.5f) * bar->getContentSize().width);
                const int sliderId = id;
                bar->addEventListener(
                    [bar, image, label, sliderId](engine::Ref*, engine::ui::Slider::EventType event) {
                        if (event != engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) return;
                        const int value = sliderValue(bar->getPercent());
                        auto& registry = ProgrammingData::getInstance()->getMapContainVirBtn();
                        auto found = registry.find(sliderId);
                        // The value stays within -100..100, so it fits the registry's single byte.
                        if (found != registry.end()) found->second = static_cast<char>(value);
                        if (image)
                            image->setPositionY((bar->getPercent() * 0.005f - 0.5f) *
                                                bar->getContentSize().width);
                        setText(label, std::to_string(value));
                    });
            }
        }
    }
    for (const auto& entry : data->getMapContainScreen()) {
        engine::Node* holder = takeHolder(root, {"Screen_1", "Screen_2", "Screen_3"}, true);
        if (!holder) continue;
        setText(holder->findChildByName("Screen_title"), titled("Screen", entry.first));
        if (auto* value = dynamic_cast<engine::ui::Text*>(holder->findChildByName("Screen_text"))) {
            // The map holds plain pointers; the labels belong to the layout, which becomes a child
            // of this layer below.
            m_screenTexts[entry.first] = value;
        }
    }
    addChild(root, 1);
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    adapt->setScaleScreenMin(root, true);
    adapt->setToScreenCentor(root);
    if (engine::Node* bg = root->findChildByName("img_showBg")) adapt->setFillScreen(bg);
    // The x ratios 0.167, 0.5 and 0.833 are the centres of three equal columns. The holders are
    // placed after the root has been scaled and centred.
    const std::pair<const char*, float> places[] = {
        {"Screen_1", 0.167f}, {"Screen_2", 0.5f}, {"Screen_3", 0.833f}, {"Vir_1", 0.5f},
        {"Vir_2", 0.5f},      {"Vir_3", 0.5f},    {"Node_1", 0.167f},   {"Node_2", 0.833f}};
    for (const auto& [name, x] : places) {
        if (engine::Node* holder = root->findChildByName(name))
            holder->setPosition(adapt->getToLTInByRatio(holder, x, -1, AnchorPointOwn));
    }
}

void ProgrammingShowLayer::addEventCustom() {
    auto* listener = engine::EventListenerCustom::create(
        kCallbackScreenVarValueEvent, [this](engine::EventCustom* event) { onScreenVarValue(event); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// Overwrites an existing entry with 1 or 0 and never adds one.
void ProgrammingShowLayer::onTouchChangeState(engine::Ref* sender, engine::ui::Control::EventType) {
    auto* control = dynamic_cast<engine::ui::ControlSwitch*>(sender);
    if (!control) return;
    auto& registry = ProgrammingData::getInstance()->getMapContainVirBtn();
    auto found = registry.find(control->getTag());
    if (found != registry.end()) found->second = control->isOn() ? 1 : 0;
}

void ProgrammingShowLayer::onTouchChangeRockerState(engine::Ref* sender,
                                                    engine::ui::Widget::TouchEventType event) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Moves are dropped, so a finger sliding on the button leaves the state as it is. BEGAN stores
    // 1; ENDED and CANCELED both store 0, so a touch that is cancelled also releases the button.
    if (!button || event == engine::ui::Widget::TouchEventType::MOVED) return;
    auto& registry = ProgrammingData::getInstance()->getMapContainVirBtn();
    auto found = registry.find(button->getTag());
    if (found == registry.end()) return;
    found->second = event == engine::ui::Widget::TouchEventType::BEGAN ? 1 : 0;
}

void ProgrammingShowLayer::onScreenVarValue(engine::EventCustom* event) {
    if (m_screenTexts.empty() || !event) return;
    // The cast is unchecked: whoever dispatches this event must pass a CallbackVarValue as its
    // user data.
    auto* report = static_cast<CallbackVarValue*>(event->getUserData());
    if (!report) return;
    auto found = m_screenTexts.find(report->screen);
    if (found == m_screenTexts.end()) return;
    char buffer[64];
    // Two decimals are shown, so 3.14159 reads 3.14; snprintf cuts off whatever exceeds the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%.02f", static_cast<double>(report->value));
    found->second->setString(buffer);
}
