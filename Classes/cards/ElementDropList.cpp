/*
 * Runs the choosers inside cards: a press on the button opens a list, dial or colour picker, and
 * picking an entry moves its title to the button. The layout loader turns callback names into
 * handlers through clickHandler. Opening handlers refill the list where its content can change,
 * toggle it with showListView and then place it, because the position depends on the final height.
 * Entry handlers go through takeTitle, and some then adjust the sibling choosers or the card. The
 * choice lives in the button's title and tag, while ElementOperation holds the popup last opened
 * across choosers.
 */
#include "cards/ElementDropList.h"

#include "app/BackKey.h"
#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "cards/BaseProgrammingActor.h"
#include "cards/CardFaces.h"
#include "cards/CardScene.h"
#include "cards/CardSensors.h"
#include "cards/CardTexts.h"
#include "cards/CardVariables.h"
#include "cards/ElementOperation.h"
#include "cards/ElementUnit.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlColourPicker.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "link/records/Sensor.h"
#include "program/ProgrammingData.h"

#include <algorithm>
#include <cstdio>

namespace {

// The sounds of each of the four sound groups, by sound number (1-based).
const std::vector<int> kSoundGroups[4] = {
    {4, 12, 3, 13}, {1, 2, 5, 6, 7}, {8, 9, 10, 11}, {14, 15, 16, 17, 18, 19, 20, 21}};

// A register card must reach its kind byte.
constexpr std::size_t kRecordBytesRead = 6;
// How far a dial stands off its button.
constexpr float kDialGap = 70.0f;

// Gives null while the chooser has no parent, or when its grandparent is not a card, so callers
// test the result. The node passed in must not be null.
ElementUnit* cardOf(const engine::Node* node) {
    // The chooser lies in the card's layout root, which lies in the card.
    const engine::Node* root = node->getParent();
    return root != nullptr ? dynamic_cast<ElementUnit*>(root->getParent()) : nullptr;
}

bool dragging() { return ProgrammingData::getInstance()->getIsMove(); }

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

float visibleCentreY() {
    engine::Director* director = engine::Director::getInstance();
    return director->getVisibleOrigin().y + director->getVisibleSize().height / 2;
}

// Finds the sound group by the title in the current language. An unknown title counts as group 0.
// The result indexes kSoundGroups, so musicTypeNames must keep the order of that table and hold no
// more names than it has groups.
int groupOf(const std::string& title) {
    const std::vector<std::string>& groups = CardTexts::current().musicTypeNames;
    const auto found = std::find(groups.begin(), groups.end(), title);
    return found == groups.end() ? 0 : static_cast<int>(found - groups.begin());
}

// Null for a null sender or one that is not a button; the handlers rely on this to fall back or
// stop.
engine::ui::Button* entryButton(engine::Ref* sender) { return dynamic_cast<engine::ui::Button*>(sender); }

}  // namespace

// The card is looked up here and not at creation, since the parents are known only once the
// chooser is in the tree. The check runs again each time the node enters.
void ElementDropList::onEnter() {
    engine::ui::Button* button = getButton();
    // A touch that starts on the button still drags the card.
    if (button != nullptr) button->setSwallowTouches(false);
    engine::Node::onEnter();
    if (button == nullptr) return;
    ElementUnit* card = cardOf(this);
    // A chooser outside a card, or in a card of another type, shows its choice but cannot be
    // pressed.
    button->setEnabled(card != nullptr && card->getType() == ElementTypeNormal);
}

engine::ui::Button* ElementDropList::getButton() const {
    return getChildByName<engine::ui::Button*>("Button_1");
}

engine::ui::ListView* ElementDropList::getList() const {
    return getChildByName<engine::ui::ListView*>("ListView_1");
}

