#pragma once
// A number as text with a fixed count of decimals, as "%.Nf" writes it.
#include <string>

namespace fixedtext {

// The same text snprintf("%.*f") gives: ties to even on the exact value,
// "-0.0" for a small negative.
std::string format(double value, int decimals);

}  // namespace fixedtext
