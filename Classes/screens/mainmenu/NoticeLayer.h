#pragma once
// The notices popup: the server's notice pictures as pages in a framed window over the
// main menu. Pages advance by themselves every 3 s, a swipe turns one page, a click
// opens the page's link, and a touch that begins outside the pages closes the popup.
// While the pictures are still downloading it shows a spinner; the server client asks
// it for its pages when the last picture has arrived. Engine thread only.
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class ClippingNode;
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
namespace ui {
class Button;
}
}  // namespace engine

class NoticeLayer : public engine::Layer {
public:
    static constexpr float kSwipeThreshold = 2.0f;
    static constexpr float kAdvanceSeconds = 3.0f;
    static constexpr float kAutoMoveSeconds = 0.2f;
    static constexpr float kTurnSeconds = 0.5f;
    static constexpr int kTouchPriority = -100;

    ENGINE_CREATE_FUNC(NoticeLayer)
    ~NoticeLayer() override;

    bool init() override;
    void onExit() override;
    std::string getDescription() const override { return "NoticeLayer"; }

    void initUI();
    void addNoticePage();
    void btnClickNoticeUrl(engine::Ref* sender);
    // The link opener as a page's touch handler: on release only, and never after a drag.
    void btnTouchNoticeUrl(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void showAction();
    void stopAction();
    void refresBar();
    void removeSelf();

    engine::Sprite* getFrame() const { return m_frame; }
    engine::ui::Button* getCloseButton() const { return m_closeBtn; }
    engine::Node* getStrip() const { return m_strip; }
    int getPageNumber() const { return m_pageNumber; }
    const engine::Size& getPageSize() const { return m_pageSize; }
    // Where a touch at the window point lands in the frame's coordinates.
    engine::Vec2 toFrame(const engine::Vec2& point) const;

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void turn(int delta);
    void dropListener();

    engine::Sprite* m_bar = nullptr;
    engine::Sprite* m_frame = nullptr;
    engine::ui::Button* m_closeBtn = nullptr;
    float m_threshold = kSwipeThreshold;
    int m_pageNumber = 1;
    bool m_ready = true;
    bool m_dragged = false;
    bool m_touchOutside = false;
    engine::EventListenerTouchOneByOne* m_listener = nullptr;
    engine::Node* m_strip = nullptr;
    engine::Size m_pageSize;
    bool m_autoMoving = false;
    int m_count = 0;
    engine::Vec2 m_touchStart;
};
