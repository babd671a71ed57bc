/*
 * Lists the saved programs, one row each, with an editable name, a read button and a tick box for
 * deleting. The rows are always rebuilt as a whole by refrushListview, which queries the store
 * again; it runs at start, after a deletion and after a successful synchronisation. A program's
 * UniqueID travels as the node name of its tick box and edit box, which is how the callbacks find
 * the record. m_selectedNum and m_isSelectedAll carry the selection between the tick boxes, the
 * "All" button and the delete button. The list runs as a scene of its own or as a layer over an
 * editor, and m_isLayer decides what its back button does.
 */
#include "program/editor/ProgrammingArchiveScene.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/GlobalFunction.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "config/DataBaseManage.h"
#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/Scale9Sprite.h"
#include "link/BlueService.h"
#include "net/UploadData.h"
#include "program/editor/ProgrammingScene.h"

namespace {

constexpr float kRowHeight = 60.0f;
constexpr float kBarDrop = 110.0f;
constexpr float kCorner = 55.0f;

std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }
std::string skin(const char* name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }
void play(const char* sound) { AudioCache::getInstance()->playEffect(sound, false, false); }
bool chinese() { return ConfigDataManager::getInstance()->getLanguageType() == 0; }

// Gives a blank button when the pictures cannot be loaded, so callers use the result without a
// check.
engine::ui::Button* button(const char* normal, const char* pressed) {
    engine::ui::Button* b = engine::ui::Button::create(skin(normal), skin(pressed));
    return b ? b : engine::ui::Button::create();
}

// Every row's tick box, in row order.
std::vector<engine::ui::CheckBox*> tickBoxes(engine::ui::ListView* list) {
    std::vector<engine::ui::CheckBox*> boxes;
    // No list gives an empty result, which callers treat the same as a list without rows.
    if (!list) return boxes;
    for (engine::ui::Widget* row : list->getItems()) {
        // Looks for the tag that refrushListview puts on the tick box; a row without such a child
        // is passed over.
        if (auto* box =
                dynamic_cast<engine::ui::CheckBox*>(row->getChildByTag(ProgrammingArchiveScene::kTickTag))) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

}  // namespace

// Builds the form that is a scene of its own, so m_isLayer is not set here. If the list fails to
// initialise, the scene is still returned with just the title bar.
engine::Scene* ProgrammingArchiveScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    auto* list = new (std::nothrow) ProgrammingArchiveScene();
    if (list && list->init()) {
        list->autorelease();
        scene->addChild(list);
    } else {
        delete list;
    }
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(text("Save Game"));
        scene->addChild(bar, 2);
    }
    return scene;
}

// Builds the form laid over an editor. The bool argument is not used; calling this function is
// what makes the list a layer.
ProgrammingArchiveScene* ProgrammingArchiveScene::create(bool) {
    auto* list = new (std::nothrow) ProgrammingArchiveScene();
    if (!list) return nullptr;
    list->m_isLayer = true;
    if (!list->init()) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    // Laid over an editor, the back key closes the list as its back button does: leaving
    // from here would skip the editor's own way out (its save question, its stop).
    backkey::closeWith(list, [list] { list->menuButtonCallback(list->getChildByTag(kBackTag)); });
    return list;
}

// Matches the retain in createListview; the pointer is tested because init can fail before the
// list is made.
ProgrammingArchiveScene::~ProgrammingArchiveScene() {
    if (m_listView) m_listView->release();
}

bool ProgrammingArchiveScene::init() {
    if (!engine::Layer::init()) return false;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode key, engine::Event* event) {
        onKeyPressed(key, event);
    };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // Has to run before createListview, which ends by filling the list, and that step already uses
    // the "All" button made here.
    createUIScene();
    createListview();
    if (ClipLayer* guard = ClipLayer::create()) addChild(guard, 1024);
    return true;
}

