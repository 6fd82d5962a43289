#pragma once
// Timed input for headless runs: {"events": [{"t": 3, "key": "Escape", "down": true}, ...]}. Each event
// holds until changed. Kinds: key, mouse (button index), joystick (button index), pointer [x, y],
// axis + value, gaze [x, y, z] (a look direction) and gazeAt (a node name: look at its position). A gazeAt
// whose node is not loaded yet waits for it, for up to kGazeAtWait seconds of game time: scripts are
// written against the scenes, not against how long their loading takes.
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class World;

struct ScriptEvent {
    enum class Kind { Key, Mouse, Joystick, Pointer, Axis, Gaze, GazeAt };
    double time = 0;
    Kind kind = Kind::Key;
    int code = 0;  // key code or button index
    bool down = false;
    Vec3 vector{0, 0, 0};
    float value = 0;
    std::string name;  // axis or node name
};

class InputScript {
  public:
    static constexpr double kGazeAtWait = 10;

    // Throws ContentError naming the file and the JSON pointer of a bad event.
    static InputScript Load(const std::filesystem::path& file);

    // Applies every event due by `now` that has not been applied yet, and keeps the gaze on a gazeAt
    // target as it moves.
    void Apply(World& world, double now);

    const std::vector<ScriptEvent>& Events() const { return events; }

  private:
    void ApplyEvent(size_t index);
    void FindPendingTarget(World& world, double now);
    void AimAtTarget(World& world);

    std::vector<ScriptEvent> events;
    size_t next = 0;
    Ref<Node> gazeTarget;
    std::optional<size_t> pendingGazeAt;  // the index of a gazeAt whose node has not been found yet
};

}  // namespace engine
