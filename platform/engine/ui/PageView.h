#pragma once
// A horizontal list of pages that snaps to whole pages. Released after a
// drag of more than a quarter of the view, it turns one page that way from
// the page the drag started on; otherwise it settles on the nearest page.
// A TURNING event follows every settled snap.
#include <cstddef>
#include <functional>

#include "engine/ui/ListView.h"

namespace engine {
namespace ui {

class PageView : public ListView {
public:
    enum class EventType { TURNING };
    using PageCallback = std::function<void(Ref*, EventType)>;

    // Seconds a snap or scrollToPage takes.
    static constexpr float kPageTurnDuration = 0.3f;

    static PageView* create();

    PageView() = default;
    ~PageView() override = default;
    bool init() override;

    void addPage(Widget* page) { pushBackCustomItem(page); }
    void insertPage(Widget* page, std::size_t index) { insertCustomItem(page, index); }
    void removePage(Widget* page);
    void removePageAtIndex(std::size_t index) { removeItem(index); }
    void removeAllPages() { removeAllItems(); }
    std::size_t getPageCount() const { return items_.size(); }

    // Jumps there at once.
    void setCurrentPageIndex(std::size_t index);
    // Scrolls there over kPageTurnDuration.
    void scrollToPage(std::size_t index);
    void scrollToItem(std::size_t index) { scrollToPage(index); }
    // The page nearest to the view now; -1 without pages.
    long getCurrentPageIndex() const;

    void addEventListener(const PageCallback& callback) { pageCallback_ = callback; }
    using ListView::addEventListener;

    std::string getDescription() const override;

protected:
    void handlePressLogic(Touch* touch) override;
    void handleReleaseLogic(Touch* touch) override;
    void onAutoScrollEnded() override;

private:
    float pageOffset(std::size_t index) const;

    PageCallback pageCallback_;
    long pressPage_ = -1;
    Vec2 pressPosition_;
    bool snapping_ = false;
};

}  // namespace ui
}  // namespace engine
