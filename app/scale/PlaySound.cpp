#include "app/scale/PlaySound.h"

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"

namespace app {

namespace {

void React(const engine::Ref<engine::AudioSource>& sound,
           const std::vector<engine::Ref<engine::Animator>>& animators, std::string_view trigger) {
    if (sound) sound->Play();
    for (const auto& animator : animators)
        if (animator) animator->SetTrigger(trigger);
}

}  // namespace

void PlaySound::OnAttentionEvent() {
    React(attentionSound, attentionAnimation, "Attention");
}

void PlaySound::OnInattentionEvent() {
    React(inattentionSound, inattentionAnimation, "Inattention");
}

void PlaySound::Fields(engine::FieldVisitor& v) {
    InteractiveBehaviourBase::Fields(v);
    v("attentionSound", attentionSound);
    v("inattentionSound", inattentionSound);
    v("attentionAnimation", attentionAnimation);
    v("inattentionAnimation", inattentionAnimation);
}

void PlaySound::OnCreate() {
    if (attentionSound) attentionSound->playOnAwake = false;
    if (inattentionSound) inattentionSound->playOnAwake = false;
}

}  // namespace app
