/*
 * Lets the user tune three balance values with sliders, and save them or restore the defaults over
 * the link. Each slider step goes through valueForPercent into the config, from which the number
 * beside the slider is read back; the link is called when the ball is let go. Save and restore
 * send a command and then wait for the RequestPID event or for the timeout in myupdate, and
 * m_isResult lets only the first of the two show its dialog. A tag from 0 to 2 ties together the
 * table row, the config value, the slider and the link call.
 */
#include "screens/PIDBalanceParameter.h"

#include <cmath>
#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "screens/SettingsPanel.h"

namespace {

// schedule and unschedule must use the same key, or the waiting timer would keep running.
constexpr const char* kWaitKey = "pidWait";

// The row number is the tag. The last two columns are the base and step that percentForValue uses;
// valueForPercent and numberShown repeat them as literals, so a change here has to be made there
// as well.
const PIDBalanceParameter::Parameter kParameters[PIDBalanceParameter::kParameterCount] = {
    {"Angle dynamics", "PIDAPTip", "icon_APPara.png", 36000, 240},
    {"Angular jitter", "PIDADTip", "icon_ADPara.png", 500, 95},
    {"Speed rating", "PIDSPTip", "icon_SPPara.png", 22, 0.28},
};

long modelValue(int tag) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Any tag but 0 and 1 reads the speed, while parameter() falls back to row 0, so callers have
    // to stay within 0 to 2 for the two to agree.
    switch (tag) {
        case 0:
            return config->getPidAP();
        case 1:
            return config->getPidAD();
        default:
            return config->getPidSpeed();
    }
}

void setModelValue(int tag, long value) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    switch (tag) {
        case 0:
            config->setPidAP(value);
            break;
        case 1:
            config->setPidAD(value);
            break;
        default:
            config->setPidSpeed(value);
            break;
    }
}

// Keeps the table index in range: -1 and 3 both become 0.
int clampTag(int tag) { return tag < 0 || tag >= PIDBalanceParameter::kParameterCount ? 0 : tag; }

}  // namespace

const PIDBalanceParameter::Parameter& PIDBalanceParameter::parameter(int tag) {
    return kParameters[clampTag(tag)];
}

double PIDBalanceParameter::round_double(double x) {
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. A bare cast to long would cut 22.56
    // down to 22.
    return x > 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}

// Maps the slider linearly to base plus percent times step. Percent 50 gives 48000 for tag 0, 5250
// for tag 1 and 36 for tag 2. The speed spans just 22 to 50 over the whole slider, so neighbouring
// percents can share a value: 0 and 1 both give 22.
long PIDBalanceParameter::valueForPercent(int tag, int percent) {
    switch (tag) {
        case 0:
            return static_cast<long>(round_double(static_cast<float>(percent) * 240.0f + 36000.0f));
        case 1:
            return static_cast<long>(round_double(static_cast<float>(percent) * 95.0f + 500.0f));
        default:
            return static_cast<long>(round_double(percent * 0.28 + 22.0));
    }
}

// Turns a value back into the number on the label. The first two tags divide whole numbers and
// drop the rest, so 36200 shows 0; the speed is rounded, so percent 2 is stored as 23 and shows as
// 4.
long PIDBalanceParameter::numberShown(int tag, long value) {
    switch (tag) {
        case 0:
            return (value - 36000) / 240;
        case 1:
            return (value - 500) / 95;
        default:
            return static_cast<long>(round_double((value - 22) / 0.28));
    }
}

int PIDBalanceParameter::percentForValue(int tag, long value) {
    const Parameter& p = parameter(tag);
    // Rounds for every tag, unlike numberShown: 36200 puts the slider at 1, since 200 / 240 is
    // 0.83. The result is not limited to 0 to 100; a value below the base gives a negative
    // percent.
    return static_cast<int>(round_double((value - p.base) / p.step));
}

engine::Scene* PIDBalanceParameter::createScene() {
    return SettingsPanel::sceneWith(PIDBalanceParameter::create(), "Balance parameter");
}

