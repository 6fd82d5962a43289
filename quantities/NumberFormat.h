#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "quantities/Culture.h"
#include "quantities/DecimalDigits.h"

namespace Mensurae {

// A number format pattern:
//   "" (general)  up to 15 significant digits, exponent form from 1E+15 and at 1E-05 and below;
//   "N0".."N9"    grouped, with exactly that many decimals;
//   "0", "00", ...  an integer left-padded with zeros to at least that many digits, not grouped;
//   "#"           an integer without leading zeros; a value that rounds to 0 gives no text.
// Any other pattern is rejected with a MensuraException that quotes it.
struct NumberPattern {
    enum class Kind { General, Grouped, ZeroPadded, Optional };
    Kind kind = Kind::General;
    int digits = 0;  // decimals of Grouped, minimum digits of ZeroPadded

    static NumberPattern Parse(std::string_view pattern);
    int Decimals() const { return kind == Kind::Grouped ? digits : 0; }
};

// A number laid out for writing in a culture. The length is known before anything is written, so callers
// build their text in a string sized once.
class NumberText {
  public:
    NumberText(double value, NumberPattern pattern, const NumberSymbols& symbols);

    std::size_t Size() const;
    char* WriteTo(char* out) const;

  private:
    template <class Sink>
    void Emit(Sink& sink) const;
    template <class Sink>
    void EmitFixed(Sink& sink) const;
    template <class Sink>
    void EmitExponent(Sink& sink) const;
    int IntegerDigits() const;
    bool GroupAfter(int exponent) const;

    const NumberSymbols& symbols;
    NumberPattern pattern;
    DecimalDigits number;
    double value;
};

// The number in the current culture, followed directly by `name`.
std::string FormatNumberWithName(double value, std::string_view pattern, std::string_view name);

// The value as the pattern writes it, read back: 15 significant digits, then rounded half away from zero to
// the pattern's decimals. Infinities and NaN pass unchanged; a rounding beyond the double range gives the
// largest double.
double RoundLikePattern(double value, std::string_view pattern);

}  // namespace Mensurae
