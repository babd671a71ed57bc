/*
 * Ties the card's button to a shared hook that is read at tap time, so a hook set after the card
 * is built still works.
 */
#include "cards/ProgrammingActor47.h"

#include "cards/ElementUnit.h"
#include "engine/ui/Button.h"

void ProgrammingActor47::initWithNode(ElementUnit& card) {
    if (auto* open = dynamic_cast<engine::ui::Button*>(card.getElementNode()->getChildByName("Button_1"))) {
        ElementUnit* owner = &card;
        open->addClickEventListener([owner](engine::Ref*) {
            if (openEditorHook()) openEditorHook()(owner);
        });
    }
    setVectorStringData(std::string());
}

ProgrammingActor47::Opener& ProgrammingActor47::openEditorHook() {
    // Built on the first call and returned by reference for assignment.
    static Opener hook;
    return hook;
}
