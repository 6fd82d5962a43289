#include "quantities/NumberParse.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "quantities/FloatText.h"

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

// The number's text without white space and without a "+" sign: [-]digits[.digits][(e|E)[sign]digits].
struct Token {
    const char* begin = nullptr;
    const char* end = nullptr;
    bool negative = false;
    bool groupSeparators = false;
};

class Scanner {
  public:
    explicit Scanner(std::string_view text) : at(text.data()), end(text.data() + text.size()) {}

    const char* Position() const { return at; }
    bool AtEnd() const { return at == end; }
    bool Take(char c) {
        if (at == end || *at != c) return false;
        ++at;
        return true;
    }
    bool TakeDigit() {
        if (at == end || !IsDigit(*at)) return false;
        ++at;
        return true;
    }
    void SkipWhite() {
        while (at != end && IsWhite(*at))
            ++at;
    }
    void Rewind(const char* position) { at = position; }

  private:
    const char* at;
    const char* end;
};

bool TakeExponent(Scanner& scanner) {
    const char* start = scanner.Position();
    if (!scanner.Take('e') && !scanner.Take('E')) return false;
    if (!scanner.Take('-')) scanner.Take('+');
    if (!scanner.TakeDigit()) {
        scanner.Rewind(start);
        return false;
    }
    while (scanner.TakeDigit()) {
    }
    return true;
}

bool Scan(std::string_view text, Token& token) {
    Scanner scanner(text);
    scanner.SkipWhite();
    const char* signStart = scanner.Position();
    token.negative = scanner.Take('-');
    if (!token.negative) scanner.Take('+');
    token.begin = token.negative ? signStart : scanner.Position();
    bool anyDigit = false;
    // Group separators are allowed anywhere among the integer digits once the first digit is read.
    for (;;) {
        if (scanner.TakeDigit()) {
            anyDigit = true;
        } else if (anyDigit && scanner.Take(',')) {
            token.groupSeparators = true;
        } else {
            break;
        }
    }
    if (scanner.Take('.')) {
        while (scanner.TakeDigit())
            anyDigit = true;
    }
    if (!anyDigit) return false;
    TakeExponent(scanner);
    token.end = scanner.Position();
    scanner.SkipWhite();
    return scanner.AtEnd();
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
    // The power of ten that the written digits, read as an integer, are to be multiplied by, before the
    // number's own exponent and decimals.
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

std::int64_t ReadSaturatedExponent(const char* at, const char* end) {
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+') ++at;
    std::int64_t magnitude = 0;
    for (; at != end; ++at)
        magnitude = std::min<std::int64_t>(magnitude * 10 + (*at - '0'), 10 * ExponentLimit);
    return negative ? -magnitude : magnitude;
}

// Rewrites the token as plain digits and an exponent, without group separators and with any length of
// digits summed up, and reads that; the order of magnitude then tells overflow from underflow.
NumberParseResult ReadNormalized(const Token& token, double& value) {
    Mantissa mantissa;
    std::int64_t decimals = 0;
    std::int64_t exponent = 0;
    bool inFraction = false;
    for (const char* at = token.begin + (token.negative ? 1 : 0); at != token.end; ++at) {
        if (*at == 'e' || *at == 'E') {
            exponent = ReadSaturatedExponent(at + 1, token.end);
            break;
        }
        if (*at == '.') inFraction = true;
        if (!IsDigit(*at)) continue;
        mantissa.Add(*at);
        if (inFraction) ++decimals;
    }
    if (mantissa.IsZero()) {
        value = token.negative ? -0.0 : 0.0;
        return NumberParseResult::Ok;
    }
    const std::int64_t shift =
        std::clamp(exponent - decimals + mantissa.Shift(), -ExponentLimit, ExponentLimit);
    char normalized[KeptDigits + 32];
    char* end = normalized;
    if (token.negative) *end++ = '-';
    end = mantissa.WriteTo(end);
    *end++ = 'e';
    end = std::to_chars(end, normalized + sizeof normalized, shift).ptr;
    if (FloatFromChars(normalized, end, value).ec != std::errc::result_out_of_range)
        return NumberParseResult::Ok;
    // Only the order of magnitude tells a number too large from one too small for a double.
    if (shift + mantissa.Length() > 0) return NumberParseResult::OutOfRange;
    value = token.negative ? -0.0 : 0.0;
    return NumberParseResult::Ok;
}

}  // namespace

NumberParseResult ParseInvariantNumber(std::string_view text, double& value) {
    // Plain number text ("1.5", "-2e3") is exactly what FloatFromChars reads, less its "inf" and "nan": when
    // it reads the whole text and the text starts like a number, nothing else needs looking at.
    const std::string_view digits = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
    if (!digits.empty() && (IsDigit(digits.front()) || digits.front() == '.')) {
        const auto result = FloatFromChars(text.data(), text.data() + text.size(), value);
        if (result.ec == std::errc() && result.ptr == text.data() + text.size()) return NumberParseResult::Ok;
    }
    Token token;
    if (!Scan(text, token)) return NumberParseResult::NotANumber;
    if (!token.groupSeparators) {
        const auto result = FloatFromChars(token.begin, token.end, value);
        if (result.ec == std::errc() && result.ptr == token.end) return NumberParseResult::Ok;
    }
    return ReadNormalized(token, value);
}

}  // namespace Mensurae
