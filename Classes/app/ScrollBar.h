#pragma once
// A scroll bar beside a table view or a scroll view: a stretchable track and slider. For
// a table view it follows the content offset, sizes the slider by the visible share, hides
// when everything shows, and scrolls the view by a drag on the slider or a tap on the
// track. For a scroll view it only builds and places the bar.
#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class Scale9Sprite;
class Touch;
namespace ui {
class ScrollView;
class TableView;
}  // namespace ui
}  // namespace engine

enum SclBarDirection : int { SclBarDirectionVertical = 1, SclBarDirectionHorizontal = 2 };

class ScrollBar : public engine::Layer {
public:
    static ScrollBar* create(const std::string& trackFile, const std::string& sliderFile,
                             engine::ui::TableView* tableView, SclBarDirection direction);
    static ScrollBar* create(const std::string& trackFile, const std::string& sliderFile,
                             engine::ui::ScrollView* scrollView, SclBarDirection direction);
    static ScrollBar* create(engine::Scale9Sprite* track, engine::Scale9Sprite* slider,
                             engine::ui::TableView* tableView, SclBarDirection direction);
    static ScrollBar* create(engine::Scale9Sprite* track, engine::Scale9Sprite* slider,
                             engine::ui::ScrollView* scrollView, SclBarDirection direction);

    bool myInit(engine::Scale9Sprite* track, engine::Scale9Sprite* slider, engine::ui::TableView* tableView,
                SclBarDirection direction);
    bool myInit(engine::Scale9Sprite* track, engine::Scale9Sprite* slider, engine::ui::ScrollView* scrollView,
                SclBarDirection direction);
    void updateSlider();
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Scale9Sprite* getTrack() const { return m_track; }
    engine::Scale9Sprite* getSlider() const { return m_slider; }
    bool isDragging() const { return m_dragging; }
    std::string getDescription() const override { return "ScrollBar"; }

private:
    bool vertical() const { return m_direction == SclBarDirectionVertical; }
    // Free travel of the slider along the bar: view length less slider length.
    float travel() const;

    engine::ui::ScrollView* m_scrollView = nullptr;
    engine::ui::TableView* m_tableView = nullptr;
    engine::Scale9Sprite* m_track = nullptr;
    engine::Scale9Sprite* m_slider = nullptr;
    SclBarDirection m_direction = SclBarDirectionVertical;
    engine::Size m_contentSize;
    engine::Size m_viewSize;
    bool m_dragging = false;
    engine::Vec2 m_touchStart;
    engine::Vec2 m_sliderStart;
    engine::Vec2 m_offsetStart;
    engine::Vec2 m_margin{5.0f, 5.0f};
};
