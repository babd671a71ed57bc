#pragma once
// The system update hub: the controller firmware (main controller, balance board and
// voice module), the voice library and the app itself. The firmware check asks the
// server which files are current and downloads each into "sensor/"; a 0.1 s poll waits
// for the files (or the voice-library list), then the controller is switched to its
// firmware mode and the matching update list opens.
#include <memory>
#include <string>
#include <vector>

#include "engine/Downloader.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "net/HttpWrapper.h"

namespace engine {
class Scene;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class PopMenu;

class SystemUpdateScene : public engine::Layer, public DelegateDataRequest {
public:
    static constexpr const char* kPollKey = "states";
    static constexpr float kPollInterval = 0.1f;
    static constexpr const char* kFirmwareTag = "firmwareUpdate";
    static constexpr const char* kSensorTag = "sensorUpdate";
    static constexpr int kKindFirmware = 1;
    static constexpr int kKindVoiceLibrary = 2;

    ENGINE_CREATE_FUNC(SystemUpdateScene)
    // A scene with an untitled title bar at z-order 2 and a new hub at z-order 0.
    static engine::Scene* createScene();

    SystemUpdateScene() = default;
    ~SystemUpdateScene() override;

    virtual bool getTipPop() const { return tipPop; }
    virtual void setTipPop(bool value) { tipPop = value; }
    void onHttpManagerRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response) override;

    std::string getDescription() const override { return "SystemUpdateScene"; }
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void btnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void firmRequestToNetwork();
    void sensorRequestToNetwork();
    void myupdate(float dt, int kind);
    void exitProgrammingPop(int kind);
    void clearDownloadVec();

    std::size_t downloadCount() const { return downloadVec.size(); }
    bool isPolling() const;
    PopMenu* getUpdatingPop() const { return updatingPop; }

private:
    engine::ui::Button* button(const char* name) const;
    void startPoll(int kind);
    void stopPoll();
    bool offlineProgramRunning() const;
    // Disables the button; 0.1 s later enables it and shows "server updating" once per press.
    void holdForServer(engine::ui::Button* pressed);
    void downloadFailed(const std::string& name);
    // The wait can never end (a failed download or check): stop it and say so.
    void stopWaitingWithNote();
    void closeUpdatingPop();
    void dialogLater(const std::string& title, const std::string& contentKey, const std::string& confirmKey,
                     const std::string& cancelKey, int kind, std::function<void()> onConfirm);

    bool tipPop = false;
    std::vector<std::unique_ptr<engine::Downloader>> downloadVec;
    int updateKind = 0;
    // Compared, never followed: the dialog lives on the running scene.
    PopMenu* updatingPop = nullptr;
    bool updatingPopShown = false;
    HttpWrapper* httpWrapper = nullptr;
    // What a dialog's action finds the hub through; null once the hub is gone.
    std::shared_ptr<SystemUpdateScene*> m_self = std::make_shared<SystemUpdateScene*>(this);
    // A failed download has been reported since the last reply.
    bool downloadFailureShown_ = false;
};
