#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quantities/IUnit.h"
#include "quantities/Mensura.h"
#include "quantities/NumberFormat.h"
#include "quantities/NumberParse.h"
#include "quantities/Text.h"
#include "quantities/UnitGroup.h"
#include "quantities/UnitNameNotFoundException.h"

namespace Mensurae {

// A unit of the quantity type T: its worth in base units and the name patterns it is shown and looked up by.
// A pattern is the text written after the number (" km", "°"); "{0}" in it stands for a base name of T.
template <class T>
class Unit : public IUnit {
  public:
    // Registers the new unit into each of `unitGroups`, in order.
    Unit(double baseRatio, std::initializer_list<UnitGroup*> unitGroups, std::vector<std::string> shortNames,
         std::vector<std::string> longNames);

    double Ratio() const override { return ratio; }
    std::vector<std::string> GetUnitNames() const override;

    // The amount of q in this unit.
    virtual double ConvertTo(const T& q) const { return q.BaseValue() / ratio; }
    // The quantity of `val` of this unit.
    virtual T ConvertFrom(double val) const { return T::New(ratio * val); }
    // Reads the base value of q as a number of this unit.
    T ConvertFrom(const T& q) const { return ConvertFrom(q.BaseValue()); }

    // The first pattern with T's first base name: what is written after a number.
    const std::string& DisplayName(bool longName) const {
        return longName ? longDisplayName : shortDisplayName;
    }

    // The number text of q in this unit followed by its name. An override name replaces the unit's name; an
    // empty override writes the number alone.
    std::string FormatAs(const T& q, std::string_view formatNum, bool longName,
                         std::optional<std::string_view> overrideName = std::nullopt) const {
        return FormatNumberWithName(ConvertTo(q), formatNum,
                                    overrideName ? *overrideName : DisplayName(longName));
    }

    // Reads "<number>" in T's default unit or "<number> <unit name>", the number in the invariant culture.
    // Throws std::invalid_argument for text that is not a number, std::out_of_range for a number or a
    // quantity (in the base unit) beyond the double range and UnitNameNotFoundException for an unknown unit
    // name.
    static T Parse(std::string_view str);
    // As Parse, but reports failure as false, with quantity holding 0.
    static bool TryParse(std::string_view str, T& quantity);

  private:
    enum class ParseResult { Ok, NotANumber, OutOfRange, UnknownUnit };
    // Everything Parse does but throwing; `unitName` is the name looked up, for the error.
    static ParseResult ParseParts(std::string_view str, T& quantity, std::string_view& unitName);

    std::vector<std::string> shortNames;
    std::vector<std::string> longNames;
    double ratio;
    std::string shortDisplayName;
    std::string longDisplayName;
};

template <class T>
T operator*(const Unit<T>& unit, double n) {
    return unit.ConvertFrom(n);
}

template <class T>
T operator*(double n, const Unit<T>& unit) {
    return unit.ConvertFrom(n);
}

template <class T>
Unit<T>::Unit(double baseRatio, std::initializer_list<UnitGroup*> unitGroups,
              std::vector<std::string> shortNames, std::vector<std::string> longNames)
    : shortNames(std::move(shortNames)), longNames(std::move(longNames)), ratio(baseRatio) {
    const auto display = [](const std::vector<std::string>& patterns,
                            const std::vector<std::string>& baseNames) {
        return patterns.empty() ? std::string() : ReplacePlaceholder(patterns.front(), baseNames.front());
    };
    shortDisplayName = display(this->shortNames, T::GetShortBaseNames());
    longDisplayName = display(this->longNames, T::GetLongBaseNames());
    for (UnitGroup* group : unitGroups)
        group->RegisterUnit(*this);
}

template <class T>
std::vector<std::string> Unit<T>::GetUnitNames() const {
    std::vector<std::string> names;
    const auto add = [&names](const std::vector<std::string>& patterns,
                              const std::vector<std::string>& baseNames) {
        for (const std::string& pattern : patterns) {
            for (const std::string& baseName : baseNames) {
                std::string name(Trim(ReplacePlaceholder(pattern, baseName)));
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(std::move(name));
            }
        }
    };
    add(shortNames, T::GetShortBaseNames());
    add(longNames, T::GetLongBaseNames());
    return names;
}

template <class T>
typename Unit<T>::ParseResult Unit<T>::ParseParts(std::string_view str, T& quantity,
                                                  std::string_view& unitName) {
    str = Trim(str);
    const std::size_t space = static_cast<std::size_t>(std::find(str.begin(), str.end(), ' ') - str.begin());
    double number = 0;
    switch (ParseInvariantNumber(str.substr(0, space), number)) {
        case NumberParseResult::NotANumber:
            return ParseResult::NotANumber;
        case NumberParseResult::OutOfRange:
            return ParseResult::OutOfRange;
        case NumberParseResult::Ok:
            break;
    }
    if (space != str.size()) unitName = Trim(str.substr(space + 1));
    const Unit<T>* unit = space == str.size() ? &T::DefaultUnit() : Mensura::GetUnitByName<T>(unitName);
    if (unit == nullptr) return ParseResult::UnknownUnit;
    quantity = unit->ConvertFrom(number);
    // A number near the top of the double range can leave it once converted into the base unit.
    if (!std::isfinite(quantity.BaseValue())) {
        quantity = T();
        return ParseResult::OutOfRange;
    }
    return ParseResult::Ok;
}

template <class T>
T Unit<T>::Parse(std::string_view str) {
    T quantity;
    std::string_view unitName;
    switch (ParseParts(str, quantity, unitName)) {
        case ParseResult::NotANumber:
            throw std::invalid_argument("\"" + std::string(str) + "\" does not start with a number.");
        case ParseResult::OutOfRange:
            throw std::out_of_range("The quantity in \"" + std::string(str) +
                                    "\" is beyond the range of a double.");
        case ParseResult::UnknownUnit:
            throw UnitNameNotFoundException(std::string(unitName));
        case ParseResult::Ok:
            break;
    }
    return quantity;
}

template <class T>
bool Unit<T>::TryParse(std::string_view str, T& quantity) {
    std::string_view unitName;
    if (ParseParts(str, quantity, unitName) == ParseResult::Ok) return true;
    quantity = T();
    return false;
}

}  // namespace Mensurae
