#pragma once
// Clusters of galaxies joined by filaments, with a few distant singletons: every centre is computed first,
// in the creation hook, and the BillboardGenerator on the same node (Distribution Function, AutoGenerate
// off) then streams through them with a cursor, giving each a pale random colour.
//
// Cluster centres lie in the ball of Radius; each holds MinClusterCount..MaxClusterCount-1 galaxies within
// its own radius. With three or more clusters, each starts filaments to its nearest not yet connected
// neighbours: billboards from 15 % to 85 % of the way, crowded towards both ends and jittered by a tenth of
// the filament's length. The singletons lie on the sphere of Radius.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Types.h"

namespace app {

class BillboardGenerator;

class GalaxyClusterGenerator : public engine::Component {
  public:
    float Radius = 1;
    float MinClusterRadius = 0;
    float MaxClusterRadius = 0;
    int32_t MinClusterCount = 0;
    int32_t MaxClusterCount = 0;           // exclusive
    float ClusterConnectionDensity = 100;  // filament billboards per unit of length
    int32_t MaxConnectionsPerCluster = 4;
    int32_t ClusterCount = 6;
    int32_t DistantSingletons = 3;
    bool Regenerate = false;

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTick() override;

    // Every billboard centre of the last build, in the order they were made: galaxies cluster by cluster,
    // then the filaments, then the singletons.
    const std::vector<engine::Vec3>& ParticlePositions() const { return particlePositions; }

  private:
    void Build();
    void AddClusters(std::vector<engine::Vec3>& centres);
    void AddFilaments(const std::vector<engine::Vec3>& centres);
    void AddFilament(engine::Vec3 from, engine::Vec3 to, float length);
    void NextBillboard();

    BillboardGenerator* generator = nullptr;
    engine::Vec3 partPosition{0, 0, 0};
    engine::Color partColor{0, 0, 0, 0};
    int32_t currentParticle = -1;
    std::vector<engine::Vec3> particlePositions;
};

}  // namespace app
