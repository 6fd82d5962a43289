#pragma once
// Turns the authored models into scaler objects and places them around the viewer, once per run: every
// ScalerObjectInfo is wrapped into a copy of the scaler-object template, then all scaler objects are sorted
// by size and dealt into concentric rings, small ones inside, each ring turning the other way to its
// neighbour, its members spread evenly from a random start heading. The placement is kept in metres in the
// objects' fields; the objects turn it into scene positions each frame. It also publishes the viewer's
// horizontal gaze heading.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/IndexSet.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Types.h"

namespace engine {
class Node;
}

namespace app {

class ScalerObject;

class ScaleDemoSetup : public engine::Component {
  public:
    engine::Ref<ScalerObject> ScalerObjectTemplate;
    engine::Ref<engine::Node> LocationStickTemplate;
    // The prefab of a camera rig for a scene started on its own, without the menu scene and its viewer.
    std::string StandaloneRig;

    // The live instance; set at creation and never cleared.
    static ScaleDemoSetup* Current() { return current; }

    // Builds the scaler objects and arranges them at the end of the frame. Later calls keep the arrangement
    // and only write the size labels again if the unit system has changed since they were written.
    void Setup();
    // The viewer's look direction flattened onto the floor plane; zero when looking straight up or down.
    engine::Vec3 PlayerLookForward() const;
    // Heading of the flattened gaze in degrees: 0 towards +z, 90 towards +x, ±180 towards -z.
    float PlayerLookAngle() const;

    // Every object the arrangement initialised: the ring members in the order they were dealt, then the
    // fixed ones. Empty until the arrangement has run.
    const std::vector<engine::Ref<ScalerObject>>& ArrangedObjects() const { return arranged; }
    bool IsArranged() const { return isArranged; }
    // The places in ArrangedObjects of the objects whose parts are shown, in no order: a pass over every
    // frame's shown objects walks these rather than the thousands of hidden ones. An object arranged
    // counts as shown until its first frame hides it.
    const engine::IndexSet& ShownObjects() const { return shown; }
    // Told by an arranged object whenever it shows or hides its parts.
    void NoteShown(uint32_t arrangedIndex, bool isShown);
    // The viewer's gaze heading when the objects were arranged, in degrees: where the journey is staged.
    float FrontHeading() const { return frontHeading; }

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;

  private:
    void WrapInfos();
    engine::Task ProcessObjects();
    void ArrangeObjects();
    void PlaceRing(const std::vector<ScalerObject*>& group, float spin, float& currentRadius);
    void ActivateObjects();
    void AddArranged(ScalerObject& so);
    void RelabelObjects();

    static inline engine::Ref<ScaleDemoSetup> current;

    bool hasBeenSetup = false;
    bool isArranged = false;
    float frontHeading = 0;
    std::vector<engine::Ref<ScalerObject>> arranged;
    engine::IndexSet shown;
};

}  // namespace app
