#pragma once
// The GPU side of textures: 2D textures uploaded when first shown and again whenever their version moves
// on, render textures as framebuffers whose colour materials can show, and the 1×1 defaults that unset
// texture parameters read. Entries hold their texture weakly; Sweep() frees those that have died.
#include "engine/backend/gl/GlApi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/GlFrameBuffer.h"
#include "engine/backend/gl/GlProgram.h"
#include "engine/backend/gl/GlState.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

class GlTextureCache {
  public:
    explicit GlTextureCache(GlState& state);
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture to sample for a parameter: `texture` when set, else the default.
    GLuint Get(const std::shared_ptr<Texture>& texture, DefaultTexture fallback);
    // Makes the texture's GPU copy when it has none yet; one behind the texture's changes waits for its draw.
    void Prepare(const std::shared_ptr<Texture>& texture);
    // The framebuffer a camera draws into for its target texture.
    GlFrameBuffer& Target(const std::shared_ptr<RenderTexture>& texture);
    void Sweep();

  private:
    struct Entry {
        std::weak_ptr<const Texture> owner;
        GLuint texture = 0;
        uint64_t version = ~0ull;
        bool bilinear = true;
        bool clamp = false;
        std::unique_ptr<GlFrameBuffer> target;
    };

    Entry* Find(const Texture& texture);
    Entry& Insert(const std::shared_ptr<Texture>& texture);
    void Upload(Entry& entry, const Texture2D& texture);
    GLuint MakeDefault(uint8_t level, uint8_t alpha);
    void UploadMipmaps(const Texture2D& texture);

    GlState& state;
    std::unordered_map<const Texture*, Entry> entries;
    std::array<std::vector<uint8_t>, 2> mipmaps;  // the level made last and the one made from it, reused
    GLuint defaults[3] = {};
};

}  // namespace engine
