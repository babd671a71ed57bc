/*
 * Builds the overlay in init and then drives it along two independent paths. Transfer progress
 * enters through setPercentage, which moves the bar, rewrites the number and may play a sound held
 * back by a named timer. The tips begin with startUpdate; from then on a second named timer swaps
 * the text and actionCall restarts the scroll for it. Both paths use nodes that init creates, so
 * init must have succeeded first.
 */
#include "wireless/WirelessCarProgressLayer.h"

#include <cmath>
#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ClippingNode.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/ui/ControlSlider.h"
#include "update/UpdateScreenKit.h"

WirelessCarProgressLayer* WirelessCarProgressLayer::create(std::string text, std::string extra, int lines) {
    auto* layer = new WirelessCarProgressLayer();
    if (layer->init(std::move(text), std::move(extra), lines)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool WirelessCarProgressLayer::init(std::string text, std::string extra, int lines) {
    if (!engine::Layer::init()) return false;
    m_tipText = std::move(text);
    m_extra = std::move(extra);
    m_lines = lines > 0 ? lines : 1;

    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Vec2 centre = updatekit::visibleCentre();

    engine::Sprite* backdrop = updatekit::skinSprite("bg_onlyblackscene.png");
    backdrop->setAnchorPoint(engine::Vec2::ZERO);
    backdrop->setPosition(engine::Vec2::ZERO);
    addChild(backdrop, 1);
    adapt->setFillScreen(backdrop);

    engine::Sprite* panel = updatekit::skinSprite("ui_firmwareupdate_bg.png");
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel->setPosition(centre + engine::Vec2(0.0f, -120.0f));
    addChild(panel, 2);
    adapt->setScaleByScreenWidth(panel, false);

    engine::Node* percentage = updatekit::percentageLabel(&m_percentage, &m_percentageText);
    percentage->setPosition(centre + engine::Vec2(0.0f, 100.0f));
    addChild(percentage, 10);
    adapt->setScaleScreenMin(percentage, false);

    // This text only gives the window its height: the label stays hidden until startUpdate, which
    // puts the first tip in its place.
    m_tipLabel = engine::Label::createWithTTF(CultrureService::getInstance()->getString("updating program"),
                                              updatekit::kRegularFont, 22.0f);
    m_tipLabel->setColor(engine::Color3B(255, 255, 255));
    m_tipLabel->setOpacity(178);
    m_tipLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    m_tipLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_tipLabel->setVisible(false);
    const float width = updatekit::visibleSize().width;
    // A label 52 high with two lines gives a window of 26, or 21 when the language type is not 0.
    // m_lines is at least 1, so the division holds.
    float height = m_tipLabel->getContentSize().height / static_cast<float>(m_lines);
    if (ConfigDataManager::getInstance()->getLanguageType() != 0) height -= 5.0f;
    engine::LayerColor* stencil =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), width, height);
    // Centres the strip on the window's own origin, so a label at y = 0 sits in its middle;
    // actionCall counts on that.
    stencil->setPosition(engine::Vec2(-width / 2.0f, -height / 2.0f));
    engine::ClippingNode* window = engine::ClippingNode::create(stencil);
    window->setContentSize(engine::Size(width, height));
    window->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    window->setPosition(centre + engine::Vec2(-10.0f, -20.0f));
    window->addChild(m_tipLabel);
    addChild(window, 10);
    adapt->setScaleScreenMin(window, false);

    m_slider = updatekit::progressBar(centre);
    addChild(m_slider, 10);
    adapt->setScaleByScreenWidth(m_slider, false);
    return true;
}

std::string WirelessCarProgressLayer::percentText(float value) {
    // Rounds to two decimals, then %.0f rounds to a whole number: 42.756 becomes 42.76 and prints
    // 43%, and 99.497 becomes 99.5 and prints 100%.
    const double shown = std::floor((static_cast<double>(value) + 0.005) * 100.0) / 100.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", shown);
    return text;
}

std::string WirelessCarProgressLayer::getPercentageText() const {
    if (m_percentage) return m_percentage->getString();
    return m_percentageText ? m_percentageText->getString() : std::string();
}

void WirelessCarProgressLayer::setPercentage(float percent) {
    m_slider->setValue(percent);
    // Read back from the bar rather than taken from percent, so the number follows the value the
    // slider holds.
    const std::string text = percentText(m_slider->getValue());
    if (m_percentage) m_percentage->setString(text);
    if (m_percentageText) m_percentageText->setString(text);
    // Only the sound is limited: with calls at 0, 0.5 and 2.1 s the bar is set three times and the
    // sound plays at the first and third.
    if (!m_soundArmed) return;
    AudioCache::getInstance()->playEffect(updatekit::kWarnSound);
    m_soundArmed = false;
    scheduleOnce([this](float) { m_soundArmed = true; }, kSoundRest, kSoundTimer);
}

void WirelessCarProgressLayer::startUpdate() {
    m_tipLabel->setVisible(true);
    scheduleShowTip();
}

void WirelessCarProgressLayer::showTip() {
    char key[48];
    std::snprintf(key, sizeof key, "wireless_update_tip_%u", m_tipIndex);
    m_tipLabel->setString(CultrureService::getInstance()->getString(key));
    // Must follow setString, because actionCall measures the height of the new text.
    actionCall(1);
}

void WirelessCarProgressLayer::scheduleShowTip() {
    // A repeated call starts over: tip 1 shows at once and the old timer is dropped, so the next
    // swap comes a full 3.2 s later.
    m_tipIndex = 1;
    showTip();
    unschedule(kTipTimer);
    schedule(
        [this](float) {
            m_tipIndex = m_tipIndex == 1 ? 2 : 1;
            showTip();
        },
        kTipSeconds, kTipTimer);
}

void WirelessCarProgressLayer::actionCall(int lines) {
    // Otherwise the previous scroll would keep moving the label along with the new one.
    m_tipLabel->stopAllActions();
    const int n = lines > 0 ? lines : 1;
    const float h = m_tipLabel->getContentSize().height;
    const float s = h / static_cast<float>(n);
    auto* rise = engine::Sequence::create(engine::MoveBy::create(kScrollSeconds, engine::Vec2(0.0f, s)),
                                          engine::DelayTime::create(kRestSeconds), nullptr);
    // Starts just below the strip and rises one line at a time until the text has left at the top.
    // With h = 60 and n = 2, s is 30 and y goes -45, -15 (first line centred), 15 (second line),
    // 45. For one line, 0.8 s in, 1.5 s rest and 0.8 s out take 3.1 s, just under the 3.2 s
    // between tips.
    auto* cycle =
        engine::Sequence::create(engine::Place::create(engine::Vec2(0.0f, -h / 2.0f - s / 2.0f)),
                                 engine::Repeat::create(rise, static_cast<unsigned int>(n + 1)), nullptr);
    m_tipLabel->runAction(engine::RepeatForever::create(cycle));
}