bool PIDBalanceParameter::init() {
    if (!engine::Layer::init()) return false;
    m_btnName.clear();
    m_isResult = false;
    m_elapsed = 0.0f;
    m_lastTag = 0;
    ConfigDataManager::getInstance()->setPercentscene(4);
    listenToBackKey();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    addSeparator(1);
    m_root = loadLayout(kLayout);
    addChild(m_root);
    adapt->setScaleScreenMin(m_root, true);
    adapt->setToScreenCentor(m_root);
    if (engine::Node* background = m_root->getChildByName("Image_1")) adapt->setFillScreen(background);
    wireBackButton(dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_1")));
    m_headline = dynamic_cast<engine::ui::Text*>(m_root->getChildByName("Text_1"));
    m_icon = dynamic_cast<engine::ui::ImageView*>(m_root->getChildByName("Image_2"));
    // Needs m_headline and m_icon, so it comes after both lookups. Tag 0 agrees with m_lastTag,
    // which lets sliderCallback leave the heading alone until another slider is pressed.
    setTipIconByTag(0);

    m_list = dynamic_cast<engine::ui::ScrollView*>(m_root->getChildByName("ScrollView_1"));
    if (m_list) {
        m_list->setScrollBarColor(engine::Color3B::WHITE);
        m_list->setInnerContainerSize(m_list->getContentSize());
        m_list->setBounceEnabled(false);
        const engine::Size size = m_list->getContentSize();
        for (int tag = 0; tag < kParameterCount; ++tag) {
            engine::Node* node = createLayerItem(tag);
            node->setTag(tag);
            // Rows go downwards 145 apart: in a list 450 high they stand at 435, 290 and 145.
            node->setPosition(engine::Vec2(size.width / 2.0f, size.height - 15.0f - 145.0f * tag));
            m_list->addChild(node);
            if (auto* slider = dynamic_cast<engine::ui::Slider*>(node->getChildByName("Slider_1"))) {
                // Attached after createLayerItem has set the percent, so filling in the first
                // value cannot reach sliderCallback.
                slider->addEventListener([this](engine::Ref* sender, engine::ui::Slider::EventType type) {
                    sliderCallback(sender, static_cast<int>(type));
                });
            }
        }
    }
    const std::pair<const char*, const char*> buttons[] = {{"Button_2", "btn2"}, {"Button_3", "btn3"}};
    for (const auto& [node, name] : buttons) {
        auto* button = dynamic_cast<engine::ui::Button*>(m_root->getChildByName(node));
        if (!button) continue;
        // The new name is what backBtnClick1 compares and what savePopMenu looks up later; the
        // layout name no longer finds the button after this.
        button->setName(name);
        button->setTitleText(text(std::string(name) == "btn2" ? "save" : "Restore default parameters"));
        button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) backBtnClick1(sender);
        });
    }
    return true;
}

engine::Node* PIDBalanceParameter::createLayerItem(int tag) {
    engine::Node* node = loadLayout(kItemLayout);
    if (auto* name = dynamic_cast<engine::ui::Text*>(node->getChildByName("Text_2")))
        name->setString(getTextStrByTag(tag));
    if (auto* number = dynamic_cast<engine::ui::Text*>(node->getChildByName("Text_1")))
        number->setString(getNumStrByTag(tag));
    if (auto* slider = dynamic_cast<engine::ui::Slider*>(node->getChildByName("Slider_1"))) {
        // sliderCallback gets only the slider, so its own tag has to say which parameter moved.
        // init puts the same tag on the row node, where item() looks for it.
        slider->setTag(tag);
        slider->setPercent(getSliderValueByTag(tag));
    }
    if (auto* tip = dynamic_cast<engine::ui::Text*>(node->getChildByName("Text_3")))
        tip->setString(getTipStrByTag(tag));
    return node;
}

engine::Node* PIDBalanceParameter::item(int tag) const {
    // Null without a list, so getSlider and getNumberText can be called even when the layout has
    // no ScrollView_1.
    return m_list ? m_list->getChildByTag(tag) : nullptr;
}

