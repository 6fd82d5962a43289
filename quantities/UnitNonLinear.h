#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "quantities/Unit.h"

namespace Mensurae {

// Turns one number into another: a base value into an amount of a unit, or back.
using UnitConversion = double (*)(double);

// A unit that is not a multiple of the base unit (degrees Celsius): it converts by functions, and its ratio
// is 0.
template <class T>
class UnitNonLinear : public Unit<T> {
  public:
    UnitNonLinear(UnitConversion convertToFunc, UnitConversion convertFromFunc,
                  std::initializer_list<UnitGroup*> unitGroups, std::vector<std::string> shortNames,
                  std::vector<std::string> longNames)
        : Unit<T>(0, unitGroups, std::move(shortNames), std::move(longNames)),
          convertToFunc(convertToFunc),
          convertFromFunc(convertFromFunc) {}

    using Unit<T>::ConvertFrom;
    double ConvertTo(const T& q) const override { return convertToFunc(q.BaseValue()); }
    T ConvertFrom(double val) const override { return T::New(convertFromFunc(val)); }

  private:
    UnitConversion convertToFunc;
    UnitConversion convertFromFunc;
};

}  // namespace Mensurae
