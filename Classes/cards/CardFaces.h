#pragma once

#include <memory>
#include <string>

class BaseProgrammingActor;
class ElementUnit;

// The faces of the cards: what each card index carries beyond its layout's pictures,
// texts and choosers (number fields, dials, colour pickers, toggles), the choosers'
// texts the layout cannot name by key, the row the widgets stand in, the texts of the
// card's labels and its binder. Widgets the layout already holds are kept.
namespace cardfaces {

// Builds the widgets of `card` (whose index is set) in its layout root and makes its
// binder in `actor` (none for cards without one).
void build(ElementUnit& card, std::unique_ptr<BaseProgrammingActor>& actor);

// Shows `words` in the caption `name` of `card`; the body grows to hold a caption that
// would reach past its end (it does not narrow again).
void setCaption(ElementUnit& card, const char* name, const std::string& words);

// The text key of a card's title "Text_1", or null.
const char* titleKey(int index);

}  // namespace cardfaces
