#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/headset/Headset.h"

namespace engine {

AudioSystem& AudioSystem::Current() {
    return World::Current().Get<AudioSystem>();
}

void AudioSystem::SetListenerVolume(float volume) {
    if (std::isnan(volume)) return;
    listenerVolume = std::max(volume, 0.0f);
    mixer.SetListenerVolume(listenerVolume);
}

void AudioSystem::PlayOneShot(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume) {
    mixer.PlayDetached(clip, VoiceParams{volume, 1, false, 1, position}, Mixer::kOutputBus);
}

void AudioSystem::RecordTo(const std::filesystem::path& file) {
    recorder = std::make_unique<WavWriter>(file, 2, Mixer::kSampleRate);
}

void AudioSystem::Track(AudioSource* source) {
    if (std::find(playing.begin(), playing.end(), source) == playing.end()) playing.push_back(source);
}

void AudioSystem::Untrack(AudioSource* source) {
    std::erase(playing, source);
}

void AudioSystem::AddListener(AudioListener* listener) {
    std::erase(listeners, listener);
    listeners.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    std::erase(listeners, listener);
}

void AudioSystem::EndFrame(float dt) {
    SendListenerPose();
    std::erase_if(playing, [this](AudioSource* source) { return !source->SyncVoice(mixer); });
    mixer.Flush();
    if (!deviceRenders) Pump(dt);
}

void AudioSystem::SendListenerPose() {
    Vec3 position(0);
    Quat rotation = Headset::Current().PoseRotation();
    if (!listeners.empty()) {
        const Node& node = listeners.back()->GetNode();
        position = node.Position();
        rotation = node.Rotation();
    }
    if (position == sentPosition && rotation == sentRotation) return;
    sentPosition = position;
    sentRotation = rotation;
    mixer.SetListener(position, rotation);
}

void AudioSystem::Pump(float dt) {
    if (!(dt > 0)) return;
    pendingFrames += static_cast<double>(dt) * Mixer::kSampleRate;
    auto frames = static_cast<int64_t>(std::floor(pendingFrames));
    pendingFrames -= static_cast<double>(frames);
    while (frames > 0) {
        const int n = static_cast<int>(std::min<int64_t>(frames, kPumpFrames));
        mixer.Render(scratch.data(), n);
        if (recorder) recorder->Append(scratch.data(), n);
        frames -= n;
    }
}

}  // namespace engine
