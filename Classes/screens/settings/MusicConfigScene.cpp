#include "screens/settings/MusicConfigScene.h"

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/ControlSwitch.h"
#include "link/BlueService.h"

namespace {

engine::Label* settingLabel(const std::string& key) {
    engine::Label* label = engine::Label::createWithTTF(CultrureService::getInstance()->getString(key),
                                                        SettingsPanel::kBoldFont, 22.0f);
    label->setColor(engine::Color3B::WHITE);
    label->setOpacity(178);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return label;
}

}  // namespace

engine::Scene* MusicConfigScene::createScene() { return sceneWith(MusicConfigScene::create(), ""); }

bool MusicConfigScene::init() {
    if (!engine::Layer::init()) return false;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const engine::Size box = boxSize();
    const float cx = box.width / 2.0f;
    const float cy = box.height / 2.0f;
    const bool english = config->getLanguageType() != LanguageChinese;

    m_soundLabel = settingLabel("APP sound");
    m_soundLabel->setPosition(engine::Vec2(cx - (english ? 148.0f : 125.0f), cy + 32.5f));
    addChild(m_soundLabel);

    engine::Sprite* switchBg = skinSprite("ui_switch_bg.png");
    switchBg->setPosition(engine::Vec2(cx + 163.0f, cy + 32.5f));
    addChild(switchBg);

    m_switch = createSwitch(
        kBallOn, [this](bool on) { switchChange(on); }, config->getAppEffect() == 1);
    if (m_switch) {
        m_switch->setPosition(engine::Vec2(cx + 163.0f, cy + 32.5f));
        addChild(m_switch, 10);
    }

    m_volumeLabel = settingLabel("Robot volume");
    m_volumeLabel->setPosition(engine::Vec2(cx - (english ? 135.5f : 140.0f), cy - 31.5f));
    addChild(m_volumeLabel);

    m_slider = engine::ui::ControlSlider::create(skinSprite("ui_music_slider1.png"),
                                                 skinSprite("ui_music_slider2.png"),
                                                 skinSprite("ui_music_slider3.png"));
    if (m_slider) {
        m_slider->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_slider->setPosition(engine::Vec2(cx + 60.0f, cy - 32.0f));
        m_slider->setMinimumValue(0.0f);
        m_slider->setMaximumValue(kMaxVolume);
        m_slider->setMinimumAllowedValue(0.0f);
        m_slider->addHandler(
            this, [this](engine::Ref* sender, engine::ui::Control::EventType) { sliderChange(sender); },
            engine::ui::Control::EventType::VALUE_CHANGED);
        m_firstChange = false;
        m_slider->setValue(static_cast<float>(config->getRobotVolume()));
        addChild(m_slider);
    }
    return true;
}

void MusicConfigScene::onExit() {
    ConfigDataManager::getInstance()->SaveConfigJson("config.json");
    SettingsPanel::onExit();
}

void MusicConfigScene::switchChange(bool on) { ConfigDataManager::getInstance()->setAppEffect(on ? 1 : 0); }

void MusicConfigScene::sliderChange(engine::Ref* sender) {
    auto* slider = static_cast<engine::ui::ControlSlider*>(sender);
    // The slider reports its final value once more when the finger lifts; only that counts.
    if (slider->isSelected()) return;
    const float value = slider->getValue();
    if (!m_firstChange) {
        m_firstChange = true;
        return;
    }
    BlueService* link = BlueService::getInstance();
    if (link->getIsShakeHands()) {
        ConfigDataManager* config = ConfigDataManager::getInstance();
        config->setRobotVolume(value);
        link->volumeCallfunc(static_cast<int>(config->getRobotVolume()));
        return;
    }
    slider->setEnabled(false);
    afterDelay(kDialogDelay, [slider]() {
        slider->setEnabled(true);
        AudioCache::getInstance()->playEffect(kWarnSound);
        showNotConnected();
    });
}
