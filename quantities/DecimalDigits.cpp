#include "quantities/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Mensurae {
namespace {

// Reads the scientific text "d.ddde±xx" into digits and point position; returns false when it has more
// digits than fit.
bool ReadScientific(const char* text, const char* end, DecimalDigits& out) {
    // Counted in a local: stores through char pointers may alias out.count, which would reload it per digit.
    int count = 0;
    const char* at = text;
    for (; at != end && *at != 'e'; ++at) {
        if (*at == '.') continue;
        if (count == DecimalDigits::MaxDigits) return false;
        out.digits[count++] = *at;
    }
    int exponent = 0;
    if (at != end) std::from_chars(at + (at[1] == '+' ? 2 : 1), end, exponent);
    out.count = count;
    out.pointPosition = exponent + 1;
    return true;
}

}  // namespace

DecimalDigits DecimalDigits::Of(double finiteValue) {
    DecimalDigits result;
    result.negative = std::signbit(finiteValue);
    if (finiteValue == 0) return result;
    const double magnitude = std::fabs(finiteValue);
    char text[32];
    // For a normal double, the shortest text that reads back as the value is the 15-digit rounding whenever
    // it has at most 15 digits: the value then lies within half a unit of its 15th digit. Longer texts, and
    // subnormal values whose spacing is wider than that, are rounded anew.
    auto written = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    if (!std::isnormal(magnitude) || !ReadScientific(text, written.ptr, result)) {
        written =
            std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, MaxDigits - 1);
        ReadScientific(text, written.ptr, result);
    }
    result.DropTrailingZeros();
    return result;
}

char DecimalDigits::DigitAt(int exponent) const {
    const int index = pointPosition - 1 - exponent;
    return index >= 0 && index < count ? digits[index] : '0';
}

void DecimalDigits::RoundToDecimals(int decimals) {
    const int kept = pointPosition + decimals;
    if (kept >= count) return;
    if (kept < 0) {
        count = 0;
        return;
    }
    const bool roundUp = digits[kept] >= '5';
    count = kept;
    if (!roundUp) {
        DropTrailingZeros();
        return;
    }
    int at = kept - 1;
    while (at >= 0 && digits[at] == '9')
        --at;
    if (at < 0) {
        // Every kept digit was 9 (or none was kept): the value becomes one unit of the next higher place.
        digits[0] = '1';
        count = 1;
        pointPosition += 1;
        return;
    }
    ++digits[at];
    count = at + 1;
}

double DecimalDigits::ToDouble() const {
    if (IsZero()) return negative ? -0.0 : 0.0;
    char text[40] = "0.";
    char* end = text + 2;
    for (int i = 0; i < count; ++i)
        *end++ = digits[i];
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, pointPosition).ptr;
    double value = 0;
    std::from_chars(text, end, value);
    return negative ? -value : value;
}

void DecimalDigits::DropTrailingZeros() {
    while (count > 0 && digits[count - 1] == '0')
        --count;
}

}  // namespace Mensurae
