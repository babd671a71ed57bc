#pragma once
// A card program of the first-generation card editor, written in a picture table's label and
// drawn as the cards a child lays (a lesson's task picture shows the program its level checks).
// The label lists card indices from the top down, blank-separated; a card's condition slot
// follows it in parentheses and each of its bracket mouths in square brackets:
//   1 17 17 5(18)[21][21]   the start card, two variable cards, then an if-else card comparing
//                           two variables, a sound card in each of its mouths
// The picture carries no words: each card is its family's colour with its kind's symbol.
#include <optional>
#include <string>
#include <vector>

#include "PictureTable.h"

typedef struct _cairo cairo_t;

namespace skin {

struct ChainCard {
    int index = 0;
    std::vector<ChainCard> slot;                 // the condition card, for a card with a slot
    std::vector<std::vector<ChainCard>> mouths;  // the chains in its brackets, in order
};

class CardChain {
public:
    // Reads a chain; on a slip, false with what is wrong in `error`: text that is no chain, a
    // card without a picture, a slot or mouths where the card has none (or missing where it has
    // them), a condition card outside a slot, a card below one that takes none below it.
    static bool parse(const std::string& text, std::vector<ChainCard>* cards, std::string* error);

    // Draws the chain as large as fits the picture, centred on a rounded ground of `ground`
    // edged with `edge` (either may be absent). A chain that cannot be read draws nothing.
    static void paint(cairo_t* cr, double width, double height, const std::optional<Rgb>& ground,
                      const std::optional<Rgb>& edge, const std::string& text);
};

}  // namespace skin
