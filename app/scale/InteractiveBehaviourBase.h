#pragma once
// The base of reactions to the viewer's attention. A few times per second it samples the gaze; while the
// enclosing scaler object is shown at a size within the window, looking at the point of interest fires the
// attention event and turning away from it the inattention event, each at most once per cool-off.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace engine {
class Node;
}

namespace app {

class InteractiveBehaviourBase : public engine::Component {
  public:
    engine::Ref<engine::Node> pointOfInterest;
    float AttentionThreshold = 30;     // degrees between gaze and point that still count as looking at it
    float InattentionThreshold = 170;  // degrees from which on the viewer has turned away
    float ScaleMagnitudeBelow = 1.2f;  // the size window, in orders of magnitude from the viewed scale
    float ScaleMagnitudeAbove = 0.7f;
    float CooloffTime = 30;  // seconds before the same event may fire again

    virtual void OnAttentionEvent() {}
    virtual void OnInattentionEvent() {}

    void Fields(engine::FieldVisitor& v) override;
    // Enabling starts the sampling from its first step; disabling stops it.
    void OnEnable() override;
    void OnDisable() override;
    void OnTick() override;

  protected:
    // Only reactions derived from it are placed in scenes.
    InteractiveBehaviourBase() = default;

  private:
    engine::Task Interaction();
    float GazeAngle() const;

    float attentionCooloff = 0;
    float inattentionCooloff = 0;
};

}  // namespace app
