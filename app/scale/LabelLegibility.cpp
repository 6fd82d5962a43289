#include "app/scale/LabelLegibility.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "app/player/PlayerController.h"
#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerObject.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"

namespace app {

namespace {

constexpr engine::Vec3 kUp{0, 1, 0};

}  // namespace

void LabelLegibility::Fields(engine::FieldVisitor& v) {
    v("MinEmDegrees", MinEmDegrees);
    v("MaxEmDegrees", MaxEmDegrees);
    v("MaxWidthDegrees", MaxWidthDegrees);
    v("MaxGrowth", MaxGrowth);
    v("MaxShrink", MaxShrink);
    v("FadeRate", FadeRate);
}

float LabelLegibility::BandScale(float em, float distance, float widthEm) const {
    if (em <= 0 || distance <= 0) return 1;
    const float angle = 2 * std::atan(em / (2 * distance));
    const float lowest = glm::radians(MinEmDegrees);
    const float widest = glm::radians(MaxWidthDegrees) / std::max(widthEm, 1e-3f);
    // A long label held to its width may drop below the band's foot: cut letters are worse than small ones.
    const float highest = std::min(glm::radians(MaxEmDegrees), widest);
    const float wanted = std::min(std::max(angle, lowest), highest);
    if (wanted == angle) return 1;
    return std::clamp(2 * distance * std::tan(wanted / 2) / em, MaxShrink, MaxGrowth);
}

// Runs after every object has moved for this frame, so that labels are fitted where they are drawn.
void LabelLegibility::OnLateTick() {
    const ScaleDemoSetup* setup = ScaleDemoSetup::Current();
    if (!setup || !setup->IsArranged()) return;
    if (!collected) CollectLabels();
    GatherVisits(setup->ShownObjects());
    FitAndProject();
    ClearOverlaps();
    StepClearances(engine::Time::DeltaTime());
}

void LabelLegibility::CollectLabels() {
    collected = true;
    for (const auto& so : ScaleDemoSetup::Current()->ArrangedObjects()) {
        engine::Node* node = so ? so->LabelNode() : nullptr;
        engine::TextMesh* text = node ? node->GetComponent<engine::TextMesh>() : nullptr;
        labels.push_back(text ? Label{so.Get(), node->LocalPosition(), text->fontSize} : Label{});
    }
    toVisit.assign((labels.size() + 63) / 64, 0);
    visits.reserve(labels.size());
    unsettled.Reserve(labels.size());
    seen.reserve(labels.size());
    outlines.Reserve(labels.size());
}

// In the order of the arrangement: the ranking of the seen labels meets them in that order, which settles
// the precedence between labels equally far from the viewed scale.
void LabelLegibility::GatherVisits(const engine::IndexSet& shown) {
    for (const std::vector<uint32_t>* members : {&shown.Members(), &unsettled.Members()})
        for (uint32_t label : *members)
            toVisit[label / 64] |= uint64_t{1} << (label % 64);
    visits.clear();
    for (size_t word = 0; word < toVisit.size(); ++word) {
        for (uint64_t bits = toVisit[word]; bits != 0; bits &= bits - 1)
            visits.push_back({static_cast<uint32_t>(64 * word + std::countr_zero(bits)), nullptr});
        toVisit[word] = 0;
    }
}

// Scales every shown label into the band and notes the outlines of the ones in front of the viewer.
void LabelLegibility::FitAndProject() {
    seen.clear();
    const engine::Vec3 eye = PlayerController::LookSourceCenter();
    const engine::Vec3 forward = PlayerController::LookDirection();
    const engine::Vec3 across = glm::cross(kUp, forward);
    const engine::Vec3 right = glm::length(across) > 1e-4f ? glm::normalize(across) : engine::Vec3(1, 0, 0);
    const engine::Vec3 up = glm::cross(forward, right);
    for (Visit& visit : visits) {
        Label& label = labels[visit.label];
        label.target = 1;
        visit.object = label.object.Get();
        const ScalerObject* so = visit.object;
        engine::Node* node = so && so->Drawn() ? so->LabelNode() : nullptr;
        if (!node) continue;
        const engine::Vec3 offset = so->LabelPosition() - eye;
        const float em = label.fontSize * so->LastRelativeSize();
        const float scale = BandScale(em, glm::length(offset), so->LabelFootprint().x);
        Fit(label, *so, *node, scale);
        Seen view{so->LastScaleMagnitude(), {}, &label};
        if (Project(*so, eye, glm::mat3(right, up, forward), em * scale, view.outline)) seen.push_back(view);
    }
}

// The label's outline on the plane one unit ahead of the eye, where a label's extent is its angular size;
// false when a corner is behind the eye or the label lies far off the line of sight.
bool LabelLegibility::Project(const ScalerObject& so, engine::Vec3 eye, const glm::mat3& view, float em,
                              Quad& outline) {
    const engine::Vec2 half = so.LabelFootprint() * (em / 2);
    const engine::Quat turn = so.LabelRotation();
    const engine::Vec3 across = turn * engine::Vec3(half.x, 0, 0);
    const engine::Vec3 along = turn * engine::Vec3(0, half.y, 0);
    const engine::Vec3 centre = so.LabelPosition() - eye;
    const engine::Vec3 corners[] = {centre - across - along, centre + across - along, centre + across + along,
                                    centre - across + along};
    for (size_t i = 0; i < outline.size(); ++i) {
        const float depth = glm::dot(corners[i], view[2]);
        if (depth <= 0) return false;
        outline[i] = {glm::dot(corners[i], view[0]) / depth, glm::dot(corners[i], view[1]) / depth};
        // Written so that a corner that is not a number is not seen either.
        if (!(std::abs(outline[i].x) <= kOffAxisLimit && std::abs(outline[i].y) <= kOffAxisLimit))
            return false;
    }
    return true;
}

// The label grows or shrinks about its lower edge, so that a grown label does not sink into its model.
void LabelLegibility::Fit(const Label& label, const ScalerObject& so, engine::Node& node, float scale) {
    // Most labels keep their scale from frame to frame: their transforms stay clean then.
    if (node.LocalScale() == engine::Vec3(scale)) return;
    const float halfHeight = so.LabelFootprint().y * label.fontSize / 2;
    node.SetLocalScale(engine::Vec3(scale));
    node.SetLocalPosition(label.rest + engine::Vec3(0, (scale - 1) * halfHeight, 0));
}

// Nearest the viewed scale first: a label stays clear unless it overlaps one before it that is clear itself,
// so the first is always clear.
void LabelLegibility::ClearOverlaps() {
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.priority < b.priority; });
    outlines.Restart();
    for (const Seen& s : seen)
        if (!outlines.StaysClear(s.outline)) s.label->target = 0;
}

// A label left not full comes back on the next frame's visits, shown or not, until it is full again.
void LabelLegibility::StepClearances(float dt) {
    const float step = FadeRate * dt;
    for (const Visit& visit : visits) {
        if (!visit.object) {
            unsettled.Erase(visit.label);
            continue;
        }
        const float level = visit.object->LabelClearance();
        const float next = level + std::clamp(labels[visit.label].target - level, -step, step);
        visit.object->SetLabelClearance(next);
        if (next == 1) {
            unsettled.Erase(visit.label);
        } else {
            unsettled.Insert(visit.label);
        }
    }
}

}  // namespace app
