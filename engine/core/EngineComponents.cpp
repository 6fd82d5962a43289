#include "engine/core/EngineComponents.h"

#include "engine/audio/AudioDecode.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAsset.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentType.h"
#include "engine/headset/TrackedPose.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"

namespace engine {

namespace {

void RegisterAudioAssets() {
    for (const char* suffix : {".wav", ".ogg"})
        Assets::RegisterLoader<AudioClip>(suffix,
                                          [](const std::filesystem::path& file, const std::string& path) {
                                              return LoadAudioClip(file, path);
                                          });
    Assets::RegisterLoader<MixerAsset>(
        ".mixer.json",
        [](const std::filesystem::path&, const std::string& path) { return MixerAsset::Load(path); });
}

}  // namespace

void RegisterEngineComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<AudioListener>("AudioListener");
    ComponentRegistry::Register<TrackedPose>("TrackedPose");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<Animator>("Animator");
    RegisterAudioAssets();
}

}  // namespace engine
