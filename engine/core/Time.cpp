#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

void Clock::BeginFrame(float dt) {
    if (frameCount >= 0) frameTime += dt;
    deltaTime = dt;
    ++frameCount;
}

float Time::SinceStart() {
    return static_cast<float>(World::Current().GameClock().Now());
}
double Time::SinceStartPrecise() {
    return World::Current().GameClock().Now();
}
float Time::DeltaTime() {
    return World::Current().GameClock().DeltaTime();
}
int64_t Time::FrameCount() {
    return World::Current().GameClock().FrameCount();
}

}  // namespace engine