void ProgrammingArchiveScene::createUIScene() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // True means that the next press of "All" ticks every row; false means that it clears them.
    m_isSelectedAll = true;
    if (auto* bg = engine::ui::ImageView::create(skin("bg_onlyblackscene.png"))) {
        bg->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f));
        addChild(bg);
        adapt->setFillScreen(bg);
    }
    if (auto* line = engine::ui::ImageView::create(skin("ui_line_setscene.png"))) {
        line->setScaleX(2.0f);
        // Centred across the screen: the placement below keeps x, and at x 0 only the
        // right half of the centred line would show.
        line->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height - 107.0f));
        addChild(line);
        adapt->setScaleByScreenWidth(line, false);
        line->setPosition(adapt->getToLTInByDis(line, -1, kBarDrop, AnchorPointCenter));
    }
    using namespace std::placeholders;
    engine::ui::Button* back = button("button_common_back.png", "button_back_002.png");
    // The tag does two jobs: menuButtonCallback branches on it, and the back key handler set in
    // create finds the button by it.
    back->setTag(kBackTag);
    addChild(back, 10);
    adapt->setScaleScreenMin(back, true);
    back->setPosition(adapt->getToLTInByDis(back, kCorner, kCorner, AnchorPointCenter));
    back->addClickEventListener(std::bind(&ProgrammingArchiveScene::menuButtonCallback, this, _1));

    m_selectAll = button("button_robotshow.png", "button_robotshow_click.png");
    m_selectAll->setTag(kSelectAllTag);
    m_selectAll->setTitleFontName("fonts/LanTing_Bold.ttf");
    m_selectAll->setTitleText(text("All"));
    m_selectAll->setTitleFontSize(chinese() ? 20.0f : 15.0f);
    m_selectAll->setTitleColor(engine::Color3B(255, 255, 255));
    addChild(m_selectAll, 10);
    adapt->setScaleScreenMin(m_selectAll, true);
    // The gap between the screen edge and the back button's outer side. Its centre is 55 in, so a
    // drawn width of 60 gives 55 - 30 = 25. The "All" button is placed with the same gap on the
    // right.
    const float d = kCorner - 0.5f * back->getContentSize().width * back->getScaleX();
    m_selectAll->setPosition(adapt->getToRTInByDis(m_selectAll, d, kCorner, AnchorPointRightMiddle));
    m_selectAll->addClickEventListener(std::bind(&ProgrammingArchiveScene::menuButtonCallback, this, _1));

    m_sync = button("button_robotshow.png", "button_robotshow_click.png");
    m_sync->setTag(kSyncTag);
    m_sync->setTitleFontName("fonts/LanTing_Bold.ttf");
    m_sync->setTitleText(text("Synchronous"));
    // As large as "All": at 10 the short English word could hardly be read.
    m_sync->setTitleFontSize(chinese() ? 20.0f : 15.0f);
    m_sync->setTitleColor(engine::Color3B(255, 255, 255));
    addChild(m_sync, 10);
    adapt->setScaleScreenMin(m_sync, true);
    // Skips one gap, the "All" button and a second gap. With a gap of 25 and a drawn width of 120,
    // the right side of this button is 170 from the edge, 25 clear of its neighbour.
    m_sync->setPosition(adapt->getToRTInByDis(
        m_sync, 2.0f * d + m_selectAll->getContentSize().width * m_selectAll->getScaleX(), kCorner,
        AnchorPointRightMiddle));
    m_sync->addClickEventListener(std::bind(&ProgrammingArchiveScene::onfreshData, this, _1));
}

void ProgrammingArchiveScene::onfreshData(engine::Ref* /*sender*/) {
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
    // The reply may come after the list has gone: the callback keeps it alive till then.
    retain();
    // The deleter releases the reference taken by the retain just above, so the two belong
    // together. The success callback holds a copy of the pointer, and the reference is given back
    // when the last copy goes.
    std::shared_ptr<ProgrammingArchiveScene> self(this,
                                                  [](ProgrammingArchiveScene* list) { list->release(); });
    // On success the list is read from the store again, which also clears all ticks. On failure
    // the rows stay as they are.
    UploadData::getInstance()->getAllProgram([self] { self->refrushListview(); }, [] {}, this);
}

