#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Ref;

namespace ui {

// A custom node of a layout that hands out the handlers its widgets name. The layout
// loader asks the nearest custom node holding a widget (the widget itself included) for
// the handler of the widget's callback name; an empty handler leaves the widget unbound.
class WidgetCallBackHandlerProtocol {
public:
    using EventCallback = std::function<void(Ref*, int)>;

    virtual ~WidgetCallBackHandlerProtocol() = default;

    virtual Widget::ClickCallback onLocateClickCallback(const std::string& /*callbackName*/) {
        return Widget::ClickCallback();
    }
    virtual Widget::TouchCallback onLocateTouchCallback(const std::string& /*callbackName*/) {
        return Widget::TouchCallback();
    }
    // No stand-in widget raises a generic event, so the loader never asks for one.
    virtual EventCallback onLocateEventCallback(const std::string& /*callbackName*/) {
        return EventCallback();
    }
};

}  // namespace ui
}  // namespace engine
