#include "app/scale/ScaleDemoSetup.h"

#include <algorithm>
#include <cmath>

#include "app/flow/ScalerDemoInit.h"
#include "app/player/PlayerController.h"
#include "app/scale/ScalerObject.h"
#include "app/scale/ScalerObjectInfo.h"
#include "engine/core/Assets.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneInstantiation.h"
#include "engine/core/World.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"

namespace app {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegreesPerRadian = 57.29578f;

void CopyInfo(const ScalerObjectInfo& info, ScalerObject& so) {
    so.Name = info.Name;
    so.Scale(info.Scale);
    so.SizeDigits = info.SizeDigits;
    so.Placement = info.Placement;
    so.MagnitudeCutoffOverride = info.MagnitudeCutoffOverride;
}

}  // namespace

void ScaleDemoSetup::Fields(engine::FieldVisitor& v) {
    v.Required("ScalerObjectTemplate", ScalerObjectTemplate);
    v.Required("LocationStickTemplate", LocationStickTemplate);
    v("StandaloneRig", StandaloneRig);
}

void ScaleDemoSetup::OnCreate() {
    current = this;
}

// Without a flow controller the experience scene runs on its own: it brings its own viewer, since the
// menu scene's is not there, and sets itself up at once.
void ScaleDemoSetup::OnStart() {
    if (ScalerDemoInit::InitPresent()) return;
    if (!StandaloneRig.empty())
        engine::InstantiateScene(GetWorld(),
                                 engine::ParseSceneFile(engine::Assets::Current(), StandaloneRig));
    Setup();
}

void ScaleDemoSetup::Setup() {
    // Each start of the experience comes through here; the arrangement is kept, but labels follow a unit
    // system changed in the menu since they were written.
    if (hasBeenSetup) {
        RelabelObjects();
        return;
    }
    hasBeenSetup = true;
    WrapInfos();
    StartTask(ProcessObjects());
}

engine::Vec3 ScaleDemoSetup::PlayerLookForward() const {
    engine::Vec3 flat = PlayerController::LookDirection();
    flat.y = 0;
    const float length = glm::length(flat);
    return length > 1e-5f ? flat / length : engine::Vec3(0);
}

float ScaleDemoSetup::PlayerLookAngle() const {
    const engine::Vec3 forward = PlayerLookForward();
    return std::atan2(forward.x, forward.z) * kDegreesPerRadian;
}

void ScaleDemoSetup::WrapInfos() {
    engine::World& world = GetWorld();
    for (ScalerObjectInfo* info : world.FindAll<ScalerObjectInfo>()) {
        // The copies stand beside the template, in the part of the scene that is hidden with the universe
        // while the closing logo covers it. The template waits inactive, so that it is not arranged itself.
        const engine::Node& original = ScalerObjectTemplate->GetNode();
        engine::Node& copy = world.Instantiate(original, original.Parent());
        copy.SetActive(true);
        engine::Node& model = info->GetNode();
        // The placeholder mesh goes at once: the model is measured before deferred destruction would run.
        if (auto* renderer = model.GetComponent<engine::MeshRenderer>()) world.DestroyNow(*renderer);
        if (auto* holder = model.GetComponent<engine::MeshHolder>()) world.DestroyNow(*holder);
        model.SetParent(copy.FindChild("ModelHolder"), true);
        model.SetLocalPosition({0, 0, 0});
        model.SetLocalRotation(engine::Quat(1, 0, 0, 0));
        CopyInfo(*info, *copy.GetComponent<ScalerObject>());
    }
}

engine::Task ScaleDemoSetup::ProcessObjects() {
    co_await engine::EndOfFrame{};
    ArrangeObjects();
    ActivateObjects();
    isArranged = true;
}

// Sorted by size, the objects are dealt into rings: a ring opens with its smallest member and takes further
// members while their widths (4 × size each) fit into the circumference of a circle of radius 4 × the first
// member's size: seven members of equal size, fewer when the later ones are larger. The first object finds
// no room at all, so an empty ring is placed first with spin +1, and the innermost real ring spins -1.
void ScaleDemoSetup::ArrangeObjects() {
    frontHeading = PlayerLookAngle();
    std::vector<ScalerObject*> list;
    for (ScalerObject* so : GetWorld().FindAll<ScalerObject>())
        if (!so->Placement.FixedPositionOnly) list.push_back(so);
    std::stable_sort(list.begin(), list.end(), [](const ScalerObject* a, const ScalerObject* b) {
        return a->EffectiveScale() < b->EffectiveScale();
    });
    float currentRadius = 0;
    std::vector<ScalerObject*> group;
    float spin = 1;
    float budget = 0;
    for (ScalerObject* o : list) {
        const float width = 4 * o->EffectiveScale();
        budget -= width;
        if (budget <= 0) {
            PlaceRing(group, spin, currentRadius);
            group = {o};
            spin = -spin;
            budget = 2 * kPi * width;
        } else {
            group.push_back(o);
        }
    }
    PlaceRing(group, spin, currentRadius);
}

// Each ring lies 0.7 × its largest size beyond the previous one; smaller members stand nearer the viewer by
// half their size difference to the largest, and copy the spin of the smallest so that the ring turns as one.
void ScaleDemoSetup::PlaceRing(const std::vector<ScalerObject*>& group, float spin, float& currentRadius) {
    ScalerObject* smallest = nullptr;
    float smallestSize = 0;
    float largest = 0;
    for (ScalerObject* member : group) {
        member->SpinDirection = spin;
        member->ApplySpinRotation();
        const float size = member->EffectiveScale();
        if (!smallest || size < smallestSize) {
            smallest = member;
            smallestSize = size;
        }
        largest = std::max(largest, size);
    }
    currentRadius += 0.7f * largest;
    float heading = engine::Random::Range(0.0f, 360.0f);
    for (ScalerObject* member : group) {
        member->Radius = currentRadius - 0.5f * (largest - member->EffectiveScale());
        member->Angle = heading;
        member->SpinScaleMeter = largest;
        if (member != smallest) member->AngleOffsetSource = smallest;
        // Each member floats at up to half its own size above the ring plane.
        if (!member->Placement.NoHeight)
            member->Height = engine::Random::Range(0.0f, static_cast<float>(member->Scale()) * 0.5f);
        heading += 360.0f / static_cast<float>(group.size());
        AddArranged(*member);
    }
}

void ScaleDemoSetup::ActivateObjects() {
    for (ScalerObject* so : GetWorld().FindAll<ScalerObject>()) {
        so->Initialize();
        if (so->Placement.FixedPositionOnly) AddArranged(*so);
    }
}

void ScaleDemoSetup::AddArranged(ScalerObject& so) {
    so.ArrangedIndex = static_cast<int32_t>(arranged.size());
    shown.Insert(static_cast<uint32_t>(arranged.size()));
    arranged.emplace_back(&so);
}

void ScaleDemoSetup::NoteShown(uint32_t arrangedIndex, bool isShown) {
    if (isShown) {
        shown.Insert(arrangedIndex);
    } else {
        shown.Erase(arrangedIndex);
    }
}

void ScaleDemoSetup::RelabelObjects() {
    for (const auto& so : arranged)
        if (so) so->RefreshLabel();
}

}  // namespace app
