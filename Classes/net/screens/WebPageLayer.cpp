/*
 * Runs a full-screen web page with a title strip, a back button and a loading indicator, in two
 * variants that differ through look() and addBottomButtons(). init() builds the surroundings and
 * stores the address; the web view is made and starts loading only in
 * onEnterTransitionDidFinish(), and its callbacks show or hide it and set m_isLoaded. Leaving goes
 * through backCallback(), which drops the web view and then either carries out the caller's action
 * or removes the layer. The page owns one reference to that action from init() until its
 * destructor.
 */
#include "net/screens/WebPageLayer.h"

#include "app/AdaptUIManager.h"
#include "app/BackKey.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "screens/start/SelectModeScene.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/WebView.h"
#include "net/NetRequest.h"

namespace {

constexpr const char kRegularFont[] = "fonts/LanTing_Regular.ttf";
constexpr const char kBoldFont[] = "fonts/LanTing_Bold.ttf";
constexpr float kButtonFontSize = 25.0f;
constexpr float kTitleFontSize = 24.0f;
constexpr float kIndicatorDelay = 1.6f;
constexpr int kTopZOrder = 10;
constexpr int kButtonZOrder = 100;
// Counts among the children of the page's parent, where the refusal question is added, so it has
// to beat whatever that parent holds.
constexpr int kRefuseDialogZOrder = 999999;
// In a scene of its own the page layer lies at 0, so the title bar is in front of the whole page,
// even of the page's children with higher orders.
constexpr int kTitleBarZOrder = 2;

using TouchType = engine::ui::Widget::TouchEventType;

// The part of the design area that the screen really shows, with its edges worked out. The origin
// need not be zero: with origin (0, 60) and size 1280 x 600 the top is 660 and midY is 360, so
// positions must start from these edges and not from the size alone.
struct Visible {
    engine::Vec2 origin;
    engine::Size size;
    float left() const { return origin.x; }
    float right() const { return origin.x + size.width; }
    float bottom() const { return origin.y; }
    float top() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2.0f; }
    float midY() const { return origin.y + size.height / 2.0f; }
};

Visible visible() {
    engine::Director* director = engine::Director::getInstance();
    return {director->getVisibleOrigin(), director->getVisibleSize()};
}

// Creates the page in two steps because init() takes arguments and calls look() and
// addBottomButtons(), which reach the variant's versions only once the object is fully
// constructed. The action's reference passes to the page in any case: a failed init() has already
// released it, and the caller must not release it again.
template <typename T>
T* createPage(std::string title, std::string url, engine::ActionInstant* action) {
    auto* layer = new T();
    if (layer->init(std::move(title), std::move(url), action)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Title and address are passed on as copies, since the title is needed twice, for the bar and for
// the page. If the page cannot be made the scene is still returned, without it.
template <typename T>
engine::Scene* pageScene(std::string title, std::string url, engine::ActionInstant* action) {
    engine::Scene* scene = engine::Scene::create();
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(title);
        scene->addChild(bar, kTitleBarZOrder);
    }
    if (T* layer = createPage<T>(title, url, action)) scene->addChild(layer, 0);
    return scene;
}

}  // namespace

WebPageLayer::~WebPageLayer() {
    // Gives back the reference taken over in init(). init() does not retain the action, so the
    // caller has to hand over one that it has retained.
    if (m_backAction) m_backAction->release();
}

void WebPageLayer::onEnter() { engine::Layer::onEnter(); }

// Claims every touch offered to it; together with the swallowing listener from init() this keeps
// touches from the nodes under the page.
bool WebPageLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void WebPageLayer::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

// Leaves the page as the back button does, if the variant allows it and the app is not in wireless
// car mode. The order of the checks matters for the exit flag: it is cleared only when the first
// two checks let the key through.
void WebPageLayer::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    if (!look().backKeyLeaves) return;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (config->getCarMode() == CarModeWirelessCar) return;
    // The flag uses up one key release: that release only clears it, and the next one leaves the
    // page.
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    goBack();
}

engine::ui::Button* WebPageLayer::textButton(const char* key) {
    engine::ui::Button* button = engine::ui::Button::create();
    button->setTitleText(CultrureService::getInstance()->getString(key));
    button->setTitleFontName(kRegularFont);
    button->setTitleColor(engine::Color3B::WHITE);
    button->setTitleFontSize(kButtonFontSize);
    return button;
}

