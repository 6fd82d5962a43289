#pragma once
// Brings what the narration names in front of the viewer. The rings spin from random headings, and many
// hold only a few members, so an object the narrator is about to name may stand behind the viewer. From a
// little before an object is named until a little after, its ring stops spinning and turns until that
// object stands ahead of where the viewer faced when the journey began; then the ring spins on from there.
// Outside the narration the rings are left alone.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace app {

class ScaleDemoSetup;
class ScalerObject;

class NarrationStage : public engine::Component {
  public:
    // How long before an object is named its ring starts to turn, and how long after it holds.
    float LeadSeconds = 2.5f;
    float HoldSeconds = 2;
    // The ring turns at the rate that brings the object ahead just as it is named, within these limits,
    // in degrees per second.
    float SlowestTurn = 30;
    float FastestTurn = 240;

    void Fields(engine::FieldVisitor& v) override;
    void OnTick() override;

  private:
    // One object the clip being played names, resolved once per clip.
    struct Cue {
        float seconds;
        engine::Ref<ScalerObject> object;
        engine::Ref<ScalerObject> ring;  // the member that spins the object's ring
    };

    void IndexRingObjects(const ScaleDemoSetup& setup);
    void ResolveCues();
    void Choose(const Cue& cue);
    void Turn(const Cue& cue, float front, float now, float dt) const;
    void ReleaseRings();

    // The arranged objects that stand on a ring, by name.
    std::unordered_map<std::string, engine::Ref<ScalerObject>> ringObjects;
    bool indexed = false;
    int32_t resolvedClip = -1;
    std::vector<Cue> cues;
    // The rings turned this frame, each with the cue it turns to.
    std::vector<std::pair<ScalerObject*, const Cue*>> held;
};

}  // namespace app
