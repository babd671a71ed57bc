#pragma once
// The program hall (state 37): the server's program categories on the left, one page of up
// to eight program tiles of the chosen category on the right, page controls below them.
// The screen registers with HallDataManager from the end of its entry transition until it
// leaves, so the replies of the server client reach it.
#include <string>

#include "app/ColorEditDelegate.h"
#include "engine/Layer.h"
#include "engine/ui/ListView.h"
#include "net/HallDataManager.h"

namespace engine {
class Label;
class Ref;
class Scene;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class ProgramHallScene : public engine::Layer, public ColorEditDelegate, public HallListView {
public:
    static constexpr const char* kLayout = "ProgramHallLayer";
    static constexpr const char* kDirectorLayout = "ProgHallDirNode";
    static constexpr const char* kDirectorName = "director";
    static constexpr const char* kClickSound = "wirelwss_btn_click.wav";
    static constexpr int kTilesPerPage = 8;
    static constexpr int kTilesPerRow = 4;
    static constexpr float kTileOriginX = 121.0f;
    static constexpr float kTileTopOffset = 117.0f;
    static constexpr float kColumnStep = 197.0f;
    static constexpr float kDirectorHeight = 142.0f;
    static constexpr float kDirectorY = 71.0f;
    static constexpr float kFirstItemHeight = 105.0f;
    static constexpr float kItemHeight = 70.0f;

    // The category chosen last; kept for the whole run.
    static int s_curKindNum;

    // ceil(total / 8).
    static int pageCountOf(int total);
    // The page a typed number asks for: the number raised to at least 1, at most the count.
    static int pageOfInput(const std::string& text, int current, int pageCount);

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(ProgramHallScene)
    ProgramHallScene() = default;
    ~ProgramHallScene() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void colorEditEditingDidBegin(ColorEdit* edit) override;
    void ColorEditEditingDidEnd(ColorEdit* edit) override;
    void colorEditTextChanged(ColorEdit* edit) override;
    void colorEditReturn(ColorEdit* edit) override;

    void initWebUi();
    void initNotWebUi();
    void initData();
    void requestKindOfList();
    void addBottomPrompt();

    void loadListOfHall(int count) override;
    void loadDetailOfHall(int total) override;
    void requestProDetailOfId(int categoryIndex, int page);
    void addProgramDetail(int categoryIndex);
    void addDirector();
    void addEditBox(engine::Node* pageControls);
    void hidePageButton();
    void selectedItemEvent(engine::Ref* sender, engine::ui::ListView::EventType type);

    int getCurPage() const { return m_curPage; }
    int getPageCount() const { return m_pageCount; }
    int getKindCount() const { return m_kindCount; }
    float getContentHeight() const { return m_contentHeight; }
    engine::ui::ListView* getCategoryList() const { return m_listView; }
    engine::ui::ScrollView* getProgramArea() const { return m_scrollView; }
    engine::Label* getHighlighted() const { return m_highlighted; }

private:
    void goToPage(int page);

    float m_tileOriginX = kTileOriginX;
    float m_tileTopOffset = kTileTopOffset;
    float m_contentHeight = 0.0f;
    int m_curPage = 1;
    int m_pageCount = 1;
    int m_kindCount = 0;
    engine::ui::ListView* m_listView = nullptr;
    engine::ui::ScrollView* m_scrollView = nullptr;
    engine::Label* m_highlighted = nullptr;
};
