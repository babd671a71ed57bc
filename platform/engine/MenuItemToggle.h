#pragma once
// A menu item that cycles through several items: each activation shows the
// next one and then runs the toggle's callback. Setting the index shows that
// item without running the callback. The toggle is as large as its first item.
#include <vector>

#include "engine/MenuItem.h"

namespace engine {

class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* createWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);

    MenuItemToggle() = default;
    ~MenuItemToggle() override;
    bool initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);

    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;
    const std::vector<MenuItem*>& getSubItems() const { return subItems_; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    std::string getDescription() const override;

private:
    std::vector<MenuItem*> subItems_;  // retained
    unsigned int selectedIndex_ = 0;
};

}  // namespace engine
