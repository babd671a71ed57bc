/*
 * Furnishes a programming card with its widgets, driven by a table that lists them per card index.
 * build() first makes the card's actor, then walks the table row from left to right: it fills or
 * extends the choosers the layout already holds, creates what is missing and gives unplaced
 * widgets the next free spot. Only then does it write the texts, pick a first sensor and wire the
 * button pairs. The actor has to come first because number fields and dials are given a raw
 * pointer to it. setCaption() serves later text changes, widening the card when the new words no
 * longer fit.
 */
#include "cards/CardFaces.h"

#include "app/ColorEdit.h"
#include "app/base/CultrureService.h"
#include "cards/BaseProgrammingActor.h"
#include "cards/CardSensors.h"
#include "cards/CardTexts.h"
#include "cards/ElementDropList.h"
#include "cards/ElementNormal.h"
#include "cards/ElementUnit.h"
#include "cards/ProgrammingActor47.h"
#include "config/ConfigDataManager.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlColourPicker.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "program/ProgrammingData.h"

#include <algorithm>

#include <string>
#include <vector>

namespace {

// What a chooser of the layout is given when the card is built: the choice texts that
// are a word and a letter or number in the current language, which no single text key
// names, the colours the eight-colour setting leaves out, and the light modes, which the
// layout names by their stored titles.
enum class Preset { None, Var, Port, Timer, Colours, LightModes };

// Picker, SpeedDial, AngleDial and Colour need an ElementDropList that the layout already holds,
// and build() only adds to it. The other kinds are created in code, and only when the card has no
// child of that name yet.
enum class Kind {
    Picker,
    Field,
    NodeField,
    SpeedDial,
    AngleDial,
    Colour,
    Wait,
    TrueFalse,
    Count,
    Switch,
    Label,
    Image
};

// One table entry. The name is that of a direct child of the card's node, and it is used both to
// look for an existing widget and to name a new one, so it must be unique within a row.
struct Widget {
    Kind kind;
    const char* name;
    // Read for Picker entries only; the other kinds ignore it.
    Preset preset = Preset::None;
    // Labels: the text key they show.
    const char* key = nullptr;
};

// The order of the widgets matters: it is their order along the card, and a Label has to stand
// directly before the widget it captions. A Label with no such widget after it ends the row.
struct CardLayout {
    int index;
    std::vector<Widget> widgets;
};

// Used twice for a dial: as its progress picture, which is then hidden, and as the background
// sprite behind it.
const char kDialProgress[] = "extensions/potentiometerProgress.png";
const char kDialThumb[] = "extensions/potentiometerButton.png";
const char kFieldPicture[] = "Scene/Element/field_number.png";

// Resolves a picture name to its path in the current skin.
std::string skinFile(const char* name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

Widget picker(const char* name, Preset preset = Preset::None) { return {Kind::Picker, name, preset}; }
Widget var(const char* name) { return {Kind::Picker, name, Preset::Var}; }
Widget field() { return {Kind::Field, "TextField_1"}; }
// The name given here is that of a wrapping node. The edit box inside is called "TextField_1" in
// each wrapper, so a card with several number fields tells them apart by the wrapper.
Widget nodeField(const char* node) { return {Kind::NodeField, node}; }
Widget speed(const char* group = "FileNodeSpeed") { return {Kind::SpeedDial, group}; }
Widget angle() { return {Kind::AngleDial, "FileNodeAngle"}; }
// Names only the button shown first. build() adds its hidden partner "Button_2" along with it, and
// a card using this also needs its index in the bindToggle switch at the end of build().
Widget wait() { return {Kind::Wait, "Button_3"}; }
// A null key leaves the text to other code: the two motor names of card 29 are filled in at the
// end of build().
Widget label(const char* name, const char* key) { return {Kind::Label, name, Preset::None, key}; }

// The widgets of each card, by the node names the card programs read. The choosers
// (pickers, dials, colours) are the layout's; the rest is made here.
const std::vector<CardLayout>& cardLayouts() {
    // Built once, on first use. Cards 4, 5 and 6 have a title in kTitles but no row here, so they
    // get no widgets from the table, only the text steps after it.
    static const std::vector<CardLayout> layouts = {
        {1, {picker("FileNode_1")}},
        {2, {label("Text_1_0", "speed"), speed(), label("Text_2", "valueMotorType3"), field(), wait()}},
        {7, {field()}},
        {8, {{Kind::TrueFalse, "Button_1"}}},
        {11, {field()}},
        {12, {field()}},
        {13, {var("FileNode_1"), var("FileNode_2"), picker("FileNode_3"), var("FileNode_4")}},
        {14, {var("FileNode_1"), picker("FileNode_2"), var("FileNode_4"), field()}},
        {15, {var("FileNode_1"), {Kind::Count, "Button_3"}}},
        {16, {picker("FileNodeSensor"), var("FileNode_1")}},
        {17, {var("FileNode_1"), field()}},
        {18, {var("FileNode_1"), var("FileNode_2"), picker("FileNode_3")}},
        {19, {var("FileNode_1"), picker("FileNode_2"), field()}},
        {20,
         {picker("FileNode_1", Preset::Port), speed(), label("Text_1_0", "valueMotorType1"), angle(),
          wait()}},
        {21, {picker("FileNode_1"), picker("FileNode_2"), wait()}},
        {22,
         {picker("FileNodeSensor"),
          picker("FileNode_1", Preset::LightModes),
          {Kind::Colour, "FileNode_2"},
          {Kind::Colour, "FileNode_3"},
          {Kind::Label, "Text_3"},
          {Kind::Image, "Image_1"}}},
        {23, {picker("FileNode_1")}},
        {27,
         {picker("FileNode_1", Preset::Port), speed(), label("Text_2", "valueMotorType2"), field(), wait()}},
        {28,
         {picker("FileNode_1", Preset::Port), speed(), label("Text_2", "valueMotorType3"), field(), wait()}},
        {29,
         {picker("FileNode_1"), label("nameA", nullptr), speed(), nodeField("Node_1"),
          label("nameB", nullptr), speed("FileNodeSpeed_0"), nodeField("Node_2")}},
        {30, {label("Text_1_0", "speed"), speed(), label("Text_1_0_0", "valueMotorType1"), angle(), wait()}},
        {31,
         {label("Text_1_0", "speed"), speed(), label("Text_1_0_0", "The Angle"), angle(),
          label("Text_2", "valueMotorType3"), field(), wait()}},
        {32,
         {label("Text_0", "random"), var("FileNode_1"), label("Text_2", "To"), var("FileNode_2"),
          var("FileNode_4")}},
        {33,
         {label("Text_0", "random"), var("FileNode_1"), var("FileNode_4"), label("Text_2", "To"), field()}},
        {34,
         {label("Text_0", "random"), var("FileNode_1"), var("FileNode_4"), label("Text_2", "To"), field()}},
        {35,
         {label("Text_0", "random"), var("FileNode_1"), nodeField("Node_1"), label("Text_2", "To"),
          nodeField("Node_2")}},
        {36,
         {picker("FileNode_1", Preset::Timer),
          var("FileNode_2"),
          picker("FileNode_3"),
          {Kind::Switch, "switch"}}},
        {37,
         {picker("FileNode_1"), var("FileNode_2"), picker("FileNode_3"), label("Text_2", "SensorColorName")}},
        {38, {picker("FileNode_1", Preset::Colours), var("FileNode_2")}},
        {40, {picker("FileNodeSensor"), var("FileNode_1")}},
        {41, {picker("FileNodeSensor"), var("FileNode_1")}},
        {42, {picker("FileNodeSensor"), var("FileNode_1")}},
        {43, {picker("FileNodeSensor"), var("FileNode_1")}},
        {44, {picker("FileNodeSensor"), var("FileNode_1")}},
        {45, {picker("FileNodeSensor"), var("FileNode_1")}},
        {46, {picker("FileNodeSensor"), var("FileNode_1")}},
        {47, {wait()}},
        {48, {label("Text_2", "Sends Slave"), var("FileNode_1"), picker("FileNodeSensor")}},
        {49, {label("Text_2", "Obtain Slave"), var("FileNode_1"), picker("FileNodeSensor")}},
        {50, {var("FileNode_1")}},
        {51, {var("FileNode_1")}},
        {52, {picker("FileNode_1"), var("FileNode_2"), var("FileNode_3"), var("FileNode_4")}},
        {53, {picker("FileNode_1"), var("FileNode_2"), var("FileNode_3"), var("FileNode_4")}},
        {54, {picker("FileNode_1"), nodeField("Node_1"), nodeField("Node_2"), nodeField("Node_3")}},
        {55, {picker("FileNode_1"), var("FileNode_2"), var("FileNode_3"), var("FileNode_4")}},
    };
    return layouts;
}

// Indexes 25, 26 and 39, and those outside 1 to 55, get no actor, and build() leaves the caller's
// pointer as it was. Each index with a table row must be accepted here, since number fields take
// the actor as their delegate.
bool hasBinder(int index) {
    return (index >= 1 && index <= 24) || (index >= 27 && index <= 38) || (index >= 40 && index <= 55);
}

// Colour values the eight-colour setting leaves out: 0, 7, 10, 11 and 12.
constexpr unsigned kNotEightColours = 0x1C81;

// The texts of the choosers the layout cannot name by one text key.
const std::vector<std::string>* presetTexts(Preset preset) {
    // The result points into the current texts and is not a copy. Null means that the preset has
    // no name list, and presetChooser() then leaves the chooser alone.
    const CardTexts& texts = CardTexts::current();
    switch (preset) {
        case Preset::Var:
            return &texts.varNames;
        case Preset::Port:
            return &texts.motorNames;
        case Preset::Timer:
            return &texts.timerNames;
        case Preset::None:
        case Preset::Colours:
        case Preset::LightModes:
            return nullptr;
    }
    return nullptr;
}

// The built-in variables a variable chooser offers before the custom ones.
constexpr std::size_t kListedVariables = 5;

// Fits a laid-out chooser to the current language or settings. Colours removes entries, LightModes
// translates the titles found, Var replaces the whole list, and Port and Timer rename the entries
// in place. A chooser without a button or list is left untouched.
void presetChooser(ElementDropList& chooser, Preset preset) {
    engine::ui::Button* button = chooser.getButton();
    engine::ui::ListView* list = chooser.getList();
    if (button == nullptr || list == nullptr) return;
    if (preset == Preset::Colours) {
        if (ConfigDataManager::getInstance()->getEightColorState()) {
            // Runs from the highest index down so that each removal leaves the lower indexes
            // valid. Going upwards, removing entry 0 would move entry 7 to place 6 and the mask
            // would hit the wrong colour. Bits 12, 11, 10, 7 and 0 are set, so 13 entries become
            // 8.
            for (int i = 12; i >= 0; --i) {
                if ((kNotEightColours >> i & 1u) != 0) list->removeItem(static_cast<std::size_t>(i));
            }
            list->doLayout();
        }
        return;
    }
    if (preset == Preset::LightModes) {
        // The layout titles its entries by mode; they show the mode's text.
        button->setTitleText(cardtext::lightModeText(button->getTitleText()));
        for (engine::ui::Widget* item : list->getItems()) {
            if (auto* entry = dynamic_cast<engine::ui::Button*>(item))
                entry->setTitleText(cardtext::lightModeText(entry->getTitleText()));
        }
        return;
    }
    const std::vector<std::string>* names = presetTexts(preset);
    if (names == nullptr) return;
    // The closed chooser shows the first name, matching the first entry of its list.
    button->setTitleText(cardtext::at(*names, 0));
    if (preset == Preset::Var) {
        // The smaller of the two counts keeps the end iterator inside the list when there are
        // fewer than five names.
        chooser.setEntries({names->begin(), names->begin() + std::min(kListedVariables, names->size())});
        return;
    }
    // The laid-out entries, in list order.
    long position = 0;
    for (engine::ui::Widget* item : list->getItems()) {
        if (auto* entry = dynamic_cast<engine::ui::Button*>(item))
            entry->setTitleText(cardtext::at(*names, position));
        // Counts items that are not buttons too, so a name follows the place in the list: with a
        // non-button at place 1, the button at place 2 still gets name 2.
        ++position;
    }
}

// The dial tracks: speed tracks carry words and come from the language folder.
std::string trackOf(int index, bool speed) {
    // Picks the track picture by card and dial. Card 31 has both dials and gets track 002 for
    // speed and 003 for angle; card 20 gets 000 and 001. A speed track goes through the language
    // lookup first and its result through the skin lookup.
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (!speed)
        return config->fullPathForSkin(index == 31 ? "extensions/potentiometerTrack_003.png"
                                                   : "extensions/potentiometerTrack_001.png");
    const char* track = index == 2                   ? "extensions/potentiometerTrack_004.png"
                        : index == 30 || index == 31 ? "extensions/potentiometerTrack_002.png"
                                                     : "extensions/potentiometerTrack_000.png";
    return config->fullPathForSkin(config->fullPathForLanguage(track));
}

// The title font of the sensor and timer cards outside Chinese.
constexpr float kForeignTitleFont = 16.0f;
// Where a caption the layout does not hold goes: under the widget row.
constexpr float kCaptionY = -34.0f;
constexpr float kCaptionFont = 10.0f;

// Makes one button of a pair. Exactly one of the two should be created with shown set, because
// bindToggle() passes the visible state from one to the other.
engine::ui::Button* namedButton(const char* name, const std::string& title, bool shown) {
    engine::ui::Button* button = engine::ui::Button::create();
    button->ignoreContentAdaptWithSize(false);
    button->setName(name);
    button->setTitleText(title);
    button->setContentSize(engine::Size(40, 30));
    button->setVisible(shown);
    return button;
}

// Where code-built widgets go on a card body laid out from its top-left corner.
constexpr float kFirstWidgetX = 80.0f;
// Separates the title from the first widget and each widget from the next, and is also the margin
// kept after a caption at the card's end.
constexpr float kWidgetGap = 6.0f;
// Y runs downwards from the top edge as negative values, so -20 is halfway down a 40-high card.
constexpr float kWidgetY = -20.0f;
// Number fields leave room for a caption under them on a 40-high card.
const engine::Size kFieldSize(60, 24);
constexpr float kFieldY = -17.0f;

// How wide a code-built widget is drawn.
float widthOf(Kind kind, engine::Node* node) {
    // Gives the room a widget takes in the row. A chooser counts as wide as its button, or 90
    // without one. A NodeField needs the fixed field width because its node is only an empty
    // holder. The default of 40 is the width namedButton() sets.
    switch (kind) {
        case Kind::Picker:
        case Kind::SpeedDial:
        case Kind::AngleDial:
        case Kind::Colour:
            if (auto* chooser = dynamic_cast<ElementDropList*>(node)) {
                if (engine::ui::Button* button = chooser->getButton()) return button->getContentSize().width;
            }
            return 90;
        case Kind::Field:
        case Kind::NodeField:
            return kFieldSize.width;
        case Kind::Switch:
            return node != nullptr && node->getContentSize().width > 0 ? node->getContentSize().width : 80;
        default:
            return 40;
    }
}

// Pairs a card index with the text key of its title, the child named "Text_1".
struct Title {
    int index;
    const char* key;
};

// A card without an entry keeps whatever title its layout carries, since titleKey() then returns
// null and the callers skip the step.
const Title kTitles[] = {
    {1, "On start"},
    {2, "Move"},
    {4, "If"},
    {5, "If"},
    {6, "LoopInfinite"},
    {7, "LoopCount"},
    {11, "LoopTime"},
    {12, "Keep"},
    {15, "Count"},
    {20, "speed"},
    {21, "Prog Sound"},
    {27, "speed"},
    {28, "speed"},
    {30, "rotate"},
    {31, "turn To"},
    {32, "from"},
    {33, "from"},
    {34, "from"},
    {35, "from"},
    {36, "SensorTimingName"},
    {37, "SensorColorName"},
    {40, "SensorSpeedName"},
    {41, "SensorGyroName"},
    {42, "SensorAngleName"},
    {43, "SensorBrightName"},
    {44, "SensorSoundName"},
    {46, "valueMotorType3"},
    {47, "FiveLineMusic"},
    {48, "To Slave"},
    {49, "from"},
    {52, "SensorColorName"},
};

// Looks the key up in the current language.
std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// Accepts a null holder, so the result of getChildByName can be passed straight in. A child that
// is missing or is not a Text is skipped without notice.
void setLabel(engine::Node* holder, const char* name, const char* key) {
    if (holder == nullptr) return;
    if (auto* label = dynamic_cast<engine::ui::Text*>(holder->getChildByName(name)))
        label->setString(text(key));
}

// A tap on either button of a pair swaps which of the two is shown.
void bindToggle(engine::Node* root, const char* first, const char* second) {
    // Both buttons must be present; with one missing, neither is bound, as a tap would hide the
    // only button there is.
    auto* a = dynamic_cast<engine::ui::Button*>(root->getChildByName(first));
    auto* b = dynamic_cast<engine::ui::Button*>(root->getChildByName(second));
    if (a == nullptr || b == nullptr) return;
    // The tapped button is the visible one, so it hides and its partner appears. The partner's own
    // listener does the same in reverse, which makes the next tap restore the first state.
    auto swap = [](engine::ui::Button* tapped, engine::ui::Button* partner) {
        const bool shown = tapped->isVisible();
        tapped->setVisible(!shown);
        partner->setVisible(shown);
    };
    a->addClickEventListener([a, b, swap](engine::Ref*) { swap(a, b); });
    b->addClickEventListener([a, b, swap](engine::Ref*) { swap(b, a); });
}

// The timer card's switch: on, the card reads the timer into its variable and is wide;
// off, it resets the timer and is narrow.
void switchChange1(ElementUnit& card, bool on) {
    card.setShown("FileNode_2", on);
    const float width = on ? 375.0f : 300.0f;
    // The width is kept in two places, the card's image size and the body picture "Image_1", and
    // both have to change together. The heights stay as they are.
    card.setImageSize(engine::Size(width, card.getImageSize().height));
    if (engine::Node* image = card.getElementNode()->getChildByName("Image_1")) {
        image->setContentSize(engine::Size(width, image->getContentSize().height));
    }
}

bool foreignTitle(int index) {
    return index == 36 || index == 37 || (index >= 40 && index <= 46) || index == 52;
}

}  // namespace

namespace cardfaces {

// Changes a caption after the card is built and widens the body if the text now runs past it. The
// body never shrinks again, so a shorter text later leaves the card at its greatest width. Without
// the caption nothing happens; without the body only the text changes.
void setCaption(ElementUnit& card, const char* name, const std::string& words) {
    engine::Node* root = card.getElementNode();
    auto* caption = root != nullptr ? root->getChildByName<engine::ui::Text*>(name) : nullptr;
    if (caption == nullptr) return;
    caption->setString(words);
    auto* body = root->getChildByName<engine::ui::ImageView*>("Image_1");
    if (body == nullptr) return;
    const float width = caption->getContentSize().width * caption->getScaleX();
    // The right edge of the caption plus the margin. At x 200 with a drawn width of 50, an anchor
    // of 0 gives 200 + 50 + 6 = 256, and a centred anchor gives 200 + 25 + 6 = 231.
    const float end = caption->getPositionX() + (1 - caption->getAnchorPoint().x) * width + kWidgetGap;
    if (body->getContentSize().width >= end) return;
    body->setContentSize(engine::Size(end, body->getContentSize().height));
    // The card may already be wider than its body picture, and the larger value keeps it from
    // being narrowed here.
    card.setImageSize(engine::Size(std::max(card.getImageSize().width, end), card.getImageSize().height));
}

// Returns null for a card with no title of its own; callers must test for that before using the
// key.
const char* titleKey(int index) {
    for (const Title& title : kTitles) {
        if (title.index == index) return title.key;
    }
    return nullptr;
}

// Expects the card to have its index and its element node set, as the node is used without a
// check. The widgets made here keep raw pointers to the actor and the card, so both must live for
// as long as those widgets can still call them.
void build(ElementUnit& card, std::unique_ptr<BaseProgrammingActor>& actor) {
    const int index = card.getIndex();
    engine::Node* root = card.getElementNode();
    if (hasBinder(index)) {
        if (index == 47) {
            // Card 47 needs this derived type: the cast near the end of the function relies on it.
            actor = std::make_unique<ProgrammingActor47>();
        } else {
            actor = std::make_unique<BaseProgrammingActor>(index);
        }
        // Starting values for the cards with motor dials. Card 29 drives two motors and so sets a
        // second speed. Cards not named here keep the values the actor was constructed with.
        switch (index) {
            case 20:
                actor->setSpeed(255);
                actor->setAngle(360);
                break;
            case 27:
                actor->setSpeed(200);
                actor->setAngle(360);
                break;
            case 2:
            case 28:
                actor->setSpeed(200);
                actor->setAngle(0);
                break;
            case 29:
                actor->setSpeed(200);
                actor->setSpeed2(200);
                break;
            default:
                break;
        }
    }

    for (const CardLayout& layout : cardLayouts()) {
        if (layout.index != index) {
            continue;
        }
        // Widgets go side by side after the title, each as wide as it is drawn.
        if (const char* key = titleKey(index)) setLabel(root, "Text_1", key);
        // The title is already in the current language at this point, so its width is the real
        // one. A title at x 10 that is 40 wide starts the row at 10 + 40 + 6 = 56; a card without
        // "Text_1" starts it at 80.
        float x = kFirstWidgetX;
        if (auto* title = root->getChildByName<engine::ui::Text*>("Text_1")) {
            x = title->getPositionX() + title->getContentSize().width + kWidgetGap;
        }
        // The label waiting for the widget it belongs to. The next widget placed in the row
        // centres it and clears it; one still waiting when the loop ends becomes the trailing
        // caption.
        engine::ui::Text* caption = nullptr;
        const char* captionKey = nullptr;
        for (const Widget& widget : layout.widgets) {
            engine::Node* held = root->getChildByName(widget.name);
            const bool chooserKind = widget.kind == Kind::Picker || widget.kind == Kind::SpeedDial ||
                                     widget.kind == Kind::AngleDial || widget.kind == Kind::Colour;
            auto* chooser = chooserKind ? dynamic_cast<ElementDropList*>(held) : nullptr;
            // A missing chooser cannot be made here, so it is logged and passed over. It takes no
            // room, the rest of the row is still built, and a waiting caption goes to the next
            // widget.
            if (chooserKind && chooser == nullptr) {
                engine::log("Card %d: the layout holds no chooser %s", index, widget.name);
                continue;
            }
            if (!chooserKind && held != nullptr) {
                continue;  // the layout holds it already
            }
            // Children of the root from this index on are those the current widget adds; the
            // placing loop below uses it to leave earlier ones alone. Dials and colour pickers are
            // added to their chooser and do not count.
            const std::size_t before = root->getChildren().size();
            switch (widget.kind) {
                case Kind::Picker:
                    presetChooser(*chooser, widget.preset);
                    break;
                case Kind::Field: {
                    ColorEdit* edit =
                        ColorEdit::create(kFieldSize, skinFile(kFieldPicture), nullptr,
                                          ColorEdit::LocationWithBackground, ColorEdit::EditNumber);
                    edit->setName(widget.name);
                    edit->setText("1");
                    edit->setMaxLength(8);
                    // The actor exists here because each row with a number field has an index that
                    // hasBinder() accepts.
                    edit->setDelegate(actor.get());
                    root->addChild(edit);
                    break;
                }
                case Kind::NodeField: {
                    // Only this holder is moved along the row. The edit stays at the holder's
                    // origin and moves with it.
                    engine::Node* node = engine::Node::create();
                    node->setName(widget.name);
                    root->addChild(node);
                    ColorEdit* edit =
                        ColorEdit::create(kFieldSize, skinFile(kFieldPicture), nullptr,
                                          ColorEdit::LocationWithBackground, ColorEdit::EditNumber);
                    edit->setName("TextField_1");
                    edit->setText("1");
                    edit->setMaxLength(8);
                    edit->setDelegate(actor.get());
                    node->addChild(edit);
                    break;
                }
                case Kind::SpeedDial:
                case Kind::AngleDial: {
                    ElementDropList* holder = chooser;
                    engine::ui::Button* button = holder->getButton();
                    // Leaves only the switch: the chooser gets no dial but still takes its place
                    // in the row, at the fallback width of 90.
                    if (button == nullptr) break;
                    const bool isSpeed = widget.kind == Kind::SpeedDial;
                    engine::ui::ControlPotentiometer* dial = engine::ui::ControlPotentiometer::create(
                        trackOf(index, isSpeed),
                        ConfigDataManager::getInstance()->fullPathForSkin(kDialProgress),
                        ConfigDataManager::getInstance()->fullPathForSkin(kDialThumb));
                    dial->setName("ControlPotentiometer");
                    if (dial->getProgressTimer() != nullptr) dial->getProgressTimer()->setVisible(false);
                    // Built closed: the dial is both hidden and disabled until something opens it.
                    dial->setVisible(false);
                    dial->setEnabled(false);
                    // The dial opens beside its button; the single-motor cards place it
                    // half the motor chooser's button up.
                    const bool raised = index == 20 || index == 27 || index == 28;
                    dial->setPosition(engine::Vec2(0, raised ? button->getContentSize().height / 2 : 0));
                    // A plain pointer is copied into the handler, because the unique_ptr is a
                    // reference parameter and must not be captured for use after this function
                    // returns.
                    BaseProgrammingActor* binder = actor.get();
                    if (binder != nullptr) {
                        dial->addHandler(
                            &card,
                            [binder](engine::Ref* sender, engine::ui::Control::EventType event) {
                                binder->potentiometerValueChanged(sender, event);
                            },
                            engine::ui::Control::EventType::VALUE_CHANGED);
                    }
                    holder->addChild(dial, 6);
                    dial->setValue(0.5f);
                    dial->setAnchorPoint(engine::Vec2(0, 0));
                    // Takes the place of the progress picture hidden above; the negative order
                    // draws it behind the dial.
                    engine::Sprite* background = engine::Sprite::create(
                        ConfigDataManager::getInstance()->fullPathForSkin(kDialProgress));
                    background->setName("potentiometerBg");
                    dial->addChild(background, -1);
                    break;
                }
                case Kind::Colour: {
                    // The picker is made with the card (hidden), so a loaded program can
                    // give it its colour before the first press.
                    ElementDropList* group = chooser;
                    engine::ui::ControlColourPicker* colours = engine::ui::ControlColourPicker::create();
                    colours->setName("ControlColourPicker");
                    colours->setAnchorPoint(engine::Vec2(0, 0));
                    colours->setColor(engine::Color3B(255, 255, 255));
                    colours->setVisible(false);
                    colours->setEnabled(false);
                    // Colour changes go to the chooser itself and not to the actor, unlike the
                    // changes of a dial.
                    colours->addHandler(
                        group,
                        [group](engine::Ref* sender, engine::ui::Control::EventType event) {
                            group->colourValueChanged(sender, event);
                        },
                        engine::ui::Control::EventType::VALUE_CHANGED);
                    group->addChild(colours, 5);
                    break;
                }
                case Kind::Wait:
                    // Both buttons start at the origin, so the placing loop gives them the same
                    // spot and a tap seems to change one button in place. The same holds for the
                    // two pairs below.
                    root->addChild(namedButton("Button_3", "", true));
                    root->addChild(namedButton("Button_2", "", false));
                    break;
                case Kind::TrueFalse:
                    root->addChild(
                        namedButton("Button_1", CultrureService::getInstance()->getString("True"), true));
                    root->addChild(
                        namedButton("Button_2", CultrureService::getInstance()->getString("False"), false));
                    break;
                // The card starts on "++"; a tap swaps it for "--".
                case Kind::Count:
                    root->addChild(namedButton("Button_3", "++", true));
                    root->addChild(namedButton("Button_2", "--", false));
                    break;
                case Kind::Switch: {
                    ConfigDataManager* config = ConfigDataManager::getInstance();
                    engine::Sprite* thumb =
                        engine::Sprite::create(config->fullPathForSkin("ui_switch_move_thumb.png"));
                    thumb->setAnchorPoint(engine::Vec2(0.4f, 0.5f));
                    engine::Sprite* mask =
                        engine::Sprite::create(config->fullPathForSkin("ui_switch_move_mask.png"));
                    const engine::Size maskSize = mask->getContentSize();
                    const float thumbWidth = thumb->getContentSize().width;
                    engine::Sprite* on =
                        engine::Sprite::create(config->fullPathForSkin("ui_switch_move_mask.png"));
                    // The two halves are cut to leave room for the thumb. With a mask 80 wide and
                    // a thumb 30 wide, the on part is 80 - (15 + 5.5) = 59.5 and the off part 80 -
                    // 15 = 65.
                    on->setContentSize(
                        engine::Size(maskSize.width - (thumbWidth * 0.5f + 5.5f), maskSize.height));
                    on->setVisible(false);
                    engine::Sprite* off =
                        engine::Sprite::create(config->fullPathForSkin("ui_switch_move_mask.png"));
                    off->setContentSize(engine::Size(maskSize.width - thumbWidth * 0.5f, maskSize.height));
                    off->setVisible(false);
                    // The captions match the two modes of switchChange1(): on reads the timer, off
                    // resets it.
                    engine::Label* onLabel = engine::Label::createWithSystemFont(
                        CultrureService::getInstance()->getString("GetValue"), "fonts/LanTing_Regular.ttf",
                        15);
                    onLabel->setColor(engine::Color3B(255, 255, 255));
                    engine::Label* offLabel = engine::Label::createWithSystemFont(
                        CultrureService::getInstance()->getString("Reset"), "fonts/LanTing_Regular.ttf", 15);
                    offLabel->setColor(engine::Color3B(255, 255, 255));
                    engine::ui::ControlSwitch* onOff =
                        engine::ui::ControlSwitch::create(mask, on, off, thumb, onLabel, offLabel);
                    onOff->addHandler(
                        &card,
                        [&card, onOff](engine::Ref*, engine::ui::Control::EventType) {
                            switchChange1(card, onOff->isOn());
                        },
                        engine::ui::Control::EventType::VALUE_CHANGED);
                    onOff->setAnchorPoint(engine::Vec2(0, 0.5f));
                    // 24 points beside the unit chooser's button.
                    auto* beside = dynamic_cast<ElementDropList*>(root->getChildByName("FileNode_3"));
                    // The unit chooser stands before the switch in the row of card 36, so it
                    // already has its final place here. With its centre at 200 and a button 60
                    // wide, the switch's left edge lands at 200 + 30 + 24 = 254. Without that
                    // button the switch stays at the origin and the row places it.
                    if (engine::ui::Button* button = beside != nullptr ? beside->getButton() : nullptr) {
                        onOff->setPosition(beside->getPosition() +
                                           engine::Vec2(button->getContentSize().width / 2 + 24, 0));
                    }
                    onOff->setName(widget.name);
                    root->addChild(onOff);
                    onOff->setOn(true);
                    // In the menu the card is only a sample, so its switch cannot be turned.
                    if (card.getType() == ElementTypeMenu) onOff->setEnabled(false);
                    break;
                }
                case Kind::Label: {
                    engine::ui::Text* text = engine::ui::Text::create();
                    text->setName(widget.name);
                    text->setFontSize(kCaptionFont);
                    // A provisional place: the next widget moves the caption to its own centre and
                    // keeps this height. The text is written after the row, except for a trailing
                    // caption, whose width is needed sooner.
                    text->setPosition(engine::Vec2(x, kCaptionY));
                    root->addChild(text);
                    caption = text;
                    captionKey = widget.key;
                    break;
                }
                case Kind::Image: {
                    engine::ui::ImageView* view =
                        engine::ui::ImageView::create(skinFile("Scene/Element/icon_Element_001.png"));
                    view->setName(widget.name);
                    // Covers the whole card and takes no part in the row.
                    view->setContentSize(card.getImageSize());
                    root->addChild(view);
                    break;
                }
            }
            // These two take no width in the row. Skipping the rest also keeps the caption
            // waiting, which is why "Text_3" of card 22 is still a trailing caption after the
            // image that follows it.
            if (widget.kind == Kind::Label || widget.kind == Kind::Image) continue;
            // Widgets the layout does not place go side by side along the card body;
            // a caption goes under the widget that follows it.
            const float width = widthOf(widget.kind, root->getChildByName(widget.name));
            // With x at 80 and a field 60 wide, the centre is 110 and the next widget starts at 80
            // + 60 + 6 = 146.
            const float centre = x + width / 2;
            // The layout leaves its choosers' places to this row, which follows the
            // title's width in the current language.
            if (chooser != nullptr && chooser->getPosition() == engine::Vec2()) {
                chooser->setPosition(engine::Vec2(centre, kWidgetY));
            }
            for (std::size_t i = before; i < root->getChildren().size(); ++i) {
                engine::Node* added = root->getChildren()[i];
                // The origin stands for "not placed yet". A switch already set beside its chooser
                // fails this test and keeps its position.
                if (added->getPosition() != engine::Vec2()) continue;
                const bool field = widget.kind == Kind::Field || widget.kind == Kind::NodeField;
                added->setPosition(engine::Vec2(centre, field ? kFieldY : kWidgetY));
            }
            if (caption != nullptr) caption->setPositionX(centre);
            caption = nullptr;
            x += width + kWidgetGap;
        }
        // A caption with no widget after it ends the row, in its own width: centred on the
        // body's end it would hang off the card. It starts where the widgets end, so a
        // longer text it shows later grows to the right (setCaption).
        if (caption != nullptr) {
            // The text has to be in place before the width is read below. Card 22 has no key here,
            // so its caption gets no text in this step.
            if (captionKey != nullptr) caption->setString(text(captionKey));
            caption->setAnchorPoint(engine::Vec2(0, 0.5f));
            // Uses the height of the widgets and not that of a caption, since there is nothing
            // above it.
            caption->setPosition(engine::Vec2(x, kWidgetY));
            x += caption->getContentSize().width * caption->getScaleX() + kWidgetGap;
        }
        // A card body too short for its widgets grows; the light and timer cards keep
        // the widths their modes give them.
        auto* body = root->getChildByName<engine::ui::ImageView*>("Image_1");
        // x is now the end of the row including its margin, so a body 200 wide with x at 246 grows
        // to 246. A body that is wide enough keeps its width.
        if (body != nullptr && index != 22 && index != 36 && body->getContentSize().width < x) {
            body->setContentSize(engine::Size(x, body->getContentSize().height));
        }
        // There is one row per index, so the search ends here.
        break;
    }
    // Comes after the row, so the card's widgets are in the tree when the first sensor is chosen.
    if (!std::string(cardsensors::pickerOf(index)).empty()) {
        cardsensors::chooseFirst(&card);
    }
    // For cards with a title but no table row, such as 4, 5 and 6, this is the only place that
    // writes it.
    if (const char* key = titleKey(index)) setLabel(root, "Text_1", key);
    // Writes the captions by name, which also reaches labels the layout held itself and the row
    // therefore skipped. Entries without a key are left alone.
    for (const CardLayout& layout : cardLayouts()) {
        if (layout.index != index) continue;
        for (const Widget& widget : layout.widgets) {
            if (widget.kind == Kind::Label && widget.key != nullptr) setLabel(root, widget.name, widget.key);
        }
    }
    // The captions of the two motors show the names of ports 0 and 1, which come from the motor
    // name list and not from a text key.
    if (index == 29) {
        const CardTexts& texts = CardTexts::current();
        for (const auto& [name, port] : {std::pair<const char*, int>{"nameA", 0}, {"nameB", 1}}) {
            if (auto* caption = root->getChildByName<engine::ui::Text*>(name))
                caption->setString(cardtext::at(texts.motorNames, port));
        }
    }
    if (foreignTitle(index) && ConfigDataManager::getInstance()->getLanguageType() != LanguageChinese) {
        if (auto* title = root->getChildByName<engine::ui::Text*>("Text_1"))
            title->setFontSize(kForeignTitleFont);
    }
    // Limits the line width of the sensor name on the button of these two cards to 76.
    if (index == 45 || index == 46) {
        if (engine::ui::Button* sensor = card.getPickerButton("FileNodeSensor")) {
            if (engine::Label* label = sensor->getTitleRenderer()) label->setMaxLineWidth(76);
        }
    }
    if (index == 4 || index == 5) setLabel(root, "Text_2", "Then");
    // The "Else" text sits inside the second body picture, so it is looked up there and not on the
    // card's node.
    if (index == 5) setLabel(root->getChildByName("Image_3"), "Text_3", "Else");
    // Wires the button pairs now that both halves exist. The second group must name each card
    // whose row has wait() or Count; a card left out would show its first button and never swap
    // it.
    switch (index) {
        case 8:
            bindToggle(root, "Button_1", "Button_2");
            break;
        case 2:
        case 15:
        case 20:
        case 21:
        case 27:
        case 28:
        case 30:
        case 31:
        case 47:
            bindToggle(root, "Button_3", "Button_2");
            break;
        default:
            break;
    }
    // The cast is valid because this index was given a ProgrammingActor47 above. It runs after the
    // row so that the card handed over already has its widgets.
    if (index == 47) static_cast<ProgrammingActor47*>(actor.get())->initWithNode(card);
    if (index == 21) {
        // The sound list is rebuilt for the group on its first opening.
        if (engine::Node* sounds = root->getChildByName("FileNode_1")) {
            if (engine::Node* list = sounds->getChildByName("ListView_1")) list->setTag(-1);
        }
    }
}

}  // namespace cardfaces
