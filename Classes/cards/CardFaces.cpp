#include "cards/CardFaces.h"

#include "app/ColorEdit.h"
#include "app/CultrureService.h"
#include "cards/BaseProgrammingActor.h"
#include "cards/CardSensors.h"
#include "cards/CardTexts.h"
#include "cards/ElementDropList.h"
#include "cards/ElementNormal.h"
#include "cards/ElementUnit.h"
#include "cards/ProgrammingActor47.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlColourPicker.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "program/ProgrammingData.h"

#include <algorithm>

#include <string>
#include <vector>

namespace {

// What a chooser shows when the card is built.
enum class First {
    Blank,
    Var,
    Model,
    Port,
    MotorType,
    Timer,
    Unit,
    ColourSensorType,
    Colour,
    Sound,
    SoundType,
    Operator,
    Relation,
    LedMode,
    Sensor
};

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

struct Widget {
    Kind kind;
    const char* name;
    First first = First::Blank;
};

struct CardLayout {
    int index;
    std::vector<Widget> widgets;
};

const char kDialTrack[] = "Scene/Element/dial_track.png";
const char kDialProgress[] = "Scene/Element/dial_progress.png";
const char kDialThumb[] = "Scene/Element/dial_thumb.png";
const char kFieldPicture[] = "Scene/Element/field_number.png";

Widget picker(const char* name, First first) { return {Kind::Picker, name, first}; }
Widget var(const char* name) { return {Kind::Picker, name, First::Var}; }
Widget field() { return {Kind::Field, "TextField_1"}; }
Widget nodeField(const char* node) { return {Kind::NodeField, node}; }
Widget speed(const char* group = "FileNodeSpeed") { return {Kind::SpeedDial, group}; }
Widget angle() { return {Kind::AngleDial, "FileNodeAngle"}; }
Widget wait() { return {Kind::Wait, "Button_3"}; }

// The widgets of each card, by the node names the card programs read.
const std::vector<CardLayout>& cardLayouts() {
    static const std::vector<CardLayout> layouts = {
        {1, {picker("FileNode_1", First::Model)}},
        {2, {speed(), field(), wait()}},
        {7, {field()}},
        {8, {{Kind::TrueFalse, "Button_1"}}},
        {11, {field()}},
        {12, {field()}},
        {13,
         {var("FileNode_1"), var("FileNode_2"), picker("FileNode_3", First::Operator), var("FileNode_4")}},
        {14, {var("FileNode_1"), picker("FileNode_2", First::Operator), var("FileNode_4"), field()}},
        {15, {var("FileNode_1"), {Kind::Count, "Button_3"}}},
        {16, {picker("FileNodeSensor", First::Sensor), var("FileNode_1")}},
        {17, {var("FileNode_1"), field()}},
        {18, {var("FileNode_1"), var("FileNode_2"), picker("FileNode_3", First::Relation)}},
        {19, {var("FileNode_1"), picker("FileNode_2", First::Relation), field()}},
        {20, {picker("FileNode_1", First::Port), speed(), angle(), wait()}},
        {21, {picker("FileNode_1", First::Sound), picker("FileNode_2", First::SoundType), wait()}},
        {22,
         {picker("FileNodeSensor", First::Blank),
          picker("FileNode_1", First::LedMode),
          {Kind::Colour, "FileNode_2"},
          {Kind::Colour, "FileNode_3"},
          {Kind::Label, "Text_3"},
          {Kind::Image, "Image_1"}}},
        {23, {picker("FileNode_1", First::Blank)}},
        {27, {picker("FileNode_1", First::Port), speed(), field(), wait()}},
        {28, {picker("FileNode_1", First::Port), speed(), field(), wait()}},
        {29,
         {picker("FileNode_1", First::MotorType), speed(), speed("FileNodeSpeed_0"), nodeField("Node_1"),
          nodeField("Node_2")}},
        {30, {speed(), angle(), wait()}},
        {31, {speed(), angle(), field(), wait()}},
        {32, {var("FileNode_1"), var("FileNode_2"), var("FileNode_4")}},
        {33, {var("FileNode_1"), var("FileNode_4"), field()}},
        {34, {var("FileNode_1"), var("FileNode_4"), field()}},
        {35, {var("FileNode_1"), nodeField("Node_1"), nodeField("Node_2")}},
        {36,
         {picker("FileNode_1", First::Timer),
          var("FileNode_2"),
          picker("FileNode_3", First::Unit),
          {Kind::Switch, "switch"}}},
        {37,
         {picker("FileNode_1", First::Sensor),
          var("FileNode_2"),
          picker("FileNode_3", First::ColourSensorType),
          {Kind::Label, "Text_2"}}},
        {38, {picker("FileNode_1", First::Colour), var("FileNode_2")}},
        {40, {picker("FileNodeSensor", First::Sensor), var("FileNode_1")}},
        {41, {picker("FileNodeSensor", First::Sensor), var("FileNode_1")}},
        {42, {picker("FileNodeSensor", First::Sensor), var("FileNode_1")}},
        {43, {picker("FileNodeSensor", First::Sensor), var("FileNode_1")}},
        {44, {picker("FileNodeSensor", First::Sensor), var("FileNode_1")}},
        {45, {picker("FileNodeSensor", First::Sensor), var("FileNode_1")}},
        {46, {picker("FileNodeSensor", First::Sensor), var("FileNode_1")}},
        {47, {wait()}},
        {48, {picker("FileNodeSensor", First::Sensor), var("FileNode_1")}},
        {49, {picker("FileNodeSensor", First::Sensor), var("FileNode_1")}},
        {50, {var("FileNode_1")}},
        {51, {var("FileNode_1")}},
        {52, {picker("FileNode_1", First::Sensor), var("FileNode_2"), var("FileNode_3"), var("FileNode_4")}},
        {53, {picker("FileNode_1", First::Sensor), var("FileNode_2"), var("FileNode_3"), var("FileNode_4")}},
        {54,
         {picker("FileNode_1", First::Sensor), nodeField("Node_1"), nodeField("Node_2"),
          nodeField("Node_3")}},
        {55, {picker("FileNode_1", First::Sensor), var("FileNode_2"), var("FileNode_3"), var("FileNode_4")}},
    };
    return layouts;
}

bool hasBinder(int index) {
    return (index >= 1 && index <= 24) || (index >= 27 && index <= 38) || (index >= 40 && index <= 55);
}

std::string firstText(First first) {
    const CardTexts& texts = CardTexts::current();
    switch (first) {
        case First::Var:
            return cardtext::at(texts.varNames, 0);
        case First::Model:
            return cardtext::at(texts.modelNames, 0);
        case First::Port:
            return cardtext::at(texts.motorNames, 0);
        case First::MotorType:
            return cardtext::at(texts.motorTypeNames, 0);
        case First::Timer:
            return cardtext::at(texts.timerNames, 0);
        case First::Unit:
            return "s";
        case First::ColourSensorType:
            return cardtext::at(texts.colorSensorTypeNames, 0);
        case First::Colour:
            return cardtext::at(texts.colorNames, 0);
        case First::Sound:
            return cardtext::at(texts.musicNames, 0);
        case First::SoundType:
            return cardtext::at(texts.musicTypeNames, 0);
        case First::Operator:
            return "+";
        case First::Relation:
            return ">";
        case First::LedMode:
            return "点亮";
        case First::Blank:
        case First::Sensor:
            return std::string();
    }
    return std::string();
}

// The entries a chooser offers, and what choosing one does.
std::vector<std::string> entriesOf(First first) {
    const CardTexts& texts = CardTexts::current();
    switch (first) {
        case First::Var:
            return {texts.varNames.begin(),
                    texts.varNames.begin() + std::min<std::size_t>(5, texts.varNames.size())};
        case First::Model:
            return texts.modelNames;
        case First::Port:
            return texts.motorNames;
        case First::MotorType:
            return texts.motorTypeNames;
        case First::Timer:
            return texts.timerNames;
        case First::Unit:
            return {"us", "ms", "s"};
        case First::ColourSensorType:
            return texts.colorSensorTypeNames;
        case First::Colour:
            return texts.colorNames;
        case First::Sound:
            return {cardtext::at(texts.musicNames, 3), cardtext::at(texts.musicNames, 11),
                    cardtext::at(texts.musicNames, 2), cardtext::at(texts.musicNames, 12)};
        case First::SoundType:
            return texts.musicTypeNames;
        case First::Operator:
            return {"+", "-", "*", "/"};
        case First::Relation:
            return {">", "<", ">=", "<=", "==", "!="};
        case First::LedMode:
            return {"点亮", "闪烁", "过渡", "关闭"};
        case First::Blank:
        case First::Sensor:
            return {};
    }
    return {};
}

ElementDropList::EntryKind entryKindOf(First first) {
    if (first == First::Model) return ElementDropList::EntryKind::SwitchModle;
    if (first == First::SoundType) return ElementDropList::EntryKind::MusicType;
    return ElementDropList::EntryKind::Item;
}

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
constexpr float kWidgetStep = 52.0f;
constexpr float kWidgetY = -20.0f;

struct Title {
    int index;
    const char* key;
};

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
    {31, "turn"},
    {32, "random"},
    {33, "random"},
    {34, "random"},
    {35, "random"},
    {36, "SensorTimingName"},
    {37, "SensorColorName"},
    {40, "SensorSpeedName"},
    {41, "SensorGyroName"},
    {42, "SensorAngleName"},
    {43, "SensorBrightName"},
    {44, "SensorSoundName"},
    {47, "FiveLineMusic"},
    {48, "To Slave"},
    {49, "from"},
    {52, "SensorColorName"},
};

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

