#pragma once
// Floating-point text without a locale, the way std::to_chars and std::from_chars write and read it. Where
// the standard library has those for floating point they do the work; where it has not (the browser build's
// library), the C library's exactly rounded printf and strtod stand in, so both builds write and read the
// same text. Everything that needs float text goes through these.
#include <charconv>

namespace Mensurae {

// The shortest text that reads back as the value, fixed or scientific, whichever is shorter.
std::to_chars_result FloatToChars(char* first, char* last, double value);
std::to_chars_result FloatToChars(char* first, char* last, float value);
// The shortest text of the value in scientific notation ("1.5e+20").
std::to_chars_result FloatToCharsScientific(char* first, char* last, double value);
// The value rounded to `precision` digits after the point, in the given format (fixed or scientific).
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format,
                                  int precision);

// Reads "[-]digits[.digits][e[±]digits]", "inf", "infinity" or "nan" (any case). A value beyond the type's
// range, or one too small to be anything but zero, is result_out_of_range and leaves `value` as it was.
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

}  // namespace Mensurae
