#include "link/panels/BluetoothConnectScene.h"

#include "app/base/CultrureService.h"
#include "app/AudioCache.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "link/BlueService.h"

namespace {

constexpr const char kBackground[] = "bg_onlyblackscene.png";
constexpr const char kSelectedBox[] = "ui_icon_selectedbox.png";
constexpr const char kPlainBox[] = "ui_icon_unselectbox.png";
constexpr const char kCarNormal[] = "ui_icon_selectedcar.png";
constexpr const char kCarPressed[] = "ui_icon_unselectcar.png";
constexpr const char kRobotNormal[] = "ui_icon_unselecttavo.png";
constexpr const char kRobotPressed[] = "ui_icon_selectedtavo.png";
constexpr const char kDivider[] = "ui_firmware_line.png";
constexpr const char kFont[] = "fonts/fzlth.TTF";
constexpr float kFontSize = 21.0f;
constexpr std::uint8_t kDimmed = 128;  // dimmed, yet readable on the black screen
const engine::Color3B kChosen(255, 208, 44);
const engine::Color3B kWhite(255, 255, 255);

constexpr const char kRegisterKey[] = "updateOnce";

std::string skin(const char* name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

}  // namespace

engine::Scene* BluetoothConnectScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    BluetoothConnectScene* layer = BluetoothConnectScene::create();
    if (!layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool BluetoothConnectScene::init() {
    if (!engine::Layer::init()) return false;
    auto* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Vec2 left(origin.x, origin.y + size.height / 2);
    const engine::Vec2 centre(origin.x + size.width / 2, origin.y + size.height / 2);
    const engine::Vec2 top(origin.x + size.width / 2, origin.y + size.height);

    m_background = engine::Sprite::create(skin(kBackground));
    if (m_background) {
        m_background->setPosition(centre);
        addChild(m_background, -1);
    }

    m_carBox = engine::Sprite::create(skin(kSelectedBox));
    m_robotBox = engine::Sprite::create(skin(kPlainBox));
    m_carButton = engine::ui::Button::create(skin(kCarNormal), skin(kCarPressed));
    m_robotButton = engine::ui::Button::create(skin(kRobotNormal), skin(kRobotPressed));
    if (!m_carBox || !m_robotBox || !m_carButton || !m_robotButton) return false;
    const engine::Size carBox = m_carBox->getContentSize();
    const engine::Size robotBox = m_robotBox->getContentSize();
    const engine::Size carButton = m_carButton->getContentSize();

    m_carBox->setPosition(left + engine::Vec2(1.25f * carBox.width, -0.15f * carBox.height));
    addChild(m_carBox, 0);
    m_robotBox->setPosition(centre + engine::Vec2(robotBox.width, -0.15f * carBox.height));
    addChild(m_robotBox, 0);

    m_carButton->setTag(kCarTag);
    m_carButton->setPosition(left + engine::Vec2(1.7f * carButton.width, -0.5f * carButton.height));
    m_carButton->addClickEventListener([this](engine::Ref* sender) { selectpictureCallback(sender); });
    addChild(m_carButton, 0);
    m_robotButton->setTag(kRobotTag);
    m_robotButton->setPosition(centre + engine::Vec2(1.4f * carButton.width, -0.5f * carButton.height));
    m_robotButton->addClickEventListener([this](engine::Ref* sender) { selectpictureCallback(sender); });
    addChild(m_robotButton, 0);

    if (engine::Sprite* divider = engine::Sprite::create(skin(kDivider))) {
        divider->setPosition(top - engine::Vec2(0.0f, 100.0f));
        addChild(divider, 5);
    }

    CultrureService* texts = CultrureService::getInstance();
    m_titleLabel =
        engine::Label::createWithSystemFont(texts->getString("device_kind_title"), kFont, kFontSize);
    m_carLabel = engine::Label::createWithSystemFont(texts->getString("device_kind_car"), kFont, kFontSize);
    m_robotLabel =
        engine::Label::createWithSystemFont(texts->getString("device_kind_robot"), kFont, kFontSize);
    if (!m_titleLabel || !m_carLabel || !m_robotLabel) return false;
    m_titleLabel->setColor(kWhite);
    m_titleLabel->setPosition(top - engine::Vec2(0.0f, 50.0f));
    addChild(m_titleLabel, 5);
    m_carLabel->setColor(kChosen);
    m_carLabel->setPosition(left + engine::Vec2(1.25f * robotBox.width, -0.67f * robotBox.height));
    addChild(m_carLabel, 5);
    m_robotLabel->setColor(kWhite);
    m_robotLabel->setOpacity(kDimmed);
    m_robotLabel->setPosition(centre + engine::Vec2(1.05f * robotBox.width, -0.67f * robotBox.height));
    addChild(m_robotLabel, 4);
    return true;
}

void BluetoothConnectScene::onEnter() {
    engine::Layer::onEnter();
    scheduleOnce([this](float dt) { updateOnce(dt); }, kRegisterDelay, kRegisterKey);
}

void BluetoothConnectScene::onExit() { engine::Layer::onExit(); }

void BluetoothConnectScene::updateOnce(float /*dt*/) { BlueService::getInstance()->VirtualCallfun(); }

void BluetoothConnectScene::selectpictureCallback(engine::Ref* sender) {
    auto* pressed = dynamic_cast<engine::Node*>(sender);
    if (!pressed) return;
    // Only the first tap counts.
    m_carButton->setEnabled(false);
    m_robotButton->setEnabled(false);
    auto* config = ConfigDataManager::getInstance();
    if (pressed->getTag() == kCarTag) {
        AudioCache::getInstance()->playEffect("selectcar.wav", false, false);
        config->setCarrobot(1);
    } else if (pressed->getTag() == kRobotTag) {
        AudioCache::getInstance()->playEffect("selecttavo.wav", false, false);
        m_carBox->setTexture(skin(kPlainBox));
        m_carLabel->setColor(kWhite);
        m_robotBox->setTexture(skin(kSelectedBox));
        m_robotLabel->setColor(kChosen);
        config->setCarrobot(0);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kHomeDelay), engine::CallFunc::create([] {
                                           GameSceneManager::getInstance()->home();
                                       })));
}
