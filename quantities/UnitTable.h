#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quantities/MensuraException.h"

namespace Mensurae {

template <class T>
class Unit;

// Every unit of one quantity type, by ascending ratio, and the index of their names (exact, case-sensitive).
template <class T>
class UnitTable {
  public:
    // Throws MensuraException naming the type and the name when two units answer to the same name.
    explicit UnitTable(std::vector<const Unit<T>*> unitList) : units(std::move(unitList)) {
        // Units of equal ratio keep the order they were declared in.
        std::stable_sort(units.begin(), units.end(),
                         [](const Unit<T>* a, const Unit<T>* b) { return a->CompareTo(*b) < 0; });
        for (const Unit<T>* unit : units) {
            for (std::string& name : unit->GetUnitNames()) {
                if (!names.emplace(name, unit).second) {
                    throw MensuraException("The unit name \"" + name + "\" is used twice in " +
                                           std::string(T::Name) + ".");
                }
            }
        }
    }

    const std::vector<const Unit<T>*>& Units() const { return units; }

    const Unit<T>* Find(std::string_view name) const {
        const auto found = names.find(name);
        return found == names.end() ? nullptr : found->second;
    }

  private:
    std::vector<const Unit<T>*> units;
    std::map<std::string, const Unit<T>*, std::less<>> names;
};

}  // namespace Mensurae
