/*
 * Shows a row of pages as a carousel that follows the finger, snaps to whole pages and enlarges
 * the centred one. After a start delay it does its own touch handling: onTouchMoved() drags the
 * content and onTouchEnded() either reports a click or passes the distance to snapTo(), which
 * moves m_targetIndex. Separately, a scheduled callback reads the current offset, restyles the
 * pages in animate() and updates m_currentIndex in doAnimate(). So m_targetIndex is where the view
 * is heading and m_currentIndex is what the offset shows now; m_busy shuts out touches while a
 * timed scroll runs.
 */
#include "screens/mainmenu/WZPageView.h"

#include <cmath>
#include <cstdlib>

#include "app/AudioCache.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr const char* kDotPicture = "ui_mainscene_graysquare.png";
const engine::Color3B kDotIdle(127, 127, 127);
const engine::Color3B kDotLit(255, 255, 255);
const engine::Color3B kRestColour(125, 125, 125);
const engine::Color3B kNumLit(205, 86, 78);
constexpr std::uint8_t kLabelLit = 255;
constexpr std::uint8_t kLabelDim = 102;

}  // namespace

// The view is returned autoreleased, so the caller must add it to a parent or retain it. A failed
// init() gives null.
WZPageView* WZPageView::create(const engine::Size& viewSize, WZPageViewDelegate* delegate) {
    auto* view = new (std::nothrow) WZPageView();
    if (view && view->init(viewSize, delegate)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool WZPageView::init(const engine::Size& viewSize, WZPageViewDelegate* delegate) {
    if (!initWithViewSize(viewSize)) return false;
    // Stays hidden until animate() has styled the pages for the first time, so they are not seen
    // at their raw scale and colour.
    setVisible(false);
    m_busy = false;
    m_delegate = delegate;
    if (m_delegate) m_pageSize = m_delegate->sizeForPerPage();
    m_targetIndex = 0;
    // Matches no page, so the first doAnimate() counts as a change and lights the first dot.
    m_currentIndex = -1;
    m_pageCount = 0;
    // The carousel keeps its own limits; the scroll view must not clamp to its view.
    setBounceable(true);
    // The base class must not scroll on its own; the listener added in functionDelaytime() handles
    // the touches instead.
    setTouchEnabled(false);
    runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                       engine::CallFunc::create([this] { functionDelaytime(); })));
    return true;
}

void WZPageView::functionDelaytime() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    schedule([this](float dt) { performedAnimatedScroll(dt); }, "performedAnimatedScroll");
}

void WZPageView::setContentOffset(const engine::Vec2& offset, bool animated) {
    engine::ui::OffsetScrollView::setContentOffset(offset, animated);
    // The delegate hears of each offset set through this override, whether by a drag or by a snap
    // without duration.
    if (m_delegate) m_delegate->pageViewDidScroll(this);
}

void WZPageView::setContentOffsetInDuration(const engine::Vec2& offset, float duration) {
    // Raised for exactly as long as the scroll lasts; the delayed action lowers it again. Touches
    // and adjust() are turned away meanwhile, so a second move cannot start from a half-finished
    // one.
    m_busy = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(duration),
                                       engine::CallFunc::create([this] { m_busy = false; })));
    engine::ui::OffsetScrollView::setContentOffsetInDuration(offset, duration);
}

// Appends a page to the right of the others. The page's own x is kept as an offset within its
// slot: with pages 300 wide, a third page at x 150 goes to 300 * 2 + 150 = 750 and the container
// becomes 900 wide. The tag carries the index, which getPageAtIndex() relies on.
void WZPageView::addPage(engine::Node* page) {
    if (!page) return;
    page->setPosition(
        engine::Vec2(m_pageSize.width * m_pageCount + page->getPositionX(), page->getPositionY()));
    setContainerSize(engine::Size(m_pageSize.width * (m_pageCount + 1), m_pageSize.height));
    page->setTag(kPageTagBase + m_pageCount);
    getContainer()->addChild(page);
    ++m_pageCount;
}

void WZPageView::addpageshow() {
    // Call this after the last addPage() and once the view has a parent: the dots are the parent's
    // children, one for each page known now.
    if (m_pageCount == 0 || !getParent()) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    for (int i = 0; i < m_pageCount; ++i) {
        engine::Sprite* dot = engine::Sprite::create(kDotPicture);
        if (!dot) {
            dot = engine::Sprite::create();
            dot->setTexture(kDotPicture);
        }
        // Centres the row: for three pages the dots stand at -1, 0 and +1 times kDotSpacing from
        // the middle.
        dot->setPosition(engine::Vec2(
            origin.x + size.width / 2.0f + kDotSpacing * i + (1 - m_pageCount) * kDotSpacing * 0.5f,
            origin.y + kDotHeight));
        dot->setColor(kDotIdle);
        // doAnimate() finds the dots by these tags, so other children of the parent should not use
        // 0 to m_pageCount - 1.
        dot->setTag(i);
        getParent()->addChild(dot);
    }
}

