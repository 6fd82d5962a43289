#pragma once

#include <string_view>

namespace Mensurae {

enum class NumberParseResult { Ok, NotANumber, OutOfRange };

// Reads a number in the invariant culture: optional white space, an optional sign, digits that may carry ","
// group separators, an optional "." with decimals, an optional exponent ("e" or "E", an optional sign,
// digits), optional white space. A number too large for a double is out of range; one too small for a
// double reads as zero. Allocates nothing.
NumberParseResult ParseInvariantNumber(std::string_view text, double& value);

}  // namespace Mensurae
