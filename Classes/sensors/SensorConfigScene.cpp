/*
 * Runs a screen where sensors are mounted, registered, renamed, reordered, locked and deleted.
 * BlueService carries requests to the controller, and ConfigDataManager holds the live registry
 * and the stored list. onEnter asks for mode 4 and builds the rows; a touch then either edits the
 * lists at once or sends a request whose answer myupdate polls for. A save takes two requests,
 * first the sensors to keep and then the removed ones, and removals reach the stored list only
 * after the second is accepted. onExit writes the configuration to its file.
 */
#include "sensors/SensorConfigScene.h"

#include <algorithm>
#include <cstdio>

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/LevelButton.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "link/BlueService.h"
#include "sensors/SensorDialogs.h"

namespace {

constexpr const char* kClickSound = "wirelwss_btn_click.wav";
constexpr const char* kWarnSound = "warn.wav";
// Two timer keys, so that stopping the request poll leaves the mode check running and the other
// way round.
constexpr const char* kPollKey = "myupdate";
constexpr const char* kModeKey = "myupdate1";
// An alpha of 178 out of 255 is about 70 percent; the row numbers use the same opacity, so a
// locked row looks evenly dimmed.
const engine::Color4B kDim(255, 255, 255, 178);
const engine::Color4B kUnlocked(255, 208, 44, 255);

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

// A sensor's identity across the registry, the stored list and the screen's lists: rows
// and lists fall out of step by position (deletes, moves, registered types only), never by this.
std::string keyOf(const Sensor& sensor) { return sensor.registerId + "/" + sensor.typeText; }

// Returns the first match, or end() when the key is unknown, so a caller has to test the result
// before using it. The list type is a template parameter so that const and writable lists both
// work.
template <typename List>
auto findByKey(List& list, const std::string& key) {
    return std::find_if(list.begin(), list.end(),
                        [&key](const Sensor& entry) { return keyOf(entry) == key; });
}

void play(const char* sound) { AudioCache::getInstance()->playEffect(sound); }

// The visible origin has to be added because the visible area need not start at zero: with origin
// (0, 40) and size 960 by 560 the result is (480, 320).
engine::Vec2 centre() {
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    return engine::Vec2(origin.x + size.width / 2.0f, origin.y + size.height / 2.0f);
}

engine::ui::Button* button(const char* normal, const char* pressed) {
    return engine::ui::Button::create(skin(normal), skin(pressed));
}

}  // namespace

engine::Scene* SensorConfigScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (SensorConfigScene* layer = SensorConfigScene::create()) scene->addChild(layer);
    // Order 2 draws the bar above the sensor layer, which is added with the default order.
    if (QVBaseLayer* bar = QVBaseLayer::create()) scene->addChild(bar, 2);
    return scene;
}

bool SensorConfigScene::init() {
    if (!engine::Layer::init()) return false;
    struct Action {
        const char* key;
        float x;
        engine::Color3B colour;
        void (SensorConfigScene::*handler)(engine::Ref*, TouchType);
    };
    // The offsets are taken from the screen centre and lie 150 apart. The order here also fixes
    // the index for getActionButton: 0 mounts, 1 registers, 2 saves. The loop below and m_actions
    // both count on three entries.
    const Action actions[] = {
        {"Mount", -340.0f, engine::Color3B(255, 255, 255), &SensorConfigScene::addBtn},
        {"Register", -190.0f, engine::Color3B(220, 38, 38), &SensorConfigScene::registerBtn},
        {"save", -40.0f, engine::Color3B(15, 181, 101), &SensorConfigScene::saveBtn}};
    LevelButton* factory = LevelButton::create();
    for (int i = 0; i < 3; ++i) {
        const Action& a = actions[i];
        engine::ui::Button* b = factory->createBUtton(
            skin("button_editor.png"), skin("button_editor_002.png"),
            CultrureService::getInstance()->getString(a.key), centre() + engine::Vec2(a.x, -200.0f));
        // A button that could not be created leaves its m_actions slot null, and the others are
        // still set up.
        if (!b) continue;
        b->setTitleFontName("fonts/LanTing_Bold.ttf");
        b->setTitleFontSize(20.0f);
        b->setTitleColor(a.colour);
        // Copied out of the table because the listener runs long after init has returned, when the
        // local array is gone.
        auto handler = a.handler;
        b->addTouchEventListener(
            [this, handler](engine::Ref* sender, TouchType type) { (this->*handler)(sender, type); });
        addChild(b);
        m_actions[i] = b;
    }
    return true;
}