// Looks the name up in a table built once on the first call. Five plain lists share onClickList
// because their entries never change on opening. The comparison is exact, so a new layout callback
// needs its own row here.
ElementDropList::Handler ElementDropList::clickHandler(const std::string& name) {
    using Member = void (ElementDropList::*)(engine::Ref*);
    static const std::vector<std::pair<const char*, Member>> handlers = {
        {"onClickSensor", &ElementDropList::onClickSensor},
        {"onClickMotor", &ElementDropList::onClickList},
        {"onClickOperators", &ElementDropList::onClickList},
        {"onClickRelator", &ElementDropList::onClickList},
        {"onClickLED", &ElementDropList::onClickList},
        {"onClickFace", &ElementDropList::onClickList},
        {"onClickVariable", &ElementDropList::onClickVariable},
        {"onClickMusic", &ElementDropList::onClickMusic},
        {"onClickColor", &ElementDropList::onClickColor},
        {"onClickPotentiometer", &ElementDropList::onClickPotentiometer},
        {"onClickItem", &ElementDropList::onClickItem},
        {"onClickSwitchModleItem", &ElementDropList::onClickSwitchModleItem},
        {"onClickItemMusicType", &ElementDropList::onClickItemMusicType},
        {"onClickItemLED", &ElementDropList::onClickItemLED},
        {"onClickItemColorType", &ElementDropList::onClickItemColorType},
    };
    for (const auto& entry : handlers) {
        const auto method = entry.second;
        // The handler holds a bare pointer to this chooser, so it must not be called after the
        // chooser is gone.
        if (name == entry.first) return [this, method](engine::Ref* sender) { (this->*method)(sender); };
    }
    return Handler();
}

engine::ui::Widget::ClickCallback ElementDropList::onLocateClickCallback(const std::string& callbackName) {
    return clickHandler(callbackName);
}

// Appends one entry that runs onClickItem when pressed. The name takes the current item count, so
// the third entry becomes "Button_1_2". The list must exist; callers check that first.
engine::ui::Button* ElementDropList::addEntry(const std::string& title, int tag) {
    engine::ui::ListView* list = getList();
    engine::ui::Button* entry = engine::ui::Button::create();
    entry->setName("Button_1_" + std::to_string(list->getItems().size()));
    // Without this the button would take its size from its title, and the heights computed from
    // kEntryHeight would no longer match.
    entry->ignoreContentAdaptWithSize(false);
    entry->setContentSize(engine::Size(kButtonWidth, kEntryHeight));
    entry->setTitleText(title);
    entry->setTitleFontSize(14);
    entry->setTag(tag);
    entry->addClickEventListener([this](engine::Ref* chosen) { onClickItem(chosen); });
    list->pushBackCustomItem(entry);
    return entry;
}

// Sizes the list after entries were added, and must run again whenever their number changes. Needs
// an existing list.
void ElementDropList::fitList() {
    engine::ui::ListView* list = getList();
    const float total = static_cast<float>(list->getItems().size()) * kEntryHeight;
    const float width = list->getContentSize().width > 0 ? list->getContentSize().width : kButtonWidth;
    // The window stops growing at kSoundListHeight while the inner container keeps the full
    // height, so the rest scrolls. Three entries give 90 for both; five give a window of 132 over
    // 150.
    list->setContentSize(engine::Size(width, std::min(total, kSoundListHeight)));
    list->setInnerContainerSize(engine::Size(width, total));
    list->doLayout();
}

void ElementDropList::setEntries(const std::vector<std::string>& titles) {
    engine::ui::ListView* list = getList();
    if (list == nullptr) return;
    list->removeAllItems();
    for (std::size_t i = 0; i < titles.size(); ++i) addEntry(titles[i], static_cast<int>(i));
    fitList();
}

