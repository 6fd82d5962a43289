#pragma once

namespace Mensurae {

// A finite double read as at most 15 significant decimal digits, the precision every number text of the
// library is written with. The value is 0.d1d2...dn times 10 to the power pointPosition, with no trailing
// zero digit; zero has no digits at all.
struct DecimalDigits {
    static constexpr int MaxDigits = 15;

    char digits[17] = {};  // '0'..'9'; room for a shortest round-trip text before it is reduced
    int count = 0;
    int pointPosition = 0;  // digits before the decimal point when positive
    bool negative = false;

    static DecimalDigits Of(double finiteValue);

    bool IsZero() const { return count == 0; }
    // The digit standing for 10 to the power `exponent`, '0' outside the digits.
    char DigitAt(int exponent) const {
        const int index = pointPosition - 1 - exponent;
        return index >= 0 && index < count ? digits[index] : '0';
    }
    // Rounds half away from zero so that no digit below 10 to the power -decimals remains.
    void RoundToDecimals(int decimals);
    // The closest double; a value beyond the range reads as the largest double of its sign.
    double ToDouble() const;

  private:
    void DropTrailingZeros();
};

}  // namespace Mensurae
