#pragma once
// A small experience scene built in code: a scale controller held wherever a test puts the magnitude, the
// viewer's rig, the arrangement with its two templates waiting inactive, and models whose materials take
// "_Fade". Labels are written in en-US unless a test picks another culture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppTestWorld.h"
#include "app/player/PlayerController.h"
#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerController.h"
#include "app/scale/ScalerObject.h"
#include "app/scale/ScalerObjectInfo.h"
#include "engine/audio/MixerAsset.h"
#include "engine/core/Node.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TextMesh.h"
#include "quantities/Culture.h"

namespace app::testing {

inline std::shared_ptr<engine::Material> MaterialWith(const char* parameter, engine::PropertyType type) {
    auto shader = std::make_shared<engine::Shader>();
    engine::ShaderProperty property;
    property.id = engine::PropertyId(parameter);
    property.type = type;
    property.defaultFloat = 1;
    shader->properties.push_back(property);
    return std::make_shared<engine::Material>(shader);
}

class ScaleScene : public AppTestWorld {
  protected:
    ScaleScene() {
        Mensurae::Culture::SetCurrent("en-US");
        ScalerController::ScaleSource = ScalerController::ControlSource::Code;
        BuildRig();
        engine::Node& controllerNode = world->CreateNode("Scaler");
        controller = &Create<ScalerController>(controllerNode, [](ScalerController& c) {
            c.ScaleSoundGroup.mixer = std::make_shared<engine::MixerAsset>(
                std::vector<std::string>{}, std::vector<engine::MixerAsset::Parameter>{
                                                {"Highpass", 0, engine::MixerAsset::Effect::HighPass, 10},
                                                {"Lowpass", 0, engine::MixerAsset::Effect::LowPass, 8000}});
        });
        controller->ScaleMagnitude = 0;
        BuildTemplates();
        engine::Node& setupNode = world->CreateNode("Setup");
        setup = &Create<ScaleDemoSetup>(setupNode, [this](ScaleDemoSetup& s) {
            s.ScalerObjectTemplate = objectTemplate->GetComponent<ScalerObject>();
            s.LocationStickTemplate = stickTemplate;
        });
    }

    ~ScaleScene() override { Mensurae::Culture::SetCurrentFromEnvironment(); }

    // An authored model, a cube of the given dimensions whose material fades, with its info.
    ScalerObjectInfo& AddInfo(const std::string& name, double metres, engine::Vec3 dimensions = {1, 1, 1}) {
        engine::Node& node = world->CreateNode(name);
        // The info's own placeholder mesh, which the arrangement removes.
        node.AddComponent<engine::MeshHolder>()->SetMesh(engine::BuiltinMesh("Cube"));
        node.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(fadeMaterial);
        engine::Node& model = world->CreateNode(name + " model", &node);
        model.SetLocalScale(dimensions);
        model.AddComponent<engine::MeshHolder>()->SetMesh(engine::BuiltinMesh("Cube"));
        model.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(fadeMaterial);
        auto* info = node.AddComponent<ScalerObjectInfo>();
        info->Name = name;
        info->Scale = metres;
        return *info;
    }

    // A scaler object authored straight into the scene, from a copy of the template, with an empty model.
    ScalerObject& AddObject(const std::string& name, double metres) {
        engine::Node& node = world->Instantiate(*objectTemplate);
        node.SetName(name);
        node.SetActive(true);
        auto& so = *node.GetComponent<ScalerObject>();
        so.Name = name;
        so.Scale(metres);
        return so;
    }

    // The set-up as the flow controller calls it, and the frame at whose end the objects are arranged.
    void Arrange() {
        setup->Setup();
        Frames(1);
        ASSERT_TRUE(setup->IsArranged());
    }

    ScalerObject& Object(const std::string& name) const {
        for (ScalerObject* so : world->FindAll<ScalerObject>())
            if (so->Name == name) return *so;
        throw std::runtime_error("no scaler object " + name);
    }

    static engine::Node& ModelHolder(const ScalerObject& so) {
        return *so.GetNode().FindChild("ModelHolder");
    }
    static engine::Node* TextInfo(const ScalerObject& so) { return so.GetNode().FindChild("TextInfo"); }
    // "_Fade" of the model's own material copy.
    static float ModelFade(const ScalerObject& so) {
        return ModelHolder(so)
            .GetComponentInChildren<engine::MeshRenderer>(true)
            ->Materials()
            .front()
            ->GetFloat("_Fade");
    }

    // Every copy of the stick template in the scene.
    std::vector<engine::Node*> Sticks() const {
        std::vector<engine::Node*> found;
        for (const auto& scene : world->LoadedScenes())
            for (engine::Node* root : scene->Roots())
                if (root->Name() == "Stick" && root != stickTemplate) found.push_back(root);
        return found;
    }

    void Look(engine::Vec3 direction) { head->SetRotation(engine::LookRotation(direction)); }

    ScalerController* controller = nullptr;
    ScaleDemoSetup* setup = nullptr;
    engine::Node* head = nullptr;
    engine::Node* objectTemplate = nullptr;
    engine::Node* stickTemplate = nullptr;
    std::shared_ptr<engine::Material> fadeMaterial = MaterialWith("_Fade", engine::PropertyType::Float);
    std::shared_ptr<engine::Material> stickMaterial = MaterialWith("_Color", engine::PropertyType::Color);

  private:
    void BuildRig() {
        engine::Node& rig = world->CreateNode("Rig");
        head = &world->CreateNode("Head", &rig);
        engine::Node& overlay = world->CreateNode("Overlay", head);
        Create<PlayerController>(rig, [&](PlayerController& p) {
            p.LookdirectionSource = head;
            p.LookcenterSource = head;
            p.BlackFadeObject = &overlay;
            p.BlackFadeMaterial = std::make_shared<engine::Material>();
        });
    }

    void BuildTemplates() {
        objectTemplate = &world->CreateNode("Scaler Object");
        objectTemplate->SetActive(false);
        world->CreateNode("ModelHolder", objectTemplate);
        engine::Node& text = world->CreateNode("TextInfo", objectTemplate);
        text.SetLocalPosition({0, 1.2f, 0});
        text.AddComponent<engine::TextMesh>();
        world->CreateNode("UnitScaleGraphic", objectTemplate);
        objectTemplate->AddComponent<ScalerObject>();

        stickTemplate = &world->CreateNode("Stick");
        stickTemplate->SetActive(false);
        stickTemplate->AddComponent<engine::MeshHolder>()->SetMesh(engine::BuiltinMesh("Cylinder"));
        stickTemplate->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(stickMaterial);
    }
};

}  // namespace app::testing
