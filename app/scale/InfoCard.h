#pragma once
// A small card beside the object the viewer gazes at: once the gaze has rested on an object near the viewed
// scale for a moment, the card shows its name, its size in both unit systems and what the size measures,
// its sentence of fact and the source of its size; looking away hides it at once. The card is one text
// drawn with the labels, to the side of the object so that it does not cover the object's own label, and
// sized to the distance so that it reads alike near and far. While it is hidden it draws nothing.
//
// Template: the component on a node whose child holds the card's TextMesh (the `Text` field).
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace engine {
class TextMesh;
}

namespace app {

class ScaleDemoSetup;
class ScalerObject;

class InfoCard : public engine::Component {
  public:
    engine::Ref<engine::TextMesh> Text;
    float GazeSeconds = 1;         // how long the gaze rests on an object before its card shows
    float GazeAngle = 8;           // degrees between the gaze and an object that still count as looking at it
    float MagnitudeWindow = 0.5f;  // orders of magnitude from the viewed scale an object may be to get a card
    float SizePerDistance = 0.45f;  // the card's scale per unit of distance from the eye

    static const InfoCard* Current() { return current.Get(); }
    // The name of the object whose card shows; empty while none does.
    const std::string& ShownName() const;

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTick() override;

  private:
    void PrepareCards(const ScaleDemoSetup& setup);
    bool InView(const ScalerObject& object, float& angle) const;
    ScalerObject* LookedAt() const;
    void Show(ScalerObject* object);
    void Place(const ScalerObject& object);

    engine::Ref<ScalerObject> candidate;
    engine::Ref<ScalerObject> shown;
    engine::Ref<ScalerObject> unlisted;  // the object last looked at long enough that has no catalog entry
    // Each arranged object's card by the object's name, written once the arrangement is there; an object
    // the catalog does not list has none.
    std::unordered_map<std::string, std::string> cards;
    bool cardsPrepared = false;
    float gazed = 0;
    float halfWidth = 0;  // the shown card's half width in its own units

    static inline engine::Ref<InfoCard> current;
};

}  // namespace app
