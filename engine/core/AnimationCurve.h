#pragma once
// A curve through keyframes, evaluated by cubic Hermite interpolation between neighbouring keys.
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope dv/dt arriving at the key
    float outTangent = 0;  // slope dv/dt leaving the key
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // Keys are kept sorted by time; keys with equal times keep their given order.
    const std::vector<Keyframe>& Keys() const { return keys; }
    void SetKeys(std::vector<Keyframe> keys);

    // 0 without keys; the first or last value outside the keys' time range. Between two keys the curve leaves
    // the left key along its out-tangent and reaches the right key along its in-tangent; an infinite tangent
    // holds the left key's value until the right key (a step).
    float Evaluate(float t) const;

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-curve from (t0, v0) to (t1, v1), flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  private:
    std::vector<Keyframe> keys;
};

}  // namespace engine