// Starts each visit afresh: the old list widget is dropped, the row counter goes back to 0 so that
// numbering begins at 1, and m_working becomes a copy of the registry. ListInit comes last because
// it counts on the reset counter and on m_list being free to overwrite.
void SensorConfigScene::onEnter() {
    engine::Layer::onEnter();
    BlueService* link = BlueService::getInstance();
    link->SwitchState(4);
    // One check, 0.3 seconds after the request; myupdate1 is repeated only if the user asks for
    // another try.
    scheduleOnce([this](float dt) { myupdate1(dt); }, kModeCheckSeconds, kModeKey);
    // The link timeout is raised to 120 while the screen is shown, and onExit sets it to 6.
    link->setTimeoutHanglling(120.0f);
    if (m_list) {
        m_list->removeFromParent();
        m_list = nullptr;
    }
    m_deletionsPending = false;
    m_rowCounter = 0;
    m_working = ConfigDataManager::getInstance()->getSensorVector();
    ListInit();
}

// Leaves the switch number at 1, which myupdate1 takes neither for success (4) nor for failure
// (-1). Name, order and removal changes were made in memory, and this is where the screen has them
// written to the file.
void SensorConfigScene::onExit() {
    BlueService* link = BlueService::getInstance();
    link->setSwitchNum(1);
    ConfigDataManager::getInstance()->SaveConfigJson(ConfigDataManager::kConfigFileName);
    link->setTimeoutHanglling(6.0f);
    engine::Layer::onExit();
}

// Kind 0 gets no button text and serves as a waiting notice that myupdate takes down; kind 1 gets
// an OK text. The confirm function is wrapped in an action only when there is one, otherwise a
// null action is passed. The dialog is added to the running scene, not to this layer, and the
// result may be null.
PopMenu* SensorConfigScene::showDialog(int kind, const std::string& title, const std::string& contentKey,
                                       std::function<void()> confirm) {
    engine::ActionInstant* action = nullptr;
    if (confirm) {
        engine::CallFunc* call = engine::CallFunc::create(std::move(confirm));
        action = call;
    }
    // The title is shown as it stands: it is no text-table key.
    PopMenu* dialog = PopMenu::create(title, CultrureService::getInstance()->getString(contentKey),
                                      kind == 0 ? "" : CultrureService::getInstance()->getString("OK"), "",
                                      kind, action, nullptr);
    if (dialog) {
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
            scene->addChild(dialog, kDialogZOrder);
    }
    return dialog;
}

// Takes the pointer by reference so that the caller's field is cleared too. A null field, or a
// dialog that has no parent, is accepted, which lets the answer handlers call it without checking.
void SensorConfigScene::removeDialog(PopMenu*& dialog) {
    if (dialog && dialog->getParent()) dialog->removeFromParent();
    dialog = nullptr;
}

// Judges the mode request by the switch number: 4 is success, -1 is failure, and any other value
// means no verdict yet, so a repeating check simply waits for the next tick.
void SensorConfigScene::myupdate1(float) {
    BlueService* link = BlueService::getInstance();
    const int mode = link->getSwitchNum();
    if (mode == 4) {
        link->setSwitchNum(-1);
        // The timer must stop here, because the -1 just written would read as a failure on the
        // next tick of a repeating check.
        unschedule(kModeKey);
        return;
    }
    if (mode != -1) return;
    play(kWarnSound);
    link->setSwitchNum(-1);
    unschedule(kModeKey);
    // Failure leads through two dialogs, each opened 0.1 seconds later by its own timer.
    // Confirming the first brings up the second, and confirming that one asks for mode 4 again and
    // starts the check as a repeating timer, which runs until it sees 4 or -1.
    scheduleOnce(
        [this](float) {
            showDialog(1, CultrureService::getInstance()->getString("prompt"), "mode switch unsuccessful",
                       [this]() {
                           scheduleOnce(
                               [this](float) {
                                   showDialog(1, CultrureService::getInstance()->getString("prompt"),
                                              "continue switch download mode", [this]() {
                                                  BlueService::getInstance()->SwitchState(4);
                                                  schedule([this](float dt) { myupdate1(dt); },
                                                           kModeCheckSeconds, kModeKey);
                                              });
                               },
                               0.1f, "modeRetryDialog");
                       });
        },
        0.1f, "modeFailedDialog");
}

