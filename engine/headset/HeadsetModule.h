#pragma once

namespace engine {

class World;

// Gives the world its Headset, which moves the tracked nodes to the head pose right after input, and makes
// TrackedPose known to scene files.
void InstallHeadset(World& world);

}  // namespace engine
