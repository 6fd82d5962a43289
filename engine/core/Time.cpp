#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

namespace {

// A frame time arrives as a float, and 0.02f is a little less than 0.02: summed as it is, fifty frames
// would fall short of one second and every timed wait would take a frame too many. Counting the float as
// the 7-digit decimal it stands for keeps game time on the times the frame rate promises.
double AsWrittenDecimal(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return dt;
    const double digits = std::pow(10.0, 7 - std::ceil(std::log10(static_cast<double>(dt))));
    return std::round(static_cast<double>(dt) * digits) / digits;
}

}  // namespace

void Clock::BeginFrame(float dt) {
    if (frameCount >= 0) frameTime += AsWrittenDecimal(dt);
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
