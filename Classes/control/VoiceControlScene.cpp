/*
 * Runs a push-to-talk screen: pressing the talk button starts a recognition, releasing it stops or
 * cancels it, and the outcome arrives through one of the result callbacks. These all pass through
 * afterResult, which stores the kind of result and hands the text to pushChatForView; that picks a
 * reply and adds a page with two bubbles to the chat list. The seconds left live in a file-level
 * value that update lowers while the countdown label is visible. m_isFreeRecognizer and
 * m_isReplyPending hold back new presses. init has to build the layout before it fills the help
 * list and fits the widgets.
 */
#include "control/VoiceControlScene.h"

#include <cmath>
#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/ChatBoxLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "control/CustomLayer.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "net/LoginService.h"
#include "link/sensors/SensorTool.h"

namespace {

constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
// Key of the repeating timer; init schedules and the destructor unschedules under this same key.
constexpr const char* kCountdownTick = "voiceCountdown";
constexpr int kRippleTag = 1;
// Tag of the help panel's slide, so that a new slide can stop the one still running.
constexpr int kPanelSlideTag = 2;

// Seconds of listening left; one value for the whole screen class.
float g_countdown = VoiceControlScene::kCountdownStart;

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// Formats with one decimal, so 3.14 gives "3.1" and the starting value gives "5.0".
std::string countdownText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.01f", value);
    return buffer;
}

void styleScrollBar(engine::ui::ListView* list) {
    list->setScrollBarEnabled(true);
    list->setScrollBarColor(engine::Color3B(255, 255, 255));
    list->setScrollBarOpacity(25);
    list->setScrollBarPositionFromCornerForVertical(engine::Vec2(6.0f, 6.0f));
}

}  // namespace

float VoiceControlScene::getCountdown() { return g_countdown; }

engine::Scene* VoiceControlScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // Order 0 puts the screen below the title bar, which gets order 2. If one of the two can't be
    // created, the scene is still returned with the other.
    if (VoiceControlScene* layer = VoiceControlScene::create()) scene->addChild(layer, 0);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(text("Speech recognition"));
        scene->addChild(bar, 2);
    }
    return scene;
}

VoiceControlScene* VoiceControlScene::create() { return engine::createAndInit<VoiceControlScene>(); }

VoiceControlScene::~VoiceControlScene() {
    clearChatTable();
    BlueService* link = BlueService::getInstance();
    // Sends a neutral command for the current mode, so that the last motion of a chat entry isn't
    // the last thing this screen sends. 128 is the zero point for move and move1: the chat steps
    // add 128 to their values, so a speed of 0 goes out as 128. The third mode takes plain zeros.
    switch (ConfigDataManager::getInstance()->getModeType()) {
        case ModeSelfBalancing:
            link->move1(128, 128);
            break;
        case ModeFreeControl:
            link->move(128, 128, false, false);
            break;
        case ModeGoAnywhere:
            link->moveSuvStrAndMotor(0, 0, 0, 0, 0, 0, 0, 0.0f);
            break;
        default:
            break;
    }
    LoginService* login = LoginService::getInstance();
    // A screen built meanwhile keeps its own registration.
    if (login->getCurVoConScene() == this) login->setCurVoConScene(nullptr);
    unschedule(kCountdownTick);
}

