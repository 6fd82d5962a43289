#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "quantities/Quantity.h"
#include "quantities/Unit.h"

namespace Mensurae {

// A plain ratio: 1 is 100 %.
class Ratio : public Quantity<Ratio> {
  public:
    using Quantity::Quantity;
    static constexpr std::string_view Name = "Ratio";

    static const Unit<Ratio>& RatioValue();
    static const Unit<Ratio>& Percent();

    static std::vector<std::string> GetShortBaseNames() { return {""}; }
    static std::vector<std::string> GetLongBaseNames() { return {""}; }
    static const Unit<Ratio>& DefaultUnit() { return RatioValue(); }
    static std::vector<const Unit<Ratio>*> GetDeclaredUnits();
};

template <class T>
Ratio Quantity<T>::Divide(const T& q) const {
    return Ratio(baseValue / q.baseValue);
}

template <class T>
T Quantity<T>::Multiply(const T& a, const Ratio& r) {
    return T(a.baseValue * r.BaseValue());
}

template <class T>
T Quantity<T>::Multiply(const Ratio& r, const T& a) requires(!std::is_same_v<T, Ratio>) {
    return T(r.BaseValue() * a.baseValue);
}

template <class T>
requires std::is_base_of_v<Quantity<T>, T> Ratio operator/(const T& a, const T& b) {
    return a.Divide(b);
}

}  // namespace Mensurae
