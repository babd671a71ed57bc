// The cards that read sensors, the timer, slave units, the colour sensor and boards
// into variables, or send values to them.
#include "app/base/CultrureService.h"
#include "cards/CardFaces.h"
#include "cards/CardFamilyRow.h"
#include "cards/CardProgramCompiler.h"
#include "cards/CardSensors.h"
#include "cards/CardTexts.h"
#include "cards/ElementUnit.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/Text.h"

using namespace cardmembers;
using cardsensors::MAIN_ENGINE_TAG;

namespace {

// Gives the text a statement uses for a variable picker: the position of the first variable whose
// name equals the picker's title, or the title itself when none matches. A title that stands
// second in the list gives "1".
std::string v(const ElementUnit& card, const char* picker) {
    return CardProgramCompiler::variable(card, picker);
}

// Which picker holds the sensor depends on the card index, so pickerOf chooses it. The emit
// functions take a negative tag to mean that no sensor is chosen.
int sensorTag(const ElementUnit& card) { return card.getPickerTag(cardsensors::pickerOf(card.getIndex())); }

// The tag is stored as decimal text rather than a JSON number because loadSensor reads it through
// textOf, which returns null for anything but a string.
void saveSensor(ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
    addText(object, "FileNodeSensor", std::to_string(sensorTag(card)), allocator);
}

// A missing or non-string member leaves the card's sensor as it is.
void loadSensor(ElementUnit& card, const rapidjson::Value& object) {
    if (const char* text = textOf(object, "FileNodeSensor")) {
        cardsensors::restore(&card, cardtext::leadingInt(text));
    }
}

// A sensor statement: nothing without a registered sensor in the app (when gated) or
// without a chosen sensor; the register id is recorded before the statement.
void emitRead(CardProgramCompiler& c, ElementUnit& card, bool gated, const std::string& before,
              const std::string& after) {
    if (gated && !cardsensors::gateOpen()) return;
    const int tag = sensorTag(card);
    // This test must stay ahead of the push, or a card without a sensor would add a negative id to
    // the used sensors.
    if (tag < 0) return;
    c.usedSensors().push_back(tag);
    c.ordinary(before + std::to_string(tag) + after);
}

// Serves both the emitted statement and the saved card, since loadSensorCard reads the mode back
// as a position in the same list. A title outside the list is passed on as text.
std::string colourMode(const ElementUnit& card) {
    const std::string title = card.getPickerTitle("FileNode_3");
    const int position = cardtext::firstIndex(CardTexts::current().colorSensorTypeNames, title);
    return position >= 0 ? std::to_string(position) : title;
}

// The caller supplies the two numbers because statements count the timers from 1 and saved cards
// from 0. The second timer is emitted as "2" but saved as "1", which loadListEntry turns back into
// timerNames[1]. The size tests keep a short list from being read past its end.
std::string timerOf(const ElementUnit& card, const char* first, const char* second) {
    std::string title = card.getPickerTitle("FileNode_1");
    const std::vector<std::string>& timers = CardTexts::current().timerNames;
    if (timers.size() > 0 && title == timers[0]) title = first;
    if (timers.size() > 1 && title == timers[1]) title = second;
    return title;
}

// Any title other than "us" and "ms", an empty one included, gives "2".
std::string unitOf(const ElementUnit& card) {
    const std::string title = card.getPickerTitle("FileNode_3");
    return title == "us" ? "0" : title == "ms" ? "1" : "2";
}

std::string threeVariables(const ElementUnit& card) {
    return v(card, "FileNode_2") + "," + v(card, "FileNode_3") + "," + v(card, "FileNode_4");
}

// Cards 36, 50 and 51 use no sensor tag, so they call ordinary directly and bypass both the gate
// and the used-sensor list. The other cases, apart from 48 and 49, leave those checks to emitRead.
void emitSensorCard(CardProgramCompiler& c, ElementUnit& card) {
    const int index = card.getIndex();
    switch (index) {
        case 37:
            emitRead(c, card, true, "assignment_sensor(" + v(card, "FileNode_2") + ",",
                     "," + colourMode(card) + ")");
            break;
        case 36: {
            engine::ui::ControlSwitch* onOff = card.getOnOffSwitch();
            const std::string timer = timerOf(card, "1", "2");
            // A card without a switch counts as on, as it does in saveSensorCard. With the second
            // timer, variable 0 and "ms", on gives "equip_count_control(2,0,0,1)"; off gives
            // "equip_count_control(2,01,0,1)" and leaves the variable out.
            if (onOff == nullptr || onOff->isOn()) {
                c.ordinary("equip_count_control(" + timer + ",0," + v(card, "FileNode_2") + "," +
                           unitOf(card) + ")");
            } else {
                c.ordinary("equip_count_control(" + timer + ",01,0," + unitOf(card) + ")");
            }
            break;
        }
        case 48:
        case 49: {
            const int tag = sensorTag(card);
            const std::string form = index == 48 ? "0" : "1";
            // The main engine is tested first because it has its own statement and must not enter
            // the used sensors. For another tag, say 3, and variable 2, card 48 gives
            // "equip_sensor_control(3,2)" and card 49 "assignment_sensor(2,3,1)".
            if (tag == MAIN_ENGINE_TAG) {
                c.ordinary("assignment_slave_value(" + v(card, "FileNode_1") + "," + form + ")");
            } else if (tag >= 0) {
                c.usedSensors().push_back(tag);
                c.ordinary(
                    index == 48
                        ? "equip_sensor_control(" + std::to_string(tag) + "," + v(card, "FileNode_1") + ")"
                        : "assignment_sensor(" + v(card, "FileNode_1") + "," + std::to_string(tag) + ",1)");
            }
            break;
        }
        case 50:
        case 51:
            c.ordinary("assignment_slave_value(" + v(card, "FileNode_1") + (index == 50 ? ",0)" : ",1)"));
            break;
        case 52:
            emitRead(c, card, true, "equip_sensor_get(", ",2," + threeVariables(card) + ")");
            break;
        // Cards 53 and 54 share one statement: 53 passes variable positions and ends in 1, 54
        // passes the typed texts and ends in 0. Tag 4 with variables 0, 1 and 2 gives
        // "equip_board_control(4,0,1,2,1)".
        case 53:
            emitRead(c, card, true, "equip_board_control(", "," + threeVariables(card) + ",1)");
            break;
        case 54:
            emitRead(c, card, true, "equip_board_control(",
                     "," + card.getFieldText("Node_1") + "," + card.getFieldText("Node_2") + "," +
                         card.getFieldText("Node_3") + ",0)");
            break;
        case 55:
            emitRead(c, card, true, "equip_sensor_get(", ",1," + threeVariables(card) + ")");
            break;
        default:  // 16 and 40-46
            // The closing 0 sets these reads apart from card 49, which ends in 1, and card 37,
            // which puts the colour mode there.
            emitRead(c, card, true, "assignment_sensor(" + v(card, "FileNode_1") + ",", ",0)");
            break;
    }
}

// Member names and number bases here must match loadSensorCard, which reads the same members back.
void saveSensorCard(ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
    const int index = card.getIndex();
    switch (index) {
        case 16:
            saveVariable(card, "FileNode_1", object, allocator);
            break;
        case 36: {
            engine::ui::ControlSwitch* onOff = card.getOnOffSwitch();
            object.AddMember("isOn", onOff == nullptr || onOff->isOn(), allocator);
            addText(object, "FileNode_1", timerOf(card, "0", "1"), allocator);
            saveVariable(card, "FileNode_2", object, allocator);
            // The unit is stored as its title, not as a position, so loading sets it without a
            // list lookup.
            addText(object, "FileNode_3", card.getPickerTitle("FileNode_3"), allocator);
            break;
        }
        case 37:
            addText(object, "FileNode_3", colourMode(card), allocator);
            saveVariable(card, "FileNode_2", object, allocator);
            saveSensor(card, object, allocator);
            break;
        case 50:
        case 51:
            saveVariable(card, "FileNode_1", object, allocator);
            break;
        case 52:
        case 53:
        case 55:
            for (const char* picker : {"FileNode_2", "FileNode_3", "FileNode_4"}) {
                saveVariable(card, picker, object, allocator);
            }
            saveSensor(card, object, allocator);
            break;
        case 54:
            for (const char* node : {"Node_1", "Node_2", "Node_3"}) {
                // The member name is a temporary string; that suffices because addText copies it
                // into the allocator.
                addText(object, ("TextField_" + std::string(node)).c_str(), card.getFieldText(node),
                        allocator);
            }
            saveSensor(card, object, allocator);
            break;
        default:  // 40-46, 48, 49
            saveVariable(card, "FileNode_1", object, allocator);
            saveSensor(card, object, allocator);
            break;
    }
}

void loadSensorCard(ElementUnit& card, const rapidjson::Value& object) {
    const int index = card.getIndex();
    switch (index) {
        case 36: {
            loadVariable(card, "FileNode_2", object);
            loadListEntry(card, "FileNode_1", CardTexts::current().timerNames, textOf(object, "FileNode_1"));
            if (const char* unit = textOf(object, "FileNode_3")) card.setPickerTitle("FileNode_3", unit);
            const auto on = object.FindMember("isOn");
            if (on != object.MemberEnd()) {
                if (engine::ui::ControlSwitch* onOff = card.getOnOffSwitch()) {
                    // A value that is not a boolean turns the switch off, whereas a missing member
                    // leaves it alone.
                    onOff->setOn(on->value.IsBool() && on->value.GetBool());
                }
            }
            break;
        }
        case 37:
            if (const char* mode = textOf(object, "FileNode_3")) {
                const long position = cardtext::leadingInt(mode);
                loadListEntry(card, "FileNode_3", CardTexts::current().colorSensorTypeNames, mode);
                // The caption follows the stored number alone: 0 shows "SensorColorName", any
                // other "ColorSensorRange", even if the number lies outside the list and the
                // picker keeps its title.
                cardfaces::setCaption(card, "Text_2",
                                      CultrureService::getInstance()->getString(
                                          position == 0 ? "SensorColorName" : "ColorSensorRange"));
            }
            loadVariable(card, "FileNode_2", object);
            loadSensor(card, object);
            break;
        case 52:
        case 53:
        case 55:
            for (const char* picker : {"FileNode_2", "FileNode_3", "FileNode_4"}) {
                loadVariable(card, picker, object);
            }
            loadSensor(card, object);
            break;
        case 54:
            for (const char* node : {"Node_1", "Node_2", "Node_3"}) {
                // The text points into the JSON value, so it outlives the temporary member name.
                if (const char* text = textOf(object, ("TextField_" + std::string(node)).c_str())) {
                    card.setFieldText(text, node);
                }
            }
            loadSensor(card, object);
            break;
        default:  // 16, 40-46, 48-51
            loadVariable(card, "FileNode_1", object);
            // Cards 16, 50 and 51 are saved without a sensor member, so none is looked for.
            if (index != 16 && index != 50 && index != 51) loadSensor(card, object);
            break;
    }
}

}  // namespace

std::vector<CardFamilyRow> sensorCardRows() {
    std::vector<CardFamilyRow> rows;
    for (int index : {16, 36, 37, 40, 41, 42, 43, 44, 45, 46, 48, 49, 50, 51, 52, 53, 54, 55}) {
        // The null condition means that one of these cards in a centre slot yields no condition
        // statement. An index added here without its own cases falls into the three default
        // branches.
        rows.push_back({index, emitSensorCard, nullptr, saveSensorCard, loadSensorCard});
    }
    return rows;
}