// Toggles the node and makes it the recorded popup. The record stays when a popup closes, so it
// means "last opened", and visibility alone tells whether it is open. Pressing the same chooser
// twice therefore just shows and hides it.
void ElementDropList::showListView(engine::Node* node) {
    ElementOperation* operation = ElementOperation::getInstance();
    engine::Node* open = operation->getCruShowListView();
    if (open == nullptr) {
        operation->setCruShowListView(node);
    } else if (open != node) {
        // Three steps up from a popup are the chooser, the layout root and the card. The earlier
        // popup is hidden and its card goes back to order 1 before the new one is recorded.
        engine::Node* holder = open->getParent() != nullptr && open->getParent()->getParent() != nullptr
                                   ? open->getParent()->getParent()->getParent()
                                   : nullptr;
        if (holder != nullptr) {
            open->setVisible(false);
            holder->setLocalZOrder(1);
        }
        operation->setCruShowListView(node);
    }
    node->setVisible(!node->isVisible());
    engine::Node* recorded = operation->getCruShowListView();
    // Raises the card of the recorded popup to order 2, above cards at order 1, so that its list
    // is not covered by a neighbour.
    if (recorded->getParent() != nullptr && recorded->getParent()->getParent() != nullptr &&
        recorded->getParent()->getParent()->getParent() != nullptr) {
        recorded->getParent()->getParent()->getParent()->setLocalZOrder(2);
    }
}

// Opens the list towards the middle of the screen: below a button in the upper half, above one in
// the lower half. Call it after the list has its final height.
void ElementDropList::placeList() {
    engine::ui::Button* button = getButton();
    engine::ui::ListView* list = getList();
    if (button == nullptr || list == nullptr) return;
    // The button's position is in the chooser's space, so the chooser converts it to world space,
    // where the visible centre is measured.
    const float y = convertToWorldSpace(button->getPosition()).y;
    const float h = button->getContentSize().height;
    // With a button 30 high and a list 132 high, y becomes -15 - 132 = -147 below the button, or
    // 15 above it.
    list->setPositionY(y > visibleCentreY() ? -(h * 0.5f) - list->getContentSize().height : h * 0.5f);
}

void ElementDropList::onClickList(engine::Ref*) {
    engine::ui::ListView* list = getList();
    if (list == nullptr || dragging()) return;
    showListView(list);
    placeList();
}

// Rebuilds the list from the registered sensors on each opening, so it follows what BlueService
// holds at that moment. The pressed button serves as the pattern for the entries, with "Button_1"
// used when the sender is no button.
void ElementDropList::onClickSensor(engine::Ref* sender) {
    engine::ui::ListView* list = getList();
    auto* pressed = entryButton(sender);
    if (pressed == nullptr) pressed = getButton();
    if (list == nullptr || pressed == nullptr) return;
    showListView(list);
    // Cleared on closing too, so a hidden sensor list keeps no entries and a reopened one gets no
    // duplicates.
    list->removeAllItems();
    if (list->isVisible()) {
        ElementUnit* card = cardOf(this);
        const int index = card != nullptr ? card->getIndex() : 0;
        std::vector<std::pair<std::string, int>> offered;
        // For these two card indexes the main engine comes first and is offered even when no
        // sensor is registered.
        if (index == 48 || index == 49)
            offered.emplace_back(text("main engine"), cardsensors::MAIN_ENGINE_TAG);
        const std::vector<std::string>& kinds = cardsensors::kindsOf(index);
        for (const BlueService::ByteArray& record : BlueService::getInstance()->getRegisterCard()) {
            // registerSensorName gets only a pointer and no length, so a record too short for its
            // reads has to be skipped here.
            if (record.size() < kRecordBytesRead) continue;
            const Sensor sensor = ConfigDataManager::getInstance()->registerSensorName(record.data());
            // An empty list of kinds means no filter: the card then offers every registered
            // sensor. Otherwise the sensor's type must be among the kinds.
            if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), sensor.typeText) == kinds.end())
                continue;
            offered.emplace_back(sensor.name, BaseProgrammingActor::StrToNum16(sensor.registerId.c_str()));
        }
        const engine::Size size = pressed->getContentSize();
        float total = 0;
        for (const auto& [title, tag] : offered) {
            // A copy of the pressed button, centred in a holder of its size.
            engine::ui::Widget* holder = engine::ui::Widget::create();
            holder->setContentSize(size);
            engine::ui::Button* entry = engine::ui::Button::create();
            entry->ignoreContentAdaptWithSize(false);
            entry->setContentSize(size);
            entry->setTitleFontSize(pressed->getTitleFontSize());
            entry->setTitleText(title);
            entry->setTag(tag);
            entry->setName("Button_1_" + std::to_string(list->getItems().size()));
            entry->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            entry->addClickEventListener([this](engine::Ref* chosen) { onClickItem(chosen); });
            holder->addChild(entry);
            list->pushBackCustomItem(holder);
            // Each entry counts 1.2 times its height, leaving a gap, and the sum is cut to a whole
            // number at every step. With a height of 28, two entries give 33 and then 66, not 67.
            total = static_cast<float>(static_cast<int>(total + size.height * 1.2f));
        }
        const float width = list->getContentSize().width;
        // Half the centre's height is the limit of the window: with a visible height of 640 from
        // origin 0, the centre is 320 and the list shows at most 160. The inner container keeps
        // the full total for scrolling.
        const float half = visibleCentreY() / 2;
        list->setContentSize(engine::Size(width, total > half ? half : total));
        list->doLayout();
        list->setInnerContainerSize(engine::Size(width, total));
    }
    placeList();
}