bool VoiceControlScene::init() {
    if (!engine::Layer::init()) return false;
    m_fCommandIndex = 0;
    m_isChatAction = false;
    LoginService* login = LoginService::getInstance();
    // Both calls come before pushInstruction, which copies the hint and reply lists held by the
    // login service.
    login->setLanguages();
    login->loadingVoiceCommand();
    m_warRemainer.clear();
    m_dialogueVoice.clear();
    m_insetX = 30.0f;
    m_insetY = 45.0f;
    m_curPage = nullptr;
    m_isFreeRecognizer = true;
    m_isReplyPending = false;
    // Ticks every 0.1 s for the life of the screen. The label doesn't exist yet at this point, and
    // update returns at once while it is null or hidden.
    schedule([this](float dt) { update(dt); }, 0.1f, kCountdownTick);
    login->setCurVoConScene(this);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode key, engine::Event* e) {
        onKeyPressed(key, e);
    };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event* e) {
        onKeyReleased(key, e);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    buildLayout();

    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    m_countdownLabel = engine::Label::createWithTTF("6", kFont, 32.0f);
    m_countdownLabel->setPosition(origin + engine::Vec2(visible.width / 2.0f, visible.height / 2.0f));
    m_countdownLabel->setColor(engine::Color3B(208, 85, 78));
    // Opacity 0 keeps the number from being drawn even when the label is visible. The visible flag
    // still matters, because update uses it as the switch that lets the countdown run.
    m_countdownLabel->setOpacity(0);
    addChild(m_countdownLabel, 10000);
    m_voiceKinds = VoiceNotPerform;
    // The value outlives a single screen, so a new screen must set it back or it would go on from
    // what the last one left.
    g_countdown = kCountdownStart;
    m_countdownLabel->setVisible(false);
    m_countdownLabel->setString(countdownText(g_countdown));

    // Needs the help panel found by buildLayout, since the hints become rows of its list.
    pushInstruction();
    initHumanRobotChatMap();
    fitLayout();
    return true;
}

void VoiceControlScene::buildLayout() {
    m_root = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    // Without a layout init still succeeds, but the widget pointers taken from it stay null. This
    // is why the other methods test them before use.
    if (!m_root) {
        engine::log("VoiceControlScene: layout %s could not be loaded", kLayout);
        return;
    }
    addChild(m_root);
    m_maskHolder = m_root->getChildByName("Node_mask");
    m_voiceBtn = m_root->getChildByName<engine::ui::Button*>("Button_2");
    m_rippleHolder = m_voiceBtn ? m_voiceBtn->getChildByName("Node_1") : nullptr;
    m_ripple = m_rippleHolder ? m_rippleHolder->getChildByName<engine::Sprite*>("Sprite_2") : nullptr;
    m_helpPanel = m_root->getChildByName("Node_2");
    m_helpBtn = m_root->getChildByName<engine::ui::Button*>("Button_3");
    auto* backBtn = m_root->getChildByName<engine::ui::Button*>("Button_1");
    auto* closeBtn = m_helpPanel ? m_helpPanel->getChildByName<engine::ui::Button*>("Button_close") : nullptr;
    const auto click = [this](engine::Ref* sender) { buttonCallback(sender); };
    for (auto [button, name] : {std::make_pair(backBtn, "backBtn"), std::make_pair(m_helpBtn, "helpBtn"),
                                std::make_pair(closeBtn, "closeBtn")}) {
        if (!button) continue;
        // The new names are what buttonCallback tells the buttons apart by, and fitLayout looks up
        // "backBtn" and "closeBtn" too. A rename here has to be made in both places.
        button->setName(name);
        button->addClickEventListener(click);
    }
    if (m_voiceBtn) {
        // Takes raw touch events instead of clicks, because the press and the release each have
        // their own work in voiceBtnCallback.
        m_voiceBtn->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                voiceBtnCallback(sender, type);
            });
    }
    m_hintText = m_root->getChildByName<engine::ui::Text*>("Text_1");
    if (m_hintText) m_hintText->setString(text("Pressbuttontalk"));
    m_chatList = m_root->getChildByName<engine::ui::ListView*>("ListView_1");
    if (m_chatList) styleScrollBar(m_chatList);
}

