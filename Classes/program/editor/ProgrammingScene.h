#pragma once
// The block-programming screen (state 3): the canvas with the start block and
// loose chains, the palette of sample blocks by group, zoom, pan, clear, the
// delete area, the run button and the more panel (save, save as, open, help).
//
// The source is split by concern: ProgrammingScene.cpp (construction, layout,
// canvas, palette, more panel, help), ProgrammingSceneRun.cpp (run and stop)
// and ProgrammingSceneSave.cpp (saved programs, leaving).
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"
#include "program/blocks/BlockLoadProblem.h"
#include "program/blocks/ElementGroup.h"

class ElementBase;
class DownloadCodeLayer;
class ProgrammingShowLayer;

namespace engine {
class EventCustom;
class EventListenerTouchAllAtOnce;
class LayerColor;
class Ref;
namespace ui {
class Button;
class Layout;
class ListView;
class Widget;
}  // namespace ui
}  // namespace engine

class ProgrammingScene : public engine::Scene {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;

    static constexpr const char* kLayout = "Scene/ProgrammingScene/ProgrammingScene";
    static constexpr const char* kMoreLayout = "Scene/ProgrammingScene/MoreMenuLayer";
    static constexpr const char* kHelpLayout = "Scene/ProgrammingScene/ProgrammingHelpLayer";
    static constexpr const char* kMoreMaskName = "MoreMenuLayerMask";
    static constexpr const char* kTitleBarName = "qvbaselayer";
    static constexpr const char* kMenuItemName = "layoutEs";
    // The canvas's window: the canvas is drawn and touched only inside it.
    static constexpr const char* kCanvasAreaName = "canvasArea";
    static constexpr int kSpacerTag = 10000;
    static constexpr int kDeleteActionTag = 100;
    static constexpr float kMinScale = 0.3f;
    static constexpr float kMaxScale = 3.0f;
    static constexpr float kZoomStep = 0.2f;
    static constexpr float kPinchFactor = 0.01f;
    static constexpr float kStartScale = 1.5f;
    // Where the canvas origin (the start block) stands, as a share of the visible width.
    static constexpr float kCanvasHomeRatio = 0.34f;
    static constexpr int kCanvasListenerPriority = 10;
    // Longest program name, in characters.
    static constexpr int kMaxNameLength = 10;
    static constexpr int kDialogZ = 107;
    static constexpr int kRunZIdle = 3;
    // The zoom, reset and clear buttons over the canvas's blocks in the layout.
    static constexpr int kCanvasToolsZ = 1;
    // The palette over the canvas, and under it while a block is dragged.
    static constexpr int kPaletteZ = 1;
    static constexpr int kPaletteDragZ = -1;
    static constexpr int kRunZBusy = 100;
    static constexpr int kRunZOffline = 1000;
    static constexpr int kDownloadZ = 99;
    static constexpr int kShowLayerZ = 20;

    static ProgrammingScene* create();
    static engine::Scene* createScene();

    ProgrammingScene();
    ~ProgrammingScene() override;

    bool init() override;
    void initUI();
    void initListenerProgrammingBg();
    void initLvMenu();
    void changeProgarmModel(int model);
    void changeMenu(engine::ui::Layout* tab);
    engine::ui::Layout* getMenuLayoutEs(int group);
    void onTouchChangeMenu(engine::Ref* sender, TouchEventType event);
    void onTouchMoveMenu(engine::Ref* sender, TouchEventType event);
    void onTouchAdd(engine::Ref* sender, TouchEventType event);
    void onTouchMinus(engine::Ref* sender, TouchEventType event);
    void onTouchResetPos(engine::Ref* sender, TouchEventType event);
    void onTouchClear(engine::Ref* sender, TouchEventType event);
    void onTouchMore(engine::Ref* sender, TouchEventType event);
    void onTouchInstruction(engine::Ref* sender, TouchEventType event);
    void initMoreMenu();
    void startDeleteAction();
    void stopDeleteAction();
    // Called with false when a block is taken up and with true when it is let go.
    void setLvMenuBgVisible(bool visible);
    void resetBaseLayer();

