/*
 * Shows a text on a dark box, centred on a given point, as one node that leaves its parent when
 * its time is up. The node comes back autoreleased, so the caller must add it to a parent to keep
 * it.
 */
#include "net/HallToast.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LayerColor.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kPadding = 16.0f;

}  // namespace

HallToast* HallToast::create(const std::string& text, float x, float y, float seconds) {
    auto* toast = new HallToast();
    if (toast->init(text, x, y, seconds)) {
        toast->autorelease();
        return toast;
    }
    delete toast;
    return nullptr;
}

bool HallToast::init(const std::string& text, float x, float y, float seconds) {
    if (!engine::Node::init()) return false;
    m_text = text;
    engine::ui::Text* label = engine::ui::Text::create(text, kFont, kFontSize);
    const engine::Size size = label->getContentSize();
    engine::LayerColor* back = engine::LayerColor::create(engine::Color4B(0, 0, 0, 160),
                                                          size.width + 2 * kPadding, size.height + kPadding);
    // Shifting the box by half its size puts its middle on the node's origin, where the label sits
    // too: a 100 by 22 label gives a 132 by 38 box placed at (-66, -19).
    back->setPosition(
        engine::Vec2(-back->getContentSize().width / 2.0f, -back->getContentSize().height / 2.0f));
    addChild(back);
    label->setPosition(engine::Vec2(0.0f, 0.0f));
    addChild(label, 1);
    setPosition(engine::Vec2(x, y));
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
    return true;
}
