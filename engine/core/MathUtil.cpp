#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

namespace {

// The smoothing factors shared by the scalar and vector forms of SmoothDamp.
struct Damping {
    float omega, k;
};

Damping DampingFor(float smoothTime, float dt) {
    const float omega = 2.0f / std::max(smoothTime, 0.0001f);
    const float x = omega * dt;
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    const float s = 3.0f * t * t - 2.0f * t * t * t;
    return to * s + from * (1.0f - s);
}

float Repeat(float t, float length) {
    return t - std::floor(t / length) * length;
}

float DeltaAngle(float current, float target) {
    const float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    const Damping d = DampingFor(smoothTime, dt);
    const float c = current - target;
    const float u = (velocity + d.omega * c) * dt;
    velocity = (velocity - d.omega * u) * d.k;
    const float result = target + (c + u) * d.k;
    if ((target - current) * (result - target) > 0.0f) {
        velocity = 0.0f;
        return target;
    }
    return result;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
    const Damping d = DampingFor(smoothTime, dt);
    const Vec3 c = current - target;
    const Vec3 u = (velocity + d.omega * c) * dt;
    velocity = (velocity - d.omega * u) * d.k;
    const Vec3 result = target + (c + u) * d.k;
    if (glm::dot(target - current, result - target) > 0.0f) {
        velocity = Vec3(0.0f);
        return target;
    }
    return result;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, dt);
}

bool Approximately(float a, float b) {
    // 8·kEpsilon is already above the smallest positive float, so it stands for both floor terms.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * kEpsilon);
    return std::fabs(b - a) < tolerance;
}

}  // namespace engine