bool WebPageLayer::init(std::string title, std::string url, engine::ActionInstant* action) {
    if (!engine::Layer::init()) {
        // Released here because m_backAction is not set yet, so the destructor that createPage()
        // runs next has nothing to release. There is no failing return after the action has been
        // stored.
        if (action) action->release();
        return false;
    }
    m_isLoaded = false;
    m_backAction = action;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    config->setPercentscene(1);
    const Look& own = look();

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyPressed(code, event);
    };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // A page that ignores the back key keeps it from the screen under it too: a question that
    // screen would open lay hidden under the page.
    if (!own.backKeyLeaves) backkey::keep(this);
    m_url = url;

    // Adds a listener to the layer that claims and swallows touches, either through onTouchBegan()
    // or with a plain true. With scene-graph priority the nodes drawn in front are asked first, so
    // the page's own buttons still get their touches before it.
    auto swallow = [this](bool ownBegan) {
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->setSwallowTouches(true);
        if (ownBegan) {
            touches->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
                return onTouchBegan(touch, event);
            };
        } else {
            touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        }
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    };
    swallow(true);

    const Visible area = visible();
    // Opaque and added first: the nodes added later with the same order, such as the back button,
    // are drawn over it.
    addChild(engine::LayerColor::create(engine::Color4B(25, 25, 25, 255), area.size.width, area.size.height));
    const std::string linePicture = config->fullPathForSkin("ui_line_setscene.png");
    engine::Sprite* line = engine::Sprite::create(linePicture);
    if (!line) {
        // Empty, but it asked for the picture: a missing one shows where it belongs.
        line = engine::Sprite::create();
        line->setTexture(linePicture);
    }
    line->setPosition(engine::Vec2(area.midX(), area.top() - 107.0f));
    addChild(line, 1);

    m_refreshBtn = textButton("refresh");
    m_refreshBtn->addTouchEventListener(
        [this](engine::Ref* sender, TouchType event) { refreshBtnClick(sender, event); });
    m_refreshBtn->setEnabled(false);
    m_refreshBtn->setVisible(false);
    // The bottom place is a quarter of the width from the left: 320 on an area 1280 wide. The
    // other place is in the title strip, where the anchor at the right edge lets a longer word
    // grow to the left.
    if (own.refreshAtBottom) {
        m_refreshBtn->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_refreshBtn->setPosition(engine::Vec2(area.left() + area.size.width * 0.25f, area.bottom() + 27.5f));
        addChild(m_refreshBtn, kButtonZOrder);
    } else {
        m_refreshBtn->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        m_refreshBtn->setPosition(engine::Vec2(area.right() - 25.0f, area.top() - 55.0f));
        addChild(m_refreshBtn);
    }
    // The variant's own buttons; m_url and the background are already in place at this point, the
    // back button is not.
    addBottomButtons();

    m_backBtn = engine::ui::Button::create(config->fullPathForSkin("button_common_back.png"),
                                           config->fullPathForSkin("button_back_002.png"));
    m_backBtn->setScale9Enabled(true);
    m_backBtn->setTag(kBackButtonTag);
    m_backBtn->setPosition(engine::Vec2(area.left() + 55.0f, area.top() - 55.0f));
    m_backBtn->addTouchEventListener([this](engine::Ref*, TouchType event) {
        if (event == TouchType::ENDED) goBack();
    });
    addChild(m_backBtn);
    // Must come after addChild(), since the button is looked up by its tag among the children. A
    // variant without a back button still has the node, hidden and disabled, so the layout steps
    // below need no special case.
    if (!own.backButtonShown) setBackbtnEnable(false);

    // The indicator appears only if the page takes longer than this delay: a page finished earlier
    // has set m_isLoaded, and showLoadingIndicator() then returns at once.
    runAction(engine::Sequence::create(engine::DelayTime::create(kIndicatorDelay),
                                       engine::CallFunc::create([this] { showLoadingIndicator(); })));

    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setScaleScreenMin(m_backBtn, true);
    adapt->setScaleByScreenWidth(line, false);
    const engine::Vec2 centre(0.5f, 0.5f);
    // The final places of the back button and the line, worked out after both have been scaled;
    // they replace the positions given when the nodes were created.
    m_backBtn->setPosition(adapt->getToLTInByDis(m_backBtn, 55.0f, 55.0f, centre));
    line->setPosition(adapt->getToLTInByDis(line, -1.0f, 110.0f, centre));

    // The title stands 55 below the top, the same height as the back button and the middle of the
    // 110 that the web view leaves free there.
    if (own.alwaysTitled || config->getCarMode() == CarModeWirelessCar) {
        swallow(false);
        engine::Label* label = engine::Label::createWithTTF(title, kBoldFont, kTitleFontSize);
        label->setPosition(engine::Vec2(area.midX(), area.top() - 55.0f));
        addChild(label, kTopZOrder);
    }
    return true;
}

