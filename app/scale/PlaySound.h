#pragma once
// A reaction to attention: plays a sound and fires the animators' triggers "Attention" or "Inattention".
// Everything is optional; an event with nothing set does nothing.
#include <vector>

#include "app/scale/InteractiveBehaviourBase.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace app {

class PlaySound : public InteractiveBehaviourBase {
  public:
    engine::Ref<engine::AudioSource> attentionSound;
    engine::Ref<engine::AudioSource> inattentionSound;
    std::vector<engine::Ref<engine::Animator>> attentionAnimation;
    std::vector<engine::Ref<engine::Animator>> inattentionAnimation;

    void OnAttentionEvent() override;
    void OnInattentionEvent() override;

    void Fields(engine::FieldVisitor& v) override;
    // The sounds play only on events, never when they are loaded.
    void OnCreate() override;
};

}  // namespace app
