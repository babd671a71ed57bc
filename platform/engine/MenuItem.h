#pragma once
// An entry of a Menu: selected while a finger is on it, activated (its
// callback runs) when the finger lifts on it. A disabled item ignores both.
#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);

    MenuItem() = default;
    ~MenuItem() override = default;
    bool init() override;
    bool initWithCallback(const Callback& callback);

    // Runs the callback with this item, when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(const Callback& callback) { callback_ = callback; }

    // The item's rectangle in its parent's space.
    Rect rect() const;

    std::string getDescription() const override;

protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
