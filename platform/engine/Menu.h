#pragma once
// A layer of menu items. A touch that begins on an enabled, visible item
// selects it and is swallowed; moving selects the item under the finger;
// lifting unselects and activates the item under the finger.
#include <initializer_list>
#include <vector>

#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace engine {

class Event;
class Touch;

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);

    Menu() = default;
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item the finger is on, while a touch is tracked.
    MenuItem* getSelectedItem() const { return selectedItem_; }
    bool isTrackingTouch() const { return tracking_; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void removeChild(Node* child, bool cleanup = true) override;
    std::string getDescription() const override;

protected:
    MenuItem* itemForTouch(const Touch* touch) const;

    RefPtr<EventListenerTouchOneByOne> listener_;
    MenuItem* selectedItem_ = nullptr;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
