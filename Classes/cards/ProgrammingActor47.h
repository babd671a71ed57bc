#pragma once

#include <functional>

#include "cards/BaseProgrammingActor.h"

class ElementUnit;

// The binder of the melody card: its melody text (empty for a new card) and the
// "Button_1" that opens the melody editor for the card. The editor is a screen, so it is
// reached through a hook its room sets at start-up.
class ProgrammingActor47 : public BaseProgrammingActor {
public:
    using Opener = std::function<void(ElementUnit* card)>;

    ProgrammingActor47() : BaseProgrammingActor(47) {}

    // Gives the card's "Button_1" the tap that opens the editor and empties the melody.
    void initWithNode(ElementUnit& card);

    // Opens the melody editor for a card; unset, a tap does nothing.
    static Opener& openEditorHook();
};
