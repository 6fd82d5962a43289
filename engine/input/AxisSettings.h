#pragma once
// How one named axis is fed: keys that push it towards +1 or −1 (moving at `sensitivity` per second and
// falling back at `gravity` per second), a gamepad axis or scripted value (with a dead zone), and the
// mouse wheel (`wheel` per notch, a per-frame value). The axis reads whichever source is furthest from 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

enum class GamepadAxis : uint8_t {
    None,
    LeftStickX,
    LeftStickY,
    RightStickX,
    RightStickY,
    LeftTrigger,
    RightTrigger
};

constexpr size_t kGamepadAxes = 7;

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);

struct AxisSettings {
    std::vector<Key> positive;
    std::vector<Key> negative;
    GamepadAxis gamepad = GamepadAxis::None;
    float sensitivity = 3;
    float gravity = 3;
    float deadZone = 0.001f;
    bool snap = false;  // pressing the opposite direction starts from 0 instead of gliding through it
    float wheel = 0;
};

}  // namespace engine
