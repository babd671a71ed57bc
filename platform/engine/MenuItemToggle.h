#pragma once
// A menu item that cycles through sub-items, one shown at a time: activating it
// moves the selected index on (wrapping) before its callback runs.
#include <vector>

#include "engine/MenuItem.h"

namespace engine {

class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* createWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);

    ~MenuItemToggle() override;
    bool initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    // Shows the sub-item of the index (out of range is ignored).
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;
    const std::vector<MenuItem*>& getSubItems() const { return subItems_; }

private:
    std::vector<MenuItem*> subItems_;
    unsigned int selectedIndex_ = 0;
};

}  // namespace engine
