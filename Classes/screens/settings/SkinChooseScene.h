#pragma once
// The skin download centre (state 32): a two-column grid of the built-in skin and the
// server's skins, where a skin is downloaded (one at a time; another transfer is set
// aside), applied or deleted. Applying stores the skin index only; screens built later
// and the next start-up take the new skin's resources and texts.
#include <functional>
#include <map>
#include <string>

#include "engine/EventKeyboard.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class Node;
class Scene;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class SkinChooseScene : public engine::Layer {
public:
    // Row states of a cell.
    enum RowState {
        kNotDownloaded = 0,
        kDownloading = 1,
        kDownloaded = 2,
        kBuiltIn = 3,
        kApplied = 4,
        kPaused = 5,
    };
    // Tags of a cell's nodes; the cell itself carries the skin's type.
    static constexpr int kBackgroundTag = 1;
    static constexpr int kImageTag = 2;
    static constexpr int kNameTag = 3;
    static constexpr int kMainButtonTag = 4;
    static constexpr int kBarTag = 5;
    static constexpr int kApplyButtonTag = 6;
    static constexpr int kDeleteButtonTag = 7;
    static constexpr const char* kCellLayout = "SkinNode";
    static constexpr const char* kLayout = "helpInterface/help2_teaching";
    static constexpr const char* kBuiltInId = "0";
    static constexpr int kBuiltInType = 0;
    static constexpr int kBuiltInSkinIndex = 1;
    static constexpr float kRowHeight = 430.0f;
    static constexpr float kRowStep = 350.0f;
    static constexpr float kCellTopOffset = 160.0f;
    static constexpr float kLeftColumn = 285.0f;
    static constexpr float kColumnStep = 390.0f;
    static constexpr float kGridWidth = 960.0f;

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(SkinChooseScene)
    ~SkinChooseScene() override;
    bool init() override;
    void onExit() override;

    void enterStates(int skinIndex);
    void changeState(int type, int state);
    // One grid cell of the skin `id`, tagged `tag`; null when the cell layout is missing.
    engine::Node* createDownloadView(const std::string& imagePath, const std::string& name,
                                     const std::string& id, int tag);

    // Reports of the server client about the download identified by the skin id.
    virtual void barSetPercent(std::string id, float percent);
    virtual void deleteSkinbyId(std::string id);
    virtual void downFinish(std::string id);

    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    // The cell's position in the grid: slot 0 is the built-in skin, slot k + 1 the list's skin k.
    static engine::Vec2 cellPosition(int slot, int rows);
    // Rows of a grid of `skins` listed skins and the built-in one.
    static int rowsFor(std::size_t skins);
    // True for an id that can name a skin folder and a skin index: a positive decimal number
    // without leading zeros that fits an int.
    static bool isSkinId(const std::string& id);
    // The writable folder of the skin with that id ("image/skin00<id>/"); empty for a bad id.
    static std::string skinFolder(const std::string& id);

    engine::ui::ScrollView* getScrollView() const { return m_scrollView; }
    engine::Node* getCell(int type) const;
    int getRows() const { return m_rows; }
    // The state a cell shows now, -1 for none.
    int getCellState(int type) const;
    std::string getDescription() const override { return "SkinChooseScene"; }

private:
    void download(int type, bool checkNetwork);
    void apply(int type);
    void applyBuiltIn();
    void askDelete(int type);
    void removeSkinFolder(const std::string& id);
    void afterDelay(std::function<void()> fn);
    static void showNoNetwork();

    int m_rows = 1;
    std::map<int, int> m_cellStates;  // type -> row state
    engine::ui::ScrollView* m_scrollView = nullptr;
};
