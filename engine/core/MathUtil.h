#pragma once
// Scalar and vector helpers in single precision; angles are in degrees.
#include <limits>

#include "engine/core/Types.h"

namespace engine {

// The engine's float epsilon: the smallest positive float (a denormal), not the spacing of floats near 1.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

// t clamped to 0..1.
float Clamp01(float t);

// a + (b − a)·t with t clamped to 0..1.
float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);

// Where v lies between a and b, clamped to 0..1; 0 when a equals b.
float InverseLerp(float a, float b, float v);

// Hermite ease from `from` to `to`; t is clamped to 0..1.
float SmoothStep(float from, float to, float t);

// t wrapped into 0..length.
float Repeat(float t, float length);

// The shortest signed turn from current to target, in −180..180.
float DeltaAngle(float current, float target);

// Moves a toward b along the shortest turn by the fraction t (clamped to 0..1).
float LerpAngle(float a, float b, float t);

// Critically damped approach of current toward target over about smoothTime seconds. `velocity` carries the
// rate between calls; the result never passes the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt);

// SmoothDamp for angles: approaches target along the shortest turn. The result stays near current, unwrapped.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);

// Equal within a millionth of the larger magnitude, or within a few of the smallest floats near zero.
bool Approximately(float a, float b);

}  // namespace engine
