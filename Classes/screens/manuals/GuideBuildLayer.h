#pragma once
// A directory panel an owner screen lays over itself: closed, a small open button in the
// top-right corner; open, a dimmed screen and a panel slid in from the right with a
// title, a close button and a list of entries, each running the owner's action. With a
// title other than the text of "Menu" it is the build manual's directory and also offers
// a page-jump row.
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/ui/EditBox.h"

namespace engine {
class ActionInstant;
class Event;
class EventListenerTouchOneByOne;
class Ref;
class Sprite;
class Touch;
namespace ui {
class ListView;
}  // namespace ui
}  // namespace engine

struct guideStruct {
    guideStruct() = default;
    guideStruct(std::string image, std::string label, engine::ActionInstant* run)
        : imagePath(std::move(image)), text(std::move(label)), action(run) {}
    guideStruct(guideStruct const& other) = default;
    guideStruct& operator=(guideStruct const& other) = default;

    std::string imagePath;
    std::string text;
    // Shared by copies; the panel gives up one reference when it is destroyed.
    engine::ActionInstant* action = nullptr;
};

class GuideBuildLayer : public engine::Layer, public engine::ui::EditBoxDelegate {
public:
    static constexpr int kOpenTag = 1024;
    static constexpr int kCloseTag = 1028;
    static constexpr int kDimTag = 1032;
    static constexpr const char* kBackgroundName = "guideLayer";
    static constexpr float kSlideSeconds = 0.36f;
    static constexpr float kTapSlop = 25.0f;
    static constexpr float kPanelWidth = 350.0f;

    // The page a typed text settles on (the leading number, kept within 1 and the highest
    // page); an empty text keeps the current page, except 0 and pages at or above the highest.
    static int settlePage(const std::string& text, int current, int highest);

    static GuideBuildLayer* create(std::vector<guideStruct> entries, std::string title);
    GuideBuildLayer() = default;
    ~GuideBuildLayer() override;

    using engine::Layer::init;
    virtual bool init(std::vector<guideStruct> entries, std::string title);
    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    void setBuildManualCustom(std::string title, int highestPage);
    void createButton(const std::vector<guideStruct>& entries);
    void buttonCallback(engine::Ref* sender, const std::vector<guideStruct>& entries);
    void createInterface(const std::vector<guideStruct>& entries);
    void createListview(engine::Sprite* background, const engine::Size& size,
                        const std::vector<guideStruct>& entries);
    void createListview(engine::Sprite* background, const engine::Size& size,
                        const std::vector<guideStruct>& entries, int unused);
    void widgetSelectedCallback(engine::Ref* sender, int event, const std::vector<guideStruct>& entries);
    void jumpCallback(engine::Ref* sender);
    bool isrunnnings() const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch*, engine::Event*) {}

    const std::vector<guideStruct>& getEntries() const { return m_entries; }
    engine::Node* getContentNode() const { return m_content; }
    engine::ui::ListView* getListView() const { return m_listView; }
    engine::ui::EditBox* getPageBox() const { return m_pageBox; }
    int getCurPage() const { return m_curPage; }
    const std::string& getTitle() const { return m_title; }
    const engine::Rect& getCloseArea() const { return m_closeArea; }
    std::string getDescription() const override { return "GuideBuildLayer"; }

private:
    void buildList(engine::Sprite* background, const std::vector<guideStruct>& entries, bool directory);
    void closeNow();
    class ManualPageLayer* viewer() const;

    engine::ui::ListView* m_listView = nullptr;  // held
    engine::Node* m_content = nullptr;
    std::vector<guideStruct> m_entries;
    engine::EventListenerTouchOneByOne* m_listener = nullptr;
    std::string m_title;
    int m_curPage = 0;
    int m_maxPage = 0;
    engine::Rect m_closeArea;
    bool m_tap = false;
    engine::Sprite* m_background = nullptr;
    engine::Node* m_dim = nullptr;
    engine::ui::EditBox* m_pageBox = nullptr;
};
