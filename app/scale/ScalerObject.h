#pragma once
// One thing of known real size (a grain of sand, a person, a galaxy) shown around the viewer at the current
// scale. Every frame it compares its own size with the viewed scale and from that alone decides whether it
// is shown, how opaque it is, how large it is drawn and where it stands: on a ring around the viewer whose
// radius shrinks as the scale grows, turning slowly, or at a fixed spot. It carries a label with its name and
// size and a thin stick joining it to the floor. There are thousands of them, so the frame tick does as
// little as it can: hidden objects stop right after the fade test, activity and materials are written only
// on change, and tiny or far objects update only every second or third frame.
//
// Template: the component on the root node, with the children "ModelHolder" (the model goes below it),
// "TextInfo" (the label) and "UnitScaleGraphic" (a placeholder, destroyed at creation). Nodes named
// "HolderAnchor" and "TextAnchor" inside the model move the stick's base point and the label.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/player/UnitSystem.h"
#include "app/scale/ScalerPlacement.h"
#include "engine/core/CachedRef.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/SlabPool.h"
#include "engine/core/Types.h"
#include "engine/render/Bounds.h"

namespace engine {
class Animator;
class Material;
class MeshRenderer;
class Node;
class TextMesh;
}  // namespace engine

namespace app {

class ScalerController;

// Pooled: the frame loop visits thousands of them in creation order, most of them hidden.
class ScalerObject : public engine::Component, public engine::PooledAllocation<ScalerObject> {
    // Read by every tick, shown or hidden: declared first, so they share the memory the engine's tick
    // loop has just touched for the component itself.
    float _scalef = 0;
    float logScale = -std::numeric_limits<float>::infinity();  // log10 of the size
    float lastRelativeSize = 1;                                // own size ÷ viewed scale at the last update
    float lastFade = 1;
    int32_t skipUpdate = 0;
    int32_t skipOffset = 0;
    bool isInitialized = false;
    bool lastActive = true;

  public:
    // Read by every tick too, so it stands beside the fields above.
    std::optional<float> MagnitudeCutoffOverride;
    ScalerPlacement Placement;  // copied from the authoring record, or authored
    engine::Vec3 FixedPosition{0, 0, 0};
    std::string Name;
    int SizeDigits = 0;        // significant digits the label shows; 0: as many as two decimals allow
    float SpinScaleMeter = 1;  // the largest effective size on this object's ring
    float SpinDirection = 1;
    float Radius = 0;  // ring radius in metres
    float Angle = 0;   // base heading on the ring, degrees
    float Height = 0;  // metres above the ring plane
    bool NoInfo = false;
    engine::Ref<ScalerObject> AngleOffsetSource;  // the ring member whose spin this one copies
    float AngleOffset = 0;                        // accumulated spin, degrees
    // Set on the member that spins its ring while the narration turns the ring to show one of its members:
    // the ring does not spin by itself meanwhile.
    bool Presented = false;
    // Its place in the arrangement's ArrangedObjects; -1 until arranged.
    int32_t ArrangedIndex = -1;

    // Real size in metres. The frame tick works with a single-precision copy.
    double Scale() const { return _scale; }
    void Scale(double metres);
    // The size the arrangement sorts and spaces by.
    float EffectiveScale() const { return _scalef * Placement.ScaleArrangeRatio; }
    // Orders of magnitude between own size and the viewed scale at the last update.
    float LastScaleMagnitude() const;
    // Opacity at the last update, 0..1.
    float LastFade() const { return lastFade; }
    // Orders of magnitude from the viewed scale at which the object is gone: the override, else the scale
    // controller's.
    float MagnitudeCutoff() const;

    // Called once by the arrangement after every object is placed: finds the model's pieces, measures it,
    // writes the label and makes the location stick.
    void Initialize();
    // Whether a node of a model is one of the anchors Initialize looks for by name.
    static bool IsAnchor(const engine::Node& node);
    // The world box around every renderer of the model; an empty box at the origin when there are none.
    engine::Bounds MeasureModel() const;
    // Turns the model about its up axis by the authored yaw, in the ring's spin sense.
    void ApplySpinRotation();
    // Writes the size label again when the unit system has changed since it was written.
    void RefreshLabel();
    // The label as shown; empty for an object without one.
    const std::string& LabelText() const;
    // The label's node; null for an object without one.
    engine::Node* LabelNode() const { return textInfo.Get(); }
    // The label's width (its widest line) and height (both lines) in em of its name line, told from its
    // characters when it is written.
    engine::Vec2 LabelFootprint() const { return labelFootprint; }
    // The label's world position and turn from the local transforms set by the last update.
    engine::Vec3 LabelPosition() const;
    engine::Quat LabelRotation() const;
    // Own size ÷ viewed scale at the last update.
    float LastRelativeSize() const { return lastRelativeSize; }
    // A second opacity of the label over the fade, 0..1, through which a label lying over the label of an
    // object nearer the viewed scale is faded out.
    float LabelClearance() const { return labelClearance; }
    void SetLabelClearance(float level);

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTick() override;

    // Its model is shown this frame.
    bool Drawn() const { return lastActive && IsActiveAndEnabled(); }

  private:
    friend void ResetSharedState();

    void CollectRenderers();
    void MeasureBasePoint(const engine::Bounds& bounds);
    void AlignDepth(const engine::Bounds& bounds);
    bool ApplyAnchors();
    void MakeLabel(bool anchored);
    void WriteLabel();
    void MakeLocationStick();
    void FindAnimator();
    void ListMovedNodes();

    float CutoffFrom(const ScalerController& controller) const;
    bool SkipsThisFrame() const;
    float FadeAt(float a, float magnitude, float cutoff) const;
    void ShowParts(bool shown);
    void FollowGaze(float dt);
    void WriteFade(float fade);
    void WriteLabelAlpha(float alpha);
    engine::Quat PlaceFixed();
    engine::Quat PlaceOnRing(float a, float scale, float dt);
    void PlaceLocationStick(float a, engine::Quat yaw);
    engine::Vec3 BasePoint() const;

    double _scale = 0;
    // The object's own parts, read by every shown tick.
    engine::CachedRef<engine::Node> objectHolder;
    engine::CachedRef<engine::Node> textInfo;
    std::vector<engine::CachedRef<engine::MeshRenderer>> objectRenderers;
    std::vector<engine::CachedRef<engine::TextMesh>> textRenderers;
    engine::CachedRef<engine::Animator> animator;
    engine::CachedRef<engine::Node> locationStick;
    // Every node that moves with the object: its own, its model's, its label's and its stick's. Moving the
    // object marks them all, one after the other down the tree; asked for all at once first, they are then
    // on their way together. Only a hint: a node destroyed since is asked for in vain, which does no harm.
    std::vector<const engine::Node*> movedNodes;
    std::shared_ptr<engine::Material> locationStickMaterial;
    engine::Vec3 modelHolderLocalCenter{0, 0, 0};
    float modelHeight = 0;
    float currentFrontAngle = 0;
    engine::Vec2 labelFootprint{0, 0};
    float labelClearance = 1;
    UnitSystem labelUnitSystem = UnitSystem::Metric;

    static inline int32_t skipoffsetInit = 0;
};

}  // namespace app
