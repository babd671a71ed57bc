#pragma once
// A menu item shown by a text node (a Label or a LabelAtlas). While selected
// it is drawn 1.2 times larger; while disabled in the disabled colour.
#include <string>

#include "engine/MenuItem.h"

namespace engine {

class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, const Callback& callback);

    MenuItemLabel() = default;
    bool initWithLabel(Node* label, const Callback& callback);

    Node* getLabel() const { return label_; }
    void setLabel(Node* label);
    // Works when the label is a Label or a LabelAtlas.
    void setString(const std::string& text);
    std::string getString() const;

    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }
    const Color3B& getDisabledColor() const { return disabledColor_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    std::string getDescription() const override;
    std::string getDebugText() const override { return getString(); }

protected:
    Node* label_ = nullptr;  // child
    Color3B colorBackup_ = Color3B::WHITE;
    Color3B disabledColor_{126, 126, 126};
    float originalScale_ = 1.0f;
};

}  // namespace engine
