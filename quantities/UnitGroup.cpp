#include "quantities/UnitGroup.h"

#include <algorithm>

#include "quantities/Mensura.h"

namespace Mensurae {

void UnitGroup::RegisterUnit(const IUnit& unit) {
    units.push_back(&unit);
    if (occurrences.size() <= unit.Id()) occurrences.resize(unit.Id() + 1, 0);
    ++occurrences[unit.Id()];
}

void UnitGroup::RemoveUnit(const IUnit& unit) {
    const auto found = std::find(units.begin(), units.end(), &unit);
    if (found == units.end()) return;
    units.erase(found);
    --occurrences[unit.Id()];
}

SharedUnitGroups& SharedUnitGroups::Get() {
    static SharedUnitGroups groups;
    return groups;
}

namespace {

SharedUnitGroups& Initialised() {
    Mensura::Initialise();
    return SharedUnitGroups::Get();
}

}  // namespace

UnitGroup& UnitGroup::Common() {
    return Initialised().Common;
}
UnitGroup& UnitGroup::Metric() {
    return Initialised().Metric;
}
UnitGroup& UnitGroup::MetricThousands() {
    return Initialised().MetricThousands;
}
UnitGroup& UnitGroup::CommonMetric() {
    return Initialised().CommonMetric;
}
UnitGroup& UnitGroup::Scientific() {
    return Initialised().Scientific;
}
UnitGroup& UnitGroup::Astronomical() {
    return Initialised().Astronomical;
}
UnitGroup& UnitGroup::Molecular() {
    return Initialised().Molecular;
}
UnitGroup& UnitGroup::Imperial() {
    return Initialised().Imperial;
}
std::vector<UnitGroup*>& UnitGroup::DefaultUnitGroups() {
    return Initialised().DefaultUnitGroups;
}

}  // namespace Mensurae
