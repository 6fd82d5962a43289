#pragma once
// Plays the recorded narration clip after clip and turns the progress of the clip being played into a
// scale magnitude: each clip moves from its start to its end magnitude along its own timing curve, so that
// the journey through the scales keeps pace with what the narrator says. In music-only mode the clips play
// silently, and the same timeline drives the scale under the music alone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace app {

class NarrationController : public engine::Component {
  public:
    // In playing order: 0 while the experience loads, 1 while the view is black, 2 on during the journey.
    std::vector<std::shared_ptr<engine::AudioClip>> NarrationClips;
    // Per clip: x the magnitude at its start, y at its end, z the pause in seconds before the next clip.
    std::vector<engine::Vec3> FromToEndPause;
    // Per clip: the clip's progress (0..1) to the fraction of the way from start to end magnitude.
    std::vector<engine::AnimationCurve> RemapCurves;
    // A moment of a clip at which its words name an object.
    struct Mark {
        float seconds;       // into the clip
        std::string object;  // the scaler object's name
    };
    // Per clip: the objects it names, in the order they are heard; a clip may name none.
    std::vector<std::vector<Mark>> ClipMarks;

    // While true the narration does not move on to the next clip by itself.
    static inline bool BlockNext = false;

    // The smoothed narration magnitude; it keeps its value between runs.
    static float CurrentScale() { return currentScale; }
    static bool NarrationRunning() { return narrationRunning; }
    static float CurrentClipProgress();
    // No clip is playing.
    static bool CurrentClipFinished();
    static int32_t CurrentClipIndex();
    // How far the clip being played has got, in seconds.
    static float CurrentClipSeconds();
    // The objects the clip being played names; empty when it names none.
    static const std::vector<Mark>& CurrentMarks();
    // The most objects any one clip names.
    static size_t MostMarksInAClip();

    // Starts clip 0, held until the flow lets it go on.
    static void StartNarration();
    // The next clip, or the end of the narration after the last one.
    static void PlayNextClip();
    static void Stop();

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTick() override;

  private:
    friend struct AppTrace;
    friend void ResetSharedState();

    float AudioProgress() const;
    void StartNarrationClip(int32_t index);

    static inline engine::Ref<NarrationController> current;
    static inline float currentScale = 0;
    static inline bool narrationRunning = false;

    engine::Ref<engine::AudioSource> audio;
    int32_t narrationClip = 0;
    float scaleFrom = 0;
    float scaleTo = 0;
    float pauseDuration = 0;
    float pauseProgress = 0;
    // The current clip's curve in RemapCurves: pointed at, not copied, as a clip starts in the middle of
    // the run, where nothing should reach the heap.
    const engine::AnimationCurve* remapCurve = nullptr;
    float targetScale = 0;
    float scaleChangeVelocity = 0;
    float defaultVolume = 1;
};

}  // namespace app
