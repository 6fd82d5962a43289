#include "app/scale/ScalerObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "app/player/PlayerController.h"
#include "app/player/SettingsManager.h"
#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerController.h"
#include "app/scale/SizeLabel.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"
#include "engine/render/TextMesh.h"

namespace app {

namespace {

const engine::PropertyId kFade{"_Fade"};
const engine::PropertyId kColor{"_Color"};

constexpr engine::Vec3 kUp{0, 1, 0};
const engine::Quat kHalfTurn{0, 0, 1, 0};  // 180 degrees about the up axis

// Beyond the cut-off by more than this, in orders of magnitude, an object is hidden whatever the rounding
// of its relative size and its logarithm: thousands of objects can then skip both.
constexpr float kClearlyHidden = 1e-3f;

// Thousands of objects ask for the viewed scale each frame; it is worked out once per magnitude.
float ViewedScale(const ScalerController& controller) {
    static float magnitude = std::numeric_limits<float>::quiet_NaN();
    static float scale = std::numeric_limits<float>::quiet_NaN();
    if (controller.ScaleMagnitude != magnitude) {
        magnitude = controller.ScaleMagnitude;
        scale = controller.Scale();
    }
    return scale;
}

// `world` in the coordinates of `node`'s parent, as Node::SetPosition works it out. Every stick stands below
// the universe's node, whose world matrix hardly ever changes: its inverse is worked out again only when it
// does, rather than for every shown stick in every frame.
engine::Vec3 InParentSpace(const engine::Node& node, engine::Vec3 world) {
    const engine::Node* parent = node.Parent();
    if (!parent) return world;
    static engine::Mat4 seen{std::numeric_limits<float>::quiet_NaN()};
    static engine::Mat4 inverse{1};
    const engine::Mat4& parentToWorld = parent->LocalToWorld();
    if (parentToWorld != seen) {
        seen = parentToWorld;
        inverse = glm::inverse(parentToWorld);
    }
    return engine::Vec3(inverse * engine::Vec4(world, 1));
}

// (0, 0, distance) turned about the up axis by `heading` degrees.
engine::Vec3 Turned(float distance, float heading) {
    const float h = glm::radians(heading);
    return {distance * std::sin(h), 0, distance * std::cos(h)};
}

// The turn about the x axis that raises the forward axis towards (0, rise, run), from half-angle formulas:
// the ring placement needs it for every visible object each frame.
engine::Quat Raise(float rise, float run) {
    const float cosine = run / std::sqrt(run * run + rise * rise);
    const float c = std::sqrt((1 + cosine) / 2);
    const float s = std::copysign(std::sqrt((1 - cosine) / 2), rise);
    return {c, -s, 0, 0};
}

engine::Bounds Encapsulate(const engine::Bounds& box, const engine::Bounds& more) {
    const engine::Vec3 lo = glm::min(box.Min(), more.Min());
    const engine::Vec3 hi = glm::max(box.Max(), more.Max());
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// The overlap of labels is judged without the renderer's glyph layout: the label font averages a little over
// half an em per character in names and numbers, and a line is 1.17 em high.
constexpr float kAverageAdvanceEm = 0.58f;
constexpr float kLineHeightEm = 1.17f;
constexpr float kSizeLineScale = 32.0f / 36.0f;  // the size line's "<size=-4>" on the 36-point base

// Characters, not bytes: a name or a culture's group separator may take several bytes.
float CharacterCount(std::string_view s) {
    return static_cast<float>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void ScalerObject::Scale(double metres) {
    _scale = metres;
    _scalef = static_cast<float>(metres);
    logScale = static_cast<float>(std::log10(metres));
}

float ScalerObject::LastScaleMagnitude() const {
    return std::abs(std::log10(lastRelativeSize));
}

float ScalerObject::MagnitudeCutoff() const {
    return CutoffFrom(*ScalerController::Current());
}

float ScalerObject::CutoffFrom(const ScalerController& controller) const {
    return MagnitudeCutoffOverride ? *MagnitudeCutoffOverride : controller.MagnitudeCutoff;
}

void ScalerObject::Fields(engine::FieldVisitor& v) {
    Placement.Fields(v);
    v("FixedPosition", FixedPosition);
    v("Name", Name);
    v("Scale", _scale);
    v("SizeDigits", SizeDigits);
    v("SpinScaleMeter", SpinScaleMeter);
    v("SpinDirection", SpinDirection);
    v("Radius", Radius);
    v("Angle", Angle);
    v("Height", Height);
    v("MagnitudeCutoffOverride", MagnitudeCutoffOverride);
    v("NoInfo", NoInfo);
    v("AngleOffsetSource", AngleOffsetSource);
    v("AngleOffset", AngleOffset);
}

// ---- creation and set-up ----

void ScalerObject::OnCreate() {
    skipOffset = skipoffsetInit++;
    lastFade = 1;
    lastActive = true;
    // An authored size arrives through the reflected field, before this hook.
    Scale(_scale);
    engine::Node& node = GetNode();
    if (engine::Node* placeholder = node.FindChild("UnitScaleGraphic")) GetWorld().Destroy(*placeholder);
    objectHolder = node.FindChild("ModelHolder");
    textInfo = node.FindChild("TextInfo");
}

void ScalerObject::Initialize() {
    CollectRenderers();
    const engine::Bounds bounds = MeasureModel();
    modelHeight = Placement.OverrideHeight >= 0 ? Placement.OverrideHeight : bounds.Size().y;
    MeasureBasePoint(bounds);
    AlignDepth(bounds);
    const bool anchored = ApplyAnchors();
    if (!NoInfo) {
        MakeLabel(anchored);
    } else if (textInfo) {
        GetWorld().Destroy(*textInfo);
        textInfo = nullptr;
    }
    FindAnimator();
    ListMovedNodes();
    isInitialized = true;
}

engine::Bounds ScalerObject::MeasureModel() const {
    engine::Bounds box;
    bool first = true;
    objectHolder->ForEachComponentInChildren<engine::MeshRenderer>([&](const engine::MeshRenderer& r) {
        box = first ? r.WorldBounds() : Encapsulate(box, r.WorldBounds());
        first = false;
    });
    return box;
}

void ScalerObject::ApplySpinRotation() {
    const engine::Quat turn =
        glm::angleAxis(glm::radians(-(Placement.SpinDirectionRotate * SpinDirection)), kUp);
    objectHolder->SetLocalRotation(objectHolder->LocalRotation() * turn);
}

void ScalerObject::CollectRenderers() {
    objectRenderers.clear();
    textRenderers.clear();
    for (engine::MeshRenderer* r : objectHolder->GetComponentsInChildren<engine::MeshRenderer>()) {
        objectRenderers.emplace_back(r);
        // The own copy is made and the fade parameter given its slot now, so that writing the fade later
        // never allocates; the value itself stays as authored until the fade first changes.
        const auto& materials = r->Materials();
        if (!materials.empty() && materials.front() && materials.front()->HasProperty(kFade))
            materials.front()->SetFloat(kFade, materials.front()->GetFloat(kFade));
    }
}

// The bottom centre of the model, kept in holder coordinates so that it moves and scales with the model.
void ScalerObject::MeasureBasePoint(const engine::Bounds& bounds) {
    const engine::Vec3 base = bounds.center - engine::Vec3(0, modelHeight / 2, 0);
    modelHolderLocalCenter = objectHolder->InverseTransformPoint(base);
}

// The frame tick turns the object's forward axis away from the viewer, so pulling a model thinner than one
// unit towards -z puts its front face where a one-unit-deep model's would be.
void ScalerObject::AlignDepth(const engine::Bounds& bounds) {
    if (Placement.NoHorizontalShift) return;
    const float depth = std::min(1.0f, bounds.Size().z);
    const engine::Vec3 shift = engine::Vec3(0, 0, -1) * (0.5f - 0.5f * depth);
    objectHolder->SetPosition(objectHolder->Position() + shift);
    if (textInfo) textInfo->SetPosition(textInfo->Position() + shift);
}

bool ScalerObject::IsAnchor(const engine::Node& node) {
    return node.Name() == "HolderAnchor" || node.Name() == "TextAnchor";
}

// Returns whether a "TextAnchor" placed the label.
bool ScalerObject::ApplyAnchors() {
    std::vector<engine::Node*> anchors;
    const auto collect = [&anchors](auto&& self, engine::Node& n) -> void {
        if (IsAnchor(n)) anchors.push_back(&n);
        for (engine::Node* child : n.Children())
            self(self, *child);
    };
    collect(collect, *objectHolder);
    bool anchored = false;
    for (engine::Node* anchor : anchors) {
        if (anchor->Name() == "HolderAnchor") {
            modelHolderLocalCenter = objectHolder->InverseTransformPoint(anchor->Position());
        } else {
            if (textInfo) textInfo->SetPosition(anchor->Position());
            anchored = true;
        }
        GetWorld().Destroy(*anchor);
    }
    return anchored;
}

void ScalerObject::MakeLabel(bool anchored) {
    for (engine::TextMesh* t : GetNode().GetComponentsInChildren<engine::TextMesh>())
        textRenderers.emplace_back(t);
    WriteLabel();
    // Labels of small models sit lower, nearer the model.
    if (!anchored && textInfo) {
        const engine::Vec3 down = engine::Vec3(0, -1, 0) * 0.4f * (1 - std::min(modelHeight, 1.0f));
        textInfo->SetPosition(textInfo->Position() + textInfo->TransformDirection(down));
    }
    MakeLocationStick();
}

void ScalerObject::WriteLabel() {
    engine::TextMesh* text = textInfo ? textInfo->GetComponent<engine::TextMesh>() : nullptr;
    if (!text) return;
    labelUnitSystem = SettingsManager::ActiveUnitSystem();
    const std::string size = "(" + SizeLabel(Scale(), SizeDigits, *SettingsManager::GetUnitGroups()) + ")";
    text->SetText(Name + "\n<size=-4>" + size + "</size>");
    const float widest = std::max(CharacterCount(Name), CharacterCount(size) * kSizeLineScale);
    labelFootprint = {widest * kAverageAdvanceEm, (1 + kSizeLineScale) * kLineHeightEm};
}

void ScalerObject::RefreshLabel() {
    if (!isInitialized || NoInfo || SettingsManager::ActiveUnitSystem() == labelUnitSystem) return;
    WriteLabel();
}

const std::string& ScalerObject::LabelText() const {
    static const std::string none;
    const engine::TextMesh* text = textInfo ? textInfo->GetComponent<engine::TextMesh>() : nullptr;
    return text ? text->Text() : none;
}

engine::Vec3 ScalerObject::LabelPosition() const {
    const engine::Node& node = GetNode();
    const engine::Vec3 inParent =
        node.LocalPosition() + node.LocalRotation() * (node.LocalScale() * textInfo->LocalPosition());
    return node.Parent() ? node.Parent()->TransformPoint(inParent) : inParent;
}

engine::Quat ScalerObject::LabelRotation() const {
    const engine::Node& node = GetNode();
    const engine::Quat inParent = node.LocalRotation() * textInfo->LocalRotation();
    return node.Parent() ? node.Parent()->Rotation() * inParent : inParent;
}

void ScalerObject::SetLabelClearance(float level) {
    if (level == labelClearance) return;
    labelClearance = level;
    if (lastActive) WriteLabelAlpha(lastFade * level);
}

void ScalerObject::MakeLocationStick() {
    // The template waits inactive in the scene; the copy stands beside it and is shown with the object.
    const engine::Node& original = *ScaleDemoSetup::Current()->LocationStickTemplate;
    engine::Node& stick = GetWorld().Instantiate(original, original.Parent());
    stick.SetActive(true);
    locationStick = &stick;
    locationStickMaterial = stick.GetComponentInChildren<engine::MeshRenderer>()->Material();
    locationStickMaterial->SetColor(kColor, locationStickMaterial->GetColor(kColor));
}

void ScalerObject::FindAnimator() {
    engine::Animator* found = objectHolder->GetComponentInChildren<engine::Animator>();
    animator = found && !found->GetNode().CompareTag("No Slowdown") ? found : nullptr;
}

// The parts one by one rather than the whole subtree of the node: the anchors, and the label of an object
// shown without one, are destroyed only at the end of the frame and still hang there.
void ScalerObject::ListMovedNodes() {
    movedNodes = {&GetNode()};
    const auto list = [this](auto&& self, const engine::Node& n) -> void {
        if (IsAnchor(n)) return;
        movedNodes.push_back(&n);
        for (const engine::Node* child : n.Children())
            self(self, *child);
    };
    list(list, *objectHolder);
    if (textInfo) list(list, *textInfo);
    if (locationStick) list(list, *locationStick);
}

// ---- frame tick ----

void ScalerObject::OnTick() {
    if (!isInitialized || SkipsThisFrame()) return;
    const ScalerController* controller = ScalerController::Current();
    if (!controller) return;
    const float scale = ViewedScale(*controller);
    const float a = _scalef / scale;
    lastRelativeSize = a;
    const float fade = FadeAt(a, controller->ScaleMagnitude, CutoffFrom(*controller));
    const bool hidden = fade == 0;
    if (hidden == lastActive) ShowParts(!hidden);
    if (hidden) {
        lastFade = fade;
        return;
    }
    for (const engine::Node* n : movedNodes)
        __builtin_prefetch(n);
    const float dt = engine::Time::DeltaTime();
    if (Placement.StayInFrontPlayer) FollowGaze(dt);
    if (fade != lastFade) WriteFade(fade);
    const engine::Quat yaw = Placement.FixedPositionOnly ? PlaceFixed() : PlaceOnRing(a, scale, dt);
    GetNode().SetLocalScale(engine::Vec3(a));
    if (!NoInfo) PlaceLocationStick(a, yaw);
    lastFade = fade;
}

// Nothing is caught up on skipped frames: a skipping ring member spins at a half or a third of the rate.
// The stride is only ever 2 or 3, and both are tested without a division: most hidden objects stop here.
bool ScalerObject::SkipsThisFrame() const {
    if (skipUpdate == 0) return false;
    const uint32_t phase =
        static_cast<uint32_t>(skipOffset) + static_cast<uint32_t>(ScalerController::Frame());
    return skipUpdate == 2 ? (phase & 1u) != 0 : phase % 3u != 0;
}

// Fully opaque up to one order of magnitude inside the cut-off, fading linearly over the last one. Objects
// far beyond it are told by the logarithm of their size alone.
float ScalerObject::FadeAt(float a, float magnitude, float cutoff) const {
    if (std::abs(logScale - magnitude) > cutoff + kClearlyHidden) return 0;
    return 1 - std::clamp(std::abs(std::log10(a)) - (cutoff - 1), 0.0f, 1.0f);
}

void ScalerObject::ShowParts(bool shown) {
    objectHolder->SetActive(shown);
    if (!NoInfo) {
        if (textInfo) textInfo->SetActive(shown);
        locationStick->SetActive(shown);
    }
    lastActive = shown;
    ScaleDemoSetup* setup = ScaleDemoSetup::Current();
    if (setup && ArrangedIndex >= 0) setup->NoteShown(static_cast<uint32_t>(ArrangedIndex), shown);
}

// The heading turns at about 0.01·Δ² degrees per second for a gap of Δ degrees: small head movements are
// hardly followed, large ones are caught up with quickly.
void ScalerObject::FollowGaze(float dt) {
    const float target = ScaleDemoSetup::Current()->PlayerLookAngle();
    const float gap = std::abs(engine::DeltaAngle(currentFrontAngle, target));
    currentFrontAngle = engine::LerpAngle(currentFrontAngle, target, dt * gap * 0.01f);
}

void ScalerObject::WriteFade(float fade) {
    WriteLabelAlpha(fade * labelClearance);
    for (const auto& renderer : objectRenderers) {
        if (!renderer) continue;
        const auto& materials = renderer->Materials();
        if (!materials.empty() && materials.front() && materials.front()->HasProperty(kFade))
            materials.front()->SetFloat(kFade, fade);
    }
}

void ScalerObject::WriteLabelAlpha(float alpha) {
    if (NoInfo) return;
    for (const auto& text : textRenderers)
        if (text) text->SetColor({1, 1, 1, alpha});
}

// Returns the object's turn about the up axis, which the location stick follows.
engine::Quat ScalerObject::PlaceFixed() {
    engine::Node& node = GetNode();
    if (Placement.StayInFrontPlayer) {
        node.SetLocalPosition(Turned(Placement.ConstantRadius, currentFrontAngle));
        // The label's forward axis points away from the viewer's eye.
        if (textInfo)
            textInfo->SetLocalRotation(
                engine::LookRotation(textInfo->Position() - PlayerController::LookSourceCenter(), kUp));
    } else {
        node.SetLocalPosition(FixedPosition);
    }
    return glm::angleAxis(glm::radians(node.LocalEulerAngles().y), kUp);
}

// Returns the turn by the heading on the ring, which is also the object's yaw: it faces away from the viewer.
engine::Quat ScalerObject::PlaceOnRing(float a, float scale, float dt) {
    // The ring turns more slowly while its largest member looks large.
    const float slowdown = 1 + 0.25f * std::max(SpinScaleMeter / scale + 0.1f, 0.0f);
    if (animator) animator->speed = 1 / slowdown;
    if (AngleOffsetSource) {
        AngleOffset = AngleOffsetSource->AngleOffset;
    } else if (!Presented) {
        AngleOffset += SpinDirection * (dt / slowdown) * 15;
        if (std::isnan(AngleOffset)) AngleOffset = 0;
    }
    const float r = Radius * Placement.RadiusMod / scale;
    const float heading = Placement.StayInFrontPlayer ? currentFrontAngle : Angle + AngleOffset;
    const float half = glm::radians(heading) / 2;
    const engine::Quat yaw(std::cos(half), 0, std::sin(half), 0);
    // (0, 0, r + 0.4) turned by the heading, raised by the height; the 0.4 keeps even the innermost ring out
    // of the viewer's face.
    const float run = r + 0.4f;
    const float rise = Height / scale;
    const engine::Vec3 local = yaw * engine::Vec3(0, 0, run) + engine::Vec3(0, rise, 0);
    engine::Node& node = GetNode();
    node.SetLocalPosition(local);
    node.SetLocalRotation(yaw * Raise(rise, run));
    skipUpdate = a < 0.02f ? 2 : r < 10 ? 0 : r < 50 ? 2 : 3;
    return yaw;
}

// The stick stands on the floor plane y = -1.5, turned the other way to the object, and reaches up to the
// model's base point; it fades out while shorter than one unit.
void ScalerObject::PlaceLocationStick(float a, engine::Quat yaw) {
    const engine::Vec3 base = BasePoint();
    engine::Node& stick = *locationStick;
    stick.SetLocalPosition(InParentSpace(stick, {base.x, -1.5f, base.z}));
    stick.SetLocalScale({a, base.y + 1.5f, a});
    stick.SetLocalRotation(yaw * kHalfTurn);
    const engine::Color tint = ScalerController::TintColor();
    locationStickMaterial->SetColor(kColor, {tint.r, tint.g, tint.b, std::clamp(base.y + 1.5f, 0.0f, 1.0f)});
}

// The world position of the model's base point, from the local transforms just set: working out the nodes'
// world matrices for it would cost more than the rest of the update.
engine::Vec3 ScalerObject::BasePoint() const {
    const engine::Node& node = GetNode();
    const engine::Node& holder = *objectHolder;
    const engine::Vec3 inNode =
        holder.LocalPosition() + holder.LocalRotation() * (holder.LocalScale() * modelHolderLocalCenter);
    const engine::Vec3 inParent = node.LocalPosition() + node.LocalRotation() * (node.LocalScale() * inNode);
    return node.Parent() ? node.Parent()->TransformPoint(inParent) : inParent;
}

}  // namespace app
