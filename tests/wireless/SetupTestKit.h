#pragma once
// The car's control screen with its setup pop-ups over simulated modules: the screen opened as
// the app opens it, helpers to find the pop-ups and their prompts, and to press prompt buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DrivingTestKit.h"
#include "app/AdaptUIManager.h"
#include "config/ConfigDataManager.h"
#include "engine/TextureCache.h"
#include "support/ScreenAudit.h"
#include "app/BlueConnectTipLayer.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "wireless/NewWirelessCarAutoConfig.h"
#include "wireless/NewWirelessCarAutoConnectLayer.h"
#include "wireless/WirelessCarSetupPopups.h"

namespace setuptest {

class SetupTest : public drivingtest::DrivingTest {
protected:
    void SetUp() override {
        DrivingTest::SetUp();
        ConfigDataManager::destroyInstance();
        AdaptUIManager::deleteAdaptUIManager();
        WirelessCarControlLayer::s_AutoConnectBtnIn = false;
        // The one-time guide would lie over the levers: it was seen before.
        engine::UserDefault::getInstance()->setIntegerForKey("CONTROL_KEY_GUIDE", 2);
        // The English texts, so that a prompt is told by what it says.
        CultrureService::getInstance()->init("skin001/en/data.xml");
    }
    void TearDown() override {
        // What a test left on the screen goes before the link does.
        if (engine::Scene* running = director()->getRunningScene()) running->removeAllChildren();
        frame();
        WirelessCarControlLayer::s_AutoConnectBtnIn = false;
        DrivingTest::TearDown();
        ConfigDataManager::destroyInstance();
        AdaptUIManager::deleteAdaptUIManager();
    }

    // The control screen as the screen table builds it: its setup pop-ups open for real; the
    // other pop-ups it asks for are noted.
    WirelessCarControlLayer* openCar() {
        engine::Scene* scene = WirelessCarControlLayer::createScene();
        layer_ = WirelessCarControlLayer::s_pWirelessCarControlLayer;
        EXPECT_NE(layer_, nullptr);
        if (!layer_) return nullptr;
        layer_->openPopup = [this](WirelessCarControlLayer* host, int tag, bool flag) {
            if (!wirelesssetup::openSetupPopup(host, tag, flag)) asked_.push_back({tag, flag});
        };
        director()->replaceScene(scene);
        frame();
        frame();
        return layer_;
    }
    NewWirelessCarAutoConfig* config() const {
        return layer_ ? dynamic_cast<NewWirelessCarAutoConfig*>(
                            layer_->getChildByTag(WirelessCarControlLayer::kAutoConfigTag))
                      : nullptr;
    }
    NewWirelessCarAutoConnectLayer* connect() const {
        return layer_ ? dynamic_cast<NewWirelessCarAutoConnectLayer*>(
                            layer_->getChildByTag(WirelessCarControlLayer::kAutoConnectTag))
                      : nullptr;
    }

    static std::string t(const char* key) { return CultrureService::getInstance()->getString(key); }

    // The prompts that are direct children of the node.
    static std::vector<PopMenu*> prompts(engine::Node* node) {
        std::vector<PopMenu*> out;
        if (!node) return out;
        for (engine::Node* child : node->getChildren())
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) out.push_back(dialog);
        return out;
    }
    template <typename T>
    static T* find(engine::Node* node, int tag) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* hit = dynamic_cast<T*>(child); hit && child->getTag() == tag) return hit;
            if (T* deeper = find<T>(child, tag)) return deeper;
        }
        return nullptr;
    }
    static std::string messageOf(PopMenu* dialog) {
        auto* text = dialog ? find<engine::ui::Text>(dialog, PopMenu::kMessageTag) : nullptr;
        return text ? text->getString() : std::string();
    }
    // The one prompt on the node showing the text of `key`, or null.
    static PopMenu* promptSaying(engine::Node* node, const char* key) {
        for (PopMenu* dialog : prompts(node))
            if (messageOf(dialog) == t(key)) return dialog;
        return nullptr;
    }
    // Presses the confirm (kind 2) or the only button (kind 1) of the prompt.
    void confirm(PopMenu* dialog) {
        ASSERT_NE(dialog, nullptr);
        const int tag = dialog->getKind() == 2 ? PopMenu::kConfirmButtonTag : PopMenu::kFirstButtonTag;
        ASSERT_TRUE(tap(find<engine::ui::Button>(dialog, tag)));
        frame();
    }
    void cancel(PopMenu* dialog) {
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->getKind(), 2);
        ASSERT_TRUE(tap(find<engine::ui::Button>(dialog, PopMenu::kFirstButtonTag)));
        frame();
    }
    // Runs frames until the predicate holds or the seconds have passed; true when it held.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds / testsupport::kFrameTime + 0.5);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    void raise(const char* name, void* data = nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
    }
    std::vector<std::string> callsStarting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& call : net().calls())
            if (call.rfind(prefix, 0) == 0) out.push_back(call);
        return out;
    }

    // What a person would find wrong with what lies on the running scene: touchables, texts and
    // pictures asked for since `clearRequestedNames`.
    std::vector<std::string> auditFindings() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        std::vector<std::string> lines = screenaudit::auditTouchables(scene);
        for (const std::string& line : screenaudit::auditTexts(scene)) lines.push_back(line);
        for (const std::string& name : screenaudit::missingPictures())
            lines.push_back("picture not shipped: " + name);
        return lines;
    }
    // Puts a settings panel where the settings screen does: into a panel area on the running scene.
    template <typename T>
    T* showPanel() {
        T* panel = T::create();
        EXPECT_NE(panel, nullptr);
        if (!panel) return nullptr;
        director()->getRunningScene()->addChild(panel);
        frame();
        return panel;
    }

    struct Asked {
        int tag;
        bool flag;
    };
    std::vector<Asked> asked_;
};

}  // namespace setuptest