void ProgrammingArchiveScene::createListview() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    m_listView = engine::ui::ListView::create();
    // An extra reference besides the parent's, released in the destructor.
    m_listView->retain();
    m_listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    m_listView->setTouchEnabled(true);
    m_listView->setBounceEnabled(true);
    m_listView->setItemsMargin(5.0f);
    m_listView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_listView->setContentSize(engine::Size(visible.width, 280.0f));
    m_listView->setPosition(
        engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f - 10.0f));
    m_listView->setScrollBarEnabled(false);
    addChild(m_listView, 10);

    m_delete = button("ui_remove_normal.png", "ui_remove_selected.png");
    m_delete->setTag(kDeleteTag);
    m_delete->setTitleFontName("fonts/LanTing_Bold.ttf");
    m_delete->setTitleFontSize(20.0f);
    m_delete->setTitleText(text("Delete2"));
    m_delete->setPosition(
        engine::Vec2(origin.x + visible.width / 2.0f, origin.y + 1.25f * m_delete->getContentSize().height));
    // Starts hidden and disabled, as no row is ticked yet; hiddenDeleteButton governs both states
    // from then on.
    m_delete->setEnabled(false);
    m_delete->setVisible(false);
    using namespace std::placeholders;
    m_delete->addClickEventListener(std::bind(&ProgrammingArchiveScene::menuButtonCallback, this, _1));
    addChild(m_delete, 10);
    adapt->setScaleScreenMin(m_delete, true);

    const float notch = static_cast<float>(BlueService::getInstance()->getLiuHaiPixel());
    adapt->setScaleScreenMin(m_listView, true);
    // The notch is taken off the width here, and half of it is added to the centre below. With a
    // notch of 80 on a width of 1280, the list is 1200 wide and centred at 680, so it runs from 80
    // to 1280.
    adapt->setWorldConentSize(m_listView, engine::Size(visible.width - notch, visible.height * 0.55f));
    m_listView->setPosition(
        adapt->getToLTInByDis(m_listView, (notch + visible.width) * 0.5f, kBarDrop, AnchorPointTopMiddle));
    // Comes after the sizing, because the rows take their width from the list's final content
    // size.
    refrushListview();
}

