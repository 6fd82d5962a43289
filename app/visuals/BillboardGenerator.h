#pragma once
// Builds, once, a static mesh holding a cloud of billboards: each billboard is four vertices at its centre
// whose first texture coordinates give the corner's direction on the unit circle (turned by the billboard's
// roll, mapped to 0..1), whose second coordinates address the billboard's cell of a texture atlas, and whose
// colour carries the tint and, in alpha, one random value per billboard (in the 1/255 steps a GPU copy of
// the colours keeps). The particle shader spreads the corners towards the camera.
//
// Used alone it scatters the centres through a cube, a ball or over a sphere. A driving generator on the
// same node plugs in PositionGenerator, ColorGenerator and NextParticle and calls Generate() from its
// creation hook. For billboard i, NextParticle runs first, then PositionGenerator (with Function only), then
// ColorGenerator after the atlas-cell and alpha draws and before the roll draw; billboards are built in
// increasing order, so a driver can keep a cursor that NextParticle advances and the functions read.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Types.h"

namespace engine {
class Mesh;
}

namespace app {

class BillboardThinning;

class BillboardGenerator : public engine::Component {
  public:
    enum class DistributionType : int32_t { Cube = 0, Sphere = 1, SphereShell = 2, Function = 3 };

    DistributionType Distribution = DistributionType::Cube;
    bool AutoGenerate = true;  // generate in the first tick and give the mesh to the node's mesh holder
    int32_t Billboards = 100;
    float DistanceRange = 1;    // cube edge, ball or sphere radius
    float RotationRange = 360;  // roll drawn from [-RotationRange, RotationRange] degrees
    int32_t TextureAtlasSize = 1;
    // Set by a driving generator, never authored.
    std::function<engine::Vec3()> PositionGenerator;
    std::function<engine::Color()> ColorGenerator;
    std::function<void()> NextParticle;

    void Fields(engine::FieldVisitor& v) override;
    void OnStart() override;

    // A new cloud each call: draws random numbers and calls the three functions again. The mesh is marked
    // to give up its CPU arrays once uploaded. Its vertices are the billboards in the order they were
    // built; its triangles list them in the order in which the particle shader thins far clouds, so that
    // a camera may draw only the first ones (BillboardThinning). Throws std::invalid_argument for a
    // negative count, an atlas below one cell, or Function without a PositionGenerator.
    std::shared_ptr<engine::Mesh> Generate();
    // Gives the mesh to the node's mesh holder, adding one when the node has none. The node's renderer
    // then draws only as much of the last generated cloud as each camera needs.
    void Assign(std::shared_ptr<engine::Mesh> mesh);

    // The billboard generator on a driving generator's node; a driver without one is an authoring error,
    // thrown as std::runtime_error naming the driver and its node.
    static BillboardGenerator& Beside(engine::Component& driver, const char* driverName);

  private:
    engine::Vec3 GeneratePosition();
    // Where each corner of each atlas column (axis 0) or row (axis 1) lies in the texture, four per cell:
    // a billboard's second coordinates are then two look-ups per corner.
    std::vector<float> AtlasCornerTable(int axis, const engine::Vec2 (&cellCorner)[4]) const;
    void Validate() const;
    void ThinOnRenderer();

    std::shared_ptr<const BillboardThinning> thinning;  // of the last generated cloud
    std::weak_ptr<const engine::Mesh> thinned;          // that cloud
};

}  // namespace app

template <>
struct engine::EnumNames<app::BillboardGenerator::DistributionType> {
    static constexpr std::string_view names[] = {"Cube", "Sphere", "SphereShell", "Function"};
    static constexpr bool present = true;
};
