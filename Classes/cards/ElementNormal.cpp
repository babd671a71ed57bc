#include "cards/ElementNormal.h"

#include "app/ColorEdit.h"
#include "app/CultrureService.h"
#include "cards/BaseProgrammingActor.h"
#include "cards/CardSensors.h"
#include "cards/CardTexts.h"
#include "cards/ElementDropList.h"
#include "cards/ElementImage.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlColourPicker.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace {

// What a chooser shows when the card is built.
enum class First { Blank, Var, Model, Port, MotorType, Timer, Unit, ColourSensorType, Colour, Sound, SoundType,
                   Operator, Relation, LedMode, Sensor };

enum class Kind { Picker, Field, NodeField, SpeedDial, AngleDial, Colour, Wait, TrueFalse, Count, Switch, Label,
                  Image };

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
        {13, {var("FileNode_1"), var("FileNode_2"), picker("FileNode_3", First::Operator), var("FileNode_4")}},
        {14, {var("FileNode_1"), picker("FileNode_2", First::Operator), var("FileNode_4"), field()}},
        {15, {var("FileNode_1"), {Kind::Count, "Button_3"}}},
        {16, {picker("FileNodeSensor", First::Sensor), var("FileNode_1")}},
        {17, {var("FileNode_1"), field()}},
        {18, {var("FileNode_1"), var("FileNode_2"), picker("FileNode_3", First::Relation)}},
        {19, {var("FileNode_1"), picker("FileNode_2", First::Relation), field()}},
        {20, {picker("FileNode_1", First::Port), speed(), angle(), wait()}},
        {21, {picker("FileNode_1", First::Sound), picker("FileNode_2", First::SoundType), wait()}},
        {22,
         {picker("FileNodeSensor", First::Blank), picker("FileNode_1", First::LedMode), {Kind::Colour, "FileNode_2"},
          {Kind::Colour, "FileNode_3"}, {Kind::Label, "Text_3"}, {Kind::Image, "Image_1"}}},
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
         {picker("FileNode_1", First::Timer), var("FileNode_2"), picker("FileNode_3", First::Unit),
          {Kind::Switch, "switch"}}},
        {37,
         {picker("FileNode_1", First::Sensor), var("FileNode_2"), picker("FileNode_3", First::ColourSensorType),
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
        {54, {picker("FileNode_1", First::Sensor), nodeField("Node_1"), nodeField("Node_2"), nodeField("Node_3")}},
        {55, {picker("FileNode_1", First::Sensor), var("FileNode_2"), var("FileNode_3"), var("FileNode_4")}},
    };
    return layouts;
}

// Bracket pictures in layout order. The if card's then mouth and the loops' body are
// the first picture; the if-else card's else mouth the second.
std::vector<const char*> bracketPictures(int index) {
    switch (index) {
        case 4:
        case 6:
        case 7:
        case 11:
            return {"Scene/Element/icon_Element_004.png", "Scene/Element/icon_Element_008.png",
                    "Scene/Element/icon_Element_009.png"};
        case 5:
            return {"Scene/Element/icon_Element_005.png", "Scene/Element/icon_Element_003.png",
                    "Scene/Element/icon_Element_008.png", "Scene/Element/icon_Element_009.png",
                    "Scene/Element/icon_Element_009.png"};
        default:
            return {};
    }
}

// The order in which the bracket pictures follow each other down the card.
std::vector<int> bracketChain(int index) {
    if (index == 5) {
        return {0, 3, 1, 4, 2};
    }
    return {0, 2, 1};
}

bool hasBinder(int index) {
    return (index >= 1 && index <= 24) || (index >= 27 && index <= 38) || (index >= 40 && index <= 55);
}

bool goesIntoCentre(int index) {
    return index == 8 || index == 9 || index == 10 || index == 18 || index == 19 || index == 38;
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

engine::ui::Button* namedButton(const char* name, const std::string& title, bool shown) {
    engine::ui::Button* button = engine::ui::Button::create();
    button->setName(name);
    button->setTitleText(title);
    button->setContentSize(engine::Size(40, 30));
    button->setVisible(shown);
    return button;
}

}  // namespace

int ElementNormal::speedOfDial(float position, bool wholePercent) {
    const double p = position;
    if (p < 0.38) {
        double percent = (0.38 - p) * 100 / 0.38;
        if (wholePercent) percent = static_cast<int>(percent);
        return static_cast<int>((1 - percent / 100) * 128);
    }
    if (p <= 0.62) {
        return 128;
    }
    double percent = (p - 0.62) * 100 / 0.38;
    if (wholePercent) percent = static_cast<int>(percent);
    return static_cast<int>(percent * 127 / 100 + 128);
}

int ElementNormal::speedValueOfDial(float position) {
    const double p = position;
    if (p < 0.38) {
        return 1000 + static_cast<int>((0.38 - p) * 100 / 0.38);
    }
    if (p <= 0.62) {
        return 2000;
    }
    return 3000 + static_cast<int>((p - 0.62) * 100 / 0.38);
}

