/*
 * Places a horizontal list's container so that one page fills the view. Page positions are turned
 * into container x values; jumps set them at once, while turns run as a timed scroll in the base
 * class. A press stops that scroll and records the starting page, the release picks a target from
 * it, and the end of the scroll reports the turn if a snap is still pending.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/Touch.h"

namespace engine {
namespace ui {

PageView* PageView::create() { return createAndInit<PageView>(); }

bool PageView::init() {
    if (!ListView::init()) return false;
    setDirection(Direction::HORIZONTAL);
    return true;
}

void PageView::removePage(Widget* page) {
    long index = getIndex(page);
    if (index >= 0) removeItem(static_cast<std::size_t>(index));
}

float PageView::pageOffset(std::size_t index) const {
    // The container x that puts the page's left edge at the view's left edge.
    Widget* page = items_[index];
    float left = page->getPositionX() - page->getAnchorPoint().x * page->getContentSize().width;
    // The lower bound keeps the last pages from leaving a gap: in a 320 wide view of an 800 wide
    // container, a page at left 640 gives -480, not -640.
    return std::max(minPosition().x, -left);
}

void PageView::setCurrentPageIndex(std::size_t index) {
    if (index >= items_.size()) return;
    // A timed scroll left running would overwrite the new position on its next step.
    stopAutoScroll();
    setInnerContainerPosition(Vec2(pageOffset(index), inner_->getPositionY()));
}

void PageView::scrollToPage(std::size_t index) {
    if (index >= items_.size()) return;
    snapping_ = true;
    startAutoScroll(Vec2(pageOffset(index), inner_->getPositionY()), kPageTurnDuration, false);
}

long PageView::getCurrentPageIndex() const {
    if (items_.empty()) return -1;
    float x = inner_->getPositionX();
    long best = 0;
    float bestDistance = std::fabs(pageOffset(0) - x);
    for (std::size_t i = 1; i < items_.size(); ++i) {
        float distance = std::fabs(pageOffset(i) - x);
        // The strict comparison gives a tie to the lower index.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<long>(i);
        }
    }
    return best;
}

void PageView::handlePressLogic(Touch* touch) {
    ListView::handlePressLogic(touch);
    // A turn cut short by a finger must not be reported.
    snapping_ = false;
    pressPage_ = getCurrentPageIndex();
    pressPosition_ = touch->getLocation();
}

void PageView::handleReleaseLogic(Touch* touch) {
    if (!dragging_) return;
    dragging_ = false;
    if (scrollingStarted_) {
        scrollingStarted_ = false;
        raise(ScrollView::EventType::SCROLLING_ENDED);
    }
    if (items_.empty()) return;
    // Both points are converted to node space, so the drag is measured in the same units as the
    // view's width.
    float dx = convertToNodeSpace(touch->getLocation()).x - convertToNodeSpace(pressPosition_).x;
    long target = getCurrentPageIndex();
    float threshold = contentSize_.width / 4.0f;
    // In a 400 wide view a drag of -120 passes the threshold of 100 and goes from page 1 to page
    // 2, even if page 1 is still the nearest.
    if (pressPage_ >= 0 && dx < -threshold) target = pressPage_ + 1;
    if (pressPage_ >= 0 && dx > threshold) target = pressPage_ - 1;
    long last = static_cast<long>(items_.size()) - 1;
    target = std::max(0L, std::min(last, target));
    scrollToPage(static_cast<std::size_t>(target));
}

void PageView::onAutoScrollEnded() {
    if (!snapping_) return;
    // Cleared before the callback, which may itself start another turn.
    snapping_ = false;
    if (!pageCallback_) return;
    PageCallback callback = pageCallback_;
    callback(this, EventType::TURNING);
}

std::string PageView::getDescription() const { return "PageView"; }

}  // namespace ui
}  // namespace engine
