#include "link/panels/BluetoothlistScene.h"

#include <cstdio>

#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "link/BlueNameData.h"
#include "link/BlueService.h"

namespace {

constexpr const char* kRegularFont = "fonts/LanTing_Regular.ttf";
constexpr const char* kBoldFont = "fonts/LanTing_Bold.ttf";
const engine::Color4B kGreyText(204, 204, 204, 255);
constexpr int kFrontZOrder = -2;
constexpr int kBackZOrder = -100;
constexpr int kMaskZOrder = -200;
constexpr int kClearLayerZOrder = -1000;
constexpr int kClearLayerTag = -1000;

std::string countdownText(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%dS", seconds);
    return text;
}

BluePanelBase::Style listStyle() {
    BluePanelBase::Style style{};
    style.watchdogPeriod = BluetoothlistScene::kWatchdogPeriod;
    style.settingsHubRebuildsMenu = false;
    style.connectingFont = kRegularFont;
    style.connectingFontSize = 22.0f;
    style.scaleEffect = false;
    style.syncLayerTag = engine::Node::INVALID_TAG;
    style.registEndLog = "BluetoothlistScene:: Application_eventRegistEndCallfunc";
    return style;
}

}  // namespace

BluetoothlistScene::BluetoothlistScene() : BluePanelBase(listStyle()) {}

BluetoothlistScene::~BluetoothlistScene() = default;

engine::Scene* BluetoothlistScene::createScene() { return sceneWith<BluetoothlistScene>(); }

bool BluetoothlistScene::init() {
    m_acceptedWords = {"QVbot"};
    return BluePanelBase::init();
}

void BluetoothlistScene::initUI() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size window = director->getWinSize();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Vec2 centre(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
    const float top = origin.y + visible.height;
    CultrureService* texts = CultrureService::getInstance();

    addKeyboardListener();

    if (LayerMask* mask = LayerMask::create()) addChild(mask, kMaskZOrder);

    m_listView = makeListView();
    m_listView->setPosition(centre - engine::Vec2(188.0f, 80.0f));
    addChild(m_listView, kFrontZOrder);

    engine::Sprite* background = makeSprite(skin("bg_onlyblackscene.png"));
    const engine::Size picture = background->getContentSize();
    if (picture.width > 0.0f && picture.height > 0.0f) {
        background->setScale(window.width / picture.width, window.height / picture.height);
    }
    background->setPosition(centre);
    addChild(background, kBackZOrder);

    engine::Label* title =
        engine::Label::createWithTTF(texts->getString("Bluetooth devices"), kBoldFont, 24.0f);
    title->setTextColor(kGreyText);
    title->setPosition(centre.x, top - 55.0f);
    addChild(title, kFrontZOrder);

    m_ringButton = makeRingButton();
    m_ringButton->setPosition(centre.x, origin.y + 1.5f * m_ringButton->getContentSize().height);
    addChild(m_ringButton, kBackZOrder);

    engine::Label* countdown =
        engine::Label::createWithTTF(texts->getString("search again"), kRegularFont, 18.0f);
    countdown->setTextColor(kGreyText);
    countdown->setPosition(177.0f, 26.0f);
    m_ringButton->addChild(countdown, kBackZOrder, kRingLabelTag);

    m_backButton = makeBackButton();
    m_backButton->setPosition(origin.x + 55.0f, top - 55.0f);
    addChild(m_backButton, kBackZOrder);

    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 0)), kClearLayerZOrder, kClearLayerTag);
}

void BluetoothlistScene::onEnter() {
    engine::Layer::onEnter();
    BlueNameData::getInstance()->setCurBluetoothlistLayer(this);
}

void BluetoothlistScene::onEnterTransitionDidFinish() {
    BluePanelBase::onEnterTransitionDidFinish();
    m_searchCountdown = kEntrySearchSeconds;
    Refresh();
}

void BluetoothlistScene::onExit() {
    BluePanelBase::onExit();
    BlueNameData* names = BlueNameData::getInstance();
    if (names->getCurBluetoothlistLayer() == this) names->setCurBluetoothlistLayer(nullptr);
}

engine::Label* BluetoothlistScene::getCountdownLabel() const {
    return m_ringButton ? dynamic_cast<engine::Label*>(m_ringButton->getChildByTag(kRingLabelTag)) : nullptr;
}

std::string BluetoothlistScene::connectingText() const {
    return CultrureService::getInstance()->getString("Connecting device");
}

bool BluetoothlistScene::contains(std::string& name, std::vector<std::string> words) {
    for (std::string& word : words) {
        if (contains(name, word)) return true;
    }
    return false;
}

void BluetoothlistScene::Refresh() {
    BlueService* link = BlueService::getInstance();
    link->enableBluetooth();
    link->scan();
    clearSynchornization();
    setIsOnclick(false);
    if (engine::Label* label = getCountdownLabel()) label->setString(countdownText(m_searchCountdown));
    if (m_ringButton) m_ringButton->setTouchEnabled(false);
    unschedule(kScanKey);
    schedule([this](float dt) { searchTick(dt); }, 1.0f, kScanKey);
}

void BluetoothlistScene::searchTick(float /*dt*/) {
    --m_searchCountdown;
    if (m_searchCountdown > 0) {
        if (engine::Label* label = getCountdownLabel()) label->setString(countdownText(m_searchCountdown));
        return;
    }
    unschedule(kScanKey);
    setIsOnclick(true);
    BlueService::getInstance()->stopScan();
    if (engine::Label* label = getCountdownLabel()) {
        label->setString(CultrureService::getInstance()->getString("search again"));
    }
    if (m_ringButton) m_ringButton->setTouchEnabled(true);
}

void BluetoothlistScene::refushCallback(engine::Ref* /*sender*/, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::BEGAN) return;
    playEffect("wirelwss_btn_click.wav");
    m_searchCountdown = kRingSearchSeconds;
    Refresh();
}

void BluetoothlistScene::backBtnClick(engine::Ref* /*sender*/, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    playEffect("backbtn.wav");
    BlueRemove();
}

void BluetoothlistScene::addBluetoothList(std::string found) {
    std::string name;
    std::string address;
    if (!deviceOf(found, name, address)) return;
    if (!contains(name, m_acceptedWords)) return;
    for (const std::string& listed : m_addresses) {
        if (listed == address) return;
    }
    m_addresses.push_back(address);
    m_names.push_back(name);
    showBluetoothList(name, address);
}

void BluetoothlistScene::showBluetoothList(std::string /*name*/, std::string address) {
    appendDeviceRow(address, kRegularFont);
}

void BluetoothlistScene::selectedItemEvent(engine::Ref* /*sender*/, engine::ui::ListView::EventType type) {
    if (type != engine::ui::ListView::EventType::ON_SELECTED_ITEM_END) return;
    connectSelectedRow(true, true);
}

void BluetoothlistScene::disconnectedFiled() {
    playEffect("warn.wav");
    CultrureService* texts = CultrureService::getInstance();
    showDialog(
        texts->getString("Faild"), texts->getString("Cancel"), texts->getString("Re-connect"), 2, kDialogTag,
        [this] { BlueRemove(); }, [this] { backToList(); });
}

void BluetoothlistScene::backToList() {
    if (isEffectShown()) removeSpecialEffects();
    removeChildrenWithTag(kDialogTag);
    removeChildrenWithTag(kConnectMaskTag);
    if (m_ringButton) m_ringButton->setEnabled(true);
    if (m_backButton) m_backButton->setEnabled(true);
}
