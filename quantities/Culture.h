#pragma once

#include <string>
#include <string_view>

namespace Mensurae {

// What a culture writes numbers with. Digits are always 0-9.
struct NumberSymbols {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string minusSign = "-";
    std::string nan = "NaN";
    std::string infinity = "Infinity";
    int primaryGroupSize = 3;    // digits in the group next to the decimal separator; 0: no grouping
    int secondaryGroupSize = 3;  // digits in every group further left (2 in Indian grouping)
};

// The culture numbers are formatted in. It starts as the process's locale (LC_ALL, then LC_NUMERIC, then
// LANG; "C", "POSIX" or nothing mean the invariant culture) and can be switched by locale name. The symbols
// are read from the locale data once per locale, so formatting a number never consults it.
class Culture {
  public:
    // "en-US", "de_DE.UTF-8", ...; "" is the invariant culture.
    static void SetCurrent(std::string_view localeName);
    // Reads the environment again, as at start-up.
    static void SetCurrentFromEnvironment();
    static const NumberSymbols& Current();
    static const NumberSymbols& Invariant();
};

}  // namespace Mensurae
