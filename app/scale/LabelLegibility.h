#pragma once
// Keeps the labels of the scaler objects readable from where the viewer stands. A label is drawn at its
// object's scale, so the label of a tiny object far off shrinks to a speck while the label of an object
// beside the eye fills the view and runs off its edges. Each frame, after the objects have moved, every shown
// label is scaled so that its letters stay within a band of angular size (growing or shrinking only by so
// much, so that a label still tells near from far), and no wider than a part of the view. Where two labels
// then overlap as the viewer sees them, the one whose object is farther from the viewed scale fades out, so
// the label of the object at the viewed scale is never hidden.
#include <cstdint>
#include <vector>

#include "app/scale/LabelOutlines.h"
#include "engine/core/CachedRef.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/IndexSet.h"
#include "engine/core/Types.h"

namespace engine {
class Node;
}

namespace app {

class ScalerObject;

class LabelLegibility : public engine::Component {
  public:
    // The band of a label's em height as seen from the eye, in degrees: at a vertical field of view of 70
    // degrees over 720 pixels (a phone's eye in a headset) the foot of the band gives capitals 12 pixels
    // high.
    float MinEmDegrees = 1.85f;
    float MaxEmDegrees = 3.5f;
    // The widest a label may be, in degrees of the view.
    float MaxWidthDegrees = 40;
    // How far a label may be grown or shrunk against its object's scale.
    float MaxGrowth = 4;
    float MaxShrink = 0.15f;
    // Rate per second at which an overlapped label fades out and a cleared one back in.
    float FadeRate = 3;

    // The factor that brings a label of em height `em` (world units) and `widthEm` em wide, seen from
    // `distance`, into the band; 1 for a label inside it.
    float BandScale(float em, float distance, float widthEm) const;

    void Fields(engine::FieldVisitor& v) override;
    void OnLateTick() override;

  private:
    // Indexed by the object's place in the arrangement; empty for an object without a label.
    struct Label {
        engine::CachedRef<ScalerObject> object;  // read for every shown label each frame
        engine::Vec3 rest{0, 0, 0};              // the label's own local position, before any scaling here
        // Its letters' authored size, kept here since nothing changes it: the text itself need not be
        // read for over a thousand shown labels each frame.
        float fontSize = 0;
        float target = 1;  // the clearance the label fades towards
    };
    using Quad = LabelOutlines::Quad;
    // Labels more than about 70 degrees off the line of sight are outside any view and overlap nothing seen.
    static constexpr float kOffAxisLimit = 3;
    // One shown label in front of the viewer, as it lies on the plane one unit ahead of the eye.
    struct Seen {
        float priority;  // orders of magnitude between the object and the viewed scale
        Quad outline;
        Label* label;
    };
    // A label looked at this frame: its object's parts are shown, or it is still fading back in after they
    // were hidden. Every other label stands clear with nothing to do.
    struct Visit {
        uint32_t label;
        ScalerObject* object;  // null once destroyed
    };

    void CollectLabels();
    void GatherVisits(const engine::IndexSet& shown);
    void FitAndProject();
    static void Fit(const Label& label, const ScalerObject& so, engine::Node& node, float scale);
    // `view` holds the viewer's right, up and forward axes as columns.
    static bool Project(const ScalerObject& so, engine::Vec3 eye, const glm::mat3& view, float em,
                        Quad& outline);
    void ClearOverlaps();
    void StepClearances(float dt);

    bool collected = false;
    std::vector<Label> labels;
    std::vector<uint64_t> toVisit;  // a bit for each label, set while the visits are gathered
    std::vector<Visit> visits;
    engine::IndexSet unsettled;  // labels whose clearance is not full
    std::vector<Seen> seen;
    LabelOutlines outlines{kOffAxisLimit};
};

}  // namespace app