// Builds a new list from the registry and stores it in m_list without removing an earlier one, so
// callers clear the old list first. Row numbers continue from m_rowCounter, which must be 0
// beforehand for the first row to show 1.
void SensorConfigScene::ListInit() {
    engine::Sprite* linePicture = engine::Sprite::create(skin("ui_line_setscene.png"));
    // The line under each row is stretched to the row, and the list is as wide: the delete
    // button at 360 and the lock past it must lie inside the list for a finger to reach them.
    const float lineHeight = linePicture ? linePicture->getContentSize().height : 1.0f;
    // With the minimum width of 440 the lock sits at 400, 40 to the right of the delete button; a
    // wider line picture moves only the lock.
    const engine::Size line(std::max(kRowWidth, linePicture ? linePicture->getContentSize().width : 0.0f),
                            lineHeight);
    m_list = engine::ui::ListView::create();
    m_list->setTouchEnabled(true);
    m_list->setBounceEnabled(false);
    m_list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    m_list->setItemsMargin(5.0f);
    m_list->setAnchorPoint(engine::Vec2::ZERO);
    // A height of 195 shows three rows of 60 with two gaps of 5, 190 in all; further rows are
    // reached by scrolling.
    m_list->setContentSize(engine::Size(line.width, 195.0f));
    m_list->setPosition(centre() + engine::Vec2(-430.0f, -160.0f));
    addChild(m_list, 10);

    ConfigDataManager* config = ConfigDataManager::getInstance();
    config->refreshSensorName();
    // A copy, taken after the names are refreshed, so the loop does not depend on the registry
    // staying unchanged while the widgets are built.
    const std::vector<Sensor> sensors = config->getSensorVector();
    for (const Sensor& sensor : sensors) {
        ++m_rowCounter;
        auto* row = engine::ui::Widget::create();
        // The row carries the sensor's key as its name; swapRows, deleteClick and editBoxReturn
        // use it to get from a touched widget back to the sensor.
        row->setName(keyOf(sensor));
        row->setContentSize(engine::Size(line.width, 60.0f));
        char number[16];
        std::snprintf(number, sizeof number, "%u", m_rowCounter);
        engine::Label* label = engine::Label::createWithSystemFont(number, "", 20.0f);
        label->setColor(engine::Color3B::WHITE);
        label->setOpacity(178);
        label->setPosition(engine::Vec2(20.0f, 30.0f));
        row->addChild(label);

        auto add = [row](engine::ui::Button* b, const engine::Vec2& at, const char* name) {
            b->setPosition(at);
            if (name) b->setName(name);
            row->addChild(b);
            return b;
        };
        engine::ui::Button* upButton = add(button("button_up-1.png", "button_up.png"), {220.0f, 30.0f}, "up");
        engine::ui::Button* downButton =
            add(button("button_down-1 .png", "button_down.png"), {290.0f, 30.0f}, "down");
        engine::ui::Button* lock =
            add(button("icon_lock-1.png", "icon_lock.png"), {line.width - 40.0f, 30.0f}, nullptr);
        engine::ui::Button* del =
            add(button("button_delete-1.png", "button_delete.png"), {360.0f, 30.0f}, "delete");
        upButton->addTouchEventListener([this](engine::Ref* s, TouchType t) { up(s, t); });
        downButton->addTouchEventListener([this](engine::Ref* s, TouchType t) { down(s, t); });
        del->addTouchEventListener([this](engine::Ref* s, TouchType t) { deleteClick(s, t); });

        engine::Sprite* fieldPicture = engine::Sprite::create(skin("button_editorname_sensor.png"));
        const engine::Size fieldSize =
            fieldPicture ? fieldPicture->getContentSize() : engine::Size(160.0f, 40.0f);
        engine::ui::EditBox* name =
            engine::ui::EditBox::create(fieldSize, skin("button_editorname_sensor.png"));
        name->setName("editBox");
        name->setPosition(engine::Vec2(120.0f, 30.0f));
        name->setFont("fonts/LanTing_Regular.ttf", 18);
        name->setFontColor(kDim);
        name->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
        name->setMaxLength(15);
        name->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_ALL_CHARACTERS);
        name->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
        // A name the user gave lives on in the stored list when the controller reported the sensor anew.
        std::string given = sensor.name1;
        // The name is looked for in three places: the registry's name1, then the stored name1,
        // then the plain sensor name. With an empty registry name1 and a stored "LEFT", the field
        // shows LEFT.
        if (given.empty()) {
            const auto stored = findByKey(config->getConfigSensors(), keyOf(sensor));
            if (stored != config->getConfigSensors().end()) given = stored->name1;
        }
        name->setText(given.empty() ? sensor.name : given);
        name->setDelegate(this);
        row->addChild(name);

        engine::ui::Button* background = button("ui_line_setscene.png", "ui_line_setscene.png");
        background->setScale9Enabled(true);
        background->setContentSize(line);
        background->setAnchorPoint(engine::Vec2::ZERO);
        background->setPosition(engine::Vec2::ZERO);
        background->setTag(kBackgroundTag);
        row->addChild(background);

        // The starting state is locked. A states value other than "lock", "unlock" or empty passes
        // both tests below and leaves these three buttons dead until the lock is pressed.
        for (engine::ui::Widget* w :
             {static_cast<engine::ui::Widget*>(upButton), static_cast<engine::ui::Widget*>(downButton),
              static_cast<engine::ui::Widget*>(del)})
            w->setTouchEnabled(false);
        lock->setTouchEnabled(true);
        // The tag has to be set before setRowLocked is called, since the lock has no name yet and
        // is found by its tag.
        lock->setTag(kLockedTag);
        if (sensor.states == "lock" || sensor.states.empty()) {
            setRowLocked(row, true);
        } else if (sensor.states == "unlock") {
            setRowLocked(row, false);
        }
        // Comes after the lock state because it overrides it: a row with states "unlock" is first
        // enabled and then has all five controls switched off. With the lock dead as well, prompt
        // cannot open the row.
        if (sensor.uiWorkStates == "0x03") {
            lock->loadTextureNormal(skin("icon_bad.png"));
            lock->loadTexturePressed(skin("icon_bad.png"));
            name->setFontColor(kDim);
            for (engine::ui::Widget* w :
                 {static_cast<engine::ui::Widget*>(upButton), static_cast<engine::ui::Widget*>(downButton),
                  static_cast<engine::ui::Widget*>(del), static_cast<engine::ui::Widget*>(lock),
                  static_cast<engine::ui::Widget*>(name)})
                w->setTouchEnabled(false);
        }
        // Named only now, so later calls of setRowLocked find the lock directly by name.
        lock->setName("lock");
        lock->addTouchEventListener([this](engine::Ref* s, TouchType t) { prompt(s, t); });
        m_list->pushBackCustomItem(row);
    }
}

