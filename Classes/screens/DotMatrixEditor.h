#pragma once
// What the two dot-matrix editors share: a grid of cells painted lit with a finger, a
// clear and a send button, and the picture kept in the configuration ("dotMatrix") so the
// grid shows it again on the next visit. A table of the differences drives each editor.
#include <string>
#include <vector>

#include "engine/Layer.h"

namespace engine {
class Event;
class Scene;
class Sprite;
class Touch;
namespace ui {
class Button;
}
}  // namespace engine

class DotMatrixEditor : public engine::Layer {
public:
    static constexpr float kGridSide = 287.0f;
    static constexpr const char* kLit = "tt";
    static constexpr const char* kDark = "dd";

    struct Kind {
        int side;    // cells per row
        float step;  // points from one cell to the next
        const char* background;
        const char* darkCell;
        const char* litCell;
        bool packed;  // four cells to a value (bit 0 the first)
    };

    // Whether the segment from -> to touches the rectangle.
    static bool handleCollide(const engine::Vec2& from, const engine::Vec2& to, const engine::Rect& rect);
    // Four cells to a value: value k = cell 4k + 2 cell (4k+1) + 4 cell (4k+2) + 8 cell (4k+3).
    static std::vector<int> pack(const std::vector<int>& cells);

    void displayInit();
    void clearBtnClick(engine::Ref* sender, int touchEvent);
    void sendBtnClick(engine::Ref* sender, int touchEvent);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    void onEnter() override;
    void onExit() override;

    const std::vector<engine::Sprite*>& getCells() const { return m_cells; }
    const std::vector<int>& getLastSent() const { return m_lastSent; }
    engine::Rect getTouchRect() const { return m_touchRect; }
    engine::ui::Button* getClearButton() const { return m_clear; }
    engine::ui::Button* getSendButton() const { return m_send; }
    static bool isLit(const engine::Node* cell);

protected:
    explicit DotMatrixEditor(const Kind& kind) : m_kind(kind) {}
    bool initEditor();
    static engine::Scene* sceneWith(DotMatrixEditor* editor);

private:
    void setCell(engine::Sprite* cell, bool lit);
    void buttonFeedback(engine::ui::Button* button, int touchEvent);

    const Kind& m_kind;
    engine::Sprite* m_background = nullptr;
    std::vector<engine::Sprite*> m_cells;
    engine::Rect m_touchRect;
    engine::Vec2 m_origin;
    std::vector<int> m_lastSent;
    bool m_sentThisVisit = false;
    engine::ui::Button* m_clear = nullptr;
    engine::ui::Button* m_send = nullptr;
};
