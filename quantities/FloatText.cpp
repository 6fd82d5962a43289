#include "quantities/FloatText.h"

#if !defined(__cpp_lib_to_chars)
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#endif

namespace Mensurae {

#if defined(__cpp_lib_to_chars)

std::to_chars_result FloatToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}

std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}

std::to_chars_result FloatToCharsScientific(char* first, char* last, double value) {
    return std::to_chars(first, last, value, std::chars_format::scientific);
}

std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format,
                                  int precision) {
    return std::to_chars(first, last, value, format, precision);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

#else

namespace {

// Room for the longest fixed text a double can have with the largest precision callers ask for.
constexpr int kTextRoom = 400;

std::to_chars_result Copy(char* first, char* last, const char* text, size_t length) {
    if (static_cast<size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

template <class T>
T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// The fewest significant digits that read back as the value, as printf's "%.*e" writes them.
template <class T>
int ShortestScientific(T value, char (&text)[kTextRoom]) {
    const int most = std::numeric_limits<T>::max_digits10;
    for (int digits = 1;; ++digits) {
        const int length = std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        if (digits == most || ReadBack<T>(text) == value) return length;
    }
}

// The same digits written without an exponent: "1.25e+02" becomes "125", "1.5e-03" becomes "0.0015".
int FixedFromScientific(const char* scientific, int length, char (&fixed)[kTextRoom]) {
    const char* end = scientific + length;
    const char* e = std::find(scientific, end, 'e');
    const bool negative = scientific[0] == '-';
    std::string digits;
    for (const char* c = scientific + (negative ? 1 : 0); c < e; ++c)
        if (*c != '.') digits += *c;
    const int exponent = std::atoi(e + 1);
    std::string out = negative ? "-" : "";
    const int whole = exponent + 1;  // digits before the point
    if (whole <= 0) {
        out += "0." + std::string(static_cast<size_t>(-whole), '0') + digits;
    } else if (static_cast<size_t>(whole) >= digits.size()) {
        out += digits + std::string(static_cast<size_t>(whole) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(whole)) + "." + digits.substr(static_cast<size_t>(whole));
    }
    std::memcpy(fixed, out.data(), out.size());
    return static_cast<int>(out.size());
}

std::to_chars_result NonFinite(char* first, char* last, double value) {
    const char* text =
        std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (std::signbit(value) ? "-inf" : "inf");
    return Copy(first, last, text, std::strlen(text));
}

template <class T>
std::to_chars_result Shortest(char* first, char* last, T value) {
    if (!std::isfinite(value)) return NonFinite(first, last, value);
    char scientific[kTextRoom], fixed[kTextRoom];
    const int scientificLength = ShortestScientific(value, scientific);
    const int fixedLength = FixedFromScientific(scientific, scientificLength, fixed);
    // On a tie the fixed form wins.
    return fixedLength <= scientificLength
               ? Copy(first, last, fixed, static_cast<size_t>(fixedLength))
               : Copy(first, last, scientific, static_cast<size_t>(scientificLength));
}

bool StartsWithWord(const char* p, const char* last, const char* word) {
    const size_t length = std::strlen(word);
    if (static_cast<size_t>(last - p) < length) return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(p[i])) != word[i]) return false;
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where the number text starting at `first` ends, or nullptr when there is none; `nonZero` tells whether
// any digit of the mantissa is not 0.
const char* NumberEnd(const char* first, const char* last, bool& nonZero) {
    const char* p = first;
    int digits = 0;
    nonZero = false;
    for (; p < last && IsDigit(*p); ++p, ++digits)
        nonZero |= *p != '0';
    if (p < last && *p == '.')
        for (++p; p < last && IsDigit(*p); ++p, ++digits)
            nonZero |= *p != '0';
    if (digits == 0) return nullptr;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        if (q < last && IsDigit(*q)) {
            while (q < last && IsDigit(*q))
                ++q;
            p = q;
        }
    }
    return p;
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) ++p;
    const T sign = negative ? T(-1) : T(1);
    if (StartsWithWord(p, last, "inf")) {
        p += StartsWithWord(p, last, "infinity") ? 8 : 3;
        value = sign * std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (StartsWithWord(p, last, "nan")) {
        p += 3;
        const char* q = p;
        if (q < last && *q == '(') {
            for (++q; q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_'); ++q) {
            }
            if (q < last && *q == ')') p = q + 1;
        }
        value = std::copysign(std::numeric_limits<T>::quiet_NaN(), sign);
        return {p, std::errc()};
    }
    bool nonZero = false;
    const char* end = NumberEnd(p, last, nonZero);
    if (!end) return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    const T read = ReadBack<T>(text.c_str());
    const bool overflow = std::isinf(read);
    const bool underflow = read == 0 && nonZero;
    if (overflow || underflow) return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result FloatToChars(char* first, char* last, double value) {
    return Shortest(first, last, value);
}

std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return Shortest(first, last, value);
}

std::to_chars_result FloatToCharsScientific(char* first, char* last, double value) {
    if (!std::isfinite(value)) return NonFinite(first, last, value);
    char text[kTextRoom];
    const int length = ShortestScientific(value, text);
    return Copy(first, last, text, static_cast<size_t>(length));
}

std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format,
                                  int precision) {
    if (!std::isfinite(value)) return NonFinite(first, last, value);
    char text[kTextRoom];
    const char* pattern = format == std::chars_format::fixed ? "%.*f" : "%.*e";
    const int length = std::snprintf(text, sizeof text, pattern, precision, value);
    if (length < 0 || length >= kTextRoom) return {last, std::errc::value_too_large};
    return Copy(first, last, text, static_cast<size_t>(length));
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}

#endif

}  // namespace Mensurae