    // ---- Run and stop (ProgrammingSceneRun.cpp) ----
    void onTouchBegin(engine::Ref* sender, TouchEventType event);
    void sortElement(ElementBase* start);
    void setElementCurIndex(ElementBase* block, std::vector<ElementBase*>& list, bool listPositions);
    void readyToProgramming();
    void addEventCustom();
    void onFinishCardByteCommands(engine::EventCustom* event);
    // The link gave the download up: back to idle with a word to the user.
    void onProgramDownloadFailed();
    // Takes a download that will not finish down (overlay, stop title); false when none shows.
    bool endUnfinishedDownload();
    void removeDownloadCodeLayer();
    void showProgrammingShowLayer();

    // ---- Saved programs (ProgrammingSceneSave.cpp) ----
    void getSaveData(std::string& out, const std::string& name);
    void saveProgrammingFile(const std::string& name, bool isNew);
    void saveAsFile(bool isNew, bool leaving);
    void readyToSavaFile(bool leaving);
    void returnScene();
    void onTouchReturn(engine::Ref* sender, TouchEventType event);
    void onTouchSaveFile(engine::Ref* sender, TouchEventType event);
    void onTouchSaveAsFile(engine::Ref* sender, TouchEventType event);
    void onTouchReadFile(engine::Ref* sender, TouchEventType event);
    void readProgrammingFile(const rapidjson::Value& program, const std::string& json, int id);
    void readProgrammingFile(const rapidjson::Value& program, const std::string& json,
                             const std::string& uniqueId);
    // Old card programs need the card conversion, which this build lacks: they
    // are reported and left untouched.
    void readOldProgrammingFile(const rapidjson::Value& program, int id);
    void readOldProgrammingFile(const rapidjson::Value& program, const std::string& uniqueId);
    void showSaveSuccess();
    // What the last opening could not build, one line each (empty when all was built).
    // What the last opening could not take as it stood, one entry each.
    const std::vector<BlockLoadProblem>& getOpenProblems() const { return m_openProblems; }

    // Opens the saved program of a unique id in a new editor screen; false
    // (with a message on the running scene) when it cannot be opened.
    static bool openArchive(const std::string& uniqueId);
    // Number of characters of a UTF-8 text (code points).
    static int characterCount(const std::string& text);

    // ---- Accessors ----
    virtual engine::Node* getNodeProgrammingBg() const { return m_nodeProgrammingBg; }
    virtual void setNodeProgrammingBg(engine::Node* node) { m_nodeProgrammingBg = node; }
    virtual engine::Node* getNodeDeleteElement() const { return m_nodeDeleteElement; }
    virtual void setNodeDeleteElement(engine::Node* node) { m_nodeDeleteElement = node; }
    virtual ElementBase* getNodeBeginElement() const { return m_nodeBeginElement; }
    virtual void setNodeBeginElement(ElementBase* block) { m_nodeBeginElement = block; }
    virtual engine::ui::Button* getcurTouchBtn() const { return m_curTouchBtn; }
    virtual void setcurTouchBtn(engine::ui::Button* button) { m_curTouchBtn = button; }
    virtual engine::ui::ListView* getLvMenuBg() const { return m_lvMenuBg; }
    virtual void setLvMenuBg(engine::ui::ListView* list) { m_lvMenuBg = list; }
    virtual engine::ui::ListView* getLvMenu() const { return m_lvMenu; }
    virtual void setLvMenu(engine::ui::ListView* list) { m_lvMenu = list; }
    virtual const std::string& getFileName() const { return m_fileName; }
    virtual void setFileName(const std::string& name) { m_fileName = name; }
    virtual const std::string& getFileNameExtensions() const { return m_fileNameExtensions; }
    virtual void setFileNameExtensions(const std::string& text) { m_fileNameExtensions = text; }
    virtual const std::string& getFileOpenPath() const { return m_fileOpenPath; }
    virtual void setFileOpenPath(const std::string& path) { m_fileOpenPath = path; }
    virtual const std::string& getFileSavePath() const { return m_fileSavePath; }
    virtual void setFileSavePath(const std::string& path) { m_fileSavePath = path; }
    virtual const std::string& getFileSaveData() const { return m_fileSaveData; }
    virtual void setFileSaveData(const std::string& data) { m_fileSaveData = data; }
    virtual int getTotalSentenceCount() const { return m_totalSentenceCount; }
    virtual void setTotalSentenceCount(int count) { m_totalSentenceCount = count; }
    virtual bool getReadSave() const { return m_readSave; }
    virtual void setReadSave(bool read) { m_readSave = read; }
    virtual bool getReadSaveLayer() const { return m_readSaveLayer; }
    virtual void setReadSaveLayer(bool read) { m_readSaveLayer = read; }

