// Any text given to Parse and TryParse of every quantity type: TryParse never throws and agrees with Parse,
// Parse throws nothing but its three documented errors, and a plain number reads as std::from_chars reads it.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "quantities/Mensurae.h"

using namespace Mensurae;

namespace {

bool SameValue(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <class T>
void Check(std::string_view text) {
    T tried(12345);
    const bool accepted = T::TryParse(text, tried);
    if (!accepted && !SameValue(tried.BaseValue(), 0.0)) std::abort();
    try {
        const T parsed = T::Parse(text);
        if (!accepted || !SameValue(parsed.BaseValue(), tried.BaseValue())) std::abort();
    } catch (const UnitNameNotFoundException&) {
        if (accepted) std::abort();
    } catch (const std::invalid_argument&) {
        if (accepted) std::abort();
    } catch (const std::out_of_range&) {
        if (accepted) std::abort();
    }
}

// Text made only of what std::from_chars reads (no sign "+", no group separator, no space) must read alike.
void CompareWithFromChars(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789.eE-") != std::string_view::npos) return;
    double expected = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
    const bool whole = end == text.data() + text.size();
    Distance parsed;
    bool accepted = false;
    bool overflow = false;
    try {
        parsed = Distance::Parse(text);
        accepted = true;
    } catch (const std::out_of_range&) {
        overflow = true;
    } catch (const std::invalid_argument&) {
    }
    if (!whole) {
        if (accepted || overflow) std::abort();
    } else if (error == std::errc::result_out_of_range) {
        // Too large must overflow; too small reads as zero.
        if (!overflow && !(accepted && parsed.BaseValue() == 0)) std::abort();
    } else if (!accepted || !SameValue(parsed.BaseValue(), expected)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check<Acceleration>(text);
    Check<Angle>(text);
    Check<Current>(text);
    Check<Distance>(text);
    Check<Mass>(text);
    Check<Ratio>(text);
    Check<Resistance>(text);
    Check<Temperature>(text);
    Check<Time>(text);
    Check<Velocity>(text);
    Check<Voltage>(text);
    CompareWithFromChars(text);
    return 0;
}
