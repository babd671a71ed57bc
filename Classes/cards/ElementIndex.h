#pragma once

// The card index: 1 to 55 the cards of the palettes, 1000 the custom-variable card, 1001 the
// custom-colour card; 0 for a card not built yet. Card documents store it as this number.
using eElementIndex = int;