engine::Node* WZPageView::getPageAtIndex(int index) const {
    if (index < 0 || index >= m_pageCount) return nullptr;
    return getContainer()->getChildByTag(kPageTagBase + index);
}

int WZPageView::getRealtimeIndex(float offsetX) const {
    if (m_pageSize.width <= 0) return 0;
    // Rounds down: with pages 300 wide, an offset of -450 is still index 1.
    return static_cast<int>(std::floor(std::fabs(offsetX) / m_pageSize.width));
}

float WZPageView::axisOf(const engine::Vec2& point) const {
    return getDirection() == Direction::VERTICAL ? point.y : point.x;
}

bool WZPageView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Refusing the touch here means its later moves and its end are not delivered to this listener
    // either.
    if (m_busy) return false;
    m_tap = true;
    m_touchStart = touch->getLocation();
    m_touchStartOffset = axisOf(getContentOffset());
    return true;
}

void WZPageView::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (m_busy) return;
    float delta = axisOf(touch->getLocation()) - axisOf(m_touchStart);
    if (std::fabs(delta) > kTapSlop) {
        // Not set back until the next touch begins, so a finger that returns to its starting point
        // still ends a drag and not a click.
        m_tap = false;
    } else {
        delta = 0.0f;
    }
    const float extent = getDirection() == Direction::VERTICAL ? m_pageSize.height : m_pageSize.width;
    float offset = m_touchStartOffset + delta;
    // The offset runs from 0 at the first page down to this value at the last. With no pages it
    // comes out positive, and the clamp to 0, which must stay second, puts it right.
    const float lowest = -extent * (m_pageCount - 1);
    if (offset < lowest) offset = lowest;
    if (offset > 0.0f) offset = 0.0f;
    setContentOffset(getDirection() == Direction::VERTICAL ? engine::Vec2(0.0f, offset)
                                                           : engine::Vec2(offset, 0.0f));
}

bool WZPageView::touchInPage(engine::Touch* touch, int index) const {
    engine::Node* page = getPageAtIndex(index);
    if (!page) return false;
    const engine::Vec2 local = page->convertTouchToNodeSpace(touch);
    const engine::Rect box = page->getBoundingBox();
    return engine::Rect(0.0f, 0.0f, box.size.width, box.size.height).containsPoint(local);
}

void WZPageView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (m_busy) return;
    const float dx = axisOf(touch->getLocation()) - axisOf(m_touchStart);
    if (!m_tap) {
        adjust(dx);
        return;
    }
    if (m_currentIndex >= 0 && m_currentIndex < m_pageCount && touchInPage(touch, m_currentIndex)) {
        AudioCache::getInstance()->playEffect("select_onemodule.wav", false, false);
        if (m_delegate) m_delegate->pageClicked(m_currentIndex);
        return;
    }
    if (m_currentIndex > 0 && touchInPage(touch, m_currentIndex - 1)) {
        // Any distance from 1 up to just below a page's extent moves one page in snapTo(), so the
        // neighbour's width serves here as a direction and a single step.
        if (m_delegate) adjust(getPageAtIndex(m_currentIndex - 1)->getBoundingBox().size.width);
        return;
    }
    if (m_currentIndex + 1 < m_pageCount && touchInPage(touch, m_currentIndex + 1)) {
        if (m_delegate) adjust(-getPageAtIndex(m_currentIndex + 1)->getBoundingBox().size.width);
    }
}

// Turns a distance into whole pages and scrolls there. A negative dx, content pushed left, raises
// the index. Below the threshold the view goes back to the page it was on.
void WZPageView::snapTo(float dx, float threshold, bool animated) {
    const bool vertical = getDirection() == Direction::VERTICAL;
    const float extent = vertical ? m_pageSize.height : m_pageSize.width;
    auto offsetOf = [vertical, extent](int index) {
        return vertical ? engine::Vec2(0.0f, -extent * index) : engine::Vec2(-extent * index, 0.0f);
    };
    if (std::fabs(dx) < threshold) {
        setContentOffset(offsetOf(m_targetIndex));
        return;
    }
    // Each started page counts in full: with an extent of 300, a dx of -100 gives 1 page and -350
    // gives 2.
    const int pages = static_cast<int>(std::fabs(dx) / extent + 1.0f);
    m_targetIndex += dx < 0 ? pages : -pages;
    if (m_targetIndex > m_pageCount - 1) m_targetIndex = m_pageCount - 1;
    // Second on purpose of order: with no pages the first clamp yields -1, which this one lifts to
    // 0.
    if (m_targetIndex < 0) m_targetIndex = 0;
    const engine::Vec2 target = offsetOf(m_targetIndex);
    if (!animated) {
        setContentOffset(target);
        return;
    }
    const float distance = std::fabs(axisOf(target) - axisOf(getContentOffset()));
    // Five pages per second, so one full page takes 0.2 s and a page already dragged halfway takes
    // 0.1 s.
    const float duration = distance / (5.0f * extent);
    setContentOffsetInDuration(target, duration);
}