// Reloads the names of the user's variables from the file before toggling the list. A missing file
// leaves the entries as they are and still opens the list; a broken one ends the press without
// opening it.
void ElementDropList::onClickVariable(engine::Ref* sender) {
    engine::ui::ListView* list = getList();
    if (list == nullptr || dragging()) return;
    const std::string path = cardvariables::filePath();
    std::vector<std::string> names;
    const cardvariables::NameFile found = cardvariables::readNames(path, "CustomVaribaleArray", names);
    // The first five items belong to the list itself; later ones are names added by an earlier
    // press. Trimming from the end drops those, so five items plus two names do not grow to nine
    // on the next press.
    if (found != cardvariables::NameFile::Missing) {
        while (list->getItems().size() > 5) list->removeItem(list->getItems().size() - 1);
        if (found == cardvariables::NameFile::Broken) return;
        auto* first = list->getItems().empty() ? nullptr : entryButton(list->getItems().front());
        if (first != nullptr) {
            // Every variable gets the tag of the first entry, so variables are told apart by title
            // and not by tag.
            for (const std::string& name : names) addEntry(name, first->getTag());
            fitList();
        }
        auto* pressed = entryButton(sender);
        if (pressed == nullptr) pressed = getButton();
        bool listed = false;
        for (engine::ui::Widget* item : list->getItems()) {
            auto* entry = entryButton(item);
            if (entry != nullptr && entry->getTitleText() == pressed->getTitleText()) listed = true;
        }
        // The chosen variable may have gone from the file since it was picked. The button then
        // falls back to the first entry, taking title and tag together so that they agree.
        if (!listed && first != nullptr && pressed != nullptr) {
            pressed->setTitleText(first->getTitleText());
            pressed->setTag(first->getTag());
        }
    }
    showListView(list);
    placeList();
}

// Lists the sounds of the group shown by the neighbouring chooser "FileNode_2". Without that
// chooser or its button the list opens with the entries it has.
void ElementDropList::onClickMusic(engine::Ref*) {
    engine::ui::ListView* list = getList();
    if (list == nullptr || dragging()) return;
    showListView(list);
    engine::Node* root = getParent();
    auto* groups =
        root != nullptr ? dynamic_cast<ElementDropList*>(root->getChildByName("FileNode_2")) : nullptr;
    if (list->isVisible() && groups != nullptr && groups->getButton() != nullptr) {
        const int group = groupOf(groups->getButton()->getTitleText());
        // The list's own tag remembers which group it holds, so it is refilled only after the
        // group changed.
        if (group != list->getTag()) {
            const std::vector<std::string>& names = CardTexts::current().musicNames;
            list->removeAllItems();
            for (int sound : kSoundGroups[group]) {
                // Sound numbers start at 1 and names at 0, hence the minus one. The entry's tag is
                // its place in the group: in group 0, sound 12 has tag 1 and the name at index 11.
                addEntry(cardtext::at(names, sound - 1), static_cast<int>(list->getItems().size()));
            }
            list->setTag(group);
            const float width = list->getContentSize().width;
            list->setContentSize(engine::Size(width, kSoundListHeight));
            list->setInnerContainerSize(
                engine::Size(width, static_cast<float>(list->getItems().size()) * kEntryHeight));
            list->doLayout();
        }
    }
    placeList();
}

