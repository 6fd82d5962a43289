#pragma once
// Turns the music down while the narrator speaks and back up between clips, so the words stand clear of
// it. The music plays into a mixer group whose "volume" parameter this drives, in decibels, moving at a
// fixed rate so that a full duck or release takes `RampSeconds`. A silent narration (the music-only
// journey) does not duck.
#include <string>

#include "engine/audio/MixerAsset.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace app {

class MusicDucker : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> Voice;  // the source the narration speaks through
    engine::MixerAssetGroup Music;           // the mixer the music plays into
    std::string VolumeParameter = "MusicVolume";
    float DuckDecibels = -10;
    float RampSeconds = 0.5f;

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTick() override;

    // The music's level now, in decibels (0 when not ducked).
    float Level() const { return level; }

  private:
    bool Speaking() const;

    int parameter = -1;
    float level = 0;
};

}  // namespace app