// Throws all rows away and builds them anew from a fresh query. Ticks do not survive this, so the
// selection state is reset along with them.
void ProgrammingArchiveScene::refrushListview() {
    m_isSelectedAll = true;
    // Must be zero before the next call, which shows or hides the delete button by this count.
    m_selectedNum = 0;
    hiddenDeleteButton();
    m_listView->removeAllItems();
    DataBaseManage* store = DataBaseManage::getInstance();
    // Refills the records that getArchiveData hands out. The rows reference below points at the
    // store's own data, so no other query may run while the loop goes through it.
    store->queryArchive();
    const std::vector<ArchiveDataBase>& rows = store->getArchiveData();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    if (rows.empty()) {
        // The label is made the first time the list is empty, then only shown and hidden.
        if (!m_noArchive) {
            m_noArchive = engine::Label::createWithTTF(text("no archive"), "fonts/LanTing_Bold.ttf", 24);
            if (m_noArchive) {
                m_noArchive->setPosition(engine::Vec2(origin.x + visible.width / 2.0f,
                                                      (origin.y + visible.height - 107.0f) * 0.5f + 10.0f));
                m_noArchive->setOpacity(122);
                m_noArchive->setTag(kNoArchiveTag);
                addChild(m_noArchive, 10);
            }
        }
        if (m_noArchive) m_noArchive->setVisible(true);
        // With no rows there is nothing to tick, so the button is put away until a later refresh
        // finds some.
        m_selectAll->setVisible(false);
        m_selectAll->setEnabled(false);
        return;
    }
    if (m_noArchive) m_noArchive->setVisible(false);
    m_selectAll->setVisible(true);
    m_selectAll->setEnabled(true);
    // The new rows are unticked, so a title left at "All dont" would no longer fit.
    m_selectAll->setTitleText(text("All"));
    if (IsOldProgramFiles) {
        // Cleared before the dialog is made, so later refreshes do not repeat the message. An
        // empty list returns earlier and leaves the flag set.
        IsOldProgramFiles = false;
        if (PopMenu* dialog =
                PopMenu::create(text("prompt"), text("MergeFilesTip"), text("OK"), "", 1, nullptr, nullptr)) {
            addChild(dialog, 1000);
        }
    }
    const float w = m_listView->getContentSize().width;
    int index = 0;
    for (const ArchiveDataBase& archive : rows) {
        // A copy for this row; the tick callback captures it by value while index moves on.
        const int rowIndex = index++;
        engine::ui::Widget* row = engine::ui::Widget::create();
        row->setContentSize(engine::Size(w, kRowHeight));
        row->setTag(archive.ArchiveID);

        engine::ui::CheckBox* tick = engine::ui::CheckBox::create(
            skin("ui_hooknull_normal.png"), skin("ui_hooknull_selected.png"), skin("ui_hook_selected.png"),
            skin("ui_hook_normal.png"), skin("ui_hook_selected.png"));
        if (!tick) tick = engine::ui::CheckBox::create();
        tick->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Measured from the right edge in the box's own widths: in a row 1000 wide, a box of 40
        // has its centre at 940. The 30 used for y in the row is half of kRowHeight.
        tick->setPosition(engine::Vec2(w - 1.5f * tick->getContentSize().width, 30.0f));
        tick->setTag(kTickTag);
        // The delete step collects these names as the ids to remove.
        tick->setName(archive.UniqueID);
        tick->setSwallowTouches(true);
        tick->addEventListener([this, rowIndex](engine::Ref* sender, engine::ui::CheckBox::EventType event) {
            checkBoxCallfun(sender, event, rowIndex);
        });
        row->addChild(tick, 0);

        if (auto* line = engine::ui::ImageView::create(skin("ui_line_setscene.png"))) {
            line->setAnchorPoint(engine::Vec2::ZERO);
            if (line->getContentSize().width > 0.0f) line->setScaleX(w / line->getContentSize().width);
            line->setTouchEnabled(true);
            row->addChild(line, 0);
        }
        if (auto* back = engine::ui::ImageView::create(skin("ui_promming_null.png"))) {
            back->setAnchorPoint(engine::Vec2::ZERO);
            back->setTouchEnabled(false);
            back->setTag(kRowBackgroundTag);
            back->setName("popScene");
            if (back->getContentSize().width > 0.0f) back->setScaleX(w / back->getContentSize().width);
            row->addChild(back, 0);
        }
        engine::Scale9Sprite* frame = engine::Scale9Sprite::create(skin("ui_box_bg.png"));
        // Read before the frame is handed to the edit box. The frame is hidden, but its width
        // still decides where the name field sits.
        const float frameWidth = frame ? frame->getContentSize().width : 0.0f;
        if (frame) frame->setVisible(false);
        engine::ui::EditBox* field = engine::ui::EditBox::create(engine::Size(240.0f, 35.0f), frame);
        if (field) {
            field->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            field->setSwallowTouches(true);
            field->setPosition(engine::Vec2(0.7f * frameWidth, 30.0f));
            field->setText(archive.ArchiveName);
            field->setFontSize(20);
            field->setPlaceholder("PutName");
            field->setFontColor(engine::Color3B(255, 255, 255));
            field->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
            field->setMaxLength(20);
            field->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
            // The layer hears about edits from every row, so the field needs the name set below to
            // tell which program was renamed.
            field->setDelegate(this);
            field->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_WORD);
            field->setName(archive.UniqueID);
            row->addChild(field, 0);
        }
        engine::ui::Button* read = button("ui_editor_normal.png", "ui_editor_selected.png");
        read->setPosition(engine::Vec2(w - 2.4f * read->getContentSize().width, 30.0f));
        read->setSwallowTouches(true);
        read->setTag(kReadTag);
        read->setTitleFontName("fonts/fzlth.TTF");
        read->setTitleFontSize(chinese() ? 20.0f : 16.0f);
        read->setTitleText(text("read"));
        // Copied because the callback outlives this loop, and the next query may replace the
        // record it came from.
        const std::string uniqueId = archive.UniqueID;
        read->addClickEventListener([this, uniqueId](engine::Ref* sender) { onReadFile(sender, uniqueId); });
        row->addChild(read, 0);
        m_listView->pushBackCustomItem(row);
    }
}

