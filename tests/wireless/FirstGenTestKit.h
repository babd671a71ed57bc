/*
 * Gives tests a fixture that opens the control screen, swaps its openPopup hook for one that notes
 * requests in popups_ instead of opening anything, and lets a test attach a pop-up itself and read
 * what it shows. openControl has to run before add, because add attaches the pop-up to layer_.
 * Lookups that find no node return null, an empty string or an empty list, so a test can compare
 * without guarding first.
 */
#pragma once
// The first-generation car's set-up pop-ups on the control screen, over simulated modules.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DrivingTestKit.h"
#include "app/BlueConnectTipLayer.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace firstgentest {

class FirstGenTest : public drivingtest::DrivingTest {
protected:
    void SetUp() override {
        DrivingTest::SetUp();
        CultrureService::getInstance()->init("skin001/en/data.xml");
    }
    // The control screen, noting every pop-up it is asked to open by tag.
    void openControl() {
        openScreen();
        // Set after openScreen, so requests made while the screen is being opened are not in
        // popups_.
        layer_->openPopup = [this](WirelessCarControlLayer*, int tag, bool flag) {
            popups_.push_back({tag, flag});
        };
    }
    // A pop-up added to the control screen as its openers add it.
    template <typename T>
    T* add(int tag) {
        T* popup = T::create();
        EXPECT_NE(popup, nullptr);
        popup->setTag(tag);
        layer_->addChild(popup, WirelessCarControlLayer::kPopupZ);
        frame();
        return popup;
    }

    static std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }
    static std::vector<PopMenu*> dialogsOf(engine::Node* node) {
        std::vector<PopMenu*> out;
        for (engine::Node* child : node->getChildren())
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) out.push_back(dialog);
        return out;
    }
    template <typename T>
    static T* find(engine::Node* node, int tag) {
        for (engine::Node* child : node->getChildren()) {
            // Type and tag must both match; a node of another type with the same tag is passed
            // over and its children are searched next.
            if (auto* hit = dynamic_cast<T*>(child); hit && child->getTag() == tag) return hit;
            if (T* deeper = find<T>(child, tag)) return deeper;
        }
        return nullptr;
    }
    static std::string messageOf(PopMenu* dialog) {
        auto* text = find<engine::ui::Text>(dialog, PopMenu::kMessageTag);
        return text ? text->getString() : std::string();
    }
    static std::string tipOf(BlueConnectTipLayer* tip) {
        // A missing tip, a hidden one and one without a text node all read as an empty string.
        return tip && tip->isVisible() && tip->getTipText() ? tip->getTipText()->getString() : std::string();
    }
    static std::string nameOf(engine::ui::Widget* row) {
        auto* name = dynamic_cast<engine::ui::Text*>(row->getChildByName("Text_name"));
        return name ? name->getString() : std::string();
    }
    static engine::ui::Button* buttonOf(engine::ui::Widget* row, const char* name) {
        return dynamic_cast<engine::ui::Button*>(row->getChildByName(name));
    }

    std::vector<std::pair<int, bool>> popups_;
};

}  // namespace firstgentest
