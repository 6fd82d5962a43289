#include "engine/headset/Headset.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/headset/TrackedPose.h"

namespace engine {

namespace {

constexpr float kMaxPitch = 89;

float HeadingOf(Vec3 forward) {
    return glm::degrees(std::atan2(forward.x, forward.z));
}
float PitchOf(Vec3 forward) {
    return glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
}

}  // namespace

Headset& Headset::Current() {
    return World::Current().Get<Headset>();
}

// ---- the app's side ----

bool Headset::DisplayPresent() {
    return Current().displayPresent;
}
void Headset::Recenter() {
    Current().RecenterNow();
}
void Headset::SetCpuLevel(int level) {
    Current().cpuLevel = level;
}
int Headset::CpuLevel() {
    return Current().cpuLevel;
}
void Headset::SetGpuLevel(int level) {
    Current().gpuLevel = level;
}
int Headset::GpuLevel() {
    return Current().gpuLevel;
}
float Headset::RenderScale() {
    return Current().renderScale;
}

void Headset::SetRenderScale(float scale) {
    if (!std::isnan(scale)) Current().renderScale = std::clamp(scale, 0.1f, 2.0f);
}

void Headset::ShowGlobalMenu() {
    Headset& h = Current();
    ++h.globalMenuRequests;
    h.globalMenuPending = true;
}

void Headset::ShowQuitConfirmation() {
    Headset& h = Current();
    ++h.quitRequests;
    h.quitPending = true;
}

HeadsetPlatform Headset::Platform() {
    return Current().platform;
}

void Headset::RecenterNow() {
    const float heading = HeadingOf(head * Vec3(0, 0, 1));
    recenter = glm::angleAxis(glm::radians(-heading), Vec3(0, 1, 0));
    ++recenters;
}

// ---- the platform's side ----

void Headset::SetHeadRotation(Quat rotation) {
    head = glm::normalize(rotation);
    const Vec3 forward = head * Vec3(0, 0, 1);
    yaw = HeadingOf(forward);
    pitch = PitchOf(forward);
}

void Headset::SetHeadYawPitch(float yawDegrees, float pitchDegrees) {
    yaw = std::remainder(yawDegrees, 360.0f);
    pitch = std::clamp(pitchDegrees, -kMaxPitch, kMaxPitch);
    // Euler x turns the forward axis down, so looking up is a negative x angle.
    head = EulerToQuat(Vec3(-pitch, yaw, 0));
}

void Headset::TurnHead(float yawDegrees, float pitchDegrees) {
    SetHeadYawPitch(yaw + yawDegrees, pitch + pitchDegrees);
}

void Headset::SetGazeDirection(Vec3 direction) {
    if (glm::length(direction) < 1e-6f) return;
    SetHeadRotation(glm::inverse(recenter) * LookRotation(direction));
}

bool Headset::TakeGlobalMenuRequest() {
    return std::exchange(globalMenuPending, false);
}
bool Headset::TakeQuitConfirmationRequest() {
    return std::exchange(quitPending, false);
}

// ---- the world's side ----

void Headset::Add(TrackedPose* pose) {
    if (std::find(poses.begin(), poses.end(), pose) == poses.end()) poses.push_back(pose);
}

void Headset::Remove(TrackedPose* pose) {
    std::erase(poses, pose);
}

void Headset::ApplyPoses() {
    const Quat pose = PoseRotation();
    for (TrackedPose* p : poses)
        p->GetNode().SetLocalRotation(pose);
}

}  // namespace engine