void setLabel(engine::Node* holder, const char* name, const char* key) {
    if (holder == nullptr) return;
    if (auto* label = dynamic_cast<engine::ui::Text*>(holder->getChildByName(name)))
        label->setString(text(key));
}

// A tap on either button of a pair swaps which of the two is shown.
void bindToggle(engine::Node* root, const char* first, const char* second) {
    auto* a = dynamic_cast<engine::ui::Button*>(root->getChildByName(first));
    auto* b = dynamic_cast<engine::ui::Button*>(root->getChildByName(second));
    if (a == nullptr || b == nullptr) return;
    auto swap = [](engine::ui::Button* tapped, engine::ui::Button* partner) {
        const bool shown = tapped->isVisible();
        tapped->setVisible(!shown);
        partner->setVisible(shown);
    };
    a->addClickEventListener([a, b, swap](engine::Ref*) { swap(a, b); });
    b->addClickEventListener([a, b, swap](engine::Ref*) { swap(b, a); });
}

}  // namespace

namespace cardfaces {

const char* titleKey(int index) {
    for (const Title& title : kTitles) {
        if (title.index == index) return title.key;
    }
    return nullptr;
}

void build(ElementUnit& card, std::unique_ptr<BaseProgrammingActor>& actor) {
    const int index = card.getIndex();
    engine::Node* root = card.getElementNode();
    if (hasBinder(index)) {
        if (index == 47) {
            actor = std::make_unique<ProgrammingActor47>();
        } else {
            actor = std::make_unique<BaseProgrammingActor>(index);
        }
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
        float x = kFirstWidgetX;
        for (const Widget& widget : layout.widgets) {
            if (root->getChildByName(widget.name) != nullptr) {
                continue;  // the layout holds it already
            }
            const std::size_t before = root->getChildren().size();
            switch (widget.kind) {
                case Kind::Picker: {
                    ElementDropList* list = ElementDropList::create(widget.name);
                    root->addChild(list);
                    list->getButton()->setTitleText(firstText(widget.first));
                    const std::vector<std::string> entries = entriesOf(widget.first);
                    if (!entries.empty()) list->setEntries(entries, entryKindOf(widget.first));
                    break;
                }
                case Kind::Field: {
                    ColorEdit* edit =
                        ColorEdit::create(engine::Size(70, 30), kFieldPicture, &card,
                                          ColorEdit::LocationWithBackground, ColorEdit::EditNumber);
                    edit->setName(widget.name);
                    edit->setText("1");
                    edit->setMaxLength(8);
                    edit->setDelegate(actor.get());
                    root->addChild(edit);
                    break;
                }
                case Kind::NodeField: {
                    engine::Node* node = engine::Node::create();
                    node->setName(widget.name);
                    root->addChild(node);
                    ColorEdit* edit =
                        ColorEdit::create(engine::Size(70, 30), kFieldPicture, &card,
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
                    engine::Node* group = engine::Node::create();
                    group->setName(widget.name);
                    root->addChild(group);
                    engine::ui::ControlPotentiometer* dial =
                        engine::ui::ControlPotentiometer::create(kDialTrack, kDialProgress, kDialThumb);
                    dial->setName("ControlPotentiometer");
                    group->addChild(dial);
                    engine::ui::Button* title = namedButton("Button_1", "", true);
                    group->addChild(title);
                    // The title opens and closes the dial.
                    dial->setVisible(false);
                    dial->setPosition(engine::Vec2(0, 50));
                    title->addClickEventListener([dial](engine::Ref*) {
                        if (ProgrammingData::getInstance()->getIsMove()) return;
                        dial->setVisible(!dial->isVisible());
                        dial->setEnabled(dial->isVisible());
                    });
                    const bool isSpeed = widget.kind == Kind::SpeedDial;
                    const bool second = std::string(widget.name) == "FileNodeSpeed_0";
                    // The card's change handler: the binder and the button follow the dial.
                    dial->addHandler(
                        &card,
                        [&card, index, dial, title, isSpeed, second](engine::Ref*,
                                                                     engine::ui::Control::EventType) {
                            BaseProgrammingActor* binder = card.getActor();
                            const float p = dial->getValue();
                            if (isSpeed) {
                                const bool whole = index == 2 || index == 30 || index == 31;
                                const int value = ElementNormal::speedOfDial(p, whole);
                                if (binder != nullptr) {
                                    if (second) {
                                        binder->setSpeed2(value);
                                    } else {
                                        binder->setSpeed(value);
                                        binder->setSpeedValue(ElementNormal::speedValueOfDial(p));
                                    }
                                }
                                title->setTitleText(std::to_string(value - 128));
                            } else {
                                const int degrees = static_cast<int>(p * (index == 31 ? 90 : 360));
                                if (binder != nullptr) binder->setAngle(degrees);
                                title->setTitleText(std::to_string(degrees));
                            }
                        },
                        engine::ui::Control::EventType::VALUE_CHANGED);
                    dial->setValue(0.5f);
                    break;
                }
                case Kind::Colour: {
                    engine::Node* group = engine::Node::create();
                    group->setName(widget.name);
                    root->addChild(group);
                    engine::ui::ControlColourPicker* colours = engine::ui::ControlColourPicker::create();
                    colours->setName("ControlColourPicker");
                    colours->setColor(engine::Color3B(255, 255, 255));
                    group->addChild(colours);
                    group->addChild(namedButton("Button_1", "#FFFFFF", true));
                    group->setVisible(std::string(widget.name) == "FileNode_2");
                    break;
                }
                case Kind::Wait:
                    root->addChild(namedButton("Button_3", "", true));
                    root->addChild(namedButton("Button_2", "", false));
                    break;
                case Kind::TrueFalse:
                    root->addChild(
                        namedButton("Button_1", CultrureService::getInstance()->getString("True"), true));
                    root->addChild(
                        namedButton("Button_2", CultrureService::getInstance()->getString("False"), false));
                    break;
                case Kind::Count:
                    root->addChild(namedButton("Button_3", "++", true));
                    root->addChild(namedButton("Button_2", "--", false));
                    break;
                case Kind::Switch: {
                    engine::ui::ControlSwitch* onOff =
                        engine::ui::ControlSwitch::create(nullptr, nullptr, nullptr, nullptr);
                    onOff->setName(widget.name);
                    root->addChild(onOff);
                    onOff->addHandler(
                        &card,
                        [&card, onOff](engine::Ref*, engine::ui::Control::EventType) {
                            card.setShown("FileNode_2", onOff->isOn());
                        },
                        engine::ui::Control::EventType::VALUE_CHANGED);
                    onOff->setOn(true);
                    break;
                }
                case Kind::Label: {
                    engine::ui::Text* label = engine::ui::Text::create();
                    label->setName(widget.name);
                    root->addChild(label);
                    break;
                }
                case Kind::Image: {
                    engine::ui::ImageView* view =
                        engine::ui::ImageView::create("Scene/Element/icon_Element_001.png");
                    view->setName(widget.name);
                    view->setContentSize(card.getImageSize());
                    root->addChild(view);
                    break;
                }
            }
            // Widgets the layout does not place go side by side along the card body.
            for (std::size_t i = before; i < root->getChildren().size(); ++i) {
                engine::Node* added = root->getChildren()[i];
                if (added->getPosition() == engine::Vec2()) added->setPosition(engine::Vec2(x, kWidgetY));
            }
            x += kWidgetStep;
        }
        break;
    }
    if (!std::string(cardsensors::pickerOf(index)).empty()) {
        cardsensors::chooseFirst(&card);
    }
    if (index == 37) {
        if (auto* label = root->getChildByName<engine::ui::Text*>("Text_2")) {
            label->setString(CultrureService::getInstance()->getString("SensorColorName"));
        }
    }

    if (const char* key = titleKey(index)) setLabel(root, "Text_1", key);
    if (index == 4 || index == 5) setLabel(root, "Text_2", "Then");
    if (index == 5) setLabel(root->getChildByName("Image_3"), "Text_3", "Else");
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
    if (index == 47) static_cast<ProgrammingActor47*>(actor.get())->initWithNode(card);
    if (index == 21) {
        if (engine::Node* sounds = root->getChildByName("FileNode_1")) {
            card.setPickerTitle("FileNode_1", cardtext::at(CardTexts::current().musicNames, 3));
            if (engine::Node* list = sounds->getChildByName("ListView_1")) list->setTag(-1);
        }
    }
}

}  // namespace cardfaces
