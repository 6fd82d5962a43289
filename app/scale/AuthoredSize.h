#pragma once
// A size as the catalog writes it: a length in the unit its source uses ("100000 ly", "12742 km",
// "1.7 fm", "93e9 ly"), read with the units library. The number's significant digits are kept too, so that a
// label never claims more precision than the source gave.
#include <optional>
#include <string_view>

namespace app {

struct AuthoredSize {
    double metres = 0;
    // Significant digits of the written number: "100000" has one, "152000" three, "1.70" three.
    int significantDigits = 0;

    // The size a text gives, or nothing when it is no positive, finite length.
    static std::optional<AuthoredSize> Parse(std::string_view text);
    // The significant digits of a plain number ("0.0081" two, "6.0" two, "93e9" two); 0 when none.
    static int SignificantDigits(std::string_view number);
};

}  // namespace app