void WZPageView::adjust(float dx) {
    if (m_busy) return;
    snapTo(dx, 1.0f, true);
}

void WZPageView::adjustSilent(float dx) { snapTo(dx, kSilentThreshold, false); }

// The step counts from m_targetIndex, so the given index is reached when the view stands at page
// 0. A distance of index - 1 pages becomes index pages in snapTo(), which adds one; index 1 would
// give a distance of 0 and fall under the threshold, hence the half page.
void WZPageView::moveToIndex(int index) {
    if (index == 1) {
        adjustSilent(-0.5f * m_pageSize.width);
    } else {
        adjustSilent(-m_pageSize.width * (index - 1));
    }
}

void WZPageView::moveToIndexWithAnimation(int index) {
    if (index == 1) {
        adjust(-0.5f * m_pageSize.width);
    } else {
        adjust(-m_pageSize.width * (index - 1));
    }
}

void WZPageView::changeColor(engine::Node* node, const engine::Color3B& color) {
    if (!node) return;
    node->setColor(color);
    for (engine::Node* child : node->getChildren()) {
        if (child->getName() == "num") child->setColor(color);
    }
}

void WZPageView::performedAnimatedScroll(float) {
    const float x = getContentOffset().x;
    animate(x);
    if (m_delegate) m_delegate->Moved(x);
}

// Blends the two pages the offset lies between. With pages 300 wide and an offset of -450, c is 1,
// r is 150 and d is 2; sine and cosine are both about 0.707, so pages 1 and 2 are each scaled to
// about 0.86. The others rest at 0.8.
void WZPageView::animate(float offsetX) {
    const float w = m_pageSize.width;
    if (w <= 0) return;
    const float ax = std::fabs(offsetX);
    const int c = static_cast<int>(std::floor(ax / w));
    const float r = ax - w * c;
    // When the view stands exactly on a page there is no second one to blend, and -1 matches no
    // index.
    const int d = r > 0 ? c + 1 : -1;
    for (int i = 0; i < m_pageCount; ++i) {
        engine::Node* page = getPageAtIndex(i);
        if (!page) continue;
        if (i == c || i == d) {
            const float l = i == c ? std::sin(r * kPi / w * 0.5f) : std::cos(r * kPi / w * 0.5f);
            const engine::Color3B colour(static_cast<std::uint8_t>(static_cast<int>(125 + 80 * l)),
                                         static_cast<std::uint8_t>(static_cast<int>(125 - 39 * l)),
                                         static_cast<std::uint8_t>(static_cast<int>(125 - 47 * l)));
            changeColor(page, colour);
            page->setScale(1.0f - 0.2f * l);
        } else {
            changeColor(page, kRestColour);
            page->setScale(0.8f);
        }
    }
    // Has to follow the loop: changeColor() also paints the "num" children, and doAnimate() then
    // gives the lit page's number its own colour.
    doAnimate(c);
    setVisible(true);
}

void WZPageView::doAnimate(int index) {
    // The dots and the sound react only to a change of index, although this method runs on every
    // scheduled call. The sound belongs to the dot, so it stays silent if addpageshow() made none.
    if (index != m_currentIndex && getParent()) {
        for (int i = 0; i < m_pageCount; ++i) {
            engine::Node* dot = getParent()->getChildByTag(i);
            if (!dot) continue;
            if (i == index) {
                dot->setColor(kDotLit);
                AudioCache::getInstance()->playEffect("select_module.wav", false, false);
            } else {
                dot->setColor(kDotIdle);
            }
        }
    }
    m_currentIndex = index;
    for (int i = 0; i < m_pageCount; ++i) {
        engine::Node* page = getPageAtIndex(i);
        if (!page) continue;
        // The parts are looked up by name and each may be absent, so pages of different make can
        // share the view.
        engine::Node* spriteM = page->getChildByName("spriteM");
        engine::Node* label = page->getChildByName("label");
        engine::Node* num = page->getChildByName("num");
        engine::Node* icon = page->getChildByName("spriteIcon");
        engine::Node* plain = page->getChildByName("ICSP");
        const bool lit = i == m_currentIndex;
        if (spriteM) spriteM->setVisible(lit);
        if (label) label->setOpacity(lit ? kLabelLit : kLabelDim);
        if (lit && num) {
            num->setOpacity(kLabelLit);
            num->setColor(kNumLit);
        }
        if (icon) icon->setVisible(lit);
        if (plain) plain->setVisible(!lit);
    }
}
