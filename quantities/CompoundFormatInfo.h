#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quantities/MensuraException.h"

namespace Mensurae {

template <class T>
class Unit;

enum class CompoundZeroHandling : std::int32_t {
    LeaveAll = 0,       // every part is written
    TrimBeginning = 1,  // leading parts whose whole amount is 0 are left out
    RemoveAny = 2,      // every part whose whole amount is 0 is left out; the last one when it shows no 1-9
};

// How to write a quantity as several parts, such as feet and inches or hours, minutes and seconds.
template <class T>
class CompoundFormatInfo {
  public:
    // One part: its unit and what it writes differently from the format's defaults.
    class Info {
      public:
        Info(const Mensurae::Unit<T>& unit, std::optional<std::string> overrideUnitName = std::nullopt,
             std::optional<std::string> overrideSeparator = std::nullopt,
             std::optional<std::string> overrideNumberFormat = std::nullopt,
             std::optional<CompoundZeroHandling> overrideZeroHandling = std::nullopt)
            : unit(&unit),
              overrideUnitName(std::move(overrideUnitName)),
              overrideSeparator(std::move(overrideSeparator)),
              overrideNumberFormat(std::move(overrideNumberFormat)),
              overrideZeroHandling(overrideZeroHandling) {}

        const Mensurae::Unit<T>& Unit() const { return *unit; }
        const std::optional<std::string>& OverrideUnitName() const { return overrideUnitName; }
        const std::optional<std::string>& OverrideSeparator() const { return overrideSeparator; }
        const std::optional<std::string>& OverrideNumberFormat() const { return overrideNumberFormat; }
        std::optional<CompoundZeroHandling> OverrideZeroHandling() const { return overrideZeroHandling; }

      private:
        const Mensurae::Unit<T>* unit;
        std::optional<std::string> overrideUnitName;
        std::optional<std::string> overrideSeparator;
        std::optional<std::string> overrideNumberFormat;
        std::optional<CompoundZeroHandling> overrideZeroHandling;
    };

    // The parts are kept largest unit first, whatever order they are given in. A compound splits a quantity
    // by the ratios of its units, so every part needs a unit with a ratio; and it needs at least one part.
    CompoundFormatInfo(std::string defaultSeparator, std::string lastNumberFormat,
                       CompoundZeroHandling zeroHandling, bool useLongNames, std::vector<Info> formatInfo)
        : defaultSeparator(std::move(defaultSeparator)),
          formatInfo(std::make_shared<const std::vector<Info>>(SortedLargestFirst(std::move(formatInfo)))),
          lastNumberFormat(std::move(lastNumberFormat)),
          zeroHandling(zeroHandling),
          useLongNames(useLongNames) {}

    std::size_t UnitCount() const { return formatInfo->size(); }
    const Mensurae::Unit<T>& GetUnit(std::size_t index) const { return (*formatInfo)[index].Unit(); }
    std::string_view GetSeparator(std::size_t index) const {
        const auto& separator = (*formatInfo)[index].OverrideSeparator();
        return separator ? *separator : defaultSeparator;
    }
    std::optional<std::string_view> GetUnitName(std::size_t index) const {
        const auto& name = (*formatInfo)[index].OverrideUnitName();
        return name ? std::optional<std::string_view>(*name) : std::nullopt;
    }
    std::string_view GetNumberFormat(std::size_t index) const {
        const auto& format = (*formatInfo)[index].OverrideNumberFormat();
        return format ? std::string_view(*format) : std::string_view("0");
    }
    CompoundZeroHandling GetZeroHandling(std::size_t index) const {
        return (*formatInfo)[index].OverrideZeroHandling().value_or(zeroHandling);
    }

    // A copy with another default separator; the parts are shared.
    CompoundFormatInfo OverrideSeparator(std::string separator) const {
        CompoundFormatInfo copy = *this;
        copy.defaultSeparator = std::move(separator);
        return copy;
    }
    // A copy whose last part is written with `format`; the parts are shared.
    CompoundFormatInfo OverrideLastNumberFormat(std::string format) const {
        CompoundFormatInfo copy = *this;
        copy.numberFormat = format;
        copy.lastNumberFormat = std::move(format);
        return copy;
    }

    const std::string& LastNumberFormat() const { return lastNumberFormat; }
    const std::optional<std::string>& NumberFormat() const { return numberFormat; }
    CompoundZeroHandling ZeroHandling() const { return zeroHandling; }
    bool UseLongNames() const { return useLongNames; }

  private:
    static std::vector<Info> SortedLargestFirst(std::vector<Info> parts) {
        if (parts.empty())
            throw MensuraException("A compound format of " + std::string(T::Name) + " needs a part.");
        for (const Info& part : parts) {
            if (!(part.Unit().Ratio() > 0)) {
                throw MensuraException("A compound format of " + std::string(T::Name) +
                                       " can only split units with a ratio.");
            }
        }
        std::stable_sort(parts.begin(), parts.end(),
                         [](const Info& a, const Info& b) { return a.Unit().CompareTo(b.Unit()) < 0; });
        std::reverse(parts.begin(), parts.end());
        return parts;
    }

    std::string defaultSeparator;
    std::shared_ptr<const std::vector<Info>> formatInfo;
    std::string lastNumberFormat;
    std::optional<std::string> numberFormat;
    CompoundZeroHandling zeroHandling;
    bool useLongNames;
};

}  // namespace Mensurae
