#pragma once
// A ring marking one power of ten, with a label "10ⁿ" that turns about the ring's vertical axis to stay in
// front of the viewer. It sits inside a scaler object, which makes it appear and fade with the scale like
// any other object; the label's opacity follows that object's fade.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
class Node;
class TextMesh;
}  // namespace engine

namespace app {

class ScalerObject;

class ScaleCircle : public engine::Component {
  public:
    engine::Ref<engine::Node> TextSpinner;  // carries the label and turns
    engine::Ref<engine::TextMesh> TextMesh;
    engine::Ref<engine::MeshRenderer> CircleRenderer;

    // The power of ten this ring marks; the label shows it raised ("10<sup>-3</sup>").
    void SetScale(int scale);

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnLateTick() override;

  private:
    engine::Ref<ScalerObject> scaler;
    float currentAngle = 0;
    float angleSpeed = 0;
    float scale = 0;
};

}  // namespace app
