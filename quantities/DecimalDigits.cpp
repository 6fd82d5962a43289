#include "quantities/DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "quantities/FloatText.h"

namespace Mensurae {
namespace {

// Reads the scientific text "d.ddde±xx" (or "de±xx") of at most 17 digits into digits and point position.
void ReadScientific(const char* text, const char* end, DecimalDigits& out) {
    const char* exponent = std::find(text, end, 'e');
    const long count = exponent - text > 1 ? exponent - text - 1 : 1;
    out.digits[0] = text[0];
    if (count > 1) std::copy(text + 2, exponent, out.digits + 1);
    out.count = static_cast<int>(count);
    int power = 0;
    std::from_chars(exponent + (exponent[1] == '+' ? 2 : 1), end, power);
    out.pointPosition = power + 1;
}

}  // namespace

DecimalDigits DecimalDigits::Of(double finiteValue) {
    DecimalDigits result;
    result.negative = std::signbit(finiteValue);
    if (finiteValue == 0) return result;
    const double magnitude = std::fabs(finiteValue);
    char text[32];
    // Start from the shortest text that reads back as the value. With 15 digits or fewer it is the value's
    // 15-digit rounding, as a normal double lies closer to it than half a step of the 15th digit. With 16 or
    // 17 it rounds to the value's 15 digits as well: a rounding boundary between the two would have been a
    // closer 16-digit text than the one chosen. Only when the text is that boundary itself, halfway at the
    // 16th digit, does the exact value have to tell the way; and subnormal values, spaced wider than 15
    // digits resolve, are always rounded from the exact value.
    auto written = FloatToCharsScientific(text, text + sizeof text, magnitude);
    ReadScientific(text, written.ptr, result);
    const bool tie = result.count == MaxDigits + 1 && result.digits[MaxDigits] == '5';
    if (!std::isnormal(magnitude) || tie) {
        written =
            FloatToChars(text, text + sizeof text, magnitude, std::chars_format::scientific, MaxDigits - 1);
        ReadScientific(text, written.ptr, result);
    }
    result.RoundToDecimals(MaxDigits - result.pointPosition);
    result.DropTrailingZeros();
    return result;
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
    // Near the top of the range the 15-digit rounding can exceed the largest double (1.79769313486232E+308):
    // it reads as that largest double, the closest one there is.
    if (FloatFromChars(text, end, value).ec == std::errc::result_out_of_range) {
        value = std::numeric_limits<double>::max();
    }
    return negative ? -value : value;
}

void DecimalDigits::DropTrailingZeros() {
    while (count > 0 && digits[count - 1] == '0')
        --count;
}

}  // namespace Mensurae
