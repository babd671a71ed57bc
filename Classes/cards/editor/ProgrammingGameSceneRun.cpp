// The card editor's palettes, run and stop, and saving.
#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/base/GlobalConstants.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "cards/CardArchives.h"
#include "cards/ElementOperation.h"
#include "cards/editor/CardPaletteList.h"
#include "cards/editor/ProgrammingGameScene.h"
#include "config/ConfigDataManager.h"
#include "config/DataBaseManage.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/MenuItemToggle.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "program/ProgramParser.h"
#include "program/ProgrammingData.h"
#include "program/editor/DownloadCodeLayer.h"
#include "program/editor/ProgrammingArchiveScene.h"

#include <cmath>

namespace {

const char kArchiveLayout[] = "Scene/ProgrammingGameScene/addArchiveLayer";
// Lets onProgramDownloadFailed cancel just the pending release of the run lock and leave the other
// actions of the scene running.
constexpr int kRunLockTag = 4711;
constexpr int kDialogZ = 104;  // above the save dialog

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }
std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

// Does nothing when no scene is running or the running scene has no title bar of that name and
// type, so callers need no check of their own.
void setTitle(const char* key) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running == nullptr) return;
    if (auto* bar = dynamic_cast<QVBaseLayer*>(running->getChildByName("qvbaselayer")))
        bar->initTitle(text(key));
}

}  // namespace

// The two models differ in tabs 0 and 1 only; tabs 2 to 5 hold the same numbers in both tables and
// have to be edited in pairs. For example, tab 1 gives 10 entries for the first model and 13 for
// the second, which adds 53, 54 and 55.
std::vector<int> ProgrammingGameScene::paletteOf(int tab, bool second) {
    static const std::vector<int> first[6] = {
        {2, 30, 31, 12, 21}, {36, 40, 41, 42, 48, 49, 43, 44, 37, 52}, {4, 5, 18, 19, 8, 38},
        {6, 7, 11},          {32, 33, 34, 35, 13, 14, 15, 17},         {1000},
    };
    static const std::vector<int> other[6] = {
        {12, 20, 27, 28, 21},
        {36, 40, 41, 42, 48, 49, 43, 44, 37, 52, 53, 54, 55},
        {4, 5, 18, 19, 8, 38},
        {6, 7, 11},
        {32, 33, 34, 35, 13, 14, 15, 17},
        {1000},
    };
    // A tab outside 0 to 5 gives an empty palette instead of an index past the end of the tables.
    if (tab < 0 || tab > 5) return {};
    return second ? other[tab] : first[tab];
}

// The model is read at each call, so a palette fetched before a change of model has to be fetched
// again.
std::vector<int> ProgrammingGameScene::paletteOfTab(int tab) const {
    return paletteOf(tab, ProgrammingData::getInstance()->getCruModel());
}

// Looks in the generated text for the motor command that belongs to the other model and refuses
// the program if it is there. Neither command name is contained in the other, so a plain substring
// search can't confuse them.
bool ProgrammingGameScene::checkModel(const std::string& statements) {
    const bool second = ProgrammingData::getInstance()->getCruModel();
    const char* refused = second ? "equip_motor_control" : "equip_motor_alone_control";
    if (statements.find(refused) == std::string::npos) return true;
    PopMenu* tip =
        PopMenu::create("", text(second ? "Model Tip2" : "Model Tip1"), text("OK"), "", 1, nullptr, nullptr);
    // The program is refused even when the popup could not be created; only the explanation is
    // lost then.
    if (tip != nullptr) addChild(tip, 100);
    return false;
}

// Handles both directions of the toggle, whose index already shows the wanted state here: 1 asks
// for a run, 0 for a stop.
void ProgrammingGameScene::playClick(engine::Ref*) {
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
    BlueService* link = BlueService::getInstance();
    // Without a handshake the tap opens the connection instead. This returns before the lock below
    // is set, so the toggle goes back to 0 and stays usable.
    if (!link->getIsShakeHands()) {
        if (QVBaseLayer* bar = GameSceneManager::getInstance()->getCurBaseLayer()) bar->toConnect();
        m_playToggle->setSelectedIndex(0);
        return;
    }
    // The lock covers stop as well as run, which keeps quick repeated taps from sending state
    // changes one on top of the other.
    m_playToggle->setEnabled(false);
    engine::Action* lock = engine::Sequence::create(engine::DelayTime::create(kRunLockSeconds),
                                                    engine::CallFunc::create([this]() { releaseRunLock(); }));
    lock->setTag(kRunLockTag);
    runAction(lock);
    const int index = static_cast<int>(m_playToggle->getSelectedIndex());
    ConfigDataManager::getInstance()->setItemToggle(index);
    if (index == 0) {
        link->SwitchState(11);
        return;
    }
    const std::string statements = ProgrammingData::getInstance()->logicReturn();
    engine::log("fl-------%s", statements.c_str());
    if (!checkModel(statements)) {
        m_playToggle->setSelectedIndex(0);
        return;
    }
    // Only a controller known to hold this very program just runs it; after a failed or
    // cut download, a new link or another program it is downloaded again.
    if (statements == m_lastSentence && link->controllerHoldsProgram(m_sentProgram)) {
        link->SwitchState(10);
        return;
    }
    m_lastSentence = statements;
    // The byte arrays belong to this method: they are freed below with delete[] once runProgram
    // has returned, whether or not it succeeded.
    std::vector<unsigned char*> instructions;
    {
        ProgramParser parser;
        instructions = parser.parseResults(statements);
    }
    // A start that fails records 0 in place of a serial, so the number of an earlier program can't
    // be taken for this one at the next press.
    m_sentProgram = link->runProgram(instructions) ? link->getProgramSerial() : 0;
    for (unsigned char* bytes : instructions) delete[] bytes;
    showDownloadCodeLayer();
}

