#pragma once
// How much of a billboard cloud a camera needs to draw.
//
// The particle shader draws a star that would look smaller than _MinAngle at that angle instead, and keeps
// the cloud's light by drawing only the share (its own angle ÷ _MinAngle)² of such stars: those whose key,
// fract(113 α) of the billboard's random value α, is at most that share; the others shrink to nothing. So the
// cloud's mesh lists its billboards' triangles in order of their key: whatever share a camera lets through is
// then the first billboards of the list, an even thinning of the whole cloud, and the camera need draw no
// more of them than the share at the cloud's nearest point lets through.
//
// A cloud of stars held to a smallest angle whose stars would cover more than a set share of its patch of the
// view is thinned further, down to that cover, by drawing fewer of the first billboards: beyond it the stars
// only thicken a haze. The stars kept carry the light of those left out (the material's "_KeptShare").
//
// The key has 255 levels: α is kept in the 1/255 steps a GPU copy of the colours holds, and 113 k modulo 255
// gives each step k below 255 a level of its own (the last step shares level 0 with the first).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace app {

class BillboardThinning {
  public:
    static constexpr int kLevels = 255;

    // α in the steps a GPU copy of the colours keeps.
    static float Stepped(float alpha);
    // The level of a stepped α's key: the shader's key is the level ÷ 255.
    static uint8_t Level(float steppedAlpha);

    // Writes the two triangles of each billboard (whose key levels `levels` gives, one per billboard, in the
    // order of their vertices) into `indices` in order of their key, and returns the thinning of that list.
    static BillboardThinning ListByKey(const std::vector<uint8_t>& levels, std::vector<uint32_t>& indices);

    // How many of the cloud's first indices a camera at `eye` (world space) draws: six for each billboard
    // drawn. Sets "_KeptShare" of `material`, the cloud's own, to the share of the shader's stars kept.
    uint32_t DrawnIndices(const engine::MeshRenderer& cloud, engine::Vec3 eye,
                          engine::Material& material) const;
    // The largest share of the billboards that `material` draws at `nearest` scene units from the eye, for
    // a cloud whose node is scaled by `nodeScale`: 1 when the material does not thin its stars.
    static float DrawnShare(const engine::Material& material, float nodeScale, float nearest);

    // The share of the cloud's patch of the view (the patch of its box, the whole sky at most) that `drawn`
    // of its stars cover, seen from `eye`; 0 for a cloud whose material does not hold its stars to a smallest
    // angle.
    static float Coverage(const engine::Material& material, const engine::MeshRenderer& cloud,
                          engine::Vec3 eye, uint32_t drawn);

  private:
    explicit BillboardThinning(const std::array<uint32_t, kLevels>& upToLevel_) : upToLevel(upToLevel_) {}

    std::array<uint32_t, kLevels> upToLevel;  // billboards whose key level is at most the index
};

}  // namespace app
