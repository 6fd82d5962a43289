#include "app/visuals/RotateAtObject.h"

#include <cmath>

#include "app/player/PlayerController.h"
#include "engine/core/Node.h"

namespace app {

namespace {

// Where the node stands in the world. Its own rotation does not move it, so this reads the parent's
// transform and not the node's, which every turn of the node makes stale.
engine::Vec3 WorldPosition(const engine::Node& node) {
    const engine::Node* parent = node.Parent();
    return parent ? parent->TransformPoint(node.LocalPosition()) : node.LocalPosition();
}

// The cosine and sine of half the angle whose cosine and sine are in the direction (c, s): the half angle
// points along (1 + cos, sin), that is along (length + c, s), so a normalization replaces the trigonometry.
// Near a half turn, where length + c cancels, the same direction is written (|s|, ±(length − c)).
engine::Vec2 HalfAngle(float c, float s, float length) {
    const engine::Vec2 half =
        c >= 0 ? engine::Vec2(length + c, s) : engine::Vec2(std::abs(s), std::copysign(length - c, s));
    return half / std::sqrt(glm::dot(half, half));
}

}  // namespace

void RotateAtObject::OnTick() {
    engine::Node& node = GetNode();
    const engine::Vec3 away = WorldPosition(node) - PlayerController::LookSourceCenter();
    const float distanceSquared = glm::dot(away, away);
    // At the eye itself there is no direction to face; the node keeps its rotation.
    if (distanceSquared < 1e-12f) return;
    const float distance = std::sqrt(distanceSquared);
    const float across = std::sqrt(away.x * away.x + away.z * away.z);
    // Straight above or below the eye no heading leans up more than another: the general rule picks one.
    if (across < 1e-6f * distance) {
        node.SetRotation(engine::LookRotation(away / distance, engine::Vec3(0, 1, 0)));
        return;
    }
    // Facing away with the up axis leaning up is a heading about the world's up, then a pitch about the
    // turned right axis, with no roll: the product of the two half-angle turns, written out.
    const engine::Vec2 heading = HalfAngle(away.z, away.x, across);
    const engine::Vec2 pitch = HalfAngle(across, -away.y, distance);
    node.SetRotation(
        engine::Quat(heading.x * pitch.x, heading.x * pitch.y, heading.y * pitch.x, -heading.y * pitch.y));
}

}  // namespace app
