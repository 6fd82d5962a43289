#pragma once
// Game time. The world advances it once per frame; during a fixed step the elapsed time reads the fixed
// step's length and the time since start reads the fixed step's own time.
#include <cstdint>

namespace engine {

class Clock {
  public:
    static constexpr float kFixedStep = 0.02f;

    // Starts a frame lasting `dt` seconds. The first frame happens at time 0.
    void BeginFrame(float dt);
    // Fixed steps due by the current frame time, each run through `step`.
    template <class F>
    void RunFixedSteps(F&& step) {
        while (fixedTime <= frameTime + 1e-9) {
            inFixedStep = true;
            step();
            inFixedStep = false;
            fixedTime += kFixedStep;
        }
    }

    double Now() const { return inFixedStep ? fixedTime : frameTime; }
    float DeltaTime() const { return inFixedStep ? kFixedStep : deltaTime; }
    int64_t FrameCount() const { return frameCount; }
    bool InFixedStep() const { return inFixedStep; }

  private:
    double frameTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    int64_t frameCount = -1;
    bool inFixedStep = false;
};

// Static reads of the current world's clock, for component code.
struct Time {
    static float SinceStart();
    static double SinceStartPrecise();
    static float DeltaTime();
    static float FixedDeltaTime() { return Clock::kFixedStep; }
    static int64_t FrameCount();
};

}  // namespace engine
