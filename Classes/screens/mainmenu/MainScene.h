#pragma once
// The main menu (state 1): the robot modes as pages of a carousel, the title bar, and the
// back, Bluetooth, notice, help and settings buttons. It turns the link's events into the
// connected or disconnected look, puts the controller in normal mode, offers to stop a
// program still running on it, shows the first-run tutorial and the notices, starts the
// app-update check once per run, and hosts the update prompt and the firmware download
// poll. Engine thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/GameSceneManager.h"
#include "engine/Downloader.h"
#include "engine/EventKeyboard.h"
#include "engine/Layer.h"
#include "screens/mainmenu/WZPageView.h"

namespace engine {
class Downloader;
class Event;
class EventCustom;
class EventListenerCustom;
class Scene;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class MainScene : public engine::Layer, public WZPageViewDelegate {
public:
    static constexpr float kPageWidth = 323.0f;
    static constexpr float kPageHeight = 440.0f;
    static constexpr int kBackTag = 456;
    static constexpr int kBluetoothTag = 123;
    static constexpr int kDialogZOrder = 100;
    static constexpr int kBuildManualZOrder = 300;
    static constexpr int kNoticeZOrder = 101;
    static constexpr int kRetryLimit = 2;
    static constexpr float kRetrySeconds = 0.2f;
    static constexpr float kPollSeconds = 0.1f;
    static constexpr const char* kLeaveName = "popscene";
    static constexpr const char* kPromptLayout = "helpInterface/promptLayer";

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(MainScene)
    ~MainScene() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    std::string getDescription() const override { return "MainScene"; }

    // ---- The carousel's delegate ----
    engine::Size sizeForPerPage() override { return engine::Size(kPageWidth, kPageHeight); }
    void pageViewDidScroll(WZPageView*) override {}
    void pageClicked(int index) override;
    void Moved(float offsetX) override;

    void initUI();
    void addPages();
    void addmenuitem(const std::string& border, const std::string& selectedBorder, const std::string& plate,
                     const engine::Size& size, const std::string& icon, const std::string& selectedIcon,
                     const std::string& title);
    void setBackGround(int pageCount);
    void initNoticeShow();
    void blueShakeChange();
    void exitProgrammingPop(int page, eGameState state);
    void goBluetoothLayer();
    void btnNoticeCallback();
    void configBtnClick();
    void helpBtnClick();
    void backBtnClick();
    void updateShakeHand(float dt);
    void Application_DisconnectedCallFunc(engine::EventCustom* event);
    void threeDisconnect();
    // The menu items of an earlier menu: each opens its screen and records its position.
    void menuItemRockerCallback(engine::Ref* sender);
    void menuItemDanceCallback(engine::Ref* sender);
    void menuItemRobotInfoCallback(engine::Ref* sender);
    void menuItemTrajectoryCallback(engine::Ref* sender);
    void menuItemProgrammingCallback(engine::Ref* sender);

    // ---- Update prompts and the firmware poll ----
    void addprompt(std::string content, std::string url, engine::Node* node, int type);
    void downloadBin();
    void myupdate(float dt);
    void clearDownloadVec();
    void Application_UpdateResultCallFunc(engine::EventCustom* event);
    // The release notes of the firmware list, in the app's language.
    static std::string releaseNotes();

    WZPageView* getPageView() const { return m_pageView; }
    const std::vector<std::string>& getPageNames() const { return m_pageNames; }
    engine::Sprite* getBackground() const { return m_background; }
    engine::ui::Button* getBluetoothButton() const { return m_bluetoothBtn; }
    bool isUpdatePromptOpen() const { return m_updatePromptOpen; }
    int getRetryCount() const { return m_retryCount; }
    std::size_t getDownloaderCount() const { return m_downloaders.size(); }

private:
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    void sensorGuide(int index);
    void showStopTaskDialog(std::function<void()> confirmed);
    void startRetryTimer();
    void dropSubscriptions();
    void setTitle(const char* key);
    engine::Node* titleBar() const;

    engine::ui::Button* m_bluetoothBtn = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::EventListenerCustom* m_disconnectListener = nullptr;
    engine::EventListenerCustom* m_updateResultListener = nullptr;
    engine::EventListenerCustom* m_shakeListener = nullptr;
    int m_retryCount = 0;
    WZPageView* m_pageView = nullptr;
    float m_backgroundBaseX = 0.0f;
    std::vector<std::string> m_pageNames;
    std::vector<std::unique_ptr<engine::Downloader>> m_downloaders;
    bool m_updatePromptOpen = false;
    engine::EventListener* m_keyListener = nullptr;
};
