#pragma once
// The car's control screen with its pop-ups over simulated modules: dialogs read and pressed
// as a finger does, the firmware catalogue, and the maker's server for firmware downloads.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "DrivingTestKit.h"
#include "app/BlueConnectTipLayer.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/EventDispatcher.h"
#include "engine/RunQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rapidjson/document.h"
#include "server/MakerServer.h"

namespace popuptest {

class PopupTest : public drivingtest::DrivingTest {
protected:
    void SetUp() override {
        DrivingTest::SetUp();
        CultrureService::getInstance()->init("skin001/en/data.xml");
        WirelessCarControlLayer::s_AutoConnectBtnIn = false;
        // The one-time guide was seen before.
        engine::UserDefault::getInstance()->setIntegerForKey("CONTROL_KEY_GUIDE", 2);
    }

    // Opens the screen and notes every start-up pop-up it asks for.
    void open() {
        openScreen();
        layer_->openPopup = [this](WirelessCarControlLayer*, int tag, bool flag) {
            popups_.push_back({tag, flag});
        };
        frame();
    }
    static std::vector<PopMenu*> dialogsOf(engine::Node* owner) {
        std::vector<PopMenu*> out;
        for (engine::Node* child : owner->getChildren())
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
        auto* text = find<engine::ui::Text>(dialog, PopMenu::kMessageTag);
        return text ? text->getString() : std::string();
    }
    static std::string text(const char* key) {
        const std::string shown = CultrureService::getInstance()->getString(key);
        EXPECT_FALSE(shown.empty()) << key;
        return shown;
    }
    // The only dialog of the owner, with the message of the key.
    PopMenu* dialogSaying(engine::Node* owner, const char* key) {
        for (PopMenu* dialog : dialogsOf(owner))
            if (messageOf(dialog) == text(key)) return dialog;
        return nullptr;
    }
    // Presses the dialog's confirm button (the single one of a one-button dialog); the
    // dialog runs its action in the next frame.
    bool confirm(PopMenu* dialog) {
        if (!dialog) return false;
        const int tag = dialog->getKind() == 2 ? PopMenu::kConfirmButtonTag : PopMenu::kFirstButtonTag;
        const bool pressed = tap(find<engine::ui::Button>(dialog, tag));
        frame();
        return pressed;
    }
    bool cancel(PopMenu* dialog) {
        const bool pressed = dialog && tap(find<engine::ui::Button>(dialog, PopMenu::kFirstButtonTag));
        frame();
        return pressed;
    }
    bool press(engine::Node* parent, const char* name) {
        engine::Node* node = parent ? testsupport::findNode(parent, name) : nullptr;
        EXPECT_NE(node, nullptr) << name;
        return node && tap(node);
    }
    void catalogue(const std::string& json) {
        rapidjson::Document document;
        document.Parse(json.c_str());
        ASSERT_FALSE(document.HasParseError());
        service()->updateFirmwareMap(document);
    }
    void raise(const char* name, void* value = nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, value);
    }
    // The air and the engine move on until the predicate holds or the frames run out; other
    // threads (downloads) get their turn between frames.
    bool runUntil(const std::function<bool()>& predicate, int frames = 1200) {
        for (int i = 0; i < frames; ++i) {
            if (predicate()) return true;
            // A download's worker posts to the run queue on its own time.
            if (engine::engineRunQueue().pending() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frame();
        }
        return predicate();
    }

    std::vector<std::pair<int, bool>> popups_;
};

// A maker's server that serves module firmware files under the app's server address.
class FirmwareServer {
public:
    FirmwareServer() {
        ConfigDataManager::setServerBaseAddresses(server_.base(), server_.base(), server_.base());
    }
    sim::MakerServer& server() { return server_; }
    // A catalogue entry of the kind, served at "/fw/<kind>.bin" with the bytes.
    std::string entry(int kind, const std::string& version, const std::string& bytes,
                      const std::string& notes) {
        const std::string path = "fw/" + std::to_string(kind) + ".bin";
        if (!bytes.empty()) server_.serveFile("/" + path, bytes);
        return R"({"type":")" + std::to_string(kind) + R"(","sensorVersion":")" + version +
               R"(","updataContent":")" + notes + R"(","down_address":")" + path + R"("})";
    }

    // The module firmware catalogue the server answers with.
    void publish(const std::vector<std::string>& entries) {
        std::string list;
        for (const std::string& e : entries) list += (list.empty() ? "" : ",") + e;
        server_.answer("RacingCycleSensor", "check_all_update", 200, R"({"error":0,"info":[)" + list + "]}");
    }

private:
    sim::MakerServer server_;
};

}  // namespace popuptest