void WebPageLayer::showLoadingIndicator() {
    // The delayed call may come after the page has finished, and then nothing would be left to
    // take the spinner away.
    if (m_isLoaded) return;
    const Visible area = visible();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const std::string spinnerPicture = config->fullPathForSkin("ui_lang_white.png");
    engine::Sprite* spinner = engine::Sprite::create(spinnerPicture);
    if (!spinner) {
        spinner = engine::Sprite::create();
        spinner->setTexture(spinnerPicture);
    }
    spinner->setScale(0.5f);
    // The finish callback finds the spinner by this name, so both places must use the same
    // constant.
    spinner->setName(kIndicatorName);
    spinner->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    spinner->setPosition(engine::Vec2(area.midX(), area.midY()));
    addChild(spinner, kTopZOrder);
    // 180 degrees a second, without end: one full turn every two seconds until the node is
    // removed.
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 180.0f)));
    engine::Label* label = engine::Label::createWithTTF(CultrureService::getInstance()->getString("Loading"),
                                                        kRegularFont, 20.0f);
    // The content size leaves the scale of 0.5 out of account: a picture 120 high puts the word
    // 120 - 55 = 65 below the middle.
    label->setPosition(engine::Vec2(area.midX(), area.midY() - (spinner->getContentSize().height - 55.0f)));
    addChild(label, kTopZOrder);
    AdaptUIManager::getInstance()->setScaleScreenMin(spinner, true);
    // Scaled with the screen as the spinner is: stretched to the screen's width, the
    // short word would be drawn across the whole screen.
    AdaptUIManager::getInstance()->setScaleScreenMin(label, true);
}

// Creates the web view once and starts the load. Waiting for the transition means that init()
// alone loads nothing; the check on m_page keeps the existing view, and what it shows, if the
// layer enters again.
void WebPageLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    if (m_page) return;
    const Visible area = visible();
    const Look& own = look();
    m_page = engine::ui::WebView::create();
    m_page->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    m_page->setColor(engine::Color3B::BLACK);
    m_page->setPosition(engine::Vec2(0.0f, own.pageBottom));
    // The height taken off covers the free strips above and below. On an area 750 high, a bottom
    // of 0 with 110 less gives 640, and a bottom of 82.5 with 192.5 less gives 557.5; both views
    // end at 640, 110 below the top.
    m_page->setContentSize(engine::Size(area.size.width, area.size.height - own.pageHeightLess));
    m_page->loadURL(m_url);
    m_curUrl = m_url;
    m_page->setVisible(false);
    m_page->setScalesPageToFit(false);
    // Runs for each load, also for links followed inside the page: the view is hidden until the
    // load is done, and true lets the load go on. m_page is checked because backCallback() sets it
    // to null.
    m_page->setOnShouldStartLoading([this](engine::ui::WebView*, const std::string&) {
        if (m_page) m_page->setVisible(false);
        return true;
    });
    m_page->setOnDidFinishLoading([this](engine::ui::WebView*, const std::string&) {
        if (m_page) m_page->setVisible(true);
        // Also holds back an indicator that is still waiting for its delay; one already shown is
        // removed by name on the next line.
        m_isLoaded = true;
        if (engine::Node* spinner = getChildByName(kIndicatorName)) spinner->removeFromParent();
    });
    // A failed load changes no state: the view stays hidden and m_isLoaded keeps its value, so an
    // indicator still waiting for its delay will appear if no load has finished before.
    m_page->setOnDidFailLoading([](engine::ui::WebView*, const std::string&) {});
    addChild(m_page, kTopZOrder);
}

void WebPageLayer::setBackbtnEnable(bool enable) {
    if (auto* back = getChildByTag(kBackButtonTag)) {
        back->setVisible(enable);
        if (auto* button = dynamic_cast<engine::ui::Button*>(back)) button->setEnabled(enable);
    }
}

void WebPageLayer::refreshBtnClick(engine::Ref*, TouchType event) {
    if (event != TouchType::ENDED) return;
    m_refreshBtn->setColor(engine::Color3B::WHITE);
    // Loads the address the page was opened with, not the one the user may have reached through
    // links.
    if (m_page) m_page->loadURL(m_url);
    m_curUrl = m_url;
}

// The way out for a user's touch or key, with the sound; backCallback() does the leaving itself
// and is silent.
void WebPageLayer::goBack() {
    AudioCache::getInstance()->playEffect("backbtn.wav");
    backCallback();
}

