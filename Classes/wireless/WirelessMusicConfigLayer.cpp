#include "wireless/WirelessMusicConfigLayer.h"

#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/Label.h"
#include "engine/UserDefault.h"
#include "engine/ui/ControlSwitch.h"
#include "wireless/WirelessBallSwitch.h"

namespace {

constexpr float kRowOffset = 32.5f;
constexpr float kSwitchOffset = 163.0f;
constexpr float kLabelSize = 22.0f;
constexpr std::uint8_t kLabelOpacity = 178;
// The labels sit further left in English: their texts are longer.
constexpr float kChineseLeft = 125.0f;
constexpr float kEnglishSoundLeft = 148.0f;
constexpr float kEnglishVibrationLeft = 150.0f;

engine::Label* rowLabel(const char* key, const engine::Vec2& at) {
    engine::Label* label = engine::Label::createWithTTF(CultrureService::getInstance()->getString(key),
                                                        WirelessBallSwitch::kBoldFont, kLabelSize);
    label->setColor(engine::Color3B(255, 255, 255));
    label->setOpacity(kLabelOpacity);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(at);
    return label;
}

}  // namespace

bool WirelessMusicConfigLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size box = WirelessBallSwitch::boxSize();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const bool chinese = config->getLanguageType() == 0;
    const float soundY = box.height / 2.0f + kRowOffset;
    const float vibrationY = box.height / 2.0f - kRowOffset;
    const float switchX = box.width / 2.0f + kSwitchOffset;

    addChild(rowLabel("APP sound",
                      engine::Vec2(box.width / 2.0f - (chinese ? kChineseLeft : kEnglishSoundLeft), soundY)));
    m_sound.build(this, engine::Vec2(switchX, soundY), config->getAppEffect() == 1,
                  [this](bool on) { switchChange(m_sound.getControl(), on); });

    addChild(rowLabel(
        "APP zhengdong",
        engine::Vec2(box.width / 2.0f - (chinese ? kChineseLeft : kEnglishVibrationLeft), vibrationY)));
    const int vibration = engine::UserDefault::getInstance()->getIntegerForKey(kVibrationKey, 1);
    m_vibration.build(this, engine::Vec2(switchX, vibrationY), vibration != 0,
                      [this](bool on) { switchChange1(m_vibration.getControl(), on); });

    // A flag other than 1 shows as off and is stored as 0; a vibration value other than 0 as 1.
    m_sound.addBall(nullptr);
    const bool soundOn = config->getAppEffect() == 1;
    m_sound.place(soundOn);
    config->setAppEffect(soundOn ? 1 : 0);
    m_sound.onToggle([](bool on) { ConfigDataManager::getInstance()->setAppEffect(on ? 1 : 0); });

    m_vibration.addBall(&m_sound);
    m_vibration.place(vibration != 0);
    engine::UserDefault::getInstance()->setIntegerForKey(kVibrationKey, vibration != 0 ? 1 : 0);
    m_vibration.onToggle(
        [](bool on) { engine::UserDefault::getInstance()->setIntegerForKey(kVibrationKey, on ? 1 : 0); });
    return true;
}

void WirelessMusicConfigLayer::switchChange(engine::Ref*, bool on) {
    ConfigDataManager::getInstance()->setAppEffect(on ? 1 : 0);
}

void WirelessMusicConfigLayer::switchChange1(engine::Ref*, bool on) {
    engine::UserDefault::getInstance()->setIntegerForKey(kVibrationKey, on ? 1 : 0);
}

void WirelessMusicConfigLayer::onExit() {
    engine::Layer::onExit();
    ConfigDataManager::getInstance()->SaveConfigJson("config.json");
}
