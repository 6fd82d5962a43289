#pragma once
// A world for the cloud drivers: a node with a billboard generator (Function, AutoGenerate off, as the
// drivers expect them authored) and the driver beside it, created together as a scene load would.
#include <gtest/gtest.h>

#include <memory>

#include "AppTestWorld.h"
#include "app/visuals/BillboardGenerator.h"
#include "engine/core/Node.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshHolder.h"

namespace app::testing {

class CloudTestWorld : public AppTestWorld {
  protected:
    // `fill` sets the driver's fields and may change the billboard generator's before creation.
    template <class Driver, class F>
    Driver& MakeCloud(F&& fill) {
        engine::Node& node = world->CreateNode("Cloud");
        world->BeginCreationBatch();
        auto* generator = node.AddComponent<BillboardGenerator>();
        generator->Distribution = BillboardGenerator::DistributionType::Function;
        generator->AutoGenerate = false;
        auto* driver = node.AddComponent<Driver>();
        fill(*driver, *generator);
        world->EndCreationBatch();
        return *driver;
    }

    static const engine::Mesh& MeshOf(const engine::Component& driver) {
        const auto* holder = driver.GetComponent<engine::MeshHolder>();
        EXPECT_NE(holder, nullptr);
        return *holder->GetMesh();
    }

    // The centre of each billboard: one of its four coincident corners.
    static std::vector<engine::Vec3> Centres(const engine::Mesh& mesh) {
        std::vector<engine::Vec3> centres;
        for (size_t v = 0; v < mesh.positions.size(); v += 4)
            centres.push_back(mesh.positions[v]);
        return centres;
    }

    // Setting the flag builds a new cloud in the next tick and clears it.
    template <class Driver>
    void ExpectRegenerateReplacesTheMesh(Driver& driver) {
        const std::shared_ptr<engine::Mesh> before =
            driver.template GetComponent<engine::MeshHolder>()->GetMesh();
        Frames(1);
        EXPECT_EQ(driver.template GetComponent<engine::MeshHolder>()->GetMesh(), before) << "rebuilt unasked";
        driver.Regenerate = true;
        Frames(1);
        const std::shared_ptr<engine::Mesh> after =
            driver.template GetComponent<engine::MeshHolder>()->GetMesh();
        EXPECT_NE(after, before);
        EXPECT_FALSE(driver.Regenerate);
        EXPECT_FALSE(after->positions.empty());
        EXPECT_NE(after->positions, before->positions) << "the same cloud again";
    }
};

}  // namespace app::testing
