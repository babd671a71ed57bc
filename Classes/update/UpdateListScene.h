#pragma once
// What the controller firmware list and the voice-library list share: one row per file
// of their list, an update button that has the link ask the controller about each file
// in turn, a one-shot check that the controller is in its firmware mode, and the
// answers: accepted opens the progress screen, same version drops the file, a refusal
// shows its reason. A table of differences (UpdateListKind) drives the two screens.
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "link/records/firmWare.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class Scene;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

struct UpdateListKind {
    const char* titleKey;
    int linkKind;          // what the link sends: 1 firmware, 2 voice library
    const char* folder;    // "sensor/" or "sound/"
    float modeCheckDelay;  // seconds until the one-shot mode check
    bool logModeCheck;
    bool fitScreen;       // line, buttons and background fitted to the screen
    bool listCentred;     // list anchored at its centre on the visible centre, scaled
    bool nameByLanguage;  // the Chinese or English name, else the one name of the list
    float versionX;
    bool forceFlagAccepts;      // the force-update flag turns every answer into an acceptance
    bool resultDialogPerPress;  // else one result dialog in the screen's lifetime
    const char* progressKind;
    std::vector<const char*> tipKeys;
    static const UpdateListKind& firmware();
    static const UpdateListKind& voiceLibrary();
};

class UpdateListScene : public engine::Layer {
public:
    static constexpr const char* kModeCheckKey = "myupdate";
    static constexpr const char* kQueryEvent = "queryResult";
    static constexpr int kRowButtonTag = 1001;
    static constexpr int kFirmwareMode = 2;
    static constexpr int kNormalMode = 1;

    explicit UpdateListScene(const UpdateListKind& kind) : m_kind(kind) {}
    ~UpdateListScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void ListInit();
    void oneUpdateSensorClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void myupdate(float dt);
    void Application_QueryResultCallFunc(engine::EventCustom* event);
    void promptClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void selectedItemEvent(engine::Ref* sender, int type);
    void backBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    engine::ui::ListView* getListView() const { return listView; }
    engine::ui::Button* getUpdateBtn() const { return updateBtn; }
    int getQueryCode() const { return queryCode; }
    bool isModeCheckPending() const;

protected:
    // The list of files the screen shows and the link queries.
    virtual std::vector<firmWare> files() const = 0;
    // Drops the first file (the controller already has it).
    virtual void eraseFirst() = 0;
    // Hands the list to the link, which asks the controller about the first file.
    virtual void queryFiles(const std::vector<firmWare>& list) = 0;
    // The update notes of entry `entry` in the current language.
    virtual void showNotes(const firmWare& entry) = 0;
    virtual void goBack() = 0;

    std::string rowName(const firmWare& entry) const;
    void scheduleModeCheck();
    void openProgress();
    void subscribe();
    void unsubscribe();

    const UpdateListKind& m_kind;
    engine::ui::ListView* listView = nullptr;
    engine::ui::Button* updateBtn = nullptr;
    engine::EventListenerCustom* queryListener = nullptr;
    int queryCode = 0;
    bool resultPopShown = false;
    bool m_progressPending = false;  // a file was accepted: the progress screen is on its way
};
