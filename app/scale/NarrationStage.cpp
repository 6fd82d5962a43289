#include "app/scale/NarrationStage.h"

#include <algorithm>
#include <cmath>

#include "app/scale/NarrationController.h"
#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"

namespace app {

void NarrationStage::Fields(engine::FieldVisitor& v) {
    v("LeadSeconds", LeadSeconds);
    v("HoldSeconds", HoldSeconds);
    v("SlowestTurn", SlowestTurn);
    v("FastestTurn", FastestTurn);
}

void NarrationStage::OnTick() {
    ReleaseRings();
    const ScaleDemoSetup* setup = ScaleDemoSetup::Current();
    if (!setup || !setup->IsArranged()) return;
    if (!indexed) IndexRingObjects(*setup);
    if (!NarrationController::NarrationRunning() || NarrationController::CurrentClipFinished()) return;
    if (NarrationController::CurrentClipIndex() != resolvedClip) ResolveCues();
    const float now = NarrationController::CurrentClipSeconds();
    // A ring holds an object it has just shown until another of its members is due; of two members due,
    // the one named sooner comes first.
    for (const Cue& cue : cues)
        if (now > cue.seconds && now <= cue.seconds + HoldSeconds) Choose(cue);
    for (auto cue = cues.rbegin(); cue != cues.rend(); ++cue)
        if (now <= cue->seconds && now >= cue->seconds - LeadSeconds) Choose(*cue);
    for (const auto& [ring, cue] : held)
        Turn(*cue, setup->FrontHeading(), now, engine::Time::DeltaTime());
}

// The arrangement is made once and kept, so its ring members are indexed by name once, as soon as it is
// there, and room is made for the cues of the longest clip: starting a clip then allocates nothing.
// Objects that are not on a ring are not turned.
void NarrationStage::IndexRingObjects(const ScaleDemoSetup& setup) {
    for (const auto& so : setup.ArrangedObjects())
        if (so && !so->Placement.FixedPositionOnly && !so->Placement.StayInFrontPlayer)
            ringObjects.emplace(so->Name, so);
    cues.reserve(NarrationController::MostMarksInAClip());
    held.reserve(NarrationController::MostMarksInAClip());
    indexed = true;
}

// Names are matched once per clip.
void NarrationStage::ResolveCues() {
    resolvedClip = NarrationController::CurrentClipIndex();
    cues.clear();
    for (const NarrationController::Mark& mark : NarrationController::CurrentMarks()) {
        auto found = ringObjects.find(mark.object);
        ScalerObject* object = found == ringObjects.end() ? nullptr : found->second.Get();
        if (!object) continue;
        ScalerObject* ring = object->AngleOffsetSource ? object->AngleOffsetSource.Get() : object;
        cues.push_back({mark.seconds, object, ring});
    }
}

void NarrationStage::Choose(const Cue& cue) {
    if (!cue.object || !cue.ring) return;
    auto same =
        std::find_if(held.begin(), held.end(), [&cue](const auto& h) { return h.first == cue.ring.Get(); });
    if (same != held.end())
        same->second = &cue;
    else
        held.emplace_back(cue.ring.Get(), &cue);
}

// Fast enough to have the object ahead when it is named, and no faster.
void NarrationStage::Turn(const Cue& cue, float front, float now, float dt) const {
    ScalerObject& ring = *cue.ring;
    ring.Presented = true;
    const float gap = engine::DeltaAngle(ring.AngleOffset, front - cue.object->Angle);
    const float left = cue.seconds - now;
    const float rate = std::clamp(left > 0 ? std::abs(gap) / left : FastestTurn, SlowestTurn, FastestTurn);
    ring.AngleOffset += std::clamp(gap, -rate * dt, rate * dt);
}

void NarrationStage::ReleaseRings() {
    for (const auto& [ring, cue] : held)
        if (cue->ring) cue->ring->Presented = false;
    held.clear();
}

}  // namespace app