// The picker is made on the first press and kept as a child under its name; later presses find it
// there and toggle it.
void ElementDropList::onClickColor(engine::Ref*) {
    engine::ui::Button* button = getButton();
    if (button == nullptr || dragging()) return;
    const float h = button->getContentSize().height;
    if (auto* picker = getChildByName<engine::ui::ControlColourPicker*>("ControlColourPicker")) {
        showListView(picker);
        // Enabled follows visibility, so a hidden picker does not react to touches.
        picker->setEnabled(picker->isVisible());
        picker->setPositionY(h * 0.5f + picker->getContentSize().height * 0.5f);
        picker->setRotation(90);
        return;
    }
    engine::ui::ControlColourPicker* picker = engine::ui::ControlColourPicker::create();
    picker->setAnchorPoint(engine::Vec2(0, 0));
    picker->setColor(engine::Color3B(255, 255, 255));
    picker->setName("ControlColourPicker");
    addChild(picker, 5);
    picker->addHandler(
        this,
        [this](engine::Ref* sender, engine::ui::Control::EventType event) {
            colourValueChanged(sender, event);
        },
        engine::ui::Control::EventType::VALUE_CHANGED);
    picker->setPosition(engine::Vec2(0, h * 0.5f + picker->getContentSize().height * 0.5f));
    picker->setRotation(90);
}

void ElementDropList::colourValueChanged(engine::Ref* sender, engine::ui::Control::EventType) {
    auto* picker = dynamic_cast<engine::ui::ControlColourPicker*>(sender);
    if (picker == nullptr) return;
    const engine::Color3B colour = picker->getColor();
    char title[8];
    // Seven characters and the terminating zero fill the eight bytes exactly. The colour 255, 128,
    // 0 becomes "#FF8000".
    std::snprintf(title, sizeof title, "#%02X%02X%02X", colour.r, colour.g, colour.b);
    if (engine::ui::Button* button = getButton()) {
        button->setTitleText(title);
        button->setColor(colour);
    }
}

void ElementDropList::onClickPotentiometer(engine::Ref*) {
    engine::ui::Button* button = getButton();
    auto* dial = getChildByName<engine::ui::ControlPotentiometer*>("ControlPotentiometer");
    if (dial != nullptr && button != nullptr) {
        if (dragging()) return;
        showListView(dial);
        dial->setEnabled(dial->isVisible());
        const float h = button->getContentSize().height;
        engine::Node* background = dial->getChildByName("potentiometerBg");
        // Like placeList, this keeps the dial towards the middle of the screen. With a button 30
        // high it stands at -85 or 85, and its background is turned by 180 degrees when it hangs
        // below, so that it faces the button from either side.
        if (convertToWorldSpace(button->getPosition()).y > visibleCentreY()) {
            dial->setPositionY(-(h * 0.5f) - kDialGap);
            if (background != nullptr) background->setRotation(180);
        } else {
            dial->setPositionY(h * 0.5f + kDialGap);
            if (background != nullptr) background->setRotation(0);
        }
    }
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The setting is written before the help starts, so help cut short by leaving the app is not
    // shown again. A press during a drag returns earlier and does not use it up.
    if (!settings->getBoolForKey(kDialHelpSetting, false)) {
        settings->setBoolForKey(kDialHelpSetting, true);
        showDialHelp();
    }
}

