#pragma once

#include <string>
#include <vector>

class ElementUnit;

// What every card with a sensor picker shares: the kinds it accepts, the gate on the
// app's sensor list and the choice of a sensor from the controller's register cards.
namespace cardsensors {

// The picker tag of the main controller itself (cards 48 and 49).
constexpr int MAIN_ENGINE_TAG = 666666;

// The kind texts ("0x%02x") a card accepts; empty for a card that accepts any kind.
const std::vector<std::string>& kindsOf(int index);
// The node of the card's sensor picker ("FileNodeSensor" or "FileNode_1"), "" for none.
const char* pickerOf(int index);
// False while the app has no sensor registered.
bool gateOpen();
// Gives the picker the first register card of an accepted kind; "sensorless" and -1
// when there is none.
void chooseFirst(ElementUnit* card);
// Restores a saved register id: the first register card with that id and an accepted
// kind wins; otherwise the picker keeps its choice.
void restore(ElementUnit* card, long registerId);

}  // namespace cardsensors