// Shows the button as well as hiding it, going by the count alone. Call it after every change to
// m_selectedNum.
void ProgrammingArchiveScene::hiddenDeleteButton() {
    const bool show = m_selectedNum >= 1;
    m_delete->setVisible(show);
    m_delete->setEnabled(show);
}

// Runs for ticks made by touch. The count is all that changes here: the "All" button keeps its
// title and what it will do next.
void ProgrammingArchiveScene::checkBoxCallfun(engine::Ref*, engine::ui::CheckBox::EventType event, int) {
    play("key_01.wav");
    m_selectedNum += event == engine::ui::CheckBox::EventType::SELECTED ? 1 : -1;
    hiddenDeleteButton();
}

// Shared by the back, "All" and delete buttons, told apart by their tags. A null sender is
// ignored, which also covers a back button not found by its tag.
void ProgrammingArchiveScene::menuButtonCallback(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    switch (node->getTag()) {
        case kBackTag: {
            play("backbtn.wav");
            if (m_isLayer) {
                // The cast gives null when the running scene is not an editor; the list is then
                // closed without the reset.
                if (auto* editor =
                        dynamic_cast<ProgrammingScene*>(engine::Director::getInstance()->getRunningScene())) {
                    editor->resetBaseLayer();
                }
                // The removal can destroy this layer, so nothing may follow it but the return.
                removeFromParentAndCleanup(true);
                return;
            }
            GameSceneManager* manager = GameSceneManager::getInstance();
            // A list reached from the download scene leads to the hall instead of back to the
            // download; from anywhere else it leads to the programming start scene.
            manager->changeCurScene(manager->getPreScene() == StateProgramDownloadScene
                                        ? StateProgramHallScene
                                        : StateStartProgrammingScene,
                                    GameSceneManager::kTransitionSlideIn);
            return;
        }
        case kSelectAllTag: {
            play("wirelwss_btn_click.wav");
            const std::vector<engine::ui::CheckBox*> boxes = tickBoxes(m_listView);
            if (boxes.empty()) return;
            const bool tick = m_isSelectedAll;
            // setSelected does not fire the tick event, so checkBoxCallfun is not called and the
            // count has to be set by hand below.
            for (engine::ui::CheckBox* box : boxes) box->setSelected(tick);
            m_isSelectedAll = !m_isSelectedAll;
            // Set outright, not added to. With three rows, two of them ticked by touch, the first
            // press gives 3, the title "All dont" and a visible delete button; the second gives 0
            // and the title "All".
            m_selectedNum = tick ? static_cast<int>(boxes.size()) : 0;
            m_selectAll->setTitleText(text(tick ? "All dont" : "All"));
            hiddenDeleteButton();
            return;
        }
        case kDeleteTag: {
            play("wirelwss_btn_click.wav");
            // The ids are gathered at the press and copied into the confirm action, so what gets
            // deleted is the selection the user was asked about.
            std::vector<std::string> ids;
            for (engine::ui::CheckBox* box : tickBoxes(m_listView)) {
                if (box->isSelected()) ids.push_back(box->getName());
            }
            if (ids.empty()) return;
            // Runs only if the user confirms; the cancel button has no action.
            engine::CallFunc* confirm = engine::CallFunc::create([this, ids]() {
                play("popmenu.wav");
                DataBaseManage* store = DataBaseManage::getInstance();
                store->delArchive(ids);
                refrushListview();
                // The refresh has just queried the store again, so these records show what it
                // really holds. If a and b were to go and it now returns b and c, b is found among
                // the ids and the failure is reported. One alert is enough, hence the return.
                for (const ArchiveDataBase& row : store->getArchiveData()) {
                    if (std::find(ids.begin(), ids.end(), row.UniqueID) == ids.end()) continue;
                    engine::log("ProgrammingArchiveScene: the store kept programs that were to go");
                    GlobalFunction::addAlertLayer(text("SaveFailed"), this, kAlertZ);
                    return;
                }
            });
            if (PopMenu* dialog = PopMenu::create(text("prompt"), text("sure to delete"), text("OK"),
                                                  text("Cancel"), 2, confirm, nullptr)) {
                addChild(dialog, 100);
            }
            return;
        }
        default:
            return;
    }
}

