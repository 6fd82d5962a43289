#include "app/scale/InfoCard.h"

#include <algorithm>

#include "app/player/PlayerController.h"
#include "app/player/SettingsManager.h"
#include "app/scale/InfoCardText.h"
#include "app/scale/ObjectCatalog.h"
#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerObject.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/TextMesh.h"

namespace app {

namespace {

constexpr float kNearer = 0.5f;
// A line of the card's font is about half an em wide per character.
constexpr float kAdvancePerCharacter = 0.5f;

// A model stands on its node's origin and is about one unit tall at the node's scale: its middle.
engine::Vec3 Middle(const ScalerObject& object) {
    const engine::Node& node = object.GetNode();
    return node.Position() + engine::Vec3(0, 0.5f * node.LossyScale().y, 0);
}

// The smallest angle between the gaze and the object's upright axis, from its foot through its middle to
// its top: a tall thing is looked at wherever along it the gaze rests.
float AngleFromGaze(const ScalerObject& object) {
    const engine::Vec3 foot = object.GetNode().Position();
    const engine::Vec3 middle = Middle(object);
    return std::min({PlayerController::GazeAngleTo(foot), PlayerController::GazeAngleTo(middle),
                     PlayerController::GazeAngleTo(2.0f * middle - foot)});
}

}  // namespace

const std::string& InfoCard::ShownName() const {
    static const std::string none;
    return shown ? shown->Name : none;
}

void InfoCard::Fields(engine::FieldVisitor& v) {
    v("Text", Text);
    v("GazeSeconds", GazeSeconds);
    v("GazeAngle", GazeAngle);
    v("MagnitudeWindow", MagnitudeWindow);
    v("SizePerDistance", SizePerDistance);
}

void InfoCard::OnCreate() {
    current = this;
    if (Text) Text->GetNode().SetActive(false);
}

void InfoCard::OnTick() {
    const ScaleDemoSetup* setup = ScaleDemoSetup::Current();
    if (!cardsPrepared && setup && setup->IsArranged()) PrepareCards(*setup);
    ScalerObject* looked = LookedAt();
    if (looked != candidate.Get()) {
        candidate = looked;
        gazed = 0;
    } else if (looked) {
        gazed += engine::Time::DeltaTime();
    }
    ScalerObject* due = looked && gazed >= GazeSeconds ? looked : nullptr;
    if (due != shown.Get() && (!due || due != unlisted.Get())) Show(due);
    if (shown) Place(*shown);
}

// Whether an object is drawn near the viewed scale and within the gaze angle.
bool InfoCard::InView(const ScalerObject& object, float& angle) const {
    if (!object.Drawn() || object.NoInfo || object.LastScaleMagnitude() > MagnitudeWindow) return false;
    angle = AngleFromGaze(object);
    return angle <= GazeAngle;
}

// The object the gaze rests on: the one already looked at while it stays in view, so that another passing
// nearer the line of sight does not take its card away; else the one nearest the gaze.
ScalerObject* InfoCard::LookedAt() const {
    const ScaleDemoSetup* setup = ScaleDemoSetup::Current();
    if (!setup || !PlayerController::SeesScale()) return nullptr;
    float angle = 0;
    if (candidate && InView(*candidate, angle)) return candidate.Get();
    // Only shown objects can be in view; of two equally near, the one arranged first, whatever the order
    // the shown set lists them in.
    const auto& arranged = setup->ArrangedObjects();
    uint32_t nearest = UINT32_MAX;
    float nearestAngle = GazeAngle;
    for (const uint32_t index : setup->ShownObjects().Members()) {
        const ScalerObject* object = arranged[index].Get();
        if (!object || !InView(*object, angle)) continue;
        if (angle > nearestAngle || (angle == nearestAngle && index > nearest)) continue;
        nearestAngle = angle;
        nearest = index;
    }
    return nearest == UINT32_MAX ? nullptr : arranged[nearest].Get();
}

// The cards are written while the scene is set up, before the viewer sees it, so that showing one later
// costs no formatting and no allocation: the text mesh is told of every card, so it keeps room for the
// longest and the renderer makes their glyphs ahead. The catalog is made beside the card when the scene
// loads.
void InfoCard::PrepareCards(const ScaleDemoSetup& setup) {
    cardsPrepared = true;
    const ObjectCatalog* catalog = GetWorld().FindFirst<ObjectCatalog>();
    if (!catalog) return;
    const auto metric = SettingsManager::UnitGroupsOf(UnitSystem::Metric);
    const auto imperial = SettingsManager::UnitGroupsOf(UnitSystem::Imperial);
    for (const engine::Ref<ScalerObject>& object : setup.ArrangedObjects()) {
        const CatalogEntry* entry = object ? catalog->EntryNamed(object->Name) : nullptr;
        if (!entry || cards.contains(object->Name)) continue;
        const std::string& card = cards[object->Name] = InfoCardText(*entry, *metric, *imperial);
        if (Text) Text->Foresee(card);
    }
}

void InfoCard::Show(ScalerObject* object) {
    const auto card = object ? cards.find(object->Name) : cards.end();
    const bool listed = card != cards.end();
    shown = listed ? object : nullptr;
    // Made by the arrangement rather than read from the catalog (the meter sticks): no card to show.
    unlisted = listed ? nullptr : object;
    if (!Text) return;
    Text->GetNode().SetActive(listed);
    if (!listed) return;
    // The text is laid out centred on its node, so the node stands half the card's width further out.
    halfWidth = 0.5f * kAdvancePerCharacter * Text->fontSize * static_cast<float>(LongestLine(card->second));
    Text->SetText(card->second);
}

// Beside the object, to the viewer's right of it at its middle height, turned to the viewer and scaled
// with its distance, so that it reads alike near and far.
void InfoCard::Place(const ScalerObject& object) {
    if (!Text) return;
    engine::Node& card = Text->GetNode();
    const engine::Vec3 eye = PlayerController::LookSourceCenter();
    // The model as drawn this frame: the card clears its widest half.
    const engine::Bounds model = object.MeasureModel();
    const engine::Vec3 middle = model.center;
    engine::Vec3 away = middle - eye;
    away.y = 0;
    if (glm::dot(away, away) < 1e-12f) away = engine::Vec3(0, 0, 1);
    away = glm::normalize(away);
    const engine::Vec3 right = glm::cross(engine::Vec3(0, 1, 0), away);
    const float distance = glm::length(middle - eye);
    // The card's own half width at the model's distance, as the card is drawn nearer.
    const float cardHalfWidth = halfWidth * SizePerDistance * distance;
    const float clearance = std::max(model.extents.x, model.extents.z) + 0.05f * distance;
    const engine::Vec3 beside = middle + right * (clearance + cardHalfWidth);
    // Drawn on the way to that point rather than at it: the same place in view, in front of the object's
    // neighbours on its ring.
    const engine::Vec3 at = eye + (beside - eye) * kNearer;
    card.SetPosition(at);
    card.SetRotation(engine::LookRotation(at - eye));
    card.SetLocalScale(engine::Vec3(SizePerDistance * glm::length(at - eye)));
}

}  // namespace app
