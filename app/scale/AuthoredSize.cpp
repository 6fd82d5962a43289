#include "app/scale/AuthoredSize.h"

#include <cmath>

#include "quantities/Distance.h"

namespace app {

int AuthoredSize::SignificantDigits(std::string_view number) {
    const size_t exponent = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, exponent);
    const bool hasPoint = mantissa.find('.') != std::string_view::npos;
    int digits = 0;
    int trailingZeros = 0;
    bool leading = true;
    for (char c : mantissa) {
        if (c < '0' || c > '9') continue;
        if (leading && c == '0') continue;
        leading = false;
        ++digits;
        trailingZeros = c == '0' ? trailingZeros + 1 : 0;
    }
    // Without a decimal point the zeros that end a whole number only place it ("100000"); after a point
    // they were written on purpose ("1.70").
    return hasPoint ? digits : digits - trailingZeros;
}

std::optional<AuthoredSize> AuthoredSize::Parse(std::string_view text) {
    Mensurae::Distance length;
    if (!Mensurae::Distance::TryParse(text, length)) return std::nullopt;
    const double metres = length.BaseValue();
    if (!std::isfinite(metres) || metres <= 0) return std::nullopt;
    const size_t start = text.find_first_not_of(' ');
    const size_t end = text.find(' ', start);
    return AuthoredSize{metres, SignificantDigits(text.substr(start, end - start))};
}

}  // namespace app