void ProgrammingArchiveScene::onReadFile(engine::Ref*, const std::string& uniqueId) {
    play("key_01.wav");
    ProgrammingScene::openArchive(uniqueId);
}

void ProgrammingArchiveScene::editBoxEditingDidBegin(engine::ui::EditBox* editBox) {
    // Keeps the text from before the edit, which editBoxReturn puts back when a new name is
    // refused. One field serves all rows, since it is set again each time an edit begins.
    m_fileName = editBox->getText();
}

// The rename is settled in editBoxReturn, so the end of editing changes nothing by itself.
void ProgrammingArchiveScene::editBoxEditingDidEnd(engine::ui::EditBox*) {}

void ProgrammingArchiveScene::editBoxTextChanged(engine::ui::EditBox*, const std::string&) {}

// Checks the new name for length, emptiness and duplicates, then stores it and reads it back. The
// record is changed only after all the checks have passed.
void ProgrammingArchiveScene::editBoxReturn(engine::ui::EditBox* editBox) {
    const std::string key = editBox->getName();
    const std::string name = editBox->getText();
    // Counts characters rather than bytes, so names in any script get the same limit.
    if (ProgrammingScene::characterCount(name) > kMaxNameLength) {
        GlobalFunction::addAlertLayer(text("NameBeyondLength2"), this, kAlertZ);
        return;
    }
    if (name.empty()) {
        // An empty name is refused here as it is when saving.
        GlobalFunction::addAlertLayer(text("NameEmpty"), this, kAlertZ);
        editBox->setText(m_fileName);
        return;
    }
    DataBaseManage* store = DataBaseManage::getInstance();
    std::vector<ArchiveDataBase>& rows = store->getArchiveData();
    // Stays null when the name is unchanged or no record has this id; in both cases there is
    // nothing to store.
    ArchiveDataBase* target = nullptr;
    for (ArchiveDataBase& row : rows) {
        if (row.UniqueID == key) {
            if (row.ArchiveName != name) target = &row;
            // A program's own record is never compared as a duplicate of itself.
            continue;
        }
        // The loop has to finish before anything is stored. Renaming "one" to "two" sets the
        // target at its own row, but a later row already called "two" still stops it. Text that
        // was not edited raises no message, even if another program has the same name.
        if (row.ArchiveName == name && name != m_fileName) {
            const std::string old = m_fileName;
            // The old text is captured by value, because m_fileName may belong to another edit by
            // the time the dialog is answered.
            engine::CallFunc* restore = engine::CallFunc::create([editBox, old]() { editBox->setText(old); });
            if (PopMenu* dialog = PopMenu::create(text("prompt"), text("NameDuplicate"), text("OK"), "", 1,
                                                  restore, nullptr)) {
                addChild(dialog, kAlertZ);
            }
            return;
        }
    }
    if (!target) return;
    // Copied before the record is overwritten, since a failed write has to restore it.
    const std::string old = target->ArchiveName;
    target->ArchiveName = name;
    store->updateArchiveByName(key, name);
    ArchiveDataBase row;
    std::string id = key;
    // The update's outcome is judged by reading the record back: only a matching id and name count
    // as stored.
    store->queryArchiveByUniqueID(id, row);
    if (row.UniqueID == key && row.ArchiveName == name) return;
    // The store kept the old name: so do the box and the list's record.
    engine::log("ProgrammingArchiveScene: the new name could not be stored");
    // The record is looked up again by id instead of through target, which holds even if the query
    // above refilled the store's records.
    for (ArchiveDataBase& listed : store->getArchiveData()) {
        if (listed.UniqueID == key) listed.ArchiveName = old;
    }
    editBox->setText(old);
    GlobalFunction::addAlertLayer(text("SaveFailed"), this, kAlertZ);
}

void ProgrammingArchiveScene::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

void ProgrammingArchiveScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The flag cancels one exit only: it is cleared here, so the next release leaves.
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    // Goes to the programming start scene without looking at the previous one, unlike the back
    // button.
    GameSceneManager::getInstance()->changeCurScene(StateStartProgrammingScene,
                                                    GameSceneManager::kTransitionSlideIn);
}
