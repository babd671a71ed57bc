/*
 * Builds an autoreleased node holding a centred text over a stretched background, and queues its
 * own removal, so the caller only has to add it to a parent.
 */
#include "app/HallToast.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"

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
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));

    m_label = engine::Label::createWithTTF(text, kFont, kFontSize);
    if (!m_label) return false;
    const float width = m_label->getContentSize().width;

    m_background = engine::Scale9Sprite::create(kBackground);
    // An empty sprite stands in for a picture that cannot be loaded, so the text still shows.
    if (!m_background) m_background = engine::Scale9Sprite::create();
    if (!m_background) return false;
    m_background->setContentSize(engine::Size(width * kWidthFactor, kHeight));
    m_background->setPosition(engine::Vec2(x, y));
    // The label sits at the middle of the background: a text 100 wide gives a background 130 wide
    // and a label at (65, 32.5).
    m_label->setPosition(engine::Vec2(width * 0.5f * kWidthFactor, kHeight / 2.0f));
    m_background->addChild(m_label);
    addChild(m_background);
    return true;
}