// Changes widgets only: the lock's pictures and tag, the touch state of the other four controls
// and the text colour. The sensor's own states value stays as it was, so a lock toggled by hand
// lasts until the rows are built again.
void SensorConfigScene::setRowLocked(engine::ui::Widget* row, bool locked) {
    auto* lock = dynamic_cast<engine::ui::Button*>(row->getChildByName("lock"));
    // During ListInit the lock is still unnamed, so it is searched for by either of its two tags.
    if (!lock) {
        for (engine::Node* child : row->getChildren())
            if (child->getTag() == kLockedTag || child->getTag() == kUnlockedTag)
                lock = dynamic_cast<engine::ui::Button*>(child);
    }
    if (lock) {
        lock->loadTextureNormal(skin(locked ? "icon_lock-1.png" : "icon_unlock-1.png"));
        lock->loadTexturePressed(skin(locked ? "icon_lock.png" : "icon_unlock.png"));
        lock->setTag(locked ? kLockedTag : kUnlockedTag);
    }
    for (const char* name : {"up", "down", "delete", "editBox"}) {
        if (auto* w = dynamic_cast<engine::ui::Widget*>(row->getChildByName(name)))
            w->setTouchEnabled(!locked);
    }
    if (auto* box = dynamic_cast<engine::ui::EditBox*>(row->getChildByName("editBox")))
        box->setFontColor(locked ? kDim : kUnlocked);
}

