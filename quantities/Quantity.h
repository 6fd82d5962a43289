#pragma once

#include <compare>
#include <string_view>
#include <type_traits>

#include "quantities/Compare.h"
#include "quantities/Unit.h"

namespace Mensurae {

class Ratio;

// What every quantity type shares: one double, its amount in the type's base unit, with arithmetic,
// comparison and parsing. T is the quantity type itself.
template <class T>
class Quantity {
  public:
    constexpr Quantity() = default;
    constexpr explicit Quantity(double baseValue) : baseValue(baseValue) {}

    constexpr double BaseValue() const { return baseValue; }
    static constexpr T New(double baseValue) { return T(baseValue); }

    constexpr T Add(const T& q) const { return T(baseValue + q.baseValue); }
    constexpr T Subtract(const T& q) const { return T(baseValue - q.baseValue); }
    constexpr T Multiply(double n) const { return T(baseValue * n); }
    constexpr T Divide(double n) const { return T(baseValue / n); }
    Ratio Divide(const T& q) const;  // with Ratio, in Ratio.h

    // Products with a ratio, in either order; Ratio itself has only one form.
    static T Multiply(const T& a, const Ratio& r);
    static T Multiply(const Ratio& r, const T& a) requires(!std::is_same_v<T, Ratio>);

    // Exactly equal base values.
    constexpr bool Equals(const T& other) const { return baseValue == other.baseValue; }
    // By base value; NaN sorts below every number and equals NaN.
    int CompareTo(const T& other) const { return CompareWithNaNFirst(baseValue, other.baseValue); }

    static T Parse(std::string_view str) { return Unit<T>::Parse(str); }
    static bool TryParse(std::string_view str, T& q) { return Unit<T>::TryParse(str, q); }

    friend constexpr T operator+(const T& a, const T& b) { return a.Add(b); }
    friend constexpr T operator-(const T& a, const T& b) { return a.Subtract(b); }
    friend constexpr T operator-(const T& a) { return T(-a.baseValue); }
    friend constexpr T operator*(const T& a, double n) { return a.Multiply(n); }
    friend constexpr T operator/(const T& a, double n) { return a.Divide(n); }
    friend constexpr bool operator==(const T& a, const T& b) { return a.Equals(b); }
    friend std::weak_ordering operator<=>(const T& a, const T& b) { return a.CompareTo(b) <=> 0; }

  private:
    double baseValue = 0;
};

}  // namespace Mensurae
