/*
 * Builds the popup's window and pages, and moves between pages by two routes: a repeating timer
 * and a touch listener. init() puts up the window with its spinner; addNoticePage() swaps the
 * spinner for the pages, at once or when it is called later, and starts both routes. They share
 * m_pageNumber, which counts from 1, and refresBar() brings the highlighted dot and the enabled
 * page into line with it. A touch on the pages stops the timer until it ends, and a timer move in
 * progress refuses new touches. removeSelf() shrinks the window and then takes the layer off its
 * parent.
 */
#include "screens/mainmenu/NoticeLayer.h"

#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Application.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "net/NetRequest.h"

namespace {

constexpr const char* kLoadingName = "loading";
constexpr float kGrowSeconds = 0.4f;
constexpr float kShrinkSeconds = 0.3f;
constexpr float kPageShare = 0.95f;
// Pages stand 0.95 of the frame's width apart but are drawn 0.94 wide, which leaves a gap between
// neighbours: 6 units in a frame 600 wide.
constexpr float kButtonShare = 0.94f;
constexpr float kGapShare = 0.02f;

// If the direct load fails, an empty sprite is made and given the file as its texture, so callers
// place and scale the result without testing it for null.
engine::Sprite* sprite(const std::string& file) {
    engine::Sprite* s = engine::Sprite::create(file);
    if (!s) {
        s = engine::Sprite::create();
        s->setTexture(file);
    }
    return s;
}

// Only web links open in the browser; a notice may name anything.
bool isWebLink(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

// The listener's callbacks hold this, so it must not outlive the layer, whichever way the layer
// goes.
NoticeLayer::~NoticeLayer() { dropListener(); }

bool NoticeLayer::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    // The notices close by a touch beside them only: the back key stops here and does nothing.
    backkey::keep(this);
    return true;
}

void NoticeLayer::initUI() {
    addChild(LayerMask::create(), -1);
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();

    m_frame = sprite("notice/bg.png");
    m_frame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_frame->setPosition(engine::Vec2(origin.x + size.width / 2.0f, origin.y + size.height / 2.0f));
    AdaptUIManager::getInstance()->setMinScale(m_frame, true);
    addChild(m_frame);

    // This is the frame's unscaled size. Children are placed in these units and follow the frame's
    // scale, including the growing and shrinking animations.
    const engine::Size frameSize = m_frame->getContentSize();
    engine::LayerColor* loading =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), frameSize.width * m_frame->getScaleX(),
                                   frameSize.height * m_frame->getScaleY());
    loading->setName(kLoadingName);
    loading->setPosition(engine::Vec2::ZERO);
    m_frame->addChild(loading);
    engine::Sprite* spinner = sprite(ConfigDataManager::getInstance()->fullPathForSkin("ui_lang_white.png"));
    spinner->setPosition(
        engine::Vec2(loading->getContentSize().width / 2.0f, loading->getContentSize().height / 2.0f));
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 180.0f)));
    loading->addChild(spinner);

    // The fitted scale must be read before it is halved, because it is where the animation ends: a
    // fitted 0.8 starts at 0.4 and grows back to 0.8, slightly overshooting on the way.
    const float fitted = m_frame->getScaleX();
    m_frame->setScale(fitted * 0.5f);
    m_frame->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kGrowSeconds, fitted)));

    m_closeBtn = engine::ui::Button::create("notice/btn_returnN.png", "notice/btn_returnS.png");
    if (!m_closeBtn) m_closeBtn = engine::ui::Button::create();
    m_closeBtn->setName("btn_close");
    m_closeBtn->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_closeBtn->setPosition(engine::Vec2(frameSize.width, frameSize.height));
    m_closeBtn->addClickEventListener([this](engine::Ref*) { removeSelf(); });
    // Order 10 keeps the button above the pages and dots, which addNoticePage() adds to the same
    // frame later at the default order.
    m_frame->addChild(m_closeBtn, 10);

    if (NetRequest::getInstance()->getBIsNoticeDown()) addNoticePage();
}