void ElementNormal::initElementByIndex(int index) {
    if (m_index != 0) {
        return;
    }
    m_index = index;
    m_isLoadCentr = goesIntoCentre(index);
    m_isGroup = index == 4 || index == 5 || index == 6 || index == 7 || index == 11;
    setContentSize(engine::Size(180, 60));
    setImageSize(engine::Size(180, 60));

    if (hasBinder(index)) {
        m_actor = std::make_unique<BaseProgrammingActor>(index);
        switch (index) {
            case 20: m_actor->setSpeed(255); m_actor->setAngle(360); break;
            case 27: m_actor->setSpeed(200); m_actor->setAngle(360); break;
            case 2:
            case 28: m_actor->setSpeed(200); m_actor->setAngle(0); break;
            case 29: m_actor->setSpeed(200); m_actor->setSpeed2(200); break;
            default: break;
        }
    }

    const std::vector<const char*> pictures = bracketPictures(index);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        engine::ui::ImageView* view = engine::ui::ImageView::create(pictures[i]);
        view->setName("Image_bracket_" + std::to_string(i));
        addChild(view);
        ElementImage* image = ElementImage::create();
        image->retain();
        image->initElementImage(view);
        image->setCruElement(this);
        m_elementImages.push_back(image);
    }
    if (!m_elementImages.empty()) {
        const std::vector<int> chain = bracketChain(index);
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            m_elementImages[chain[i]]->setChildrenBottom(m_elementImages[chain[i + 1]]);
        }
    }

    for (const CardLayout& layout : cardLayouts()) {
        if (layout.index != index) {
            continue;
        }
        for (const Widget& widget : layout.widgets) {
            switch (widget.kind) {
                case Kind::Picker: {
                    ElementDropList* list = ElementDropList::create(widget.name);
                    addChild(list);
                    list->getButton()->setTitleText(firstText(widget.first));
                    break;
                }
                case Kind::Field: {
                    ColorEdit* edit = ColorEdit::create(engine::Size(70, 30), kFieldPicture, this,
                                                        ColorEdit::LocationWithBackground, ColorEdit::EditNumber);
                    edit->setName(widget.name);
                    edit->setText("1");
                    addChild(edit);
                    break;
                }
                case Kind::NodeField: {
                    engine::Node* node = engine::Node::create();
                    node->setName(widget.name);
                    addChild(node);
                    ColorEdit* edit = ColorEdit::create(engine::Size(70, 30), kFieldPicture, this,
                                                        ColorEdit::LocationWithBackground, ColorEdit::EditNumber);
                    edit->setName("TextField_1");
                    edit->setText("1");
                    node->addChild(edit);
                    break;
                }
                case Kind::SpeedDial:
                case Kind::AngleDial: {
                    engine::Node* group = engine::Node::create();
                    group->setName(widget.name);
                    addChild(group);
                    engine::ui::ControlPotentiometer* dial =
                        engine::ui::ControlPotentiometer::create(kDialTrack, kDialProgress, kDialThumb);
                    dial->setName("ControlPotentiometer");
                    group->addChild(dial);
                    engine::ui::Button* title = namedButton("Button_1", "", true);
                    group->addChild(title);
                    const bool isSpeed = widget.kind == Kind::SpeedDial;
                    const bool second = std::string(widget.name) == "FileNodeSpeed_0";
                    // The card's change handler: the binder and the button follow the dial.
                    dial->addHandler(
                        this,
                        [this, dial, title, isSpeed, second](engine::Ref*, engine::ui::Control::EventType) {
                            BaseProgrammingActor* actor = getActor();
                            const float p = dial->getValue();
                            if (isSpeed) {
                                const bool whole = m_index == 2 || m_index == 30 || m_index == 31;
                                const int value = speedOfDial(p, whole);
                                if (actor != nullptr) {
                                    if (second) {
                                        actor->setSpeed2(value);
                                    } else {
                                        actor->setSpeed(value);
                                        actor->setSpeedValue(speedValueOfDial(p));
                                    }
                                }
                                title->setTitleText(std::to_string(value - 128));
                            } else {
                                const int degrees = static_cast<int>(p * (m_index == 31 ? 90 : 360));
                                if (actor != nullptr) actor->setAngle(degrees);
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
                    addChild(group);
                    engine::ui::ControlColourPicker* colours = engine::ui::ControlColourPicker::create();
                    colours->setName("ControlColourPicker");
                    colours->setColor(engine::Color3B(255, 255, 255));
                    group->addChild(colours);
                    group->addChild(namedButton("Button_1", "#FFFFFF", true));
                    group->setVisible(std::string(widget.name) == "FileNode_2");
                    break;
                }
                case Kind::Wait:
                    addChild(namedButton("Button_3", "", true));
                    addChild(namedButton("Button_2", "", false));
                    break;
                case Kind::TrueFalse:
                    addChild(namedButton("Button_1", CultrureService::getInstance()->getString("True"), true));
                    addChild(namedButton("Button_2", CultrureService::getInstance()->getString("False"), false));
                    break;
                case Kind::Count:
                    addChild(namedButton("Button_3", "++", true));
                    addChild(namedButton("Button_2", "--", false));
                    break;
                case Kind::Switch: {
                    engine::ui::ControlSwitch* onOff =
                        engine::ui::ControlSwitch::create(nullptr, nullptr, nullptr, nullptr);
                    onOff->setName(widget.name);
                    addChild(onOff);
                    onOff->addHandler(
                        this,
                        [this, onOff](engine::Ref*, engine::ui::Control::EventType) {
                            setShown("FileNode_2", onOff->isOn());
                        },
                        engine::ui::Control::EventType::VALUE_CHANGED);
                    onOff->setOn(true);
                    break;
                }
                case Kind::Label: {
                    engine::ui::Text* label = engine::ui::Text::create();
                    label->setName(widget.name);
                    addChild(label);
                    break;
                }
                case Kind::Image: {
                    engine::ui::ImageView* view = engine::ui::ImageView::create("Scene/Element/icon_Element_001.png");
                    view->setName(widget.name);
                    view->setContentSize(getImageSize());
                    addChild(view);
                    break;
                }
            }
        }
        break;
    }
    if (!std::string(cardsensors::pickerOf(index)).empty()) {
        cardsensors::chooseFirst(this);
    }
    if (index == 37) {
        if (auto* label = getChildByName<engine::ui::Text*>("Text_2")) {
            label->setString(CultrureService::getInstance()->getString("SensorColorName"));
        }
    }
}
