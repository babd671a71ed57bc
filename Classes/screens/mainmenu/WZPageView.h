#pragma once
// The main menu's paging carousel: a row of equal page slots in a scroll view whose own
// touch handling is off. It follows a drag, snaps to whole pages on release, reports a
// tap on the page in view, and every frame tints and scales the pages by the offset and
// lights the indicator dot of the page in view. Engine thread only.
#include "engine/ui/OffsetScrollView.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class WZPageView;

class WZPageViewDelegate {
public:
    virtual ~WZPageViewDelegate() = default;
    virtual engine::Size sizeForPerPage() = 0;
    virtual void pageViewDidScroll(WZPageView* view) = 0;
    virtual void pageClicked(int index) = 0;
    virtual void Moved(float offsetX) = 0;
};

class WZPageView : public engine::ui::OffsetScrollView {
public:
    static constexpr int kPageTagBase = 10086;
    static constexpr float kTapSlop = 10.0f;
    static constexpr float kSilentThreshold = 30.0f;
    static constexpr float kStartDelay = 0.3f;
    static constexpr float kDotSpacing = 25.0f;
    static constexpr float kDotHeight = 35.0f;

    static WZPageView* create(const engine::Size& viewSize, WZPageViewDelegate* delegate);

    virtual bool init(const engine::Size& viewSize, WZPageViewDelegate* delegate);
    virtual void setContentOffsetInDuration(const engine::Vec2& offset, float duration) override;
    virtual void setContentOffset(const engine::Vec2& offset, bool animated = false) override;
    virtual WZPageViewDelegate* getPageDelegate() const { return m_delegate; }
    virtual void setPageDelegate(WZPageViewDelegate* delegate) { m_delegate = delegate; }
    std::string getDescription() const override { return "WZPageView"; }

    void addPage(engine::Node* page);
    void addpageshow();
    engine::Node* getPageAtIndex(int index) const;
    int getpageCount() const { return m_pageCount; }
    int getcurrent_index() const { return m_targetIndex; }
    int getRealIndex() const { return m_currentIndex; }
    const engine::Size& getPageSize() const { return m_pageSize; }
    int getRealtimeIndex(float offsetX) const;
    bool isBusy() const { return m_busy; }

    void moveToIndex(int index);
    void moveToIndexWithAnimation(int index);
    void adjust(float dx);
    void adjustSilent(float dx);
    void moveoffset(float dx) { adjust(dx); }

    static void changeColor(engine::Node* node, const engine::Color3B& color);
    static float computeColorComponent(float a, float b, float t) { return a + (b - a) * t; }

    void performedAnimatedScroll(float dt);
    void animate(float offsetX);
    void doAnimate(int index);
    void functionDelaytime();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    float axisOf(const engine::Vec2& point) const;
    bool touchInPage(engine::Touch* touch, int index) const;
    void snapTo(float dx, float threshold, bool animated);

    int m_targetIndex = 0;
    int m_currentIndex = -1;
    bool m_tap = false;
    float m_touchStartOffset = 0.0f;
    engine::Vec2 m_touchStart;
    engine::Size m_pageSize;
    WZPageViewDelegate* m_delegate = nullptr;
    bool m_busy = false;
    int m_pageCount = 0;
};