// With an action the layer is not removed here: taking the page away is up to the action. Without
// one the layer removes itself. In both cases the web view goes first, and the null pointer tells
// its callbacks that it is gone.
void WebPageLayer::backCallback() {
    if (m_page) {
        m_page->removeFromParent();
        m_page = nullptr;
    }
    if (m_backAction) {
        engine::log("backCallback");
        // The action may replace the scene and with it this layer.
        retain();
        // A CallFunc is carried out on the spot, so it needs no running node. Another kind of
        // action runs on the parent, which outlasts a removal of this layer, and as a clone, so
        // the stored action stays untouched for the destructor's release.
        if (auto* call = dynamic_cast<engine::CallFunc*>(m_backAction)) {
            call->execute();
        } else if (getParent()) {
            getParent()->runAction(m_backAction->clone());
        }
        // May drop the last reference and delete the layer, so no member may be used after it.
        release();
        return;
    }
    removeFromParent();
}

// ---- The web-page screen ----

UserWebView* UserWebView::create(std::string title, std::string url, engine::ActionInstant* action) {
    return createPage<UserWebView>(std::move(title), std::move(url), action);
}

engine::Scene* UserWebView::createScene(std::string title, std::string url, engine::ActionInstant* action) {
    return pageScene<UserWebView>(std::move(title), std::move(url), action);
}

const WebPageLayer::Look& UserWebView::look() const {
    // One shared constant, because look() returns a reference that must stay valid after the call.
    // The view starts at the bottom edge and leaves 110 free at the top.
    static const Look kLook{false, false, true, false, 0.0f, 110.0f, true};
    return kLook;
}

// ---- The agreement page ----

NewUserWebView* NewUserWebView::create(std::string title, std::string url, engine::ActionInstant* action) {
    return createPage<NewUserWebView>(std::move(title), std::move(url), action);
}

engine::Scene* NewUserWebView::createScene(std::string title, std::string url,
                                           engine::ActionInstant* action) {
    return pageScene<NewUserWebView>(std::move(title), std::move(url), action);
}

const WebPageLayer::Look& NewUserWebView::look() const {
    // The view starts 82.5 up to leave room for the bottom buttons; 192.5 is that strip plus the
    // same 110 at the top.
    static const Look kLook{true, true, false, true, 82.5f, 192.5f, false};
    return kLook;
}

// Places the two answers as mirror images: on an area 1000 wide "agree" is centred at 700 and
// "noagree" at 300. At 27.5 above the bottom both lie in the strip that the web view leaves free.
void NewUserWebView::addBottomButtons() {
    const Visible area = visible();
    m_agreeBtn = textButton("agree");
    m_agreeBtn->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_agreeBtn->setPosition(engine::Vec2(area.right() - area.size.width * 0.3f, area.bottom() + 27.5f));
    m_agreeBtn->addTouchEventListener(
        [this](engine::Ref* sender, TouchType event) { agreeBtnClick(sender, event); });
    addChild(m_agreeBtn, kButtonZOrder);
    m_noAgreeBtn = textButton("noagree");
    m_noAgreeBtn->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_noAgreeBtn->setPosition(engine::Vec2(area.left() + area.size.width * 0.3f, area.bottom() + 27.5f));
    m_noAgreeBtn->addTouchEventListener(
        [this](engine::Ref* sender, TouchType event) { noAgreeBtnClick(sender, event); });
    addChild(m_noAgreeBtn, kButtonZOrder);
}

// The page stays until the product-selection screen removes it on the answer.
void NewUserWebView::agreeBtnClick(engine::Ref*, TouchType event) {
    if (event != TouchType::ENDED) return;
    // The tip layer is shown only if the page was added directly to the product-selection screen;
    // under another parent just the policy update is sent.
    if (auto* host = dynamic_cast<SelectModeScene*>(getParent())) host->showTipLayer();
    NetRequest::getInstance()->updatePrivicayPolicyState();
}

void NewUserWebView::noAgreeBtnClick(engine::Ref*, TouchType event) {
    if (event != TouchType::ENDED) return;
    // Taken out of sight while the question is open, so that the web view does not lie over the
    // dialog.
    if (m_page) m_page->setVisible(false);
    CultrureService* texts = CultrureService::getInstance();
    engine::CallFunc* quit = engine::CallFunc::create([] { engine::Director::getInstance()->end(); });
    // Cancel brings the page back as it was, without a new load. The action uses this page from a
    // dialog that belongs to the parent, so the page has to stay alive while the question is open.
    engine::CallFunc* stay = engine::CallFunc::create([this] {
        if (m_page) m_page->setVisible(true);
    });
    PopMenu* dialog = PopMenu::create(texts->getString("prompt"), texts->getString("noagree_tip"),
                                      texts->getString("OK"), texts->getString("Cancel"), 2, quit, stay);
    // The dialog becomes a sibling in front of the page; a page without a parent takes it as its
    // own child.
    engine::Node* host = getParent() ? getParent() : this;
    if (dialog) host->addChild(dialog, kRefuseDialogZOrder);
}