// Places and scales the widgets for the visible area. It must run after buildLayout, which finds
// and renames the nodes, and it also works out the two numbers the help panel's slide depends on.
void VoiceControlScene::fitLayout() {
    if (!m_root) return;
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    adapt->setToScreenCentor(m_root);
    if (engine::Node* background = m_root->getChildByName("Image_bg")) adapt->setFillScreen(background);
    for (const char* name : {"Text_1", "Button_2", "Button_1"}) {
        if (engine::Node* node = m_root->getChildByName(name)) adapt->setScaleScreenMin(node, true);
    }
    if (engine::Node* back = m_root->getChildByName("backBtn")) {
        adapt->setScaleScreenMin(back, true);
        back->setPosition(adapt->getToLTInByDis(back, 55.0f, 55.0f, AnchorPointCenter));
    }
    if (m_helpBtn) {
        adapt->setScaleScreenMin(m_helpBtn, true);
        m_helpBtn->setPosition(adapt->getToRTInByDis(m_helpBtn, 55.0f, 55.0f, AnchorPointCenter));
    }
    if (m_chatList) {
        m_chatList->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        adapt->setScaleScreenMin(m_chatList, true);
        adapt->setWorldConentSize(m_chatList, engine::Size(visible.width, -1.0f));
    }
    if (!m_helpPanel) return;
    m_helpPanel->setPosition(adapt->getToRBInByDis(m_helpPanel, 0.0f, 0.0f, AnchorPointOwn));
    const float s = adapt->setScaleScreenMin(m_helpPanel, true).x;
    engine::Node* image = m_helpPanel->getChildByName("Image_4");
    // The scale is a divisor below, so zero or less ends the fitting here.
    if (!image || s <= 0.0f) return;
    adapt->setWorldConentSize(image, engine::Size(-1.0f, visible.height));
    const engine::Size size = image->getContentSize();
    // The close button is a child of the scaled panel, so the margin is divided by the scale to
    // come out as 55 outside it. With s = 0.5 the offset is 110 inside the panel, which shows as
    // 55.
    if (engine::Node* close = m_helpPanel->getChildByName("closeBtn"))
        close->setPosition(engine::Vec2(size.width - 55.0f / s, size.height - 55.0f / s));
    if (engine::Node* hints = m_helpPanel->getChildByName("ListView_2"))
        hints->setPositionY(0.72f * size.height);
    // The width is turned into the units the panel itself moves in, and the shown place lies that
    // far left of the resting one. An image 800 wide at s = 0.5 gives a slide of 400; a panel
    // resting at x = 1280 is then shown at 880.
    m_panelSlideWidth = size.width * s;
    m_panelShownX = m_helpPanel->getPositionX() - m_panelSlideWidth;
}

void VoiceControlScene::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

// Releasing any key leaves for the main scene, since the key code isn't looked at. Presses do
// nothing.
void VoiceControlScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    GameSceneManager::getInstance()->changeCurScene(StateMainScene, 0);
}

// Common path of the result callbacks. The work waits kResultDelay as an action on this node, so
// the lambda holds its own copies of the kind and the text.
void VoiceControlScene::afterResult(voiceInstKinds kind, std::string said) {
    runAction(engine::Sequence::create(engine::DelayTime::create(kResultDelay),
                                       engine::CallFunc::create([this, kind, said] {
                                           // A further no-network result while one is shown stays silent.
                                           if (kind == VoiceNoNetwork && getVoiceKinds() == VoiceNoNetwork)
                                               return;
                                           // The kind has to be stored first: pushChatForView asks
                                           // for a reply, and getYourChatCommand picks the random
                                           // reply list by m_voiceKinds.
                                           setVoiceKinds(kind);
                                           pushChatForView(said);
                                           // From here the next press may start a new recognition.
                                           m_isFreeRecognizer = true;
                                       }),
                                       nullptr));
}

// The result callbacks differ only in the kind they pass. Its number is also the index of the
// reply list in m_dialogueVoice, so VoiceInvalid, 3, draws from the fourth list.
void VoiceControlScene::notConnectCallback(std::string said) {
    afterResult(VoiceNotConnect, std::move(said));
}
void VoiceControlScene::performCallback(std::string said) { afterResult(VoicePerform, std::move(said)); }
void VoiceControlScene::notPerformCallback(std::string said) {
    afterResult(VoiceNotPerform, std::move(said));
}
void VoiceControlScene::invalidCallback(std::string said) { afterResult(VoiceInvalid, std::move(said)); }
void VoiceControlScene::noNetworkCallback(std::string said) { afterResult(VoiceNoNetwork, std::move(said)); }

