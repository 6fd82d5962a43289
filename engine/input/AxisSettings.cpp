#include "engine/input/AxisSettings.h"

#include <array>

namespace engine {

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    static constexpr std::array<std::string_view, kGamepadAxes> kNames = {
        "None", "LeftStickX", "LeftStickY", "RightStickX", "RightStickY", "LeftTrigger", "RightTrigger"};
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<GamepadAxis>(i);
    return std::nullopt;
}

}  // namespace engine
