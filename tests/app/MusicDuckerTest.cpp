// The music steps aside while the narrator speaks.
#include "app/flow/MusicDucker.h"

#include <gtest/gtest.h>

#include "AppTestWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace app {
namespace {

class MusicDuckerTest : public testing::AppTestWorld {
  protected:
    MusicDuckerTest() {
        mixer = std::make_shared<engine::MixerAsset>(
            std::vector<std::string>{"Music"},
            std::vector<engine::MixerAsset::Parameter>{
                {"MusicVolume", 1, engine::MixerAsset::Effect::Volume, 0}});
        engine::Node& node = world->CreateNode("Narration");
        voice = node.AddComponent<engine::AudioSource>();
        voice->playOnAwake = false;
        // Two seconds of speech.
        voice->clip = std::make_shared<engine::AudioClip>(std::vector<float>(96000, 0.1f), 1, 48000);
        ducker = &Create<MusicDucker>(node, [&](MusicDucker& d) {
            d.Voice = voice;
            d.Music = {mixer, 1};
        });
    }

    float Music() const { return mixer->GetFloat(0); }

    std::shared_ptr<engine::MixerAsset> mixer;
    engine::AudioSource* voice = nullptr;
    MusicDucker* ducker = nullptr;
};

TEST_F(MusicDuckerTest, TheMusicDucksTenDecibelsOverHalfASecondWhileAClipSpeaksAndComesBackAfter) {
    Frames(5);
    EXPECT_EQ(Music(), 0) << "nothing spoken, nothing ducked";

    voice->Play();
    Frames(1);
    Frames(12);  // a quarter of a second
    EXPECT_NEAR(Music(), -5, 0.5f) << "half way down";
    Frames(13);
    EXPECT_FLOAT_EQ(Music(), -10);

    Frames(100);  // the clip ends at two seconds
    ASSERT_FALSE(voice->IsPlaying());
    Frames(25);
    EXPECT_FLOAT_EQ(Music(), 0) << "restored between clips";
}

TEST_F(MusicDuckerTest, ASilentNarrationLeavesTheMusicAlone) {
    voice->volume = 0;  // the music-only journey
    voice->Play();
    Frames(50);
    EXPECT_EQ(Music(), 0);
}

}  // namespace
}  // namespace app