void VoiceControlScene::voiceBtnCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    using Touch = engine::ui::Widget::TouchEventType;
    switch (type) {
        case Touch::BEGAN: {
            SensorTool* sensors = SensorTool::getInstance();
            sensors->setIsShowAuido(true);
            sensors->showTipAudio();
            // While the reply bubble is still to come, a press plays the tip but starts no
            // recognition. Its release still runs the branch below, where cancelVoice returns at
            // once if the recogniser is free.
            if (!m_isReplyPending) listenerVoice();
            break;
        }
        case Touch::MOVED:
            break;
        case Touch::ENDED:
        case Touch::CANCELED: {
            // Time held is the start value less what is left, so it must be read before resumeData
            // puts the countdown back. With 3.8 left the press lasted 1.2 s and the recognition is
            // stopped for its result; with 4.6 left it lasted 0.4 s, under kShortestTalk, and is
            // cancelled.
            const float held = std::fabs(kCountdownStart - g_countdown);
            removeSpecialEffects();
            if (held > kShortestTalk) {
                stopVoice();
            } else {
                cancelVoice();
            }
            resumeData();
            break;
        }
    }
}

void VoiceControlScene::listenerVoice() {
    addSpecialEffects();
    LoginService* login = LoginService::getInstance();
    // Claims the recogniser, so that another press before the result arrives doesn't start a
    // second recognition. afterResult or cancelVoice gives it back.
    if (m_isFreeRecognizer) {
        m_isFreeRecognizer = false;
        login->speechRecogition();
    }
    login->stopSpeaking();
    // The hint goes at the first press, and nothing in this class shows it again.
    if (m_hintText) m_hintText->setVisible(false);
    if (m_voiceBtn) m_voiceBtn->setVisible(true);
    if (m_rippleHolder) m_rippleHolder->setVisible(true);
    // Making the label visible is what starts the countdown.
    m_countdownLabel->setVisible(true);
}

void VoiceControlScene::stopVoice() {
    // The result follows through a callback, which frees the recogniser.
    if (!m_isFreeRecognizer) LoginService::getInstance()->voiceStop();
}

// Unlike stopVoice, this frees the recogniser itself and waits for no callback. If no recognition
// is under way it does nothing.
void VoiceControlScene::cancelVoice() {
    if (m_isFreeRecognizer) return;
    m_isFreeRecognizer = true;
    LoginService::getInstance()->voiceCancel();
}

// Ends a countdown and readies the next one. Hiding the label stops update from counting. It is
// called on release, when the time runs out and when a result is shown, so it has to stand being
// called twice in a row.
void VoiceControlScene::resumeData() {
    g_countdown = kCountdownStart;
    if (!m_countdownLabel) return;
    m_countdownLabel->setVisible(false);
    m_countdownLabel->setString(countdownText(g_countdown));
}

// Shows the value, then tests it, then lowers it, so the first tick shows the full 5.0. At 0.1 s a
// tick, about 50 ticks use up the time and a following one ends the listening.
void VoiceControlScene::update(float dt) {
    if (!m_countdownLabel || !m_countdownLabel->isVisible()) return;
    m_countdownLabel->setString(countdownText(g_countdown));
    if (g_countdown <= 0.0f) {
        resumeData();
        // The recogniser stays claimed here: the flag is left alone, and the result callback that
        // follows sets it free.
        LoginService::getInstance()->voiceStop();
        return;
    }
    g_countdown -= dt;
}

void VoiceControlScene::addSpecialEffects() {
    if (!m_ripple) return;
    // An earlier run may have been stopped halfway, so scale and opacity are put back before the
    // new one starts.
    m_ripple->stopAllActions();
    m_ripple->setScale(1.0f);
    m_ripple->setOpacity(255);
    engine::Sprite* ripple = m_ripple;
    // Grows to three times the size in 0.8 s, snaps back and rests 0.25 s. The fade below has the
    // same timing, so each round of both takes 1.05 s and they stay in step.
    auto* grow = engine::Sequence::create(engine::ScaleTo::create(0.8f, 3.0f),
                                          engine::CallFunc::create([ripple] { ripple->setScale(1.0f); }),
                                          engine::DelayTime::create(0.25f), nullptr);
    auto* fade = engine::Sequence::create(engine::FadeOut::create(0.8f),
                                          engine::CallFunc::create([ripple] { ripple->setOpacity(255); }),
                                          engine::DelayTime::create(0.25f), nullptr);
    auto* forever = engine::RepeatForever::create(engine::Spawn::create(grow, fade, nullptr));
    forever->setTag(kRippleTag);
    m_ripple->runAction(forever);
}

