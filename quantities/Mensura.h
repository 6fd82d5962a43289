#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quantities/CompoundFormatInfo.h"
#include "quantities/Culture.h"
#include "quantities/MensuraException.h"
#include "quantities/NumberFormat.h"
#include "quantities/UnitGroup.h"
#include "quantities/UnitNameNotFoundException.h"
#include "quantities/UnitTable.h"

namespace Mensurae {

template <class T>
class Unit;

// The library's operations over any quantity type T: listing and finding units, converting, and writing
// quantities as text. The first call of any of them builds the unit registry.
class Mensura {
  public:
    // Builds the registry of every quantity type, once; safe to call from several threads.
    static void Initialise();

    // Every unit of T by ascending ratio.
    template <class T>
    static const std::vector<const Unit<T>*>& GetUnits() {
        return Table<T>().Units();
    }
    // The unit of T answering to exactly this name, or nullptr.
    template <class T>
    static const Unit<T>* GetUnitByName(std::string_view name) {
        return Table<T>().Find(name);
    }
    template <class T>
    static double ConvertTo(const T& q, const Unit<T>& unit) {
        Initialise();
        return unit.ConvertTo(q);
    }

    template <class T>
    static std::string FormatAs(const T& q, const Unit<T>& unit, std::string_view formatNum, bool longName,
                                std::optional<std::string_view> overrideName = std::nullopt) {
        Initialise();
        return unit.FormatAs(q, formatNum, longName, overrideName);
    }
    // The number written directly followed by `unitName` itself, whatever the long-name flag.
    template <class T>
    static std::string FormatAs(const T& q, std::string_view unitName, std::string_view formatNum,
                                bool longName) {
        const Unit<T>* unit = GetUnitByName<T>(unitName);
        if (unit == nullptr) throw UnitNameNotFoundException(std::string(unitName));
        return unit->FormatAs(q, formatNum, longName, unitName);
    }

    // q in the best unit of the groups (nullptr: the default groups); zero is written as a bare number.
    // Throws MensuraException when no group holds a unit of T.
    template <class T>
    static std::string FormatAuto(const T& q, std::string_view formatNum, bool longName,
                                  const std::vector<UnitGroup*>* groups = nullptr) {
        Initialise();
        return FormatInBestUnit(q, formatNum, longName, groups ? *groups : UnitGroup::DefaultUnitGroups());
    }
    template <class T>
    static std::string FormatAuto(const T& q, std::string_view formatNum, bool longName, UnitGroup& group) {
        Initialise();
        UnitGroup* const groups[] = {&group};
        return FormatInBestUnit(q, formatNum, longName, groups);
    }

    // The largest unit of the groups in which q's magnitude is at least 1; the smallest one of them when
    // there is none; nullptr when no group holds a unit of T.
    template <class T>
    static const Unit<T>* SelectBestUnit(const T& q, const std::vector<UnitGroup*>& groups) {
        return SelectBest(q, std::span<UnitGroup* const>(groups));
    }

    // One part per unit, without overrides.
    template <class T>
    static std::string FormatCompound(const T& q, const std::vector<const Unit<T>*>& units,
                                      std::string_view separator, CompoundZeroHandling zeroHandling,
                                      std::string_view lastNumberFormat, bool longNames);
    template <class T>
    static std::string FormatCompound(const T& q, const CompoundFormatInfo<T>& format);

    // Whether one of the groups, taken in order, holds the unit.
    static bool ContainsUnit(const IUnit& unit, std::span<UnitGroup* const> groups) {
        for (const UnitGroup* group : groups) {
            if (group->HasUnit(unit)) return true;
        }
        return false;
    }

  private:
    template <class T>
    static const UnitTable<T>& Table();

