#pragma once

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "quantities/Mensura.h"
#include "quantities/Unit.h"

namespace Mensurae {

// Three quantities of one type, such as a position in Distance. Arithmetic works on the base values.
template <class T>
class QVector3 {
  public:
    constexpr QVector3() = default;
    constexpr QVector3(double x, double y, double z) : x(T::New(x)), y(T::New(y)), z(T::New(z)) {}
    constexpr QVector3(const T& x, const T& y, const T& z) : x(x), y(y), z(z) {}

    static constexpr QVector3 Zero() { return QVector3(0.0, 0.0, 0.0); }
    static constexpr QVector3 One() { return QVector3(1.0, 1.0, 1.0); }

    // The sum of the squared base values, as a quantity of the same type.
    T SqrMagnitude() const {
        return T::New(x.BaseValue() * x.BaseValue() + y.BaseValue() * y.BaseValue() +
                      z.BaseValue() * z.BaseValue());
    }
    T Magnitude() const { return T::New(std::sqrt(SqrMagnitude().BaseValue())); }
    // Components whose base values form a unit vector; a zero vector gives NaN components.
    QVector3 Normalized() const { return *this / Magnitude().BaseValue(); }

    T operator[](int axis) const {
        switch (axis) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            default:
                throw std::runtime_error("Wrong QVector3 axis index. Must be between 0 and 2");
        }
    }

    // "[x; y; z]" with every component in `unit`.
    std::string FormatAs(const Unit<T>& unit, std::string_view formatNum, bool longName) const {
        return Frame([&](const T& q) { return Mensura::FormatAs(q, unit, formatNum, longName); });
    }
    // "[x; y; z]" with every component in its own best unit of the groups (nullptr: the default groups).
    std::string FormatAuto(std::string_view formatNum, bool longName,
                           const std::vector<UnitGroup*>* unitGroups = nullptr) const {
        return Frame([&](const T& q) { return Mensura::FormatAuto(q, formatNum, longName, unitGroups); });
    }

    friend QVector3 operator+(const QVector3& a, const QVector3& b) {
        return QVector3(a.x.Add(b.x), a.y.Add(b.y), a.z.Add(b.z));
    }
    friend QVector3 operator-(const QVector3& a, const QVector3& b) {
        return QVector3(a.x.Subtract(b.x), a.y.Subtract(b.y), a.z.Subtract(b.z));
    }
    friend QVector3 operator*(const QVector3& v, double n) {
        return QVector3(v.x.Multiply(n), v.y.Multiply(n), v.z.Multiply(n));
    }
    friend QVector3 operator/(const QVector3& v, double n) {
        return QVector3(v.x.Divide(n), v.y.Divide(n), v.z.Divide(n));
    }

  private:
    template <class Format>
    std::string Frame(Format format) const {
        return "[" + format(x) + "; " + format(y) + "; " + format(z) + "]";
    }

    T x;
    T y;
    T z;
};

}  // namespace Mensurae
