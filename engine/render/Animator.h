#pragma once
// Plays short authored clips on its node when triggered: each clip offsets the node's local position,
// Euler angles and scale from where they rest by curves over time. A trigger plays its clip once at
// `speed`; afterwards the node is back at rest. A trigger no clip answers is ignored.
//
// "clips": [{"trigger": "Attention", "tracks": [{"property": "PositionY", "curve": [...]}]}]
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Types.h"

namespace engine {

enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    EulerX,
    EulerY,
    EulerZ,
    ScaleX,
    ScaleY,
    ScaleZ
};

template <>
struct EnumNames<AnimatedProperty> {
    static constexpr std::string_view names[] = {"PositionX", "PositionY", "PositionZ", "EulerX", "EulerY",
                                                 "EulerZ",    "ScaleX",    "ScaleY",    "ScaleZ"};
    static constexpr bool present = true;
};

struct AnimatorTrack {
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;  // the offset from rest, in units or degrees, over seconds

    void Fields(FieldVisitor& v) {
        v("property", property);
        v("curve", curve);
    }
};

struct AnimatorClip {
    std::string trigger;
    std::vector<AnimatorTrack> tracks;

    void Fields(FieldVisitor& v) {
        v("trigger", trigger);
        v("tracks", tracks);
    }
    // Seconds until the last key of any track.
    float Length() const;
};

class Animator : public Component {
  public:
    float speed = 1;
    std::vector<AnimatorClip> clips;

    void Fields(FieldVisitor& v) override {
        v("speed", speed);
        v("clips", clips);
    }

    // Starts the clip of this trigger from its beginning, also over a clip already playing.
    void SetTrigger(std::string_view trigger);
    bool IsPlaying() const { return playing >= 0; }

    void OnTick() override;
    void OnDisable() override;

  private:
    void Pose(const AnimatorClip& clip, float t);
    void BackToRest();

    int playing = -1;
    float time = 0;
    Vec3 restPosition{0, 0, 0};
    Quat restRotation{1, 0, 0, 0};
    Vec3 restScale{1, 1, 1};
};

}  // namespace engine
