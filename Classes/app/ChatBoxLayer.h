#pragma once
// One speech bubble of the voice chat: the message on a stretchable bubble, in the user's
// look or the robot's. The node's size is the bubble's.
#include <string>

#include "engine/Node.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

class ChatBoxLayer : public engine::Node {
public:
    static constexpr float kMaxTextWidth = 360.0f;
    // The least height of a wrapped text; a longer one grows.
    static constexpr float kWrappedHeight = 55.0f;
    static constexpr float kPaddingX = 68.0f;
    static constexpr float kPaddingY = 36.0f;

    static ChatBoxLayer* create(const std::string& text, bool isUser);
    virtual bool init(const std::string& text, bool isUser);
    // The bubble's size, for the chat list through this class; the node itself keeps a
    // zero size.
    const engine::Size& getContentSize() const;

    engine::ui::Text* getText() const { return m_text; }
    std::string getDescription() const override { return "ChatBoxLayer"; }

private:
    using engine::Node::init;
    engine::ui::Text* m_text = nullptr;
};