// Undoes both the registration and the retain() made in addNoticePage(). The pointer is cleared
// afterwards, so removeSelf(), onExit() and the destructor can each call this in turn and only the
// first call acts.
void NoticeLayer::dropListener() {
    if (!m_listener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
    m_listener->release();
    m_listener = nullptr;
}

void NoticeLayer::addNoticePage() {
    // m_listener is overwritten below, so an earlier listener has to go first or it would stay
    // registered with nothing left to remove it by.
    dropListener();
    m_frame->removeChildByName(kLoadingName);
    NetRequest* net = NetRequest::getInstance();
    m_count = net->getINoticeCount();
    const engine::Size frameSize = m_frame->getContentSize();
    m_pageSize = engine::Size(frameSize.width * kPageShare, frameSize.height * kPageShare);

    // The window's own picture serves as the stencil, stretched to the page area. With the alpha
    // threshold set below, its transparent parts also cut the pages, not just its rectangle.
    engine::Scale9Sprite* stencil = engine::Scale9Sprite::create("notice/bg.png");
    if (!stencil) stencil = engine::Scale9Sprite::create();
    stencil->setContentSize(m_pageSize);
    stencil->setPosition(engine::Vec2(m_pageSize.width / 2.0f, m_pageSize.height / 2.0f));
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setName("clip");
    clip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    clip->setContentSize(m_pageSize);
    clip->setPosition(engine::Vec2(frameSize.width / 2.0f, frameSize.height / 2.0f));
    clip->setAlphaThreshold(0.05f);
    m_frame->addChild(clip);
    m_strip = engine::Node::create();
    m_strip->setName("strip");
    m_strip->setPosition(engine::Vec2::ZERO);
    clip->addChild(m_strip);

    // The folder and the name are joined as they are, so the folder must end with its separator.
    // Pictures are numbered from 0, and the same number becomes the page's tag and the index of
    // its link.
    const std::string folder = NetRequest::noticeFolder();
    for (int i = 0; i < m_count; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "notice_%d.png", i);
        const std::string file = folder + name;
        engine::ui::Button* page = engine::ui::Button::create(file, file, file);
        if (!page) page = engine::ui::Button::create();
        page->setScale9Enabled(true);
        page->setContentSize(engine::Size(frameSize.width * kButtonShare, frameSize.height * kButtonShare));
        page->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Centres lie half a page in, then one page apart: with pages 570 wide they are at 285,
        // 855 and 1425. Moving the strip by -570 therefore brings the second page to where the
        // first one was.
        page->setPosition(engine::Vec2(m_pageSize.width * (i + 0.5f), m_pageSize.height / 2.0f));
        page->setTag(i);
        page->addClickEventListener([this](engine::Ref* sender) { btnClickNoticeUrl(sender); });
        // Only the page in view may take clicks; refresBar() keeps this up after each change of
        // page.
        page->setEnabled(i == 0);
        m_strip->addChild(page);
    }

    engine::Sprite* measure = sprite("notice/scallBarBg.png");
    const engine::Size dot = measure->getContentSize();
    const float gap = frameSize.width * kGapShare;
    // Centres the row of dots. With a frame 600 wide, 3 dots of 20 and gaps of 12, the row is 84
    // wide, so it starts at 258 and the first dot's centre is at 268; the last one lands at 332,
    // equally far from the middle.
    const float firstX =
        dot.width / 2.0f + (frameSize.width - (m_count - 1) * gap - m_count * dot.width) / 2.0f;
    for (int i = 0; i < m_count; ++i) {
        engine::Sprite* mark = sprite("notice/scallBarBg.png");
        mark->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        mark->setPosition(engine::Vec2(firstX + (dot.width + gap) * i, frameSize.height * kGapShare));
        mark->setTag(i);
        m_frame->addChild(mark);
        // The highlight is a child of the dot it covers, so changing pages means changing its
        // parent, not working out a position. Without notices no dot is made and m_bar stays null.
        if (i == 0) {
            m_bar = sprite("notice/scallBar.png");
            m_bar->setAnchorPoint(engine::Vec2::ZERO);
            m_bar->setPosition(engine::Vec2::ZERO);
            mark->addChild(m_bar);
        }
    }

    m_listener = engine::EventListenerTouchOneByOne::create();
    // The layer keeps its own reference because it uses this pointer later to unregister the
    // listener. Registration is by fixed priority, not by node, so removal is up to this class.
    m_listener->retain();
    // Touches are passed on so that the page buttons and the close button still get their clicks.
    m_listener->setSwallowTouches(false);
    m_listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    m_listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    m_listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch ends like a released one; otherwise m_ready could stay false after a turn
    // and the timer would stay stopped.
    m_listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(m_listener,
                                                                                             kTouchPriority);
    showAction();
}

engine::Vec2 NoticeLayer::toFrame(const engine::Vec2& point) const {
    return m_frame->convertToNodeSpace(point);
}

// Returning false drops the whole touch, so a swipe cannot begin while the timer is moving the
// strip. A touch outside the pages is still claimed, since the popup closes only when that touch
// ends.
bool NoticeLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!m_ready || m_autoMoving) return false;
    m_touchStart = touch->getLocation();
    // The point is converted to the frame's own units, so the comparison with m_pageSize holds at
    // whatever scale the frame has.
    const engine::Vec2 local = toFrame(touch->getLocation());
    if (engine::Rect(0.0f, 0.0f, m_pageSize.width, m_pageSize.height).containsPoint(local)) {
        m_dragged = false;
        m_touchOutside = false;
        if (m_count > 1) unschedule("moveNotice");
    } else {
        m_touchOutside = true;
    }
    return true;
}