// Takes down an overlay that is still up before making a new one, so at most one is attached. The
// member is null afterwards if creation failed, and its users test for that.
void ProgrammingGameScene::showDownloadCodeLayer() {
    if (m_downloadCodeLayer != nullptr) m_downloadCodeLayer->removeFromParent();
    m_downloadCodeLayer = DownloadCodeLayer::create();
    if (m_downloadCodeLayer != nullptr) addChild(m_downloadCodeLayer, 200);
}

void ProgrammingGameScene::releaseRunLock() {
    m_playToggle->setEnabled(true);
    // A download the controller never confirmed would leave the overlay, and its mask
    // over the toggle and the back key, until a signal that may never come: the release
    // ends it. The next run downloads again, the controller not holding the program.
    if (m_downloadCodeLayer != nullptr) m_downloadCodeLayer->setIsDone(true);
    // The flag has to be set first: for an overlay not yet done this call would merely mark it and
    // leave it on screen.
    removeDownloadCodeLayer();
}

// Works in two steps: a call that finds the overlay not done marks it, and a later call removes
// it. The finish event and unlockPlayToggle both come through here, so the first signal may mark
// and the second remove.
void ProgrammingGameScene::removeDownloadCodeLayer() {
    BlueService::getInstance()->setSendType(SendTypeProgramDownload);
    if (m_downloadCodeLayer == nullptr) return;
    if (!m_downloadCodeLayer->getIsDone()) {
        m_downloadCodeLayer->setIsDone(true);
        return;
    }
    // Ends every action of this scene, a pending run lock included, so releaseRunLock will not
    // fire later for this run.
    stopAllActions();
    m_downloadCodeLayer->removeFromParent();
    m_downloadCodeLayer = nullptr;
    // The guide goes on only when an overlay was really removed, not when it was just marked or
    // there was none.
    if (m_isGuide) guideAnimation2();
}

void ProgrammingGameScene::unlockPlayToggle() {
    CardEditorLayer::unlockPlayToggle();
    removeDownloadCodeLayer();
}