engine::ui::Slider* PIDBalanceParameter::getSlider(int tag) const {
    engine::Node* node = item(tag);
    return node ? dynamic_cast<engine::ui::Slider*>(node->getChildByName("Slider_1")) : nullptr;
}

engine::ui::Text* PIDBalanceParameter::getNumberText(int tag) const {
    engine::Node* node = item(tag);
    return node ? dynamic_cast<engine::ui::Text*>(node->getChildByName("Text_1")) : nullptr;
}

std::string PIDBalanceParameter::getTextStrByTag(int tag) const { return text(parameter(tag).nameKey); }

std::string PIDBalanceParameter::getTipStrByTag(int tag) const { return text(parameter(tag).tipKey); }

std::string PIDBalanceParameter::getNumStrByTag(int tag) const {
    // Ample for a 64-bit long, which takes at most 20 characters and the closing zero.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld", numberShown(tag, modelValue(tag)));
    return buffer;
}

int PIDBalanceParameter::getSliderValueByTag(int tag) const { return percentForValue(tag, modelValue(tag)); }

void PIDBalanceParameter::setTipIconByTag(int tag) {
    if (m_headline) m_headline->setString(getTextStrByTag(tag));
    if (m_icon) m_icon->loadTexture(ConfigDataManager::getInstance()->fullPathForSkin(parameter(tag).icon));
}

long PIDBalanceParameter::setNumBySliderTag(int tag, float percent) {
    const long value = valueForPercent(tag, static_cast<int>(percent));
    // Stored before the label is set, because getNumStrByTag reads the value back from the config.
    setModelValue(tag, value);
    if (engine::ui::Text* number = getNumberText(tag)) number->setString(getNumStrByTag(tag));
    return value;
}

void PIDBalanceParameter::sliderCallback(engine::Ref* sender, int eventType) {
    auto* slider = dynamic_cast<engine::ui::Slider*>(sender);
    if (!slider) return;
    const int tag = slider->getTag();
    switch (static_cast<engine::ui::Slider::EventType>(eventType)) {
        // While the ball moves only the config and the label change; the link call waits for
        // ON_SLIDEBALL_UP, so a drag does not send a message for each step.
        case engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED: {
            const int percent = slider->getPercent();
            engine::log("sliderValue=%f", static_cast<double>(percent));
            m_lastValue = setNumBySliderTag(tag, static_cast<float>(percent));
            break;
        }
        case engine::ui::Slider::EventType::ON_SLIDEBALL_DOWN:
            // The heading text and icon are reloaded only when a different slider is pressed.
            if (tag != m_lastTag) {
                m_lastTag = tag;
                setTipIconByTag(tag);
            }
            break;
        case engine::ui::Slider::EventType::ON_SLIDEBALL_UP:
            setCCParameter(tag, m_lastValue);
            break;
        default:
            break;
    }
}

void PIDBalanceParameter::setCCParameter(int tag, long value) {
    BlueService* link = BlueService::getInstance();
    // Sends the low 24 bits, highest byte first: 48000 is 0x00BB80 and goes out as 0, 187, 128.
    // The largest value a slider gives, 60000, fits with room to spare.
    const int b4 = static_cast<int>((value >> 16) & 0xFF);
    const int b5 = static_cast<int>((value >> 8) & 0xFF);
    const int b6 = static_cast<int>(value & 0xFF);
    switch (tag) {
        case 0:
            link->SetAngleAPCallfunc(b4, b5, b6);
            break;
        case 1:
            link->SetAngleADCallfunc(b4, b5, b6);
            break;
        case 2:
            link->SetSpeedCallfunc(b4, b5, b6);
            break;
        default:
            break;
    }
}

void PIDBalanceParameter::backBtnClick() {
    AudioCache::getInstance()->playEffect(kBackSound);
    backToSettings();
}

