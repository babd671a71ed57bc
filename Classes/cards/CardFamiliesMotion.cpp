// The cards that move and sound: motors, the two-motor card, the light module, the
// sound and the melody card.
#include "cards/BaseProgrammingActor.h"
#include "cards/CardFamilyRow.h"
#include "cards/CardProgramCompiler.h"
#include "cards/CardTexts.h"
#include "cards/ElementUnit.h"
#include "config/ConfigDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlColourPicker.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ImageView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace cardmembers;

namespace {

// Turns the motor, light, sound and melody cards into equipment statements and delays, and stores
// and restores their settings. The widgets hold titles, field texts, dial positions and colours,
// while the card's actor holds the speeds, angles and melody. Motor statements read their numbers
// from the actor, so loading has to set both sides: the dials first, then the actor's stored
// values, because moving a dial can change them. Motor ports, units and sounds are stored as list
// positions where the title is known. The rows at the end tie each card index to its functions.
constexpr double kPi = 3.14159265358979323846;

// The wait of each stored sound 18-38, in tenths of a second.
constexpr int kSoundWaits[21] = {24, 55, 64, 8,  18, 13, 60, 32, 34, 15, 28,
                                 25, 49, 28, 32, 28, 30, 27, 25, 28, 25};

// The motor statements carry this flag as an argument. The sound and melody cards read the same
// button but answer it with a delay statement.
std::string wait(const ElementUnit& card) { return card.isShown("Button_3") ? "1" : "0"; }

// Multiplies before cutting toward zero, so 2.5 gives 25 and 0.05 gives 0.
std::string tenths(const std::string& text) {
    return std::to_string(static_cast<int>(cardtext::leadingNumber(text) * 10));
}

// The caller chooses the codes for the first two port names: statements use 1 and 2, the stored
// form uses the list positions 0 and 1. Any other title is returned unchanged.
std::string portOf(const ElementUnit& card, const char* first, const char* second) {
    std::string title = card.getPickerTitle("FileNode_1");
    const std::vector<std::string>& ports = CardTexts::current().motorNames;
    if (ports.size() > 0 && title == ports[0]) title = first;
    if (ports.size() > 1 && title == ports[1]) title = second;
    return title;
}

// Cards 2 and 30 take one of two actor values depending on the compiler's mode; the single motor
// cards use getSpeed in both modes.
std::string pairSpeed(CardProgramCompiler& c, const BaseProgrammingActor& actor) {
    return std::to_string(c.teachingMode() ? actor.getSpeedValue() : actor.getSpeed());
}

// Card 31 in run mode: the pair's two drive values from the speed and the steering angle.
void steering(int speed, int angle, int* x, int* y) {
    // Speed 255 at 0 degrees gives x 255 and y 128; at 90 degrees it gives x 128 and y 255. Speed
    // 0 at 90 degrees gives y 0. Speed 128 leaves both at the centre value 128 for any angle.
    const float r = static_cast<float>(angle * kPi / 180);
    // The distance from the centre 128, without direction: 255 gives 127 and 0 gives 128.
    const int m = speed > 127 ? speed - 128 : 128 - speed;
    // The direction is absent here on purpose of the formula: x depends only on distance and
    // angle, and the clamp below holds it to 128 or more.
    int across = static_cast<int>(std::cos(r) * static_cast<float>(m + 128));
    *x = std::min(std::max(across, 128), 255);
    int along = static_cast<int>(std::sin(r) * static_cast<float>(m));
    // Speeds below the centre mirror y around 128, which is how the direction enters the result.
    if (speed < 128) along = -along;
    *y = std::min(std::max(along + 128, 0), 255);
}

// The last argument of each statement tells how its amount is meant: the cards that pass a time in
// tenths end with 1, those that pass an angle end with 0. A card without an actor has no numbers
// to emit and adds nothing.
void emitMotor(CardProgramCompiler& c, ElementUnit& card) {
    const BaseProgrammingActor* actor = card.getActor();
    if (actor == nullptr) {
        return;
    }
    const std::string w = wait(card);
    const std::string speed = std::to_string(actor->getSpeed());
    switch (card.getIndex()) {
        case 2:
            // Card 2 puts the speed in the first drive value and holds the second at 128; card 30
            // does the reverse.
            c.ordinary("equip_motor_control(00," + pairSpeed(c, *actor) + ",128," +
                       tenths(card.getFieldText()) + "," + w + ",1)");
            break;
        case 20:
            c.ordinary("equip_motor_alone_control(" + portOf(card, "1", "2") + "," + speed + "," +
                       std::to_string(actor->getAngle()) + "," + w + ",0)");
            break;
        case 27: {
            // The field counts multiples of the actor's angle. The product is formed before the
            // cut, so fractions count: 2.5 with an angle of 360 gives 900.
            const int degrees =
                static_cast<int>(cardtext::leadingNumber(card.getFieldText()) * actor->getAngle());
            c.ordinary("equip_motor_alone_control(" + portOf(card, "1", "2") + "," + speed + "," +
                       std::to_string(degrees) + "," + w + ",0)");
            break;
        }
        case 28:
            c.ordinary("equip_motor_alone_control(" + portOf(card, "1", "2") + "," + speed + "," +
                       tenths(card.getFieldText()) + "," + w + ",1)");
            break;
        case 30:
            c.ordinary("equip_motor_control(00,128," + pairSpeed(c, *actor) + "," +
                       std::to_string(actor->getAngle()) + "," + w + ",0)");
            break;
        case 31: {
            int x = actor->getSpeedValue();
            int y = actor->getAngle();
            // In teaching mode the actor's speed value and angle go out as they are; in run mode
            // steering overwrites both.
            if (!c.teachingMode()) steering(actor->getSpeed(), actor->getAngle(), &x, &y);
            c.ordinary("equip_motor_control(0," + std::to_string(x) + "," + std::to_string(y) + "," +
                       tenths(card.getFieldText()) + "," + w + ",1)");
            break;
        }
        default:
            break;
    }
}

// Gives null when the group or its Button_1 is missing, and callers test for that. The card's
// element node itself must exist.
engine::ui::Button* groupButton(const ElementUnit& card, const char* group) {
    engine::Node* node = card.getElementNode()->getChildByName(group);
    return node != nullptr ? node->getChildByName<engine::ui::Button*>("Button_1") : nullptr;
}

// The flag separates a stored 0 from a member that is missing or not a number, both of which
// return 0. It is written on every call, so the pointer must not be null.
double numberOf(const rapidjson::Value& object, const char* member, bool* present) {
    const auto found = object.FindMember(member);
    *present = found != object.MemberEnd() && found->value.IsNumber();
    return *present ? found->value.GetDouble() : 0;
}

void saveMotor(ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
    const int index = card.getIndex();
    // These are the cards with a port picker. The codes differ from those in emitMotor because
    // loadListEntry gets them back together with the port list.
    if (index == 20 || index == 27 || index == 28) {
        addText(object, "FileNode_1", portOf(card, "0", "1"), allocator);
    }
    const BaseProgrammingActor* actor = card.getActor();
    engine::ui::Button* speedButton = groupButton(card, "FileNodeSpeed");
    engine::ui::Button* angleButton = groupButton(card, "FileNodeAngle");
    engine::ui::ControlPotentiometer* dial = card.getDial("FileNodeSpeed");
    // The title texts below are read through these buttons, so the whole block is skipped when a
    // needed one is missing. Only card 20 needs the angle button.
    if (actor != nullptr && speedButton != nullptr && (index != 20 || angleButton != nullptr)) {
        object.AddMember("Speed", actor->getSpeed(), allocator);
        object.AddMember("Angle", actor->getAngle(), allocator);
        // The dial position is kept beside the speed so that loading can place the dial without
        // working it out; a card without the dial stores 0.
        object.AddMember("ControlValue", static_cast<double>(dial != nullptr ? dial->getValue() : 0.0f),
                         allocator);
        if (index == 20) {
            addText(object, "AngleTitleText", angleButton->getTitleText(), allocator);
        } else if (index != 2) {
            addText(object, "SpeedTitleText", speedButton->getTitleText(), allocator);
        }
    }
    if (index == 2 || index == 27 || index == 28 || index == 31) {
        addText(object, "Text", card.getFieldText(), allocator);
    }
    switchStateSave(card, object, allocator);
}

// Members that are missing leave the matching setting alone. The order matters: the speed dial is
// moved before the speed is set, so the actor ends up with the stored speed and not one derived
// from the dial.
void loadMotor(ElementUnit& card, const rapidjson::Value& object) {
    const int index = card.getIndex();
    BaseProgrammingActor* actor = card.getActor();
    bool present = false;
    const double position = numberOf(object, "ControlValue", &present);
    if (present) {
        if (engine::ui::ControlPotentiometer* dial = card.getDial("FileNodeSpeed")) {
            dial->setValue(static_cast<float>(position));
        }
    }
    if (index == 20 || index == 27 || index == 28) {
        loadListEntry(card, "FileNode_1", CardTexts::current().motorNames, textOf(object, "FileNode_1"));
    }
    const double speed = numberOf(object, "Speed", &present);
    if (present && actor != nullptr) {
        actor->setSpeed(static_cast<int>(speed));
    }
    const double angle = numberOf(object, "Angle", &present);
    // The other motor cards keep the angle their actor already has, even though saveMotor writes
    // the member for them too.
    if (present && actor != nullptr && (index == 20 || index == 30 || index == 31)) {
        const int degrees = static_cast<int>(angle);
        actor->setAngle(degrees);
        // Card 20 has its angle title stored as text and restores it further down.
        if (index != 20) {
            if (engine::ui::Button* button = groupButton(card, "FileNodeAngle")) {
                button->setTitleText(std::to_string(degrees));
            }
        }
        if (engine::ui::ControlPotentiometer* dial = card.getDial("FileNodeAngle")) {
            // The dial runs from 0 to 1 over 90 degrees on card 31 and over 360 on cards 20 and
            // 30, so 45 degrees gives 0.5 or 0.125.
            dial->setValue(static_cast<float>(degrees) / (index == 31 ? 90.0f : 360.0f));
        }
        // The dial's handler reads the angle back from a float position, which can lose
        // a degree; the stored angle is what the card had.
        actor->setAngle(degrees);
    }
    // Done after the dial has moved, so the stored title is the one that stays on the button.
    if (index == 20) {
        if (const char* title = textOf(object, "AngleTitleText")) {
            if (engine::ui::Button* button = groupButton(card, "FileNodeAngle")) button->setTitleText(title);
        }
    }
    if (index == 2 || index == 27 || index == 28 || index == 31) {
        if (const char* text = textOf(object, "Text")) card.setFieldText(text);
    }
    loadingSwitchState(card, object);
}

// ---- Card 29: both motors at once ----

int unitOf(const ElementUnit& card) {
    // The result is the unit's position in the list; the first unit and any unknown title both
    // give 0.
    const std::string title = card.getPickerTitle("FileNode_1");
    const std::vector<std::string>& units = CardTexts::current().motorTypeNames;
    if (units.size() > 1 && title == units[1]) return 1;
    if (units.size() > 2 && title == units[2]) return 2;
    return 0;
}

// Both motors are started before the single delay so that they run at the same time; a delay
// between the two statements would make the second wait for the first. After the delay both are
// sent the centre speed 128 with amount 0.
void emitTwoMotors(CardProgramCompiler& c, ElementUnit& card) {
    const BaseProgrammingActor* actor = card.getActor();
    if (actor == nullptr) {
        return;
    }
    const int unit = unitOf(card);
    const double t1 = cardtext::leadingNumber(card.getFieldText("Node_1"));
    const double t2 = cardtext::leadingNumber(card.getFieldText("Node_2"));
    const int s1 = actor->getSpeed();
    const int s2 = actor->getSpeed2();
    // The same distance from the centre as in steering: speeds 0, 128 and 255 give 128, 0 and 127.
    auto distance = [](int s) { return s > 127 ? s - 128 : 128 - s; };
    // Estimates the tenths of a second a motor needs for its amount. An amount of 360 at distance
    // 127 gives 10 * (120 / 137), about 8.76, cut to 8. The added 10 keeps the divisor above zero
    // at speed 128, where the same amount gives 120.
    auto tenthsFor = [](int q, int m) {
        return static_cast<int>(10 * ((static_cast<float>(q) / 3) / (static_cast<float>(m) + 10)));
    };
    int q1 = 0;
    int q2 = 0;
    int longest = 0;
    // Unit 2 enters times, so both amounts stay 0 and only the delay bounds the movement. Times of
    // 2 and 3.5 give a delay of 35.
    if (unit == 2) {
        longest = std::max(static_cast<int>(t1 * 10), static_cast<int>(t2 * 10));
    } else {
        // Unit 1 multiplies by 360 before the cut, so 1.5 becomes 540; unit 0 takes the number as
        // it is, without its fraction.
        q1 = unit == 1 ? static_cast<int>(t1 * 360) : static_cast<int>(t1);
        q2 = unit == 1 ? static_cast<int>(t2 * 360) : static_cast<int>(t2);
        longest = std::max(tenthsFor(q1, distance(s1)), tenthsFor(q2, distance(s2)));
    }
    c.ordinary("equip_motor_alone_control(1," + std::to_string(s1) + "," + std::to_string(q1) + ",255)");
    c.ordinary("equip_motor_alone_control(2," + std::to_string(s2) + "," + std::to_string(q2) + ",255)");
    c.delay("delay_100ms(" + std::to_string(longest) + ")");
    c.ordinary("equip_motor_alone_control(1,128,0,255)");
    c.ordinary("equip_motor_alone_control(2,128,0,255)");
}

void saveTwoMotors(ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
    std::string unit = card.getPickerTitle("FileNode_1");
    const std::vector<std::string>& units = CardTexts::current().motorTypeNames;
    const char* codes[] = {"0", "1", "2"};
    // Bounded by the list as well as by the three codes, so a longer list cannot read past them. A
    // title outside the list is stored unchanged.
    for (std::size_t i = 0; i < units.size() && i < 3; ++i) {
        if (unit == units[i]) unit = codes[i];
    }
    addText(object, "FileNode_1", unit, allocator);
    if (const BaseProgrammingActor* actor = card.getActor()) {
        engine::ui::ControlPotentiometer* first = card.getDial("FileNodeSpeed");
        engine::ui::ControlPotentiometer* second = card.getDial("FileNodeSpeed_0");
        object.AddMember("Speed", actor->getSpeed(), allocator);
        object.AddMember("Angle", actor->getAngle(), allocator);
        object.AddMember("ControlValue", static_cast<double>(first != nullptr ? first->getValue() : 0.0f),
                         allocator);
        object.AddMember("Speed2", actor->getSpeed2(), allocator);
        object.AddMember("Angle2", actor->getAngle2(), allocator);
        object.AddMember("ControlValue2", static_cast<double>(second != nullptr ? second->getValue() : 0.0f),
                         allocator);
    }
    // The first field uses the plain key and the second the key with a 2, the same pattern as the
    // speeds and dial positions above.
    addText(object, "Text", card.getFieldText("Node_1"), allocator);
    addText(object, "Text2", card.getFieldText("Node_2"), allocator);
}

// Follows the order of loadMotor: both dials move first, then the stored speeds are set and have
// the last word.
void loadTwoMotors(ElementUnit& card, const rapidjson::Value& object) {
    bool present = false;
    const double first = numberOf(object, "ControlValue", &present);
    if (present && card.getDial("FileNodeSpeed") != nullptr)
        card.getDial("FileNodeSpeed")->setValue(static_cast<float>(first));
    const double second = numberOf(object, "ControlValue2", &present);
    if (present && card.getDial("FileNodeSpeed_0") != nullptr) {
        card.getDial("FileNodeSpeed_0")->setValue(static_cast<float>(second));
    }
    loadListEntry(card, "FileNode_1", CardTexts::current().motorTypeNames, textOf(object, "FileNode_1"));
    if (BaseProgrammingActor* actor = card.getActor()) {
        const double speed = numberOf(object, "Speed", &present);
        if (present) actor->setSpeed(static_cast<int>(speed));
        const double speed2 = numberOf(object, "Speed2", &present);
        if (present) actor->setSpeed2(static_cast<int>(speed2));
    }
    // Each field is restored on its own, so an object with only one of the texts leaves the other
    // field as it was.
    if (const char* text = textOf(object, "Text")) card.setFieldText(text, "Node_1");
    if (const char* text = textOf(object, "Text2")) card.setFieldText(text, "Node_2");
}

// ---- Card 22: the light module ----

const std::string kLight = cardtext::kLightOn.title;
const std::string kBlink = cardtext::kLightBlink.title;
const std::string kFade = cardtext::kLightFade.title;
const std::string kOff = cardtext::kLightOff.title;

std::string rgb(const ElementUnit& card, const char* group) {
    engine::ui::ControlColourPicker* picker = card.getColourPicker(group);
    if (picker == nullptr) return "255,255,255";
    const engine::Color3B& c = picker->getColor();
    // The parts are bytes; to_string prints them as numbers, where appending them directly would
    // add single characters. A missing picker gives white.
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

void emitLight(CardProgramCompiler& c, ElementUnit& card) {
    const int id = card.getPickerTag("FileNodeSensor");
    // The picker's text is mapped to a mode title first, and the comparisons and the stored form
    // work on that title.
    const std::string mode = cardtext::lightModeTitle(card.getPickerTitle("FileNode_1"));
    std::string colour;
    if (mode == kLight || mode == kBlink) {
        colour = rgb(card, "FileNode_2");
    } else if (mode == kFade) {
        // This mode sends the colour of the second picker, FileNode_3; the first picker's colour
        // is not part of the statement.
        colour = rgb(card, "FileNode_3");
    } else if (mode == kOff) {
        colour = "0,0,0";
    }
    // No module, or a mode the card does not offer: no statement.
    if (id < 0 || colour.empty()) {
        return;
    }
    // The module is recorded together with the statement that uses it, after the early return, so
    // a card that emits nothing claims no module. Module 2 switched off gives
    // equip_led_control(2,0,0,0,255).
    c.usedSensors().push_back(id);
    c.ordinary("equip_led_control(" + std::to_string(id) + "," + colour + ",255)");
}

void saveColour(const ElementUnit& card, const char* group, const char* prefix, rapidjson::Value& object,
                Allocator& allocator) {
    engine::ui::ControlColourPicker* picker = card.getColourPicker(group);
    const engine::Color3B c = picker != nullptr ? picker->getColor() : engine::Color3B(255, 255, 255);
    // The prefix keeps two colours apart in one object: "Color" gives ColorR, ColorG and ColorB,
    // while "Color1" gives Color1R and so on.
    const std::string p = prefix;
    // The name is a temporary string, so it is copied with the allocator; a mere reference to it
    // would dangle once the statement ends.
    object.AddMember(rapidjson::Value((p + "R").c_str(), allocator), rapidjson::Value(static_cast<int>(c.r)),
                     allocator);
    object.AddMember(rapidjson::Value((p + "G").c_str(), allocator), rapidjson::Value(static_cast<int>(c.g)),
                     allocator);
    object.AddMember(rapidjson::Value((p + "B").c_str(), allocator), rapidjson::Value(static_cast<int>(c.b)),
                     allocator);
}

// Restores a colour when the picker, its button and all three members are there.
bool loadColour(ElementUnit& card, const char* group, const char* prefix, const rapidjson::Value& object) {
    engine::ui::ControlColourPicker* picker = card.getColourPicker(group);
    engine::ui::Button* button = groupButton(card, group);
    const std::string p = prefix;
    int parts[3];
    const char* suffixes[] = {"R", "G", "B"};
    // All three parts are read before any widget changes, so an incomplete colour leaves the card
    // as it was.
    for (int i = 0; i < 3; ++i) {
        const auto found = object.FindMember((p + suffixes[i]).c_str());
        if (found == object.MemberEnd() || !found->value.IsNumber()) return false;
        // Keeps the lowest eight bits, which fits the part into a byte: 255 stays 255, 256 becomes
        // 0 and -1 becomes 255.
        parts[i] = static_cast<int>(static_cast<long long>(found->value.GetDouble()) & 0xFF);
    }
    if (picker == nullptr || button == nullptr) return false;
    const engine::Color3B colour(static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                                 static_cast<std::uint8_t>(parts[2]));
    picker->setColor(colour);
    // Exactly enough for the hash sign, six digits and the terminator. The colour 255, 128, 0
    // reads #FF8000.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.r, colour.g, colour.b);
    button->setTitleText(text);
    button->setColor(colour);
    return true;
}

// The card's recorded size and its background image have to change together; both keep their own
// height.
void setWidth(ElementUnit& card, float width) {
    card.setImageSize(engine::Size(width, card.getImageSize().height));
    if (engine::Node* image = card.getElementNode()->getChildByName("Image_1")) {
        image->setContentSize(engine::Size(width, image->getContentSize().height));
    }
}

void saveLight(ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
    const std::string mode = cardtext::lightModeTitle(card.getPickerTitle("FileNode_1"));
    addText(object, "StateStr", mode, allocator);
    saveColour(card, "FileNode_2", "Color", object, allocator);
    // The second colour is stored only in the fade mode, the one mode in which loadLight looks for
    // it.
    if (mode == kFade) saveColour(card, "FileNode_3", "Color1", object, allocator);
}

void loadLight(ElementUnit& card, const rapidjson::Value& object) {
    // The first colour is restored whatever the mode is, and even when no mode is stored.
    loadColour(card, "FileNode_2", "Color", object);
    const char* mode = textOf(object, "StateStr");
    if (mode == nullptr) return;
    card.setPickerTitle("FileNode_1", cardtext::lightModeText(mode));
    if (mode == kFade) {
        // The second picker is shown and the card widened only when its colour was restored in
        // full; otherwise the mode's title changes but the layout does not.
        if (loadColour(card, "FileNode_3", "Color1", object)) {
            for (const char* name : {"FileNode_2", "Text_3", "FileNode_3"}) card.setShown(name, true);
            setWidth(card, 310);
        }
    } else if (mode == kOff) {
        // With the light off no colour applies, so both pickers and the text are hidden and the
        // card shrinks to match.
        for (const char* name : {"FileNode_2", "Text_3", "FileNode_3"}) card.setShown(name, false);
        setWidth(card, 180);
    }
}

// ---- Cards 21 and 47: a stored sound, a melody ----

void emitSound(CardProgramCompiler& c, ElementUnit& card) {
    const std::string title = card.getPickerTitle("FileNode_1");
    std::string sound = title;
    int pause = 1;
    const int position = cardtext::firstIndex(CardTexts::current().musicNames, title);
    // The upper bound is the length of kSoundWaits. A title outside it goes into the statement as
    // text with a pause of 1; position 3 takes the fourth wait, 8.
    if (position >= 0 && position < 21) {
        sound = std::to_string(cardtext::storedSound(position));
        pause = kSoundWaits[position];
    }
    c.ordinary("equip_voice_control(1,15," + sound + ")");
    // Without the button the program goes on while the sound may still be playing.
    if (card.isShown("Button_3")) c.delay("delay_100ms(" + std::to_string(pause) + ")");
}

void saveSound(ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
    const CardTexts& texts = CardTexts::current();
    // Positions are stored as integers, which loadPosition insists on. The max turns a negative
    // result into 0, so an unlisted title is stored as the first entry.
    object.AddMember("FileNode_1",
                     std::max(0, cardtext::lastIndex(texts.musicNames, card.getPickerTitle("FileNode_1"))),
                     allocator);
    object.AddMember(
        "FileNode_2",
        std::max(0, cardtext::lastIndex(texts.musicTypeNames, card.getPickerTitle("FileNode_2"))), allocator);
    switchStateSave(card, object, allocator);
}

void loadPosition(ElementUnit& card, const char* picker, const std::vector<std::string>& list,
                  const rapidjson::Value& object) {
    const auto found = object.FindMember(picker);
    if (found == object.MemberEnd() || !found->value.IsInt()) return;
    const int position = found->value.GetInt();
    // The sign is tested before the cast, since a negative value would become a huge index. A
    // position past the end of the current list leaves the picker unchanged.
    if (position >= 0 && static_cast<std::size_t>(position) < list.size())
        card.setPickerTitle(picker, list[position]);
}

void loadSound(ElementUnit& card, const rapidjson::Value& object) {
    loadPosition(card, "FileNode_1", CardTexts::current().musicNames, object);
    loadPosition(card, "FileNode_2", CardTexts::current().musicTypeNames, object);
    loadingSwitchState(card, object);
}

// Keeps empty parts and returns at least one: "a;b;" gives "a", "b" and an empty last part, and an
// empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        const std::string::size_type at = text.find(separator, from);
        if (at == std::string::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

void emitMelody(CardProgramCompiler& c, ElementUnit& card) {
    const BaseProgrammingActor* actor = card.getActor();
    if (actor == nullptr || actor->getVectorStringData().empty()) {
        return;
    }
    // The robot volume runs 0-15; a larger setting (the default before the controller
    // reports one is 100) is held to the note volume's 127, which a byte can carry.
    const int scaled = static_cast<int>(ConfigDataManager::getInstance()->getRobotVolume() / 15 * 127);
    // Both ends are held: volume 15 gives 127, and a negative setting would give 0.
    const std::string volume = std::to_string(std::min(std::max(scaled, 0), 127));
    const std::vector<std::string> notes = split(actor->getVectorStringData(), ';');
    bool opened = false;
    // Stops before the last part, which is what follows the final semicolon. Each note must
    // therefore end with a semicolon; a text without one yields no notes.
    for (std::size_t i = 0; i + 1 < notes.size(); ++i) {
        const std::vector<std::string> fields = split(notes[i], ',');
        if (fields.size() < 6) continue;  // the melody editor always writes six fields
        const long instrument = cardtext::leadingInt(fields[3]);
        const long position = cardtext::leadingInt(fields[4]);
        // Notes outside the instrument and note tables have no statement.
        if (instrument < 0 || instrument > 9 || position < -1 || position > 35) continue;
        // The opening statement waits for the first note that passes the checks and is emitted
        // once.
        if (!opened) {
            c.ordinary("equip_voice_mid_switch_control(1)");
            opened = true;
        }
        // Position -1 gives note 0; positions 0 to 35 give notes 36 to 71.
        const std::string note = position == -1 ? "0" : std::to_string(36 + position);
        c.ordinary("equip_voice_mid_control(0," + fields[3] + "," + note + "," + volume + ",255,65535)");
        // Each note is followed by its own length, so the notes sound in turn: a length of 0.5
        // gives delay_100ms(5).
        c.delay("delay_100ms(" + std::to_string(static_cast<int>(cardtext::leadingNumber(fields[5]) * 10)) +
                ")");
    }
    c.delay("equip_voice_mid_switch_control(2)");
    // A fixed single tenth is enough here because the delays of the notes have already covered the
    // melody's length.
    if (card.isShown("Button_3")) c.delay("delay_100ms(1)");
}

}  // namespace

std::vector<CardFamilyRow> motionCardRows() {
    std::vector<CardFamilyRow> rows;
    // These six share functions that switch on the card's index, so a new motor card needs a case
    // in emitMotor and a place in the index tests of saveMotor and loadMotor.
    for (int index : {2, 20, 27, 28, 30, 31}) {
        rows.push_back({index, emitMotor, nullptr, saveMotor, loadMotor});
    }
    rows.push_back({29, emitTwoMotors, nullptr, saveTwoMotors, loadTwoMotors});
    rows.push_back({22, emitLight, nullptr, saveLight, loadLight});
    rows.push_back({21, emitSound, nullptr, saveSound, loadSound});
    rows.push_back({47, emitMelody, nullptr,
                    [](ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
                        // The melody lives in the actor, not in a widget, and is stored whole as
                        // one text; without an actor an empty text is stored.
                        const BaseProgrammingActor* actor = card.getActor();
                        addText(object, "FileNode_2", actor != nullptr ? actor->getVectorStringData() : "",
                                allocator);
                        switchStateSave(card, object, allocator);
                    },
                    [](ElementUnit& card, const rapidjson::Value& object) {
                        // Puts the text back where emitMelody reads it, without checking its form;
                        // notes are checked when the statements are emitted.
                        if (const char* melody = textOf(object, "FileNode_2")) {
                            if (BaseProgrammingActor* actor = card.getActor())
                                actor->setVectorStringData(melody);
                        }
                        loadingSwitchState(card, object);
                    }});
    return rows;
}
