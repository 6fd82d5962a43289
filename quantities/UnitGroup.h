#pragma once

#include <cstdint>
#include <vector>

#include "quantities/IUnit.h"

namespace Mensurae {

// A named set of units, in the order they were registered; a unit may be in it more than once. Automatic
// unit choice considers only the units of the groups a caller passes.
class UnitGroup {
  public:
    UnitGroup() = default;

    void RegisterUnit(const IUnit& unit);
    // Removes the first occurrence of that very unit object; nothing happens if it is absent.
    void RemoveUnit(const IUnit& unit);
    // Whether that very unit object is in the group.
    bool HasUnit(const IUnit& unit) const {
        return unit.Id() < occurrences.size() && occurrences[unit.Id()] > 0;
    }
    const std::vector<const IUnit*>& Units() const { return units; }

    // The shared groups. Reaching one builds the unit registry first, so their membership is complete.
    static UnitGroup& Common();
    static UnitGroup& Metric();
    static UnitGroup& MetricThousands();
    static UnitGroup& CommonMetric();
    static UnitGroup& Scientific();
    static UnitGroup& Astronomical();
    static UnitGroup& Molecular();
    static UnitGroup& Imperial();
    // The groups automatic formatting uses when a caller names none: Common only.
    static std::vector<UnitGroup*>& DefaultUnitGroups();

  private:
    std::vector<const IUnit*> units;
    // How often each unit is in `units`, by unit id, so that membership is one look-up.
    std::vector<std::uint32_t> occurrences;
};

// The shared groups themselves, made together and empty before any unit registers into them. Unit
// constructors and the registry build fill them through this; everyone else uses the UnitGroup accessors.
struct SharedUnitGroups {
    UnitGroup Common;
    UnitGroup Metric;
    UnitGroup MetricThousands;
    UnitGroup CommonMetric;
    UnitGroup Scientific;
    UnitGroup Astronomical;
    UnitGroup Molecular;
    UnitGroup Imperial;
    std::vector<UnitGroup*> DefaultUnitGroups{&Common};

    static SharedUnitGroups& Get();
};

}  // namespace Mensurae
