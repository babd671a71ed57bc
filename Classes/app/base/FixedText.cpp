#include "app/base/FixedText.h"

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <limits>

namespace fixedtext {

std::string format(double value, int decimals) {
    // Every block redraws its numbers on each change, and printf's general
    // conversion costs more than the rest of the redraw. With a 64-bit
    // mantissa a double times 100 is exact (53 + 7 bits), and rounding that
    // to an integer in the current mode is what printf does. llrintl rounds
    // so and gives the integer at once (below 1e17, well inside 2^63).
    constexpr bool exactScale = std::numeric_limits<long double>::digits >= 64;
    if (exactScale && decimals >= 0 && decimals <= 2 && std::isfinite(value) && std::fabs(value) < 1e15) {
        static const long double kScale[] = {1.0L, 10.0L, 100.0L};
        // Signed, so that the directed modes round as printf rounds negatives.
        const long long rounded = std::llrintl(static_cast<long double>(value) * kScale[decimals]);
        auto units = static_cast<unsigned long long>(rounded < 0 ? -rounded : rounded);
        char digits[32];
        int n = 0;
        for (int i = 0; i < decimals; ++i) {
            digits[n++] = static_cast<char>('0' + units % 10);
            units /= 10;
        }
        if (decimals > 0) digits[n++] = '.';
        do {
            digits[n++] = static_cast<char>('0' + units % 10);
            units /= 10;
        } while (units != 0);
        std::string text;
        text.reserve(static_cast<std::size_t>(n) + 1);
        if (std::signbit(value)) text.push_back('-');
        while (n > 0) text.push_back(digits[--n]);
        return text;
    }
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

double parse(const std::string& text) {
    // Blocks read their number texts on every redraw. A plain decimal, the
    // usual text, is read by from_chars, which rounds as strtod does; spaces,
    // a plus sign, hexadecimal, words and values out of range go to atof.
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* digits = begin != end && *begin == '-' ? begin + 1 : begin;
    const bool plain = digits != end && ((*digits >= '0' && *digits <= '9') || *digits == '.') &&
                       !(digits + 1 < end && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'));
    if (plain) {
        double value = 0.0;
        const std::from_chars_result read = std::from_chars(begin, end, value);
        if (read.ec == std::errc()) return value;
    }
    return std::atof(text.c_str());
}

}  // namespace fixedtext