// Hides only the ripple; the talk button stays in view. The sprite may keep a half-grown scale,
// which addSpecialEffects resets at the next press.
void VoiceControlScene::removeSpecialEffects() {
    if (m_ripple) m_ripple->stopAllActions();
    if (m_voiceBtn) m_voiceBtn->setVisible(true);
    if (m_rippleHolder) m_rippleHolder->setVisible(false);
}

// Appends to the lists and doesn't replace them, so init clears both beforehand. A second call
// would double the hints and add the rows again.
void VoiceControlScene::pushInstruction() {
    LoginService* login = LoginService::getInstance();
    for (const std::string& hint : login->getWarRemainer()) m_warRemainer.push_back(hint);
    for (const auto& list : login->getDialogueVoice()) m_dialogueVoice.push_back(list);
    addInstrution();
}

void VoiceControlScene::addInstrution() {
    auto* hints = m_helpPanel ? m_helpPanel->getChildByName<engine::ui::ListView*>("ListView_2") : nullptr;
    if (!hints) return;
    styleScrollBar(hints);
    const size_t n = m_warRemainer.size();
    const float width = hints->getContentSize().width;
    // Runs one past the last hint to add an empty closing row. Three hints give rows of 48, 66, 66
    // and 48, the last one blank; no hints give a single blank row.
    for (size_t i = 0; i <= n; ++i) {
        auto* row = engine::ui::Widget::create();
        row->setContentSize(engine::Size(width, i == 0 || i == n ? 48.0f : 66.0f));
        if (i < n) {
            engine::Label* hint = engine::Label::createWithTTF(m_warRemainer[i], kFont, 20.0f);
            // The text sits on the lower edge of its row, so it reaches into the row below. The
            // blank closing row leaves room for the last hint.
            hint->setPosition(engine::Vec2(width / 2.0f, 0.0f));
            row->addChild(hint);
        }
        hints->pushBackCustomItem(row);
    }
}

void VoiceControlScene::showHelpMask() {
    engine::log("showHelpMask");
    // Hidden until the panel has slid back, so help can't be asked for again from the button
    // meanwhile.
    if (m_helpBtn) m_helpBtn->setVisible(false);
    // The mask is found by its name, so a second call doesn't stack another one on the first.
    if (m_maskHolder && !m_maskHolder->getChildByName("colorMask")) {
        if (CustomLayer* mask = CustomLayer::create()) {
            mask->setName("colorMask");
            m_maskHolder->addChild(mask);
            mask->setPosition(
                AdaptUIManager::getInstance()->getToLBInByDis(mask, 0.0f, 0.0f, AnchorPointOwn));
            // While the help is out the back key closes it as its close button does, once.
            backkey::closeWith(mask, [this, mask] {
                backkey::keep(mask);
                hideHelpMask();
            });
        }
    }
    if (!m_helpPanel) return;
    // Only one slide may move the panel at a time, so one still running is stopped first.
    m_helpPanel->stopActionByTag(kPanelSlideTag);
    auto* slide = engine::MoveBy::create(kSlideTime, engine::Vec2(-m_panelSlideWidth, 0.0f));
    slide->setTag(kPanelSlideTag);
    m_helpPanel->runAction(slide);
}

void VoiceControlScene::hideHelpMask() {
    if (!m_helpPanel) return;
    m_helpPanel->stopActionByTag(kPanelSlideTag);
    auto* slide =
        engine::Sequence::create(engine::MoveBy::create(kSlideTime, engine::Vec2(m_panelSlideWidth, 0.0f)),
                                 engine::CallFunc::create([this] {
                                     // The button returns and the mask goes only once the panel
                                     // has slid away. If showHelpMask is called before that, it
                                     // stops this chain by its tag; neither step happens and the
                                     // mask still there is used again.
                                     if (m_helpBtn) m_helpBtn->setVisible(true);
                                     if (m_maskHolder) m_maskHolder->removeChildByName("colorMask");
                                 }),
                                 nullptr);
    slide->setTag(kPanelSlideTag);
    m_helpPanel->runAction(slide);
}

