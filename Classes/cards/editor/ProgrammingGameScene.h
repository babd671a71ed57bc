#pragma once

#include <string>

#include "cards/CardScene.h"
#include "engine/EventKeyboard.h"
#include "engine/Layer.h"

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
class ProgrammingGameScene : public engine::Layer, public CardScene {
public:
    ENGINE_CREATE_FUNC(ProgrammingGameScene)
    // The editor layer with its title bar.
    static engine::Scene* createScene();

    ~ProgrammingGameScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyPressed(engine::EventKeyboard::KeyCode key, engine::Event* event);
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);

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
    void showMenuList(engine::Ref* sender);
    void getGuideBox();
    // The save dialog; `exitAfter` leaves the editor once it is answered.
    void showAddArchiveLayer(bool exitAfter);
    void showSaveTipLayer();
    void showArchiveLayer();
    void backBtnClick(engine::Ref* sender);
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

    // Palettes.
    void listInit() override;
    void onClickRadioButton(engine::Ref* tabButton);
    // The card indices of a palette tab for a model (second model when `second`).
    static std::vector<int> paletteOf(int tab, bool second);

    // Run and stop.
    void playClick(engine::Ref* sender);
    bool checkModel(const std::string& text);
    void addEventCustom();
    void removeDownloadCodeLayer();
    void showDownloadCodeLayer();

    // What the card controller asks of the current card screen.
    engine::Node* getCardCanvas() const override { return m_canvas; }
    engine::Node* getRootLayout() const override { return m_rootNode; }
    engine::Node* getSceneNode() const override { return const_cast<ProgrammingGameScene*>(this); }
    engine::Rect getDeleteZoneBox() const override;
    bool isDeleteZoneShown() const override { return m_isDeleteZoneShown; }
    void showLayerColor(bool show) override;
    void unlockPlayToggle() override;

    engine::MenuItemToggle* getPlayToggle() const { return m_playToggle; }
    DownloadCodeLayer* getDownloadCodeLayer() const { return m_downloadCodeLayer; }
    const std::string& getLastSentence() const { return m_lastSentence; }
    int getCurTab() const { return m_curTab; }
    engine::ui::ListView* getCategoryList() const { return m_categoryList; }

    static constexpr int kHelpTag = 10001;
    static constexpr int kSaveTag = 10003;
    static constexpr int kArchiveListTag = 10004;
    static constexpr int kRecycleTag = 1001;
    static constexpr float kRunLockSeconds = 30.0f;
    static constexpr int kArchiveNameLength = 10;

private:
    void buildPlayToggle();
    void buildDeleteZone();
    void releaseRunLock();
    void confirmDialog(const std::string& contentKey, int z);

    DownloadCodeLayer* m_downloadCodeLayer = nullptr;
    bool m_isGuide = false;
    int m_guideType = 0;
    bool m_isExistsArchive = false;
    int m_cruArchiveId = 0;
    int m_backSceneType = 0;
    engine::Node* m_canvas = nullptr;
    engine::Node* m_rootNode = nullptr;
    engine::ui::ListView* m_categoryList = nullptr;
    bool m_isMenuShown = true;
    engine::LayerColor* m_deleteZone = nullptr;
    bool m_isDeleteZoneShown = false;
    std::string m_lastSentence;
    engine::MenuItemToggle* m_playToggle = nullptr;
    int m_curTab = -1;
    long long m_enterTime = -1;
};
