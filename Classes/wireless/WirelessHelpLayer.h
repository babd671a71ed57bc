#pragma once
// The car's help pop-ups: a title, an explanatory text sized to fit its frame, and one button
// that closes them. Each kind is one row of data (layout, texts, height limit); the kind of
// the clear-configuration help also shows its opener's content when it closes.
#include "engine/Layer.h"

namespace engine {
namespace ui {
class Text;
}
}  // namespace engine

class WirelessHelpLayer : public engine::Layer {
public:
    struct Kind {
        const char* layout;
        const char* titleKey;
        const char* contentKey;
        float heightLimit;
    };
    static constexpr float kWidthLimit = 800.0f;
    static constexpr float kHeightTarget = 250.0f;

    // The text's scale: unchanged within the limits, else the smaller of 800 / width and
    // 250 / height (which may enlarge a text that is only a little too high).
    static float contentScale(float width, float height, float heightLimit);

    bool init() override;
    engine::Node* getRoot() const { return m_root; }
    engine::ui::Text* getContent() const { return m_content; }
    // As its exit button: what the kind does on closing, then the pop-up goes.
    void close();

protected:
    explicit WirelessHelpLayer(const Kind& kind) : m_kind(kind) {}
    // What closing does besides removing the pop-up.
    virtual void closing() {}

private:
    void adaptUI();

    const Kind& m_kind;
    engine::Node* m_root = nullptr;
    engine::ui::Text* m_content = nullptr;
};
