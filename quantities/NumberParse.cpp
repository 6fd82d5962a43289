#include "quantities/NumberParse.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace Mensurae {
namespace {

// More significant digits than a double can ever need to round correctly (767); the digits beyond are
// summed up in one sticky digit, so any length of input reads in a fixed buffer.
constexpr int KeptDigits = 800;
// Beyond this decimal exponent every double overflows or underflows, whatever the digits.
constexpr std::int64_t ExponentLimit = 100000;

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal digits of a number, leading zeros dropped, at most KeptDigits of them plus a sticky digit.
class Mantissa {
  public:
    void Add(char digit) {
        if (count == 0 && digit == '0') return;
        if (count < KeptDigits) {
            digits[count++] = digit;
        } else {
            ++dropped;
            sticky = sticky || digit != '0';
        }
    }
    // Exponent to apply to the kept digits read as an integer, given the exponent of the last digit added.
    std::int64_t Shift() const { return dropped - (sticky ? 1 : 0); }
    bool IsZero() const { return count == 0; }
    int Length() const { return count + (sticky ? 1 : 0); }

    char* WriteTo(char* out) const {
        out = std::copy(digits, digits + count, out);
        if (sticky) *out++ = '1';
        return out;
    }

  private:
    char digits[KeptDigits];
    int count = 0;
    std::int64_t dropped = 0;
    bool sticky = false;
};

class Scanner {
  public:
    explicit Scanner(std::string_view text) : at(text.data()), end(text.data() + text.size()) {}

    bool AtEnd() const { return at == end; }
    char Peek() const { return at == end ? '\0' : *at; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++at;
        return true;
    }
    void SkipWhite() {
        while (at != end && IsWhite(*at))
            ++at;
    }
    const char* Position() const { return at; }
    void Rewind(const char* position) { at = position; }

  private:
    const char* at;
    const char* end;
};

// Reads digits, saturating far beyond any exponent a double can take.
bool ReadExponent(Scanner& scanner, std::int64_t& exponent) {
    const bool negative = scanner.Take('-');
    if (!negative) scanner.Take('+');
    if (!IsDigit(scanner.Peek())) return false;
    std::int64_t magnitude = 0;
    while (IsDigit(scanner.Peek())) {
        const char digit = scanner.Peek();
        scanner.Take(digit);
        magnitude = std::min<std::int64_t>(magnitude * 10 + (digit - '0'), 10 * ExponentLimit);
    }
    exponent = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

NumberParseResult ParseInvariantNumber(std::string_view text, double& value) {
    Scanner scanner(text);
    scanner.SkipWhite();
    const bool negative = scanner.Take('-');
    if (!negative) scanner.Take('+');

    Mantissa mantissa;
    bool anyDigit = false;
    std::int64_t decimals = 0;
    // Group separators are allowed anywhere among the integer digits once the first digit is read.
    while (IsDigit(scanner.Peek()) || (anyDigit && scanner.Peek() == ',')) {
        const char c = scanner.Peek();
        scanner.Take(c);
        if (c == ',') continue;
        mantissa.Add(c);
        anyDigit = true;
    }
    if (scanner.Take('.')) {
        while (IsDigit(scanner.Peek())) {
            const char c = scanner.Peek();
            scanner.Take(c);
            mantissa.Add(c);
            ++decimals;
            anyDigit = true;
        }
    }
    if (!anyDigit) return NumberParseResult::NotANumber;

    std::int64_t exponent = 0;
    const char* beforeExponent = scanner.Position();
    if ((scanner.Take('e') || scanner.Take('E')) && !ReadExponent(scanner, exponent))
        scanner.Rewind(beforeExponent);
    scanner.SkipWhite();
    if (!scanner.AtEnd()) return NumberParseResult::NotANumber;

    if (mantissa.IsZero()) {
        value = negative ? -0.0 : 0.0;
        return NumberParseResult::Ok;
    }
    const std::int64_t shift =
        std::clamp(exponent - decimals + mantissa.Shift(), -ExponentLimit, ExponentLimit);
    char normalized[KeptDigits + 32];
    char* end = normalized;
    if (negative) *end++ = '-';
    end = mantissa.WriteTo(end);
    *end++ = 'e';
    end = std::to_chars(end, normalized + sizeof normalized, shift).ptr;

    const auto [ptr, error] = std::from_chars(normalized, end, value);
    if (error == std::errc::result_out_of_range) {
        // Only the order of magnitude tells a number too large from one too small for a double.
        if (shift + mantissa.Length() > 0) return NumberParseResult::OutOfRange;
        value = negative ? -0.0 : 0.0;
    }
    return NumberParseResult::Ok;
}

}  // namespace Mensurae
