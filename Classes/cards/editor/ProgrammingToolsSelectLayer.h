#pragma once

#include <string>

#include "engine/Layer.h"

namespace engine {
class Event;
class Touch;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

// The melody editor's pop-up grid for its instrument (ten entries, mode 1) or its tempo
// (seven entries, mode 0). The chosen entry's text becomes the opening button's title;
// an instrument also becomes the programming data's music tool index. It swallows every
// touch while open and closes on a choice or on a touch that ends outside its panel.
class ProgrammingToolsSelectLayer : public engine::Layer {
public:
    static constexpr int kInstrumentMode = 1;
    static constexpr int kTempoMode = 0;

    // Null when the layer cannot be built; the caller names it and adds it.
    static ProgrammingToolsSelectLayer* create(engine::ui::Button* button, int mode);
    bool init(engine::ui::Button* button, int mode);

    // The visible name of an instrument; outside 0-9 the first instrument's.
    static std::string getToolsNameByIndex(int index);
    // The tempo of entry `index` as "%d"; outside 0-6 "20".
    static std::string getRhythmNameByIndex(int index);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    int getMode() const { return m_mode; }
    engine::Node* getLayout() const { return m_layout; }
    // Chooses entry `index`, as a tap on it does.
    void choose(int index);

private:
    void close();

    engine::Node* m_layout = nullptr;
    engine::ui::Button* m_opener = nullptr;
    int m_mode = kTempoMode;
};