    bool getIsRunning() const { return m_isRunning; }
    int getProgramModel() const { return m_programModel; }
    const std::string& getArchiveUniqueId() const { return m_archiveUniqueId; }
    const std::vector<ElementGroup>& getMenuGroups() const { return m_menuGroups; }
    engine::ui::Layout* getOpenTab() const { return m_openTab; }
    bool getIsMenuShown() const { return m_isMenuShown; }
    engine::ui::Button* getRunButton() const { return m_runButton; }
    DownloadCodeLayer* getDownloadLayer() const { return m_downloadLayer; }
    ProgrammingShowLayer* getShowLayer() const { return m_showLayer; }
    engine::Vec2 getZoomCentre() const { return m_zoomCentre; }
    engine::Vec2 getCanvasHome() const { return m_canvasHome; }
    engine::ui::Layout* getCanvasArea() const { return m_canvasArea; }

private:
    void zoomAbout(engine::Vec2 centre, float scale);
    void setRunTitle(const std::string& key);
    float paletteRoom(engine::Node* root) const;
    // The canvas's window from the bottom of the screen up to the line under the title bar,
    // or, while a block is dragged, up to the top, over the delete area.
    void fitCanvasArea(bool dragging);
    // The palette list's width, with the collapse arrow at its edge.
    void setListWidth(float width);
    void nameChecked(const std::string& name, bool leaving, engine::Node* box);
    void tellUser(const std::string& key);
    // Group 0 for a programming model.
    static std::vector<std::string> actionGroup(int model);

    engine::Node* m_nodeProgrammingBg = nullptr;
    engine::Node* m_nodeDeleteElement = nullptr;
    ElementBase* m_nodeBeginElement = nullptr;
    engine::ui::Button* m_curTouchBtn = nullptr;
    engine::ui::ListView* m_lvMenuBg = nullptr;
    engine::ui::ListView* m_lvMenu = nullptr;
    std::string m_fileName;
    std::string m_fileNameExtensions;
    std::string m_fileOpenPath;
    std::string m_fileSavePath;
    std::string m_fileSaveData;
    int m_totalSentenceCount = 0;
    bool m_readSave = false;
    bool m_readSaveLayer = false;
    std::vector<ElementBase*> m_blockList;
    std::vector<ElementGroup> m_menuGroups;
    int m_loopInfiniteId = 1;
    int m_loopCountId = 33;
    int m_loopTimeId = 65;
    bool m_isRunning = false;
    engine::Node* m_menuNode = nullptr;
    engine::ui::Layout* m_openTab = nullptr;
    float m_menuWidth = 0.0f;
    bool m_isMenuShown = true;
    int m_programModel = 0;
    std::string m_archiveUniqueId;
    std::string m_groupBackground;
    // Held, so that taking it off the dispatcher at the end is safe whoever removed it first.
    engine::RefPtr<engine::EventListenerTouchAllAtOnce> m_canvasListener;
    engine::Vec2 m_zoomCentre;
    engine::Vec2 m_canvasHome;
    engine::ui::Layout* m_canvasArea = nullptr;
    engine::Node* m_titleLine = nullptr;
    // Fingers that came down on the canvas's window: only they pan and pinch.
    std::vector<int> m_canvasTouches;
    DownloadCodeLayer* m_downloadLayer = nullptr;
    ProgrammingShowLayer* m_showLayer = nullptr;
    engine::ui::Button* m_runButton = nullptr;
    engine::Node* m_basket = nullptr;
    bool m_menuMoving = false;
    float m_menuHomeX = 0.0f;
    // How wide the list may grow beside the canvas tools, in its own units.
    float m_paletteRoom = 0.0f;
    engine::ui::Widget* m_collapseButton = nullptr;
    engine::LayerColor* m_paletteBackdrop = nullptr;
    std::vector<BlockLoadProblem> m_openProblems;
    bool m_lastSaveFailed = false;
};
