#include "screens/settings/ConfigScene.h"

#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "net/screens/UserCenterScene.h"
#include "screens/settings/AboutUsScene.h"
#include "screens/settings/AdvancedOtherSetting.h"
#include "screens/settings/AdvancedSetScene.h"
#include "screens/settings/LanguageConfigScene.h"
#include "screens/settings/ModeSwithScene.h"
#include "screens/settings/MusicConfigScene.h"
#include "screens/settings/SettingsPanel.h"
#include "sensors/SensorConfigScene.h"
#include "update/SystemUpdateScene.h"

namespace {

template <typename T>
engine::Node* makePanel() {
    return T::create();
}

}  // namespace

const std::vector<ConfigScene::Category>& ConfigScene::categories() {
    static const std::vector<Category> table = {
        {"personal Center", "icon_userCenter_gray.png", "icon_userCenter_yellow.png",
         &makePanel<UserCenterScene>, 0},
        {"Sound", "sound_set_gray.png", "sound_set_yellow.png", &makePanel<MusicConfigScene>, 0},
        {"mode switch", "ui_modeSwitchselect_grayball.png", "ui_modeSwitchselect_yellowball.png",
         &makePanel<ModeSwithScene>, 0},
        {"Language", "ui_languageselect_grayball.png", "ui_langeageselect_yellowball.png",
         &makePanel<LanguageConfigScene>, 0},
        {"Advanceing settings", "icon_setting_gray.png", "icon_setting_yellow.png",
         &makePanel<AdvancedOtherSetting>, 90},
        {"Advanced settings", "icon_advanced_graysettings.png", "icon_advanced_yellowsettings.png",
         &makePanel<AdvancedSetScene>, 90},
        {"System update", "icon_systemupdate_gray.png", "icon_systemudate_yellow.png",
         &makePanel<SystemUpdateScene>, 0},
        {"About us", "icon_aboutus_gray.png", "icon_aboutus_yellow.png", &makePanel<AboutUsScene>, 90},
    };
    return table;
}

int ConfigScene::entryIndex(int percentscene) {
    switch (percentscene) {
        case 0:
            return 0;
        case 1:
            return 7;
        case 2:
            return 6;
        case 3:
        case 4:
        case 5:
            return kAdvancedIndex;
        default:
            return -1;
    }
}

engine::Scene* ConfigScene::createScene() {
    engine::Scene* scene = SettingsPanel::sceneWith(nullptr, "Setting");
    if (ConfigScene* hub = ConfigScene::create()) scene->addChild(hub);
    return scene;
}

ConfigScene::ConfigScene() : SettingsHubLayer(categories(), 20.0f) {}
ConfigScene::~ConfigScene() = default;

bool ConfigScene::init() {
    if (!engine::Layer::init()) return false;
    addChild(ClipLayer::create(), 1024);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    buildFrame();
    LeftListInit();
    return true;
}

void ConfigScene::LeftListInit() {
    const int entry = entryIndex(ConfigDataManager::getInstance()->getPercentscene());
    buildList(entry);
    m_curIndex = 0;
    if (entry >= 0) {
        m_curIndex = entry;
        showPanel(entry);
        if (entry != 0) m_listView->jumpToBottom();
    }
    updateArrows();
}

void ConfigScene::rowChosen(int index) {
    if (index == kAdvancedIndex) {
        m_container->removeAllChildren();
        showPanel(index);
        return;
    }
    ConfigDataManager::getInstance()->setIsEnterOtherScene(true);
    m_container->removeAllChildren();
    if (index < static_cast<int>(categories().size())) {
        showPanel(index);
        return;
    }
    if (index != kSensorListIndex) return;
    // The older sensor list: not reachable from the eight rows.
    BlueService* link = BlueService::getInstance();
    if (link->getIsShakeHands()) {
        link->virtualSensorSwitchStateCallfunc(4);
        if (SensorConfigScene* panel = SensorConfigScene::create()) m_container->addChild(panel);
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(SettingsPanel::kDialogDelay),
                                       engine::CallFunc::create([]() {
                                           AudioCache::getInstance()->playEffect(SettingsPanel::kWarnSound);
                                           SettingsPanel::showNotConnected();
                                       })));
}

void ConfigScene::backBtnClick(engine::Ref*, int event) {
    if (event != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    AudioCache::getInstance()->playEffect(SettingsPanel::kBackSound);
    GameSceneManager::getInstance()->home();
}

void ConfigScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    AudioCache::getInstance()->playEffect(SettingsPanel::kBackSound);
    GameSceneManager::getInstance()->home();
}

bool ConfigScene::copyFile(const std::string& name) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string source = files->fullPathForFilename(name);
    const std::string bytes = files->getStringFromFile(source);
    FILE* out = std::fopen((files->getWritablePath() + name).c_str(), "w+");
    if (!out) return false;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    engine::log("%ld", static_cast<long>(bytes.size()));
    engine::log("%s", bytes.c_str());
    return written > 0;
}
