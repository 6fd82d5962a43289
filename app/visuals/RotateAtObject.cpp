#include "app/visuals/RotateAtObject.h"

#include "app/player/PlayerController.h"
#include "engine/core/Node.h"

namespace app {

void RotateAtObject::OnTick() {
    engine::Node& node = GetNode();
    const engine::Vec3 away = node.Position() - PlayerController::LookSourceCenter();
    // At the eye itself there is no direction to face; the node keeps its rotation.
    if (glm::dot(away, away) < 1e-12f) return;
    node.SetRotation(engine::LookRotation(glm::normalize(away), engine::Vec3(0, 1, 0)));
}

}  // namespace app
