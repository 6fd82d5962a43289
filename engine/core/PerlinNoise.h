#pragma once
// Two-dimensional gradient noise: smooth, deterministic, in 0..1 with 0.5 at whole-number points.
// The pattern repeats every 65536 units along each axis.
namespace engine {

float PerlinNoise(float x, float y);

}  // namespace engine
