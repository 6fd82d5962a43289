#include "quantities/Mensura.h"

#include <tuple>

#include "quantities/Mensurae.h"

namespace Mensurae {
namespace {

template <class T>
concept SICapable = requires {
    T::GetCommonSIUnits();
};

// Collects the type's units; for an SI-capable type also its prefixed units, and completes the shared
// groups with its common units and without its excluded ones.
template <class T>
UnitTable<T> BuildTable() {
    std::vector<const Unit<T>*> units = T::GetDeclaredUnits();
    if constexpr (SICapable<T>) {
        for (const UnitSI<T>& unit : SI<T>::Units())
            units.push_back(&unit);
        SharedUnitGroups& groups = SharedUnitGroups::Get();
        for (const IUnit* unit : T::GetCommonSIUnits()) {
            groups.Common.RegisterUnit(*unit);
            groups.CommonMetric.RegisterUnit(*unit);
        }
        for (const IUnit* unit : T::GetExludedSIUnits())
            groups.Metric.RemoveUnit(*unit);
    }
    return UnitTable<T>(std::move(units));
}

// Set while this thread builds the registry: the units, groups and tables it reaches through the public
// accessors are being made right here, not awaited.
thread_local bool building = false;

class BuildingScope {
  public:
    BuildingScope() { building = true; }
    ~BuildingScope() { building = false; }
    BuildingScope(const BuildingScope&) = delete;
    BuildingScope& operator=(const BuildingScope&) = delete;
};

// Every unit of the library is made while the registry is built, so no two threads ever fill the shared
// groups at once: each public accessor waits for the build first.
template <class... Types>
struct Registry {
    std::tuple<UnitTable<Types>...> tables{BuildTable<Types>()...};
};

using LibraryRegistry = Registry<Acceleration, Angle, Current, Distance, Mass, Ratio, Resistance, Temperature,
                                 Time, Velocity, Voltage>;

LibraryRegistry Build() {
    const BuildingScope scope;
    return LibraryRegistry{};
}

const LibraryRegistry& TheRegistry() {
    static const LibraryRegistry registry = Build();
    return registry;
}

}  // namespace

void Mensura::Initialise() {
    if (!building) TheRegistry();
}

template <class T>
const UnitTable<T>& Mensura::Table() {
    return std::get<UnitTable<T>>(TheRegistry().tables);
}

template const UnitTable<Acceleration>& Mensura::Table<Acceleration>();
template const UnitTable<Angle>& Mensura::Table<Angle>();
template const UnitTable<Current>& Mensura::Table<Current>();
template const UnitTable<Distance>& Mensura::Table<Distance>();
template const UnitTable<Mass>& Mensura::Table<Mass>();
template const UnitTable<Ratio>& Mensura::Table<Ratio>();
template const UnitTable<Resistance>& Mensura::Table<Resistance>();
template const UnitTable<Temperature>& Mensura::Table<Temperature>();
template const UnitTable<Time>& Mensura::Table<Time>();
template const UnitTable<Velocity>& Mensura::Table<Velocity>();
template const UnitTable<Voltage>& Mensura::Table<Voltage>();

}  // namespace Mensurae
