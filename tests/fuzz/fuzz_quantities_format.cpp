// Any double, written with every number pattern in several cultures and as every predefined compound: nothing
// fails, number text in the invariant culture reads back as the value rounded the way the pattern rounds, and
// no compound part shows a full unit of the part above it.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "quantities/Mensurae.h"

using namespace Mensurae;

namespace {

constexpr const char* Patterns[] = {"", "N0", "N1", "N2", "N5", "N9", "0", "00", "000", "#"};
constexpr const char* Locales[] = {"", "en-US", "de-DE", "fr-FR", "hi-IN", "sv-SE", "ar-EG"};

// The 15-digit rounding by another road than the formatter's: always through a 15-digit text.
double FifteenDigits(double value) {
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    double read = 0;
    std::from_chars(text, written.ptr, read);
    return read;
}

void CheckRoundTrip(double value, std::string_view pattern) {
    Culture::SetCurrent("");
    const std::string text = Mensura::FormatAs(Ratio(value), Ratio::RatioValue(), pattern, false, "");
    if (!std::isfinite(value) || text.empty()) return;
    const double expected = RoundLikePattern(value, pattern);
    Ratio parsed;
    // Rounded to 15 digits, the largest doubles are written as a number just beyond the range.
    if (!Ratio::TryParse(text, parsed) && std::abs(expected) == std::numeric_limits<double>::max()) return;
    if (parsed.BaseValue() != expected) std::abort();
    if (pattern.empty() && expected != FifteenDigits(value)) std::abort();
}

// Reads the whole numbers of the text, in order, and checks every one after the first is below `limit`.
void CheckPartsBelow(const std::string& text, double limit) {
    bool first = true;
    for (std::size_t at = text.find_first_of("0123456789"); at != std::string::npos;
         at = text.find_first_of("0123456789", at)) {
        double part = 0;
        const auto read = std::from_chars(text.data() + at, text.data() + text.size(), part);
        if (!first && part >= limit) std::abort();
        first = false;
        at = read.ptr - text.data();
    }
}

void CheckCompounds(double value) {
    Culture::SetCurrent("");
    const std::string feet = Mensura::FormatCompound(Distance(value), Distance::FeetInches());
    const std::string clock = Mensura::FormatCompound(Time(value), Time::HourMinuteSecond());
    Mensura::FormatCompound(Time(value), Time::HourMinuteSecond_Symbol());
    Mensura::FormatCompound(Time(value), Time::StopWatch());
    Mensura::FormatCompound(Angle(value), Angle::DegreeMinSec());
    if (!std::isfinite(value) || std::abs(value) > 1e9) return;
    if (feet.find('\'') != std::string::npos) CheckPartsBelow(feet, 12);
    CheckPartsBelow(clock, 60);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double value = 0;
    if (size < sizeof value + 2) return 0;
    std::memcpy(&value, data, sizeof value);
    const char* pattern = Patterns[data[sizeof value] % std::size(Patterns)];
    const char* locale = Locales[data[sizeof value + 1] % std::size(Locales)];

    Culture::SetCurrent(locale);
    Mensura::FormatAuto(Distance(value), pattern, false);
    Mensura::FormatAuto(Distance(value), pattern, true, UnitGroup::Imperial());
    QVector3<Distance>(value, -value, value / 3).FormatAuto(pattern, false);
    CheckRoundTrip(value, pattern);
    CheckCompounds(value);
    return 0;
}