// Clearing m_ready limits one touch to one page, as onTouchMoved() ignores further movement until
// onTouchEnded() sets it again. With pages 570 wide, a delta of 1 moves the strip by -570 and a
// delta of -1 by 570. Callers check the page range first.
void NoticeLayer::turn(int delta) {
    m_ready = false;
    m_pageNumber += delta;
    refresBar();
    m_strip->runAction(engine::MoveBy::create(kTurnSeconds, engine::Vec2(-delta * m_pageSize.width, 0.0f)));
}

void NoticeLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!m_ready || m_touchOutside) return;
    const float dx = touch->getLocation().x - m_touchStart.x;
    if (dx > m_threshold) {
        // Set even when there is no page to turn to, so that letting go after a drag on the first
        // or last page does not open its link.
        m_dragged = true;
        if (m_pageNumber >= 2) turn(-1);
    } else if (dx < -m_threshold) {
        m_dragged = true;
        if (m_pageNumber < m_count) turn(1);
    }
}

void NoticeLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    const bool outside = m_touchOutside;
    m_touchOutside = false;
    m_ready = true;
    if (outside) {
        removeSelf();
        return;
    }
    showAction();
}

// Starts the timer, which needs at least two pages. From page 1 of 3 the strip goes to -1 page
// width and the number becomes 2; from page 3 it goes back to 0 and the number to 1.
void NoticeLayer::showAction() {
    if (m_count < 2) return;
    schedule(
        [this](float) {
            m_autoMoving = true;
            engine::Vec2 target = engine::Vec2::ZERO;
            if (m_pageNumber < m_count) {
                target = engine::Vec2(-m_pageSize.width * m_pageNumber, 0.0f);
                ++m_pageNumber;
            } else {
                m_pageNumber = 1;
            }
            // Ends a swipe's move that may still be running. The new target is an absolute
            // position, so the strip lands exactly on a page even if that move was cut short.
            m_strip->stopAllActions();
            m_strip->runAction(
                engine::Sequence::create(engine::MoveTo::create(kAutoMoveSeconds, target),
                                         engine::CallFunc::create([this] { m_autoMoving = false; })));
            refresBar();
        },
        kAdvanceSeconds, "moveNotice");
}

void NoticeLayer::stopAction() {
    if (m_count > 1) unschedule("moveNotice");
}

// Must run after each change of m_pageNumber. Dots and pages are tagged from 0 while the number
// counts from 1, hence the minus one.
void NoticeLayer::refresBar() {
    if (m_bar) {
        if (engine::Node* mark = m_frame->getChildByTag(m_pageNumber - 1)) {
            // Removing the highlight from its dot gives up the parent's reference; the extra one
            // keeps it alive until the next dot has taken it.
            m_bar->retain();
            m_bar->removeFromParent();
            mark->addChild(m_bar);
            m_bar->release();
        }
    }
    if (!m_strip) return;
    for (engine::Node* child : m_strip->getChildren()) {
        if (auto* page = dynamic_cast<engine::ui::Button*>(child))
            page->setEnabled(page->getTag() == m_pageNumber - 1);
    }
}

void NoticeLayer::removeSelf() {
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav", false, false);
    // The window takes 0.3 s to shrink. Without the button and the listener, a second click or
    // touch in that time cannot start another closing sequence.
    m_closeBtn->setTouchEnabled(false);
    dropListener();
    m_frame->runAction(engine::Sequence::create(engine::ScaleTo::create(kShrinkSeconds, 0.1f),
                                                engine::CallFunc::create([this] { removeFromParent(); })));
}

void NoticeLayer::btnClickNoticeUrl(engine::Ref* sender) {
    // The button can still report a click at the end of a swipe; m_dragged tells the two apart and
    // is reset when the next touch begins on the pages.
    if (m_dragged) return;
    auto* page = dynamic_cast<engine::Node*>(sender);
    // A negative tag would turn into a huge index in the cast below.
    if (!page || page->getTag() < 0) return;
    const std::string url = NetRequest::getInstance()->getNoticeUrl(static_cast<std::size_t>(page->getTag()));
    if (url.empty()) return;
    if (!isWebLink(url)) {
        engine::log("NoticeLayer: a notice link that is no web address is not opened");
        return;
    }
    engine::Application::getInstance()->openURL(url);
}

void NoticeLayer::btnTouchNoticeUrl(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    btnClickNoticeUrl(sender);
}

void NoticeLayer::onExit() {
    dropListener();
    NetRequest* net = NetRequest::getInstance();
    // The server client must not keep a pointer to a popup that has left. It is cleared only if it
    // still names this one, so a newer popup's entry survives.
    if (net->getCurNoticeLayer() == this) net->setCurNoticeLayer(nullptr);
    engine::Layer::onExit();
}
