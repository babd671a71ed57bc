/*
 * Builds one chat bubble around its message. init lays out the text first, wraps it if it is too
 * wide, then sizes the bubble picture from the finished text and centres the text inside. The
 * bubble is stored under the name "box", which getContentSize uses to find it again, so renaming
 * that child changes the size callers see.
 */
#include "app/ChatBoxLayer.h"

#include <algorithm>

#include "config/ConfigDataManager.h"
#include "engine/Scale9Sprite.h"
#include "engine/ui/Text.h"

ChatBoxLayer* ChatBoxLayer::create(const std::string& text, bool isUser) {
    auto* node = new (std::nothrow) ChatBoxLayer();
    if (node && node->init(text, isUser)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool ChatBoxLayer::init(const std::string& text, bool isUser) {
    if (!engine::Node::init()) return false;
    m_text = engine::ui::Text::create(text, "fonts/LanTing_Bold.ttf", 20.0f);
    m_text->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_text->ignoreContentAdaptWithSize(true);
    if (m_text->getContentSize().width > kMaxTextWidth) {
        // Wrapped at the width, as tall as its lines need but never below the two-line box.
        m_text->setTextAreaSize(engine::Size(kMaxTextWidth, 0.0f));
        // With the area's height at 0 the text reports what its lines need: 48 becomes 55, while
        // 72 stays 72.
        const float height = std::max(kWrappedHeight, m_text->getContentSize().height);
        m_text->setTextAreaSize(engine::Size(kMaxTextWidth, height));
    }
    const std::string picture = isUser ? "box_voice_myself.png" : "box_voice_youself.png";
    m_text->setTextColor(isUser ? engine::Color4B(208, 85, 78, 255) : engine::Color4B(178, 178, 178, 255));
    engine::Scale9Sprite* bubble =
        engine::Scale9Sprite::create(ConfigDataManager::getInstance()->fullPathForSkin(picture));
    // Without a picture a plain sprite stands in, so the text still has a parent and the size
    // lookup still finds a bubble.
    if (!bubble) bubble = engine::Scale9Sprite::create();
    const engine::Size textSize = m_text->getContentSize();
    // Text of 100 by 24 gives a bubble of 168 by 60, with the text centred at (84, 30).
    bubble->setContentSize(engine::Size(textSize.width + kPaddingX, textSize.height + kPaddingY));
    m_text->setPosition(
        engine::Vec2(bubble->getContentSize().width / 2.0f, bubble->getContentSize().height / 2.0f));
    bubble->setPosition(engine::Vec2::ZERO);
    bubble->addChild(m_text);
    addChild(bubble);
    bubble->setName("box");
    return true;
}

const engine::Size& ChatBoxLayer::getContentSize() const {
    engine::Node* bubble = getChildByName("box");
    return bubble ? bubble->getContentSize() : engine::Node::getContentSize();
}
