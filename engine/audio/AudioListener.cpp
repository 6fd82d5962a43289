#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::SetVolume(float volume) {
    AudioSystem::Current().SetListenerVolume(volume);
}

float AudioListener::Volume() {
    return AudioSystem::Current().ListenerVolume();
}

void AudioListener::OnEnable() {
    AudioSystem::Current().AddListener(this);
}

void AudioListener::OnDisable() {
    AudioSystem::Current().RemoveListener(this);
}

}  // namespace engine
