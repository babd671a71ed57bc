#pragma once
// Product selection (state 50), the first screen after sign-in: the building-kit robot,
// the wireless car, or the build manual in the maker's other app. On arrival it settles
// the user's consent to the current privacy policy with the server, and any key release
// offers to leave the app. Engine thread only.
#include <string>

#include "engine/EventKeyboard.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class EventListenerCustom;
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

class BlueConnectTipLayer;

class SelectModeScene : public engine::Layer {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/selectMode";
    static constexpr int kPrivacyTag = 2000;
    static constexpr int kPrivacyZOrder = 9999;
    static constexpr int kTipZOrder = 999999;
    static constexpr int kDialogZOrder = 99;
    static constexpr int kLeaveZOrder = 100;
    static constexpr const char* kLeaveName = "popscene";

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(SelectModeScene)
    ~SelectModeScene() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    std::string getDescription() const override { return "SelectModeScene"; }

    // Shows the waiting overlay (the privacy page's agree button calls it).
    void showTipLayer();
    engine::ui::Button* getBookBtn() const;
    void showPrivacyPolicy();
    void checkShowGuide();
    void adaptUI();
    void addCustomEvent();

    engine::Node* getRoot() const { return m_root; }
    BlueConnectTipLayer* getTipLayer() const { return m_tipLayer; }

private:
    void hideTipLayer();
    void choose(int carMode, int state);
    void bookClick();
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    void updatePictures(float dt);

    engine::Node* m_root = nullptr;
    BlueConnectTipLayer* m_tipLayer = nullptr;  // a child for the life of the screen
};
