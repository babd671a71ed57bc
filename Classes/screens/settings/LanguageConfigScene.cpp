#include "screens/settings/LanguageConfigScene.h"

#include <cstdlib>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

const engine::Color3B kPlain(255, 255, 255);
const engine::Color3B kChosen(220, 38, 38);

engine::ui::Button* languageButton(const std::string& title) {
    auto* button =
        engine::ui::Button::create(ConfigDataManager::getInstance()->fullPathForSkin("btn_transparent.png"));
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(SettingsPanel::choiceButtonSize(button->getContentSize()));
    button->setZoomScale(0.0f);
    button->setTitleText(title);
    button->setTitleFontName(SettingsPanel::kBoldFont);
    button->setTitleFontSize(20.0f);
    return button;
}

}  // namespace

engine::Scene* LanguageConfigScene::createScene() { return sceneWith(LanguageConfigScene::create(), ""); }

bool LanguageConfigScene::init() {
    if (!engine::Layer::init()) return false;
    m_names = {"汉语", "English"};
    initUI();
    return true;
}

void LanguageConfigScene::initUI() {
    const engine::Size box = boxSize();
    const float cx = box.width / 2.0f;
    const float cy = box.height / 2.0f;
    m_englishBtn = languageButton("English");
    m_englishBtn->setPosition(engine::Vec2(cx, cy + 32.5f));
    m_englishBtn->setColor(kPlain);
    m_englishBtn->addClickEventListener([this](engine::Ref* sender) { englishcallback(sender); });
    addChild(m_englishBtn, 100);
    m_chineseBtn = languageButton("中文");
    m_chineseBtn->setPosition(engine::Vec2(cx, cy - 32.5f));
    m_chineseBtn->setColor(kChosen);
    m_chineseBtn->addClickEventListener([this](engine::Ref* sender) { chinesecallback(sender); });
    addChild(m_chineseBtn, 100);
    for (float dy : {65.0f, 0.0f, -65.0f}) {
        engine::Sprite* line = skinSprite("ui_setlanguage_line.png");
        line->setPosition(engine::Vec2(cx, cy + dy));
        addChild(line, 100);
    }
    m_englishHook = skinSprite("ui_languageselect_yellowhook.png");
    m_englishHook->setPosition(engine::Vec2(cx - 50.0f, cy + 32.5f));
    m_englishHook->setVisible(false);
    addChild(m_englishHook, 100);
    m_chineseHook = skinSprite("ui_languageselect_yellowhook.png");
    m_chineseHook->setPosition(engine::Vec2(cx - 50.0f, cy - 32.5f));
    addChild(m_chineseHook, 100);
}

void LanguageConfigScene::onEnter() {
    SettingsPanel::onEnter();
    markLanguage(ConfigDataManager::getInstance()->getLanguageType() != LanguageChinese);
}

void LanguageConfigScene::onExit() {
    ConfigDataManager::getInstance()->SaveConfigJson("config.json");
    SettingsPanel::onExit();
}

void LanguageConfigScene::markLanguage(bool english) {
    m_englishBtn->setColor(english ? kChosen : kPlain);
    m_chineseBtn->setColor(english ? kPlain : kChosen);
    m_englishHook->setVisible(english);
    m_chineseHook->setVisible(!english);
}

bool LanguageConfigScene::changeLanguage(int language) {
    AudioCache::getInstance()->playEffect(kClickSound);
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (config->getLanguageType() == language) return false;
    config->setLanguageType(static_cast<eLanguageType>(language));
    CultrureService::getInstance()->init(config->fullPathForSkin(config->fullPathForLanguage("data.xml")));
    markLanguage(language != LanguageChinese);
    return true;
}

void LanguageConfigScene::englishcallback(engine::Ref*) {
    if (!changeLanguage(LanguageEnglish)) return;
    switchAfter(1);
}

void LanguageConfigScene::chinesecallback(engine::Ref*) {
    if (!changeLanguage(LanguageChinese)) return;
    switchAfter(2);
}

void LanguageConfigScene::switchAfter(int delays) {
    // The wait runs on the panel's scene, not on the panel: another row chosen meanwhile
    // takes the panel away, and the hub would stay in the old language.
    engine::Node* owner = getScene();
    replaceAfter(owner ? owner : this, delays);
}

void LanguageConfigScene::replaceAfter(engine::Node* owner, int delays) {
    owner->runAction(engine::Sequence::create(
        engine::DelayTime::create(kSwitchDelay), engine::CallFunc::create([owner, delays]() {
            if (delays > 1) {
                replaceAfter(owner, delays - 1);
            } else {
                engine::Director::getInstance()->replaceScene(LanguagePopMenu::createScene());
            }
        })));
}

void LanguageConfigScene::listInit() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    m_listView = engine::ui::ListView::create();
    m_listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    m_listView->setBounceEnabled(false);
    m_listView->setItemsMargin(0.0f);
    m_listView->setAnchorPoint(engine::Vec2::ZERO);
    m_listView->setInnerContainerSize(window);
    m_listView->setPosition(engine::Vec2(108.0f, -18.0f));
    m_listView->setContentSize(engine::Size(window.width / 2.0f, window.height / 3.0f + 30.0f));
    for (const std::string& name : m_names) {
        auto* row = engine::ui::ImageView::create(
            ConfigDataManager::getInstance()->fullPathForSkin("ui_lang_item.png"));
        auto* text = engine::ui::Text::create(name, kRegularFont, 22.0f);
        text->setTextColor(engine::Color4B(47, 252, 120, 255));
        text->setPosition(engine::Vec2(105.0f, 18.0f));
        row->addChild(text);
        m_listView->pushBackCustomItem(row);
    }
    m_listView->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType event) {
        listViewCallback(sender, static_cast<int>(event));
    });
    addChild(m_listView);
}

engine::Scene* LanguagePopMenu::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LanguagePopMenu* layer = LanguagePopMenu::create()) scene->addChild(layer);
    return scene;
}

float LanguagePopMenu::spinSeconds(int r) { return static_cast<float>(r % 100) / 100.0f + 1.0f; }

bool LanguagePopMenu::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Vec2 centre(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f);

    engine::Sprite* background = SettingsPanel::skinSprite("bg_onlyblackscene.png");
    background->setAnchorPoint(engine::Vec2::ZERO);
    background->setPosition(engine::Vec2::ZERO);
    AdaptUIManager::getInstance()->setFillScreen(background);
    addChild(background);

    engine::Label* label = engine::Label::createWithTTF(CultrureService::getInstance()->getString("Switch"),
                                                        SettingsPanel::kBoldFont, 30.0f);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setName("Switch");
    addChild(label, 10);

    m_spinner = SettingsPanel::skinSprite("ui_lang_white.png");
    m_spinner->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_spinner->setPosition(centre);
    addChild(m_spinner);
    // White on the white spinner cannot be read: the word stands under it.
    label->setPosition(centre - engine::Vec2(0.0f, m_spinner->getContentSize().height / 2.0f +
                                                       label->getContentSize().height / 2.0f + 10.0f));
    m_duration = spinSeconds(engine::Random::integer(0, 99));
    m_spinner->runAction(engine::Sequence::create(
        engine::RotateBy::create(m_duration, kDegreesPerSecond * m_duration), engine::CallFunc::create([]() {
            if (ConfigDataManager::getInstance()->getCarMode() == CarModeWirelessCar) {
                GameSceneManager::getInstance()->changeCurScene(StateWirelessCarControlLayer,
                                                                GameSceneManager::kTransitionMoveIn);
            } else {
                GameSceneManager::getInstance()->home();
            }
        })));
    return true;
}
