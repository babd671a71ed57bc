/*
 * Fills the hook tables of the lower classes with functions that call into the higher ones.
 * Installing only stores these functions: the singletons, the current scene and the open screens
 * are looked up when a hook runs, so nothing found at library load is kept. Where a hook needs a
 * screen that may not be open, it does nothing or answers null or false. Two adapters, for the
 * phone readings and the block editor, are static objects whose target pointer is renewed at each
 * request.
 */
#include "app/root/AppWiring.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/CubeCrossPlatform.h"
#include "app/GameSceneManager.h"
#include "app/GlobalFunction.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "app/UpdateNotesPopup.h"
#include "app/root/WirelessCarWiring.h"
#include "cards/ElementOperation.h"
#include "cards/ElementUnit.h"
#include "cards/ProgrammingActor47.h"
#include "cards/editor/ProgrammingGameScene.h"
#include "cards/editor/ProgrammingMusicLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "config/DataBaseManage.h"
#include "link/panels/BlueAutoConnectLayer.h"
#include "link/BlueNameData.h"
#include "link/BlueService.h"
#include "link/panels/BluetoothlistScene.h"
#include "net/screens/LoginHomeScene.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "net/UploadData.h"
#include "program/ProgrammingData.h"
#include "link/sensors/SensorTool.h"
#include "program/blocks/ElementBase.h"
#include "program/editor/InputValueLayer.h"
#include "program/editor/ProgrammingScene.h"
#include "sensors/NewSensorConfigScene.h"
#include "screens/mainmenu/MainScene.h"
#include "screens/mainmenu/NoticeLayer.h"
#include "screens/settings/SkinChooseScene.h"
#include "update/ProgressLayer.h"

namespace {

// The phone readings of the configuration's live sensor values, read through the link.
class LinkReadings : public ConfigDataManager::PhoneReadings {
public:
    // Not owned. The phoneReadings hook sets it before handing the object out and hands out null
    // when there is no link, so the methods below use it unchecked.
    BlueService* link = nullptr;

    bool isLocationEnable() override { return link->isLocationEnable(); }
    std::string gpslongitude(std::string key) override { return link->gpslongitude(std::move(key)); }
    std::string gpslatitude(std::string key) override { return link->gpslatitude(std::move(key)); }
    int getTimeHour() override { return link->getTimeHour(); }
    int getTimeMin() override { return link->getTimeMin(); }
    int getTimeSec() override { return link->getTimeSec(); }
    std::string lightSend(std::string key) override { return link->lightSend(std::move(key)); }
    std::string soundSend(std::string key) override { return link->soundSend(std::move(key)); }
};

// The block editor as a dragged block sees it.
class EditorOfBlocks : public ElementBase::Editor {
public:
    // Not owned, and renewed by the editor provider at each request; the provider answers null
    // instead of an adapter without a scene, so the calls below need no check.
    ProgrammingScene* scene = nullptr;