// Replaces the whole list, for when a report may have changed which sensors exist. Numbering goes
// on from m_rowCounter, which the mount, register and save handlers set to 0 for this purpose.
void SensorConfigScene::rebuild() {
    if (m_list) m_list->removeFromParent();
    m_list = nullptr;
    ListInit();
}

// Only sends the request and starts the poll. The waiting notice stays up until myupdate sees a
// finished report for added sensors and removes it.
void SensorConfigScene::addBtn(engine::Ref*, TouchType type) {
    // The listener is also called when a touch begins or moves; acting on the end alone gives one
    // action per press.
    if (type != TouchType::ENDED) return;
    play(kWarnSound);
    m_rowCounter = 0;
    m_mountDialog = showDialog(0, "", "Please tune on the sensor");
    BlueService::getInstance()->virtualSensorAddtional("add");
    schedule([this](float dt) { myupdate(dt); }, kPollSeconds, kPollKey);
}

void SensorConfigScene::registerBtn(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    play(kClickSound);
    m_rowCounter = 0;
    // The answer comes back through myupdate, either as a cleared success flag or as a finished
    // register report.
    BlueService::getInstance()->virtualSensorRegister("register");
    m_registerDialog = showDialog(0, "", "Sensor connecting");
    schedule([this](float dt) { myupdate(dt); }, kPollSeconds, kPollKey);
}

void SensorConfigScene::saveBtn(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    play(kClickSound);
    m_rowCounter = 0;
    std::vector<Sensor> kept;
    // Deleted sensors are filtered out again here, although deleteClick already took them from
    // m_working: a mount or register report replaces m_working as a whole and may bring them back.
    for (const Sensor& entry : m_working) {
        bool removed = false;
        for (const Sensor& gone : m_removed) removed = removed || gone.nameNum == entry.nameNum;
        if (!removed) kept.push_back(entry);
    }
    // Without a pending deletion nothing is sent and no poll is started; new names and a new order
    // do not need the controller and are saved on leaving.
    if (!m_deletionsPending) return;
    BlueService::getInstance()->saveRegistInformationRemain(kept, "");
    schedule([this](float dt) { myupdate(dt); }, kPollSeconds, kPollKey);
}

// Polls for the answers to all three requests, 60 times a second. The save results are 0 for
// failure and 1 for success, and writing -1 back marks an answer as handled so that it is not
// acted on twice.
void SensorConfigScene::myupdate(float) {
    BlueService* link = BlueService::getInstance();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const int remain = link->getRemainIntSaveSecusss();
    if (remain == 0) {
        play(kWarnSound);
        unschedule(kPollKey);
        link->setRemainIntSaveSecusss(-1);
        // m_deletionsPending stays set after this failure, so another press of save sends the
        // request again.
        showDialog(1, "", "unable to save");
    } else if (remain == 1) {
        // The first half of the save was accepted, so the removed sensors are sent now. The poll
        // keeps running, because the second answer is still to come.
        link->setRemainIntSaveSecusss(-1);
        link->saveRegistInformationRemove(m_removed, "");
        m_saveDialog = showDialog(0, "", "Saving");
    }
    const int removal = link->getRemoveIntSaveSecusss();
    if (removal == 0) {
        play(kWarnSound);
        link->setRemoveIntSaveSecusss(-1);
        m_deletionsPending = false;
        unschedule(kPollKey);
        removeDialog(m_saveDialog);
        showDialog(1, "", "unable to save");
    } else if (removal == 1) {
        unschedule(kPollKey);
        removeDialog(m_saveDialog);
        link->setRemoveIntSaveSecusss(-1);
        // Must run before m_removed is cleared, since it reads the removals from there.
        storeRemovals();
        m_deletionsPending = false;
        m_removed.clear();
    }
    if (!link->getRegisterSecuss()) {
        play(kWarnSound);
        // Set back to true so that one failure is reported once.
        link->setRegisterSecuss(true);
        removeDialog(m_registerDialog);
        unschedule(kPollKey);
        showDialog(1, "", "unable to register,re-try");
    }
    // Everything below needs the complete sensor report, so the tick ends here while it is still
    // coming in.
    if (!link->getIsEndData()) return;
    const std::vector<Sensor> table = link->getRegisterTable();
    // Read before the configuration takes over the report, as the comparison needs the old count:
    // with 3 listed, a report of 3 means nothing was found and a report of 4 means a new sensor.
    const std::size_t listed = config->getSensorVector().size();
    if (link->getSensorAddNum() == RegistrationAddSensors) {
        unschedule(kPollKey);
        removeDialog(m_mountDialog);
        if (table.size() == listed) {
            showDialog(1, "", "No sensor found");
        } else {
            play(kWarnSound);
            showDialog(1, "", "New sensor found");
            m_working = table;
            config->addSensor(table);
        }
    } else if (link->getSensorAddNum() == RegistrationRegister) {
        unschedule(kPollKey);
        play(kWarnSound);
        removeDialog(m_registerDialog);
        showDialog(1, "", table.size() == listed ? "unable to register" : "Re-registration successfully");
        m_working = table;
        config->registerSensor(table);
    }
    rebuild();
    // Marks the report as used; otherwise a poll that is still running would rebuild the list on
    // every tick.
    link->setIsEndData(false);
    link->clearSensorVec();
}

