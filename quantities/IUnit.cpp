#include "quantities/IUnit.h"

#include <atomic>

#include "quantities/Compare.h"

namespace Mensurae {

IUnit::IUnit() {
    static std::atomic<std::uint32_t> nextId{0};
    id = nextId.fetch_add(1, std::memory_order_relaxed);
}

int IUnit::CompareTo(const IUnit& other) const {
    return CompareWithNaNFirst(Ratio(), other.Ratio());
}

}  // namespace Mensurae