// Builds the help as one node tree over the running scene, which removes itself when its animation
// ends. Without a running scene nothing is shown.
void ElementDropList::showDialHelp() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (scene == nullptr) return;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Vec2 centre = origin + engine::Vec2(visible.width / 2, visible.height / 2);

    engine::Node* help = engine::Node::create();
    help->setName("showDialHelp");
    help->setScale(1.5f);
    // The offset makes up for the scale, keeping the centre in place: with a width of 800 and
    // origin 0, -200 + 1.5 * 400 is again 400. Changing the scale means changing the offset.
    help->setPosition(engine::Vec2(-0.25f * visible.width, -0.25f * visible.height));
    help->addChild(LayerMask::create(), -1);
    scene->addChild(help, 10);
    // It cannot be dismissed before it ends: the back key waits with it.
    backkey::keep(help);

    engine::Label* label = engine::Label::createWithTTF(text("textDialHelp"), "fonts/LanTing_Bold.ttf", 16);
    // After the scale of 1.5 the text takes up to 0.6 of the visible width.
    label->setMaxLineWidth(0.4f * visible.width);
    label->setPosition(engine::Vec2(centre.x, origin.y + visible.height - 160.5f));
    help->addChild(label);

    for (const std::string& picture :
         {config->fullPathForSkin("extensions/potentiometerProgress.png"),
          config->fullPathForSkin(config->fullPathForLanguage("extensions/potentiometerTrack_000.png"))}) {
        engine::Sprite* image = engine::Sprite::create(picture);
        image->setPosition(centre);
        help->addChild(image);
    }
    engine::Node* holder = engine::Node::create();
    holder->setPosition(centre);
    help->addChild(holder);
    engine::Sprite* knob =
        engine::Sprite::create(config->fullPathForSkin("extensions/potentiometerButton.png"));
    knob->setRotation(180);
    holder->addChild(knob);
    engine::Sprite* hand = engine::Sprite::create(config->fullPathForSkin("ui_instruction_hand.png"));
    // Scaling keeps the anchor still, so the hand shrinks towards a point near its top left
    // corner. As a child of the holder it also turns with the knob.
    hand->setAnchorPoint(engine::Vec2(0.125f, 1));
    hand->setPosition(engine::Vec2(0, -0.15f * knob->getContentSize().height));
    holder->addChild(hand);

    hand->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.25f, 0.8f), engine::ScaleTo::create(0.25f, 0.7f),
                                  engine::MoveBy::create(0.8f, engine::Vec2(0, -80))}));
    // One swing takes 3.2 s and ends at the angle where it began, so it can be repeated without a
    // jump.
    engine::FiniteTimeAction* swing =
        engine::Sequence::create({engine::EaseSineInOut::create(engine::RotateBy::create(1.6f, 120)),
                                  engine::EaseSineInOut::create(engine::RotateBy::create(1.6f, -120))});
    // The wait of 1.6 s outlasts the hand's own 1.3 s of movement. The knob then turns to -60 and
    // swings twice between -60 and 60: 1.6 + 0.8 + 6.4 = 8.8 s. Removing the help must come last,
    // since it takes this holder and its action along.
    holder->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.6f), engine::RotateBy::create(0.8f, -60),
         engine::Repeat::create(swing, 2), engine::CallFunc::create([help] { help->removeFromParent(); })}));
}

// Copies only the title and leaves the button's tag to the caller, which may still need the old
// one. The list is hidden and not emptied, so the returned entry stays usable.
engine::ui::Button* ElementDropList::takeTitle(engine::Ref* entry) {
    auto* chosen = entryButton(entry);
    engine::ui::Button* button = getButton();
    if (chosen == nullptr || button == nullptr) return nullptr;
    button->setTitleText(chosen->getTitleText());
    if (engine::ui::ListView* list = getList()) list->setVisible(false);
    return chosen;
}

// The generic choice: title, tag and actor text all follow the entry. A non-null result from
// takeTitle also proves that the button exists, so it is used unchecked.
void ElementDropList::onClickItem(engine::Ref* entry) {
    if (dragging()) return;
    engine::ui::Button* chosen = takeTitle(entry);
    if (chosen == nullptr) return;
    getButton()->setTag(chosen->getTag());
    m_actorStr = chosen->getTitleText();
}