void SensorConfigScene::storeRemovals() {
    // The configuration keeps the stored sensors its remaining list holds, and only the newer
    // screen's edits build that list: built from this screen's removals, every sensor the user
    // did not remove stays stored.
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Clears the lists first so that only this screen's removals are marked, and once more at the
    // end so that they do not carry over into the next save.
    config->cleanRemAndDelVector();
    for (const Sensor& gone : m_removed) config->markSensorForRemoval(gone.registerId, gone.typeText);
    // Called for the list it builds, not for its result. It has to come after the marking and
    // before the deletion, which works from that list.
    config->getRemainSensorVector();
    config->deleteSensorByNum({});
    config->cleanRemAndDelVector();
}

// The touched control is a direct child of its row, so its parent is looked up in the list. The
// result is signed because -1 stands for no row; callers must test it before turning it into an
// unsigned index.
long SensorConfigScene::rowIndexOf(engine::Ref* sender) const {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || !m_list) return -1;
    auto* row = dynamic_cast<engine::ui::Widget*>(node->getParent());
    return row ? m_list->getIndex(row) : -1;
}

void SensorConfigScene::swapRows(long index, long other, bool upwards) {
    engine::ui::Widget* pressed = m_list->getItem(static_cast<std::size_t>(index));
    engine::ui::Widget* neighbour = m_list->getItem(static_cast<std::size_t>(other));
    if (!pressed || !neighbour) return;
    // The two sensors the rows show change places wherever they are listed: the rows are
    // built from the registry, and the stored list keeps the order for the next time.
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Taken as a reference, not a copy, so that the swap changes the live registry itself. The
    // swap is made only if both sensors are found.
    std::vector<Sensor>& registry = config->getSensorVector();
    const auto a = findByKey(registry, pressed->getName());
    const auto b = findByKey(registry, neighbour->getName());
    if (a != registry.end() && b != registry.end()) std::iter_swap(a, b);
    const std::vector<Sensor>& stored = config->getConfigSensors();
    // Positions are looked up afresh, because the stored list may hold the same two sensors
    // elsewhere: rows 1 and 2 could be entries 3 and 5 there.
    const auto sa = findByKey(stored, pressed->getName());
    const auto sb = findByKey(stored, neighbour->getName());
    if (sa != stored.end() && sb != stored.end())
        config->swapSensor(static_cast<size_t>(sa - stored.begin()),
                           static_cast<size_t>(sb - stored.begin()));
    // Refreshed from the registry, less what was deleted and is not saved yet.
    m_working.clear();
    for (const Sensor& entry : registry)
        if (findByKey(m_removed, keyOf(entry)) == m_removed.end()) m_working.push_back(entry);
    // Holds a reference to the neighbour, so the row outlives its removal from the list until it
    // is inserted again.
    engine::RefPtr<engine::ui::Widget> keep(neighbour);
    const engine::Vec2 pressedAt = pressed->getPosition();
    const engine::Vec2 neighbourAt = neighbour->getPosition();
    neighbour->runAction(engine::MoveTo::create(0.1f, pressedAt));
    engine::ui::ListView* list = m_list;
    pressed->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.1f, neighbourAt),
                                 engine::CallFunc::create([list, keep, index, other, upwards]() {
                                     // Moving only the neighbour is enough in both directions.
                                     // With rows A B C, moving C up has index 2 and other 1:
                                     // taking out B leaves A C, and inserting it at 2 gives A C B.
                                     // Moving B down has index 1 and other 2: taking out C and
                                     // inserting it at 1 gives the same order.
                                     list->removeItem(static_cast<std::size_t>(other));
                                     list->insertCustomItem(keep.get(), static_cast<std::size_t>(index));
                                     list->doLayout();
                                     (void)upwards;
                                 }),
                                 nullptr));
}

