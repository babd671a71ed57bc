#pragma once

#include <cstdint>
#include <string>

#include "cards/editor/CardEditorLayer.h"

class DownloadCodeLayer;

namespace engine {
class Event;
class LayerColor;
class MenuItemToggle;
class Ref;
class Scene;
namespace ui {
class Button;
class EditBox;
class ListView;
}  // namespace ui
}  // namespace engine

// The first-generation card editor (scene state 2): the card canvas in a scroll view
// with the start card, the left menu of category palettes, the delete zone shown while
// a card is dragged, the play toggle that runs the card program on the controller, the
// menu box with help, save and open, and the back button that always asks to save.
class ProgrammingGameScene : public CardEditorLayer {
public:
    ENGINE_CREATE_FUNC(ProgrammingGameScene)
    // The editor layer with its title bar.
    static engine::Scene* createScene();

    ~ProgrammingGameScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual bool getIsGuide() const { return m_isGuide; }
    virtual void setIsGuide(bool guide) { m_isGuide = guide; }
    virtual int getGuideType() const { return m_guideType; }
    virtual void setGuideType(int type) { m_guideType = type; }
    virtual bool getIsExistsArchive() const { return m_isExistsArchive; }
    virtual void setIsExistsArchive(bool exists) { m_isExistsArchive = exists; }
    virtual int getCruArchiveId() const { return m_cruArchiveId; }
    virtual void setCruArchiveId(int id) { m_cruArchiveId = id; }
    virtual int getBackSceneType() const { return m_backSceneType; }
    virtual void setBackSceneType(int type) { m_backSceneType = type; }

    void initTextLang();
    void getGuideBox();
    // The save dialog; `exitAfter` leaves the editor once it is answered.
    void showAddArchiveLayer(bool exitAfter);
    void showSaveTipLayer();
    void showArchiveLayer();
    void backBtnClick(engine::Ref* sender) override;
    void exit();
    // The sensor guide: the animated help over the editor that loads the guide's card
    // program "guide%d.json" (skip) or loads and runs it (run), then explains the running
    // program once the download overlay is gone.
    void guideAnimation(int n);
    // Loads guide program n onto the canvas; false when it cannot be loaded.
    bool initByGuide(int n);
    void guideAnimation2();
    static constexpr int kGuideZ = 200;

    // Prepares the canvas: a saved program already loaded, or a new start card.
    void initByArchive(int archiveId);

    // The card indices of a palette tab for a model (second model when `second`).
    static std::vector<int> paletteOf(int tab, bool second);

    // Run and stop.
    void playClick(engine::Ref* sender);
    bool checkModel(const std::string& text);
    void addEventCustom();
    void removeDownloadCodeLayer();
    void showDownloadCodeLayer();

    engine::Node* getSceneNode() const override { return const_cast<ProgrammingGameScene*>(this); }
    void unlockPlayToggle() override;

    DownloadCodeLayer* getDownloadCodeLayer() const { return m_downloadCodeLayer; }
    const std::string& getLastSentence() const { return m_lastSentence; }

    static constexpr int kHelpTag = 10001;
    static constexpr int kSaveTag = 10003;
    static constexpr int kArchiveListTag = 10004;
    static constexpr float kRunLockSeconds = 30.0f;
    static constexpr int kArchiveNameLength = 10;

private:
    std::vector<int> paletteOfTab(int tab) const override;
    const char* menuSound() const override { return "Switch-interface.wav"; }
    void buildPlayToggle();
    void releaseRunLock();
    // The link gave the download up: run shows again, unlocked, and the user is told.
    void onProgramDownloadFailed();
    void confirmDialog(const std::string& contentKey, int z);
    // Overwrites the program's saved row; false, telling the user, when nothing was stored.
    bool saveOver();

    DownloadCodeLayer* m_downloadCodeLayer = nullptr;
    bool m_isGuide = false;
    int m_guideType = 0;
    bool m_isExistsArchive = false;
    int m_cruArchiveId = 0;
    // The saved row's unique id once this editor made the row; its id changes whenever
    // the table is read after a newer row was added.
    std::string m_archiveUniqueId;
    int m_backSceneType = 0;
    std::string m_lastSentence;
    std::uint64_t m_sentProgram = 0;  // the link's number of the download of m_lastSentence
    long long m_enterTime = -1;
};
