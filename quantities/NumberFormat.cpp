#include "quantities/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "quantities/MensuraException.h"

namespace Mensurae {
namespace {

struct Counter {
    std::size_t size = 0;
    void Put(std::string_view text) { size += text.size(); }
    void Put(char) { ++size; }
};

struct Writer {
    char* out;
    void Put(std::string_view text) { out = std::copy(text.begin(), text.end(), out); }
    void Put(char c) { *out++ = c; }
};

}  // namespace

NumberPattern NumberPattern::Parse(std::string_view pattern) {
    if (pattern.empty()) return {};
    if (pattern.size() == 2 && pattern[0] == 'N' && pattern[1] >= '0' && pattern[1] <= '9') {
        return {Kind::Grouped, pattern[1] - '0'};
    }
    if (pattern == "#") return {Kind::Optional, 0};
    if (pattern.find_first_not_of('0') == std::string_view::npos) {
        return {Kind::ZeroPadded, static_cast<int>(pattern.size())};
    }
    throw MensuraException("Unsupported number format \"" + std::string(pattern) + "\".");
}

NumberText::NumberText(double value, NumberPattern pattern, const NumberSymbols& symbols)
    : symbols(symbols), pattern(pattern), value(value) {
    if (!std::isfinite(value)) return;
    number = DecimalDigits::Of(value);
    if (pattern.kind != NumberPattern::Kind::General) number.RoundToDecimals(pattern.Decimals());
}

std::size_t NumberText::Size() const {
    Counter counter;
    Emit(counter);
    return counter.size;
}

char* NumberText::WriteTo(char* out) const {
    Writer writer{out};
    Emit(writer);
    return writer.out;
}

template <class Sink>
void NumberText::Emit(Sink& sink) const {
    if (std::isnan(value)) return sink.Put(symbols.nan);
    // A value that rounds to zero is written without a sign.
    const bool negative = std::isinf(value) ? value < 0 : number.negative && !number.IsZero();
    if (negative) sink.Put(symbols.minusSign);
    if (std::isinf(value)) return sink.Put(symbols.infinity);
    const int exponent = number.pointPosition - 1;
    const bool exponentForm = pattern.kind == NumberPattern::Kind::General && !number.IsZero() &&
                              (exponent >= 15 || exponent <= -5);
    exponentForm ? EmitExponent(sink) : EmitFixed(sink);
}

template <class Sink>
void NumberText::EmitFixed(Sink& sink) const {
    for (int exponent = IntegerDigits() - 1; exponent >= 0; --exponent) {
        sink.Put(number.DigitAt(exponent));
        if (GroupAfter(exponent)) sink.Put(symbols.groupSeparator);
    }
    const int decimals = pattern.kind == NumberPattern::Kind::General
                             ? std::max(number.count - number.pointPosition, 0)
                             : pattern.Decimals();
    if (decimals > 0) sink.Put(symbols.decimalSeparator);
    for (int exponent = -1; exponent >= -decimals; --exponent)
        sink.Put(number.DigitAt(exponent));
}

template <class Sink>
void NumberText::EmitExponent(Sink& sink) const {
    sink.Put(number.digits[0]);
    if (number.count > 1) sink.Put(symbols.decimalSeparator);
    for (int i = 1; i < number.count; ++i)
        sink.Put(number.digits[i]);
    const int exponent = number.pointPosition - 1;
    sink.Put('E');
    exponent < 0 ? sink.Put(symbols.minusSign) : sink.Put('+');
    const int magnitude = std::abs(exponent);
    if (magnitude >= 100) sink.Put(static_cast<char>('0' + magnitude / 100));
    sink.Put(static_cast<char>('0' + magnitude / 10 % 10));
    sink.Put(static_cast<char>('0' + magnitude % 10));
}

int NumberText::IntegerDigits() const {
    const int significant = std::max(number.pointPosition, 0);
    switch (pattern.kind) {
        case NumberPattern::Kind::Optional:
            return significant;
        case NumberPattern::Kind::ZeroPadded:
            return std::max(significant, pattern.digits);
        default:
            return std::max(significant, 1);
    }
}

// Whether a group separator follows the integer digit standing for 10 to the power `exponent`.
bool NumberText::GroupAfter(int exponent) const {
    const int primary = symbols.primaryGroupSize;
    if (pattern.kind != NumberPattern::Kind::Grouped || primary <= 0 || exponent < primary) return false;
    return (exponent - primary) % std::max(symbols.secondaryGroupSize, 1) == 0;
}

std::string FormatNumberWithName(double value, std::string_view pattern, std::string_view name) {
    const NumberText number(value, NumberPattern::Parse(pattern), Culture::Current());
    std::string text(number.Size() + name.size(), '\0');
    std::copy(name.begin(), name.end(), number.WriteTo(text.data()));
    return text;
}

double RoundLikePattern(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return value;
    const NumberPattern parsed = NumberPattern::Parse(pattern);
    DecimalDigits number = DecimalDigits::Of(value);
    if (parsed.kind != NumberPattern::Kind::General) number.RoundToDecimals(parsed.Decimals());
    return number.ToDouble();
}

}  // namespace Mensurae