void SensorConfigScene::up(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    play(kWarnSound);
    const long index = rowIndexOf(sender);
    const long rows = m_list ? static_cast<long>(m_list->getItems().size()) : 0;
    // The first row has nothing above it. Of three rows, 1 and 2 can move up, and an index of -1
    // is turned away as well.
    if (index < 1 || index >= rows) return;
    swapRows(index, index - 1, true);
}

void SensorConfigScene::down(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    play(kClickSound);
    const long index = rowIndexOf(sender);
    const long rows = m_list ? static_cast<long>(m_list->getItems().size()) : 0;
    // The last row has nothing below it, so of three rows only 0 and 1 can move down.
    if (index < 0 || index >= rows - 1) return;
    swapRows(index, index + 1, false);
}

// Takes the row off the screen and notes the removal, but leaves the registry and the stored list
// alone until a save goes through. The remaining rows keep their numbers until the list is built
// again.
void SensorConfigScene::deleteClick(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    play(kClickSound);
    const long index = rowIndexOf(sender);
    if (index < 0) return;
    // The key is copied, since the row that owns the name is removed further down.
    const std::string key = m_list->getItem(static_cast<std::size_t>(index))->getName();
    // The row's own sensor: the working list may hold the controller's last report instead.
    const auto entry = findByKey(m_working, key);
    const std::vector<Sensor>& registry = ConfigDataManager::getInstance()->getSensorVector();
    const auto live = findByKey(registry, key);
    if (entry == m_working.end() && live == registry.end()) return;
    m_deletionsPending = true;
    // The sensor is copied into m_removed before the erase, which makes the iterator invalid.
    m_removed.push_back(entry != m_working.end() ? *entry : *live);
    if (entry != m_working.end()) m_working.erase(entry);
    m_list->removeItem(static_cast<std::size_t>(index));
}

void SensorConfigScene::prompt(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    play(kClickSound);
    auto* lock = dynamic_cast<engine::ui::Button*>(sender);
    auto* row = lock ? dynamic_cast<engine::ui::Widget*>(lock->getParent()) : nullptr;
    if (!row || rowIndexOf(sender) < 0) return;
    // The new state is the opposite of the tag: an unlocked row (1003) gets locked, and a locked
    // one (1002) gets unlocked.
    setRowLocked(row, lock->getTag() == kUnlockedTag);
}

// Called by the edit box when input ends, because ListInit made this layer its delegate. The name
// goes into the registry first, and the whole updated entry is then handed to the stored list.
void SensorConfigScene::editBoxReturn(engine::ui::EditBox* editBox) {
    auto* row = editBox ? dynamic_cast<engine::ui::Widget*>(editBox->getParent()) : nullptr;
    if (!row || !m_list || m_list->getIndex(row) < 0) return;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    std::vector<Sensor>& registry = config->getSensorVector();
    const auto live = findByKey(registry, row->getName());
    if (live == registry.end()) return;
    // The rows read the registry's name; the stored list keeps it in config.json.
    live->name1 = editBox->getText();
    const std::vector<Sensor>& stored = config->getConfigSensors();
    const auto kept = findByKey(stored, row->getName());
    // A sensor that is not in the stored list keeps the new name in the registry only.
    if (kept != stored.end()) config->modifySensor(static_cast<size_t>(kept - stored.begin()), *live);
}