// Reads the position instead of a flag, with half a unit of tolerance for rounding. A panel still
// 100 units short of its place counts as not shown, and so does a missing panel.
bool VoiceControlScene::isShowMask() const {
    // The panel stands at its shown place once its slide has ended.
    return m_helpPanel && std::fabs(m_helpPanel->getPositionX() - m_panelShownX) < 0.5f;
}

void VoiceControlScene::buttonCallback(engine::Ref* sender) {
    AudioCache::getInstance()->playEffect("backbtn.wav", false, false);
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    // The names are those given in buildLayout. Any other name gets the click sound and nothing
    // more.
    const std::string name = node->getName();
    if (name == "closeBtn") {
        hideHelpMask();
    } else if (name == "backBtn") {
        // The speech service is shut down before the scene change is asked for.
        LoginService::getInstance()->deallocSpeech();
        GameSceneManager::getInstance()->changeCurScene(StateMainScene, 0);
    } else if (name == "helpBtn") {
        showHelpMask();
    }
}

void VoiceControlScene::pushChatForView(std::string said) {
    resumeData();
    // This does more than pick a text: it may also start the motions of a chat entry or send a
    // command, and it passes the reply to the login service. It comes before the list check, so
    // all that happens even without a chat list.
    const std::string reply = getYourChatCommand(said);
    removeSpecialEffects();
    if (!m_chatList) return;
    engine::Node* inner = m_chatList->getInnerContainer();
    const engine::Vec2 before = inner->getPosition();
    auto* page = engine::ui::Widget::create();
    // A page is as large as the list itself, so one exchange fills the view.
    page->setContentSize(m_chatList->getContentSize());
    m_curPage = page;
    m_chatList->pushBackCustomItem(page);
    // Stops the slide of the exchange before if it still runs. Its callback would otherwise put
    // the old bubble on m_curPage, which is already the new page.
    inner->stopAllActions();
    m_chatList->doLayout();
    // Starts the container one page lower than it stood and lets it glide to 0, which brings the
    // new page in. From y = 0 with a page 400 high it starts at -400 and rises for 0.32 s.
    inner->setPosition(engine::Vec2(before.x, before.y - page->getContentSize().height));
    inner->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.32f, engine::Vec2(0.0f, 0.0f)), engine::DelayTime::create(0.2f),
        engine::CallFunc::create([this, said, reply] {
            if (m_curPage) {
                ChatBoxLayer* bubble = ChatBoxLayer::create(said, true);
                const engine::Size b = bubble->getContentSize();
                const engine::Size list = m_chatList->getContentSize();
                // Puts the spoken text at the upper right. For a list of 600 by 400 and a bubble
                // of 200 by 60, the insets 30 and 45 give x = 600 - 100 - 30 = 470 and y = 400 -
                // 30 - 22.5 = 347.5.
                bubble->setPosition(engine::Vec2(list.width - b.width / 2.0f - m_insetX,
                                                 list.height - b.height / 2.0f - m_insetY / 2.0f));
                m_curPage->addChild(bubble);
            }
            // Holds back new presses until the reply bubble is added half a second later.
            m_isReplyPending = true;
            pushChatForMyselfCell(reply);
        }),
        nullptr));
}

void VoiceControlScene::pushChatForMyselfCell(std::string reply) {
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this, reply] {
                                           pushChatForYouselfCell(reply);
                                           // Cleared even if there was no page to put the bubble
                                           // on; otherwise the talk button would stay dead.
                                           m_isReplyPending = false;
                                       }),
                                       nullptr));
}

// Puts the reply at the lower left of the same page, across from the spoken text. A bubble of 200
// by 60 lands at x = 130, y = 52.5.
void VoiceControlScene::pushChatForYouselfCell(std::string reply) {
    if (!m_curPage) return;
    ChatBoxLayer* bubble = ChatBoxLayer::create(reply, false);
    const engine::Size b = bubble->getContentSize();
    bubble->setPosition(engine::Vec2(b.width / 2.0f + m_insetX, m_insetY / 2.0f + b.height / 2.0f));
    m_curPage->addChild(bubble);
}

// The table owns its entries, so they are deleted before the pointers are dropped. Chains already
// playing hold copies of their steps and don't depend on the entries.
void VoiceControlScene::clearChatTable() {
    for (auto& entry : m_chatMap) delete entry.second;
    m_chatMap.clear();
}