    template <class T>
    static const Unit<T>* SelectBest(const T& q, std::span<UnitGroup* const> groups);
    template <class T>
    static std::string FormatInBestUnit(const T& q, std::string_view formatNum, bool longName,
                                        std::span<UnitGroup* const> groups);
};

template <class T>
const Unit<T>* Mensura::SelectBest(const T& q, std::span<UnitGroup* const> groups) {
    const UnitTable<T>& table = Table<T>();
    const std::vector<double>& ratios = table.Ratios();
    const double magnitude = std::abs(q.BaseValue());
    // A unit fits when log10(magnitude / ratio) >= 0, that is when the quotient is at least 1 (NaN never
    // is). For a positive ratio that is magnitude >= ratio, as a correctly rounded quotient of a smaller
    // magnitude never reaches 1; for ratio 0 the quotient is infinite for any magnitude above 0.
    // Along the ascending list the fitting units come first, so the best unit is the last candidate among
    // them, or failing that the first candidate after them: the unit a scan from the smallest unit that
    // stops at the first candidate too large would keep.
    const std::size_t firstTooLarge = static_cast<std::size_t>(
        std::partition_point(
            ratios.begin(), ratios.end(),
            [magnitude](double ratio) { return ratio > 0 ? magnitude >= ratio : magnitude > 0; }) -
        ratios.begin());
    const std::vector<const Unit<T>*>& units = table.Units();
    for (std::size_t i = firstTooLarge; i-- > 0;) {
        if (ContainsUnit(*units[i], groups)) return units[i];
    }
    for (std::size_t i = firstTooLarge; i < units.size(); ++i) {
        if (ContainsUnit(*units[i], groups)) return units[i];
    }
    return nullptr;
}

template <class T>
std::string Mensura::FormatInBestUnit(const T& q, std::string_view formatNum, bool longName,
                                      std::span<UnitGroup* const> groups) {
    // Zero has no best unit: it is written as a bare number.
    if (q.BaseValue() == 0) return FormatNumberWithName(q.BaseValue(), formatNum, {});
    const Unit<T>* unit = SelectBest(q, groups);
    if (unit == nullptr) {
        throw MensuraException("None of the unit groups holds a unit of " + std::string(T::Name) + ".");
    }
    return unit->FormatAs(q, formatNum, longName);
}

template <class T>
std::string Mensura::FormatCompound(const T& q, const std::vector<const Unit<T>*>& units,
                                    std::string_view separator, CompoundZeroHandling zeroHandling,
                                    std::string_view lastNumberFormat, bool longNames) {
    std::vector<typename CompoundFormatInfo<T>::Info> parts;
    for (const Unit<T>* unit : units)
        parts.emplace_back(*unit);
    return FormatCompound(q, CompoundFormatInfo<T>(std::string(separator), std::string(lastNumberFormat),
                                                   zeroHandling, longNames, std::move(parts)));
}

// The magnitude is rounded to what the last part shows before it is split, in counts of the last unit, so a
// last part that rounds up carries into the parts above (59.6 s is 0:01:00, not 0:00:60). A negative
// quantity is its minus sign followed by the compound of its magnitude.
template <class T>
std::string Mensura::FormatCompound(const T& q, const CompoundFormatInfo<T>& format) {
    Initialise();
    const std::size_t last = format.UnitCount() - 1;
    const Unit<T>& lastUnit = format.GetUnit(last);
    double rest =
        RoundLikePattern(lastUnit.ConvertTo(T::New(std::abs(q.BaseValue()))), format.LastNumberFormat());

    std::string text = q.BaseValue() < 0 && rest != 0 ? Culture::Current().minusSign : std::string();
    bool anyPartWritten = false;
    for (std::size_t i = 0; i < last; ++i) {
        const Unit<T>& unit = format.GetUnit(i);
        // Ratios in binary are inexact (a foot is 12.000000000000002 inches): reading the counts at 15
        // digits, as every number text is read, keeps 84 inches from splitting into 6 feet and 12 inches.
        const double lastUnitsPerUnit = RoundLikePattern(unit.Ratio() / lastUnit.Ratio(), {});
        const double whole = std::max(std::floor(RoundLikePattern(rest / lastUnitsPerUnit, {})), 0.0);
        // An infinite quantity is all in its largest part.
        rest = std::isinf(whole) ? 0 : std::max(rest - whole * lastUnitsPerUnit, 0.0);
        const CompoundZeroHandling zero = format.GetZeroHandling(i);
        if (whole == 0 && (zero == CompoundZeroHandling::RemoveAny ||
                           (zero == CompoundZeroHandling::TrimBeginning && !anyPartWritten))) {
            continue;
        }
        text += unit.FormatAs(unit.ConvertFrom(whole), format.GetNumberFormat(i), format.UseLongNames(),
                              format.GetUnitName(i));
        text += format.GetSeparator(i);
        anyPartWritten = true;
    }
    const std::string lastText = lastUnit.FormatAs(lastUnit.ConvertFrom(rest), format.LastNumberFormat(),
                                                   format.UseLongNames(), format.GetUnitName(last));
    if (format.GetZeroHandling(last) != CompoundZeroHandling::RemoveAny ||
        lastText.find_first_of("123456789") != std::string::npos) {
        text += lastText;
    }
    return text;
}

}  // namespace Mensurae
