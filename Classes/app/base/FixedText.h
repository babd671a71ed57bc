#pragma once
// Number texts: written with a fixed count of decimals, as "%.Nf" writes them, and read
// back as atof reads them.
#include <string>

namespace fixedtext {

// The same text snprintf("%.*f") gives: ties to even on the exact value,
// "-0.0" for a small negative.
std::string format(double value, int decimals);

// What std::atof reads from the text (0 when it starts with no number).
double parse(const std::string& text);

}  // namespace fixedtext
