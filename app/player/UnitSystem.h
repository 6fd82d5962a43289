#pragma once
// Which family of units the size labels are written in. Stored as its integer under "UnitSystem".
#include <cstdint>
#include <string_view>

#include "engine/core/FieldVisitor.h"

namespace app {

enum class UnitSystem : int32_t { Metric, Imperial };

}  // namespace app

template <>
struct engine::EnumNames<app::UnitSystem> {
    static constexpr std::string_view names[] = {"Metric", "Imperial"};
    static constexpr bool present = true;
};
