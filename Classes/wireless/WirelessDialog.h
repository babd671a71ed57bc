#pragma once
// The message boxes of the car's pop-ups: texts are keys of the text table (the empty key
// gives an empty text), one button (kind 1) or a confirm and a cancel button (kind 2), added
// to the owner at a z-order and, when named, findable by that name.
#include <functional>
#include <string>

class PopMenu;
namespace engine {
class Node;
}

class WirelessDialog {
public:
    WirelessDialog() = delete;
    struct Texts {
        std::string title;    // key
        std::string content;  // key, or the text itself when `contentIsText`
        std::string confirm;  // key
        std::string cancel;   // key; empty for a one-button box
        bool contentIsText = false;
    };
    static PopMenu* show(engine::Node* owner, const Texts& texts, const std::function<void()>& onConfirm,
                         const std::function<void()>& onCancel = nullptr, const char* name = nullptr,
                         int zOrder = 900);
};
