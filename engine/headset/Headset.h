#pragma once
// The headset's runtime as the app sees it: display, recentring, performance levels, render scale, the
// platform's own screens and the head orientation. Requests for the platform's screens are recorded and
// counted; the platform shows them. The head orientation reaches the camera through TrackedPose.
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class TrackedPose;

enum class HeadsetPlatform { Desktop, Headless, Android };

class Headset {
  public:
    static Headset& Current();

    // ---- the app's side ----
    static bool DisplayPresent();
    // The current gaze's heading becomes forward; the pitch stays.
    static void Recenter();
    static void SetCpuLevel(int level);
    static int CpuLevel();
    static void SetGpuLevel(int level);
    static int GpuLevel();
    static float RenderScale();
    // Kept within 0.1..2; a value that is not a number is ignored.
    static void SetRenderScale(float scale);
    static void ShowGlobalMenu();
    static void ShowQuitConfirmation();
    static HeadsetPlatform Platform();

    // ---- the platform's side ----
    void SetDisplayPresent(bool present) { displayPresent = present; }
    void SetPlatform(HeadsetPlatform value) { platform = value; }
    // The head in tracking space, before recentring.
    void SetHeadRotation(Quat rotation);
    Quat HeadRotation() const { return head; }
    // Degrees: yaw turns right about the up axis, pitch looks up; pitch is kept within ±89.
    void SetHeadYawPitch(float yawDegrees, float pitchDegrees);
    void TurnHead(float yawDegrees, float pitchDegrees);
    // Points the gaze along a world direction, whatever the recentring is.
    void SetGazeDirection(Vec3 direction);
    // The rotation tracked nodes get: recentring × head.
    Quat PoseRotation() const { return recenter * head; }
    // Gives the pending request once, for the platform to show its screen.
    bool TakeGlobalMenuRequest();
    bool TakeQuitConfirmationRequest();

    int RecenterCount() const { return recenters; }
    int GlobalMenuRequests() const { return globalMenuRequests; }
    int QuitConfirmationRequests() const { return quitRequests; }

    // ---- the world's side ----
    void Add(TrackedPose* pose);
    void Remove(TrackedPose* pose);
    void ApplyPoses();

  private:
    void RecenterNow();

    HeadsetPlatform platform = HeadsetPlatform::Headless;
    bool displayPresent = false;
    int cpuLevel = 0;
    int gpuLevel = 0;
    float renderScale = 1;
    Quat head{1, 0, 0, 0};
    Quat recenter{1, 0, 0, 0};
    float yaw = 0;
    float pitch = 0;
    int recenters = 0;
    int globalMenuRequests = 0;
    int quitRequests = 0;
    bool globalMenuPending = false;
    bool quitPending = false;
    std::vector<TrackedPose*> poses;
};

}  // namespace engine