    engine::Node* getNodeProgrammingBg() const override { return scene->getNodeProgrammingBg(); }
    engine::Node* getNodeDeleteElement() const override { return scene->getNodeDeleteElement(); }
    ElementBase* getNodeBeginElement() const override { return scene->getNodeBeginElement(); }
    engine::Node* getPaletteArea() const override { return scene->getLvMenu(); }
    void setLvMenuBgVisible(bool visible) override { scene->setLvMenuBgVisible(visible); }
    void startDeleteAction() override { scene->startDeleteAction(); }
    void stopDeleteAction() override { scene->stopDeleteAction(); }
};

// The link's dialogs are the app's message box, over the running scene.
engine::Node* putUpPrompt(LinkPrompt prompt) {
    // Without a running scene there is nothing to hold the dialog, so the caller gets null and
    // neither callback is run from here.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // An empty callback becomes a null action, not an action wrapped round an empty std::function,
    // which would throw when called.
    auto action = [](std::function<void()> run) -> engine::ActionInstant* {
        return run ? engine::CallFunc::create(std::move(run)) : nullptr;
    };
    // The prompt is taken by value so that its texts and callbacks can be moved out here.
    // Afterwards only buttons, backKeyConfirms and zOrder may still be read from it.
    PopMenu* dialog =
        PopMenu::create(std::move(prompt.title), std::move(prompt.content), std::move(prompt.confirmText),
                        std::move(prompt.cancelText), static_cast<int>(prompt.buttons),
                        action(std::move(prompt.onConfirm)), action(std::move(prompt.onCancel)));
    if (!dialog) return nullptr;
    if (prompt.backKeyConfirms) dialog->setBackKeyPressesConfirm();
    scene->addChild(dialog, prompt.zOrder);
    // The dialog is already a child of the scene; the pointer lets the caller reach it and must
    // not be added a second time.
    return dialog;
}

void wireFramework() {
    GameSceneManager::Hooks& scenes = GameSceneManager::hooks();
    // The returned instance is dropped: the hook calls getInstance only for what that call itself
    // does.
    scenes.prepareData = [] { ElementOperation::getInstance(); };
    scenes.restoreSignIn = [] { return LoginService::getInstance()->restoreSavedSignIn(); };

    GlobalFunction::hooks().colorProgram = [](MyGLProgram::ColorType kind) -> engine::GLProgram* {
        ProgrammingData* store = ProgrammingData::getInstance();
        switch (kind) {
            case MyGLProgram::ColorNormal:
                return store->getColorNormal();
            case MyGLProgram::ColorAvgBlackWhite:
                return store->getColorAvgBlackWhite();
            case MyGLProgram::ColorContrary:
                return store->getColorContrary();
            default:
                // Kinds without a case get null, so a caller must be ready for no program.
                return nullptr;
        }
    };
}

void wireStores() {
    ConfigDataManager::Hooks& config = ConfigDataManager::hooks();
    config.networkType = [] { return CubeCrossPlatform::getInstance()->isNetWorkReach(); };
    config.setLastVersion = [](bool last) { NetRequest::getInstance()->setLastVersion(last); };
    config.firmwareListAnswered = [] {
        // Asks for the existing instance only, so a list that arrives while there is no link is
        // dropped here.
        if (BlueService* link = BlueService::existingInstance()) link->firmwareListAnswered();
    };
    config.installedFirmware = [](int kind) {
        BlueService* link = BlueService::getInstance();
        // No link gives an empty string, the same type as the version texts below, which keeps the
        // lambda's deduced return type the same on each path.
        if (!link) return std::string();
        // Kind 1 gives the balance version and 2 the voice version; any other number, 0 included,
        // falls through to the CC version.
        return kind == 1   ? link->getVersionFirmStrBalance()
               : kind == 2 ? link->getVersionFirmStrVoice()
                           : link->getVersionFirmStrCC();
    };
    config.showPromptList = [](const std::string& text) { UpdateNotesPopup::show(text); };
    // The reference in the written return type matters here and in boardTypes: a deduced type
    // would drop it and return a copy, and changes made through the hook would miss the list that
    // SensorTool holds.
    config.sensorList = []() -> std::vector<Sensor>& { return SensorTool::getInstance()->getSensorList(); };
    config.boardTypes = []() -> std::map<int, int>& { return SensorTool::getInstance()->getMapBoardType(); };
    config.serverAddress = [](std::string address) {
        return NetRequest::getInstance()->replaceString(std::move(address));
    };
    config.phoneReadings = []() -> ConfigDataManager::PhoneReadings* {
        // One object serves each request, so a pointer kept from an earlier call sees the link of
        // the latest one. It is made at the first request, not when the hooks are installed.
        static LinkReadings readings;
        readings.link = BlueService::getInstance();
        return readings.link ? &readings : nullptr;
    };

    DataBaseManage::Hooks& table = DataBaseManage::hooks();
    table.uploadArchives = [] { UploadData::getInstance()->upArchives(); };
    table.askArchives = [](UpDataType* task) { UploadData::getInstance()->askArchives2(task); };
}

void wireLinks() {
    BlueService::Hooks& link = BlueService::hooks();
    // The link hands each raw frame on as a bare pointer without a length, so the two frame hooks
    // below add no bounds of their own; reading it correctly is left to ProgrammingData.
    link.programSensorRegisters = [] { return ProgrammingData::getInstance()->getVecSensor(); };
    link.programValueReported = [](unsigned char* frame) {
        ProgrammingData::getInstance()->CallbackValue(frame);
    };
    link.programAsksPhoneValue = [](unsigned char* frame) {
        ProgrammingData::getInstance()->RequestVirtualSensorCommand(frame);
    };
    link.cardModeLeft = [] { ElementOperation::getInstance()->resetItemToggle(); };
    link.askFirmwareList = [] { NetRequest::getInstance()->firmWarePush(); };
    link.reportSerialNumber = [] { NetRequest::getInstance()->qvLoginHttpPost("", "", "", "", "sn"); };
    link.showInDeviceList = [](std::string address) {
        BlueNameData* names = BlueNameData::getInstance();
        BluetoothlistScene* list = names ? names->getCurBluetoothlistLayer() : nullptr;
        // False tells the link that no device list took the address; true means it was passed to
        // an open list, not that a new row appeared.
        if (!list) return false;
        list->addBluetoothList(std::move(address));
        return true;
    };
    link.showInAutoConnect = [](std::string address) {
        BlueNameData* names = BlueNameData::getInstance();
        BlueAutoConnectLayer* panel = names ? names->getBlueAutoConnectLayer() : nullptr;
        // Works as showInDeviceList does, but for the auto-connect panel; the two are looked up
        // separately, so one can answer true while the other answers false.
        if (!panel) return false;
        panel->addBluetoothList(std::move(address));
        return true;
    };
    link.wrongSocketReported = [] {
        if (QVBaseLayer* bar = GameSceneManager::getInstance()->getCurBaseLayer()) bar->toInsertMouth();
    };
    // The link and the sensor tool share this function, so a change to the dialog shows in both.
    link.showPrompt = &putUpPrompt;
    link.sensorProgress = [](std::string tipText, int lineCount) -> engine::Node* {
        return ProgressLayer::create(std::move(tipText), ProgressLayer::kKindSensor, lineCount);
    };

    // Returns the map by reference for the same reason as sensorList: the caller works on the map
    // of ProgrammingData itself.
    SensorTool::hooks().boards = []() -> std::map<std::string, int>& {
        return ProgrammingData::getInstance()->getMapBoardS();
    };
    SensorTool::hooks().showPrompt = &putUpPrompt;
}

void wireProgram() {
    ElementBase::setPopupFactory(&InputValueLayer::openForParameter);
    ElementBase::setEditorProvider([]() -> ElementBase::Editor* {
        static EditorOfBlocks editor;
        // Renewed at each request because the current scene changes. An adapter pointer should be
        // used at once and not kept: after the scene is gone, a later request answers null but
        // leaves the shared object with a null scene.
        editor.scene = GameSceneManager::getInstance()->getCurProgrammingScene();
        return editor.scene ? &editor : nullptr;
    });
}

void wireCards() {
    // The melody card opens its editor over the scene built last.
    ProgrammingActor47::openEditorHook() = [](ElementUnit* card) {
        engine::Scene* scene = GameSceneManager::getInstance()->curScene;
        if (scene == nullptr || card == nullptr) return;
        // The editor is made for this one card and added only if creation succeeded, at z-order
        // 100.
        if (ProgrammingMusicLayer* editor = ProgrammingMusicLayer::create(card)) scene->addChild(editor, 100);
    };
    // The sensor setup's guide ends in the card editor it has just opened, which plays
    // its sensor guide.
    NewSensorConfigScene::guideAnimationHook() = [](int n) {
        engine::Scene* scene = GameSceneManager::getInstance()->curScene;
        if (scene == nullptr) return;
        // Looks at the direct children only and stops at the first card editor, so one guide
        // starts even if the scene held two; with none the request is dropped.
        for (engine::Node* child : scene->getChildren()) {
            if (auto* editor = dynamic_cast<ProgrammingGameScene*>(child)) {
                editor->guideAnimation(n);
                return;
            }
        }
    };
}

void wireNet() {
    LoginService::Hooks& login = LoginService::hooks();
    // The service holds its screens as nodes; only the screens it registers reach it.
    login.setLoginMenuEnabled = [](engine::Node* screen, bool enable) {
        // Inside the lambda, login is the cast screen and hides the hook table of the same name,
        // which is not captured. The cast gives null for a null screen or one of another class,
        // and the call is then skipped.
        if (auto* login = dynamic_cast<LoginHomeScene*>(screen)) login->setMenuIsEnable(enable);
    };
    login.removeLoginMask = [](engine::Node* screen, int code) {
        if (auto* login = dynamic_cast<LoginHomeScene*>(screen)) login->removeLayerMask(code);
    };
    login.loginFailed = [](engine::Node* screen) {
        if (auto* login = dynamic_cast<LoginHomeScene*>(screen)) login->loginFalied();
    };
    login.showUpdatePrompt = [](engine::Node* screen, std::string content, std::string url) {
        // Here the screen must be the main menu, not the login screen as in the three hooks above;
        // for another screen the content and url are dropped.
        if (auto* menu = dynamic_cast<MainScene*>(screen))
            menu->addprompt(std::move(content), std::move(url), nullptr, 0);
    };

    NetRequest::Hooks& client = NetRequest::hooks();
    client.noticePicturesReady = [](engine::Node* popup) {
        // The popup may be null or of another class by the time its pictures arrive in the
        // argument; the cast turns both into no action.
        if (auto* notice = dynamic_cast<NoticeLayer*>(popup)) notice->addNoticePage();
    };
    // The three skin hooks take the chooser by its own type and call it directly, so the caller
    // must pass a live one.
    client.skinProgress = [](SkinChooseScene* chooser, std::string id, float percent) {
        chooser->barSetPercent(std::move(id), percent);
    };
    client.skinRemoved = [](SkinChooseScene* chooser, std::string id) {
        chooser->deleteSkinbyId(std::move(id));
    };
    client.skinDownloaded = [](SkinChooseScene* chooser, std::string id) {
        chooser->downFinish(std::move(id));
    };
}

}  // namespace

void AppWiring::install() {
    // Each step fills its own tables and none runs a hook set by another. The wireless hooks are
    // installed from here as well, because the library-load initialiser in AppDelegate.cpp calls
    // this method alone.
    wireFramework();
    wireStores();
    wireLinks();
    wireProgram();
    wireCards();
    wireNet();
    WirelessCarWiring::install();
}