void PIDBalanceParameter::backBtnClick1(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    // Opens a new wait: until this is false again, both the timeout and the link's report are
    // ignored.
    m_isResult = false;
    // Stops a second tap from sending the command again; the delayed step in savePopMenu turns
    // touch back on.
    button->setTouchEnabled(false);
    const std::string name = button->getName();
    engine::log("%s", name.c_str());
    m_btnName = name;
    // The command number tells the two apart: 1 saves, 2 restores the defaults.
    if (name == "btn2") {
        savePopMenu(text("Save PID parameters"));
        BlueService::getInstance()->SetPIDCallfunc(1);
    } else {
        savePopMenu(text("PID parameters to restore the factory settings"));
        BlueService::getInstance()->SetPIDCallfunc(2);
    }
    // Starts the count from zero, so time left over from an earlier wait cannot shorten this one.
    m_elapsed = 0.0f;
    schedule([this](float dt) { myupdate(dt); }, kWaitKey);
}

void PIDBalanceParameter::savePopMenu(const std::string& content) {
    // The text is captured by value, since the caller's temporary string is gone by the time the
    // delayed step runs.
    afterDelay(kDialogDelay, [this, content]() {
        if (auto* button = dynamic_cast<engine::ui::Widget*>(m_root->getChildByName(m_btnName)))
            button->setTouchEnabled(true);
        // m_waitTip holds one reference, so an earlier tip is dropped before the pointer is
        // overwritten.
        removeWaitTip();
        m_waitTip = showPop("", content, text("OK"), "", 0, nullptr, 200);
        // Keeps the pointer valid even if the dialog leaves the scene by another way before
        // removeWaitTip touches it.
        if (m_waitTip) m_waitTip->retain();
    });
}

void PIDBalanceParameter::removeWaitTip() {
    if (!m_waitTip) return;
    m_waitTip->removeFromParent();
    m_waitTip->release();
    m_waitTip = nullptr;
}

void PIDBalanceParameter::myupdate(float dt) {
    m_elapsed += dt;
    // Time is summed from frame steps, so the timeout comes on the first frame past kReportWait,
    // not exactly at it.
    if (m_elapsed <= kReportWait) return;
    unschedule(kWaitKey);
    m_elapsed = 0.0f;
    if (m_isResult) return;
    // Set before the failure dialog is queued, so a report that comes in late is dropped by
    // Application_UpdateResultCallFunc.
    m_isResult = true;
    afterDelay(kDialogDelay, [this]() {
        removeWaitTip();
        AudioCache::getInstance()->playEffect(kWarnSound);
        showPop("", text("Parameter save failed"), text("OK"), text("Cancel"), 1, nullptr, 100);
    });
}

void PIDBalanceParameter::Application_UpdateResultCallFunc(engine::EventCustom*) {
    if (m_isResult) return;
    m_isResult = true;
    // The report came first, so the timer has to stop, or it would go on counting with nothing to
    // wait for.
    unschedule(kWaitKey);
    m_elapsed = 0.0f;
    afterDelay(kDialogDelay, [this]() {
        removeWaitTip();
        AudioCache::getInstance()->playEffect(kWarnSound);
        showPop(
            "", text("Parameter setting success"), text("OK"), text("Cancel"), 1,
            [this]() {
                // After a save the sliders already show what was sent. After a restore the rows
                // are filled again from the config.
                if (m_btnName != "btn3") return;
                for (int tag = 0; tag < kParameterCount; ++tag) {
                    if (engine::ui::Slider* slider = getSlider(tag))
                        slider->setPercent(getSliderValueByTag(tag));
                    if (engine::ui::Text* number = getNumberText(tag)) number->setString(getNumStrByTag(tag));
                }
            },
            100);
    });
}

void PIDBalanceParameter::onEnter() {
    RobotModeScreen::onEnter();
    // The lambda captures a bare this, so the listener must not outlive the screen's time on
    // stage; onExit takes it off.
    m_listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        BlueService::eventName(LinkEvent::RequestPID),
        [this](engine::EventCustom* event) { Application_UpdateResultCallFunc(event); });
    // Kept until this screen removes it, also when the dispatcher forgets it first.
    m_listener->retain();
}

void PIDBalanceParameter::onExit() {
    if (m_listener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
        m_listener->release();
        m_listener = nullptr;
    }
    // Leaving while the wait dialog is up would otherwise keep the reference savePopMenu took.
    removeWaitTip();
    RobotModeScreen::onExit();
}
