#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace engine {

float AnimatorClip::Length() const {
    float length = 0;
    for (const AnimatorTrack& track : tracks)
        if (!track.curve.Keys().empty()) length = std::max(length, track.curve.Keys().back().time);
    return length;
}

void Animator::SetTrigger(std::string_view trigger) {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].trigger != trigger) continue;
        if (playing < 0) {
            // A clip playing already started from rest; a new one starts from the same rest.
            const Node& node = GetNode();
            restPosition = node.LocalPosition();
            restRotation = node.LocalRotation();
            restScale = node.LocalScale();
        }
        playing = static_cast<int>(i);
        time = 0;
        return;
    }
}

void Animator::OnTick() {
    if (playing < 0) return;
    if (static_cast<size_t>(playing) >= clips.size()) return BackToRest();  // the clips were replaced
    const AnimatorClip& clip = clips[static_cast<size_t>(playing)];
    time += Time::DeltaTime() * std::max(speed, 0.0f);
    if (time >= clip.Length())
        BackToRest();
    else
        Pose(clip, time);
}

void Animator::OnDisable() {
    if (playing >= 0) BackToRest();
}

void Animator::Pose(const AnimatorClip& clip, float t) {
    float offsets[9] = {};
    for (const AnimatorTrack& track : clip.tracks)
        offsets[static_cast<int>(track.property)] += track.curve.Evaluate(t);
    Node& node = GetNode();
    node.SetLocalPosition(restPosition + Vec3(offsets[0], offsets[1], offsets[2]));
    node.SetLocalRotation(restRotation * EulerToQuat(Vec3(offsets[3], offsets[4], offsets[5])));
    node.SetLocalScale(restScale + Vec3(offsets[6], offsets[7], offsets[8]));
}

void Animator::BackToRest() {
    Node& node = GetNode();
    node.SetLocalPosition(restPosition);
    node.SetLocalRotation(restRotation);
    node.SetLocalScale(restScale);
    playing = -1;
}

}  // namespace engine
