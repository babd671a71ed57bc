#pragma once
// The saved-program list: one row per saved program, newest first, with its
// name in an editable field, a tick box and a read button. Rename in place,
// delete the ticked rows, tick or clear all, open. A screen of its own (state
// 19) or an overlay the block editor lays over itself.
#include <string>

#include "engine/EventKeyboard.h"
#include "engine/Layer.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"

namespace engine {
class Label;
class Scene;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

class ProgrammingArchiveScene : public engine::Layer, public engine::ui::EditBoxDelegate {
public:
    static constexpr int kBackTag = 1002;
    static constexpr int kSelectAllTag = 1003;
    static constexpr int kDeleteTag = 1004;
    static constexpr int kReadTag = 1006;
    static constexpr int kRowBackgroundTag = 1007;
    static constexpr int kNoArchiveTag = 1008;
    static constexpr int kSyncTag = 1005;
    static constexpr int kTickTag = 2000;
    static constexpr int kAlertZ = 300;
    static constexpr int kMaxNameLength = 10;

    static engine::Scene* createScene();
    // The overlay variant (every caller passes true).
    static ProgrammingArchiveScene* create(bool isLayer);

    ~ProgrammingArchiveScene() override;

    bool init() override;
    void createUIScene();
    void createListview();
    void refrushListview();
    void menuButtonCallback(engine::Ref* sender);
    // Fetches the account's programs from the server, merges them and rebuilds the rows.
    void onfreshData(engine::Ref* sender);
    void onReadFile(engine::Ref* sender, const std::string& uniqueId);
    void checkBoxCallfun(engine::Ref* sender, engine::ui::CheckBox::EventType event, int row);
    void hiddenDeleteButton();

    virtual int getSelectedNum() const { return m_selectedNum; }
    virtual void setSelectedNum(int count) { m_selectedNum = count; }
    virtual bool getIsselectedListview() const { return m_isSelectedListview; }
    virtual void setIsselectedListview(bool selected) { m_isSelectedListview = selected; }
    virtual bool getIsLayer() const { return m_isLayer; }
    virtual void setIsLayer(bool layer) { m_isLayer = layer; }
    virtual bool getIsChangScene() const { return m_isChangScene; }
    virtual void setIsChangScene(bool change) { m_isChangScene = change; }
    virtual bool getIsSelectedAll() const { return m_isSelectedAll; }
    virtual void setIsSelectedAll(bool all) { m_isSelectedAll = all; }
    virtual const std::string& getFileName() const { return m_fileName; }
    virtual void setFileName(const std::string& name) { m_fileName = name; }

    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    virtual void onKeyPressed(engine::EventKeyboard::KeyCode key, engine::Event* event);
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);

    engine::ui::ListView* getListView() const { return m_listView; }

private:
    ProgrammingArchiveScene() = default;

    engine::ui::ListView* m_listView = nullptr;
    engine::ui::Button* m_selectAll = nullptr;
    engine::ui::Button* m_delete = nullptr;
    engine::ui::Button* m_sync = nullptr;
    engine::Label* m_noArchive = nullptr;
    int m_selectedNum = 0;
    bool m_isSelectedListview = false;
    bool m_isLayer = false;
    bool m_isChangScene = false;
    bool m_isSelectedAll = true;
    std::string m_fileName;
};