void ProgrammingGameScene::addEventCustom() {
    auto* listener = engine::EventListenerCustom::create(
        kFinishCardByteCommandEvent, [this](engine::EventCustom*) { removeDownloadCodeLayer(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // A controller that refuses the download or never takes it must not leave the overlay,
    // the lock or a toggle that says the program runs.
    auto* failed = engine::EventListenerCustom::create(
        kProgramDownloadFailedEvent, [this](engine::EventCustom*) { onProgramDownloadFailed(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(failed, this);
}

// Index 1 means a run was asked for; a failure that arrives after the user has stopped is ignored
// and shows no dialog.
void ProgrammingGameScene::onProgramDownloadFailed() {
    if (m_playToggle == nullptr || m_playToggle->getSelectedIndex() != 1) return;
    stopActionByTag(kRunLockTag);
    m_playToggle->setSelectedIndex(0);
    m_playToggle->setEnabled(true);
    // Removed directly rather than through removeDownloadCodeLayer, which might only mark the
    // overlay and would also move the guide on as if the download had finished.
    if (m_downloadCodeLayer != nullptr) {
        m_downloadCodeLayer->removeFromParent();
        m_downloadCodeLayer = nullptr;
    }
    // Over the sensor guide too, which then waits for its skip as without a robot.
    confirmDialog("ProgramDownloadFailed", kGuideZ + 1);
}

// Asks for a name and saves the program under it. With exitAfter set, the editor is left once the
// dialog closes, through Cancel as well as after a successful save.
void ProgrammingGameScene::showAddArchiveLayer(bool exitAfter) {
    // The tag doubles as the sign that a save dialog is already open, so a second request is
    // dropped.
    if (getChildByTag(kSaveTag) != nullptr) return;
    engine::Node* dialog = engine::LayoutLoader::createNode(skin(kArchiveLayout));
    if (dialog == nullptr) return;
    LayerMask* mask = LayerMask::create();
    // The mask lies at 102, just below the dialog at 103, while the failure message uses kDialogZ,
    // 104, to come out on top.
    if (mask != nullptr) addChild(mask, 102);
    addChild(dialog, 103, kSaveTag);
    auto* ok = dynamic_cast<engine::ui::Button*>(dialog->getChildByName("Button_1"));
    auto* cancel = dynamic_cast<engine::ui::Button*>(dialog->getChildByName("Button_2"));
    if (ok != nullptr) ok->setTitleText(text("OK"));
    if (cancel != nullptr) cancel->setTitleText(text("Cancel"));
    if (auto* prompt = dynamic_cast<engine::ui::Text*>(dialog->getChildByName("Text_1"))) {
        prompt->setString(text("enter file name"));
    }
    engine::ui::EditBox* name = engine::ui::EditBox::create(engine::Size(340, 60), nullptr);
    // The layout's own field only marks the place: its position and anchor go to the edit box,
    // which then replaces it and takes over its name.
    if (engine::Node* field = dialog->getChildByName("TextField_1")) {
        name->setPosition(field->getPosition());
        name->setAnchorPoint(field->getAnchorPoint());
        field->removeFromParent();
    }
    name->setName("TextField_1");
    name->setFontColor(engine::Color3B(88, 88, 88));
    name->setPlaceholder(text("My archive"));
    name->setText(text("My archive"));
    name->setPlaceholderFontSize(20);
    name->setMaxLength(kArchiveNameLength);
    name->setFont("fonts/LanTing_Regular.ttf", 20);
    name->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    name->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    dialog->addChild(name, 10);
    dialog->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    AdaptUIManager::getInstance()->setToScreenCentor(dialog);
    // Holds plain pointers without retaining them, so it must not run again once the dialog is
    // gone. The exit comes last, after both nodes are detached.
    auto close = [this, dialog, mask, exitAfter]() {
        if (mask != nullptr) mask->removeFromParent();
        dialog->removeFromParent();
        if (exitAfter) exit();
    };
    if (ok != nullptr) {
        ok->addClickEventListener([this, name, close](engine::Ref*) {
            AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
            std::string uniqueId;
            if (!cardarchives::archiveSave(name->getText(), &uniqueId)) {
                // The dialog stays, so the user can try again or leave through Cancel.
                confirmDialog("SaveFailed", kDialogZ);
                return;
            }
            // Taken over only after a successful save, so a failed one leaves the earlier archive
            // id and flag as they were.
            m_archiveUniqueId = uniqueId;
            m_isExistsArchive = true;
            close();
        });
    }
    // Shared by the Cancel button and the back key, so both close the dialog in the same way.
    const auto cancelled = [close] {
        AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
        close();
    };
    if (cancel != nullptr) cancel->addClickEventListener([cancelled](engine::Ref*) { cancelled(); });
    backkey::closeWith(dialog, cancelled);
}

// Offers to save before leaving. The second choice exits at once and drops the unsaved changes.
void ProgrammingGameScene::showSaveTipLayer() {
    PopMenu* dialog = PopMenu::create(text("prompt"), text("textSaveTip"), text("save"), text("NotSave"), 2,
                                      engine::CallFunc::create([this]() {
                                          AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
                                          // The editor stays open when saveOver returns false, so
                                          // the program isn't lost by leaving after a save that
                                          // did not complete.
                                          if (saveOver()) exit();
                                      }),
                                      engine::CallFunc::create([this]() {
                                          AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
                                          exit();
                                      }));
    if (dialog == nullptr) return;
    dialog->setName("popscene");
    addChild(dialog, 104);
}

void ProgrammingGameScene::showArchiveLayer() {
    setTitle("Save Game");
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
    ProgrammingArchiveScene* list = ProgrammingArchiveScene::create(true);
    if (list == nullptr) return;
    // Depth -1 puts the mask behind the list's own content but still over the editor.
    if (LayerMask* mask = LayerMask::create()) list->addChild(mask, -1);
    engine::ui::Button* close =
        engine::ui::Button::create(skin("Scene/ProgrammingGameScene/button_close_guide.png"),
                                   skin("Scene/ProgrammingGameScene/button_close_selected_guide.png"));
    engine::Director* director = engine::Director::getInstance();
    // The visible area need not start at zero, so its origin is added. With origin (0, 0) and size
    // 1280 by 720 the button is placed at (1225, 665).
    const engine::Vec2 rightTop =
        director->getVisibleOrigin() +
        engine::Vec2(director->getVisibleSize().width, director->getVisibleSize().height);
    close->setPosition(rightTop - engine::Vec2(55, 55));
    // Button and back key share this closure, which restores the editor's title before the list
    // goes away.
    const auto closeList = [list] {
        AudioCache::getInstance()->playEffect("backbtn.wav");
        setTitle("programmodel");
        list->removeFromParent();
    };
    close->addClickEventListener([closeList](engine::Ref*) { closeList(); });
    list->addChild(close, 10);
    backkey::closeWith(list, closeList);
    addChild(list, 103, kArchiveListTag);
}