// Compares the title before and after the choice, so that picking the current mode again does not
// run the scene's listInit.
void ElementDropList::onClickSwitchModleItem(engine::Ref* entry) {
    engine::ui::Button* button = getButton();
    if (button == nullptr || dragging()) return;
    const std::string before = button->getTitleText();
    onClickItem(entry);
    if (button->getTitleText() == before) return;
    ElementOperation* operation = ElementOperation::getInstance();
    if (CardScene* scene = operation->currentScene()) scene->listInit();
}

// The old tag must be read before the choice and the new one stored at the end, because their
// difference decides whether the sound chooser is reset.
void ElementDropList::onClickItemMusicType(engine::Ref* entry) {
    engine::ui::Button* button = getButton();
    const int previousTag = button != nullptr ? button->getTag() : 0;
    engine::ui::Button* chosen = takeTitle(entry);
    if (chosen == nullptr) return;
    m_actorStr = chosen->getTitleText();
    const int group = groupOf(chosen->getTitleText());
    if (chosen->getTag() != previousTag && getParent() != nullptr) {
        // The sound chooser lists the group's sounds the next time it opens.
        auto* sounds = dynamic_cast<ElementDropList*>(getParent()->getChildByName("FileNode_1"));
        if (engine::ui::Button* sound = sounds != nullptr ? sounds->getButton() : nullptr) {
            // The old sound belongs to another group, so the group's first one takes its place.
            // For group 1 that is sound 1, the name at index 0.
            sound->setTitleText(cardtext::at(CardTexts::current().musicNames, kSoundGroups[group][0] - 1));
        }
    }
    button->setTag(chosen->getTag());
}

// Fits the card to the light mode: the mode decides which of the two further choosers and the
// label between them show, and how wide the card is.
void ElementDropList::onClickItemLED(engine::Ref* entry) {
    engine::ui::Button* chosen = takeTitle(entry);
    if (chosen == nullptr) return;
    m_actorStr = chosen->getTitleText();
    // The entry shows the mode in the screen's language; the mode is its title.
    const std::string title = cardtext::lightModeTitle(chosen->getTitleText());
    bool first;
    bool label;
    bool second;
    float width;
    if (title == cardtext::kLightOn.title || title == cardtext::kLightBlink.title) {
        first = true, label = false, second = false, width = 220;
    } else if (title == cardtext::kLightFade.title) {
        first = true, label = true, second = true, width = 310;
    } else if (title == cardtext::kLightOff.title) {
        first = false, label = false, second = false, width = 180;
    } else {
        // An unknown mode keeps the new button title but leaves the card's parts and width alone.
        return;
    }
    engine::Node* root = getParent();
    if (root == nullptr) return;
    const std::pair<const char*, bool> shown[] = {
        {"FileNode_2", first}, {"Text_3", label}, {"FileNode_3", second}};
    for (const auto& [name, visible] : shown) {
        if (engine::Node* node = root->getChildByName(name)) node->setVisible(visible);
    }
    // The card's size and its background image get the same width and keep their own heights.
    // Changing just one would leave the picture and the card's size apart.
    if (ElementUnit* card = cardOf(this))
        card->setImageSize(engine::Size(width, card->getImageSize().height));
    if (engine::Node* image = root->getChildByName("Image_1")) {
        image->setContentSize(engine::Size(width, image->getContentSize().height));
    }
}

// The caption "Text_2" depends on the mode's place in colorSensorTypeNames, so the order of those
// names matters. A title that matches neither of the first two gets the third caption.
void ElementDropList::onClickItemColorType(engine::Ref* entry) {
    engine::ui::Button* chosen = takeTitle(entry);
    if (chosen == nullptr) return;
    const std::string title = chosen->getTitleText();
    const std::vector<std::string>& modes = CardTexts::current().colorSensorTypeNames;
    std::string shown;
    if (!modes.empty() && title == modes[0]) {
        shown = text("SensorColorName");
    } else if (modes.size() > 1 && title == modes[1]) {
        shown = text("ColorSensorRange");
    } else {
        shown = text("ColorSensorType3");
    }
    if (ElementUnit* card = cardOf(this)) cardfaces::setCaption(*card, "Text_2", shown);
}
