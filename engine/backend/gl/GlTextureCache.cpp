#include "engine/backend/gl/GlTextureCache.h"

#include <algorithm>
#include <span>
#include <vector>

namespace engine {

namespace {

// Uploads go through a unit the draws never sample from, so the renderer's texture bindings stay true.
constexpr int kUploadUnit = GlState::kTextureUnits - 1;

void DeleteTexture(GLuint& texture) {
    if (texture) glDeleteTextures(1, &texture);
    texture = 0;
}

// The next mipmap level of a w × h RGBA image: each texel the mean of the (up to) 2 × 2 below it.
void Halve(std::span<const uint8_t> source, int w, int h, std::vector<uint8_t>& out) {
    const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
    out.resize(static_cast<size_t>(hw) * static_cast<size_t>(hh) * 4);
    auto at = [&](int x, int y, int c) {
        return source[(static_cast<size_t>(std::min(y, h - 1)) * static_cast<size_t>(w) +
                       static_cast<size_t>(std::min(x, w - 1))) *
                          4 +
                      static_cast<size_t>(c)];
    };
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < hw; ++x)
            for (int c = 0; c < 4; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                at(2 * x + 1, 2 * y + 1, c);
                out[(static_cast<size_t>(y) * static_cast<size_t>(hw) + static_cast<size_t>(x)) * 4 +
                    static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
            }
}

}  // namespace

GlTextureCache::GlTextureCache(GlState& state_) : state(state_) {
    defaults[static_cast<int>(DefaultTexture::White)] = MakeDefault(255, 255);
    defaults[static_cast<int>(DefaultTexture::Black)] = MakeDefault(0, 255);
    defaults[static_cast<int>(DefaultTexture::Grey)] = MakeDefault(128, 255);
}

GlTextureCache::~GlTextureCache() {
    state.Forget();
    for (auto& [texture, entry] : entries)
        DeleteTexture(entry.texture);
    for (GLuint& d : defaults)
        DeleteTexture(d);
}

GLuint GlTextureCache::MakeDefault(uint8_t level, uint8_t alpha) {
    const uint8_t pixel[4] = {level, level, level, alpha};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    state.BindTextureToChange(kUploadUnit, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture, DefaultTexture fallback) {
    if (!texture) return defaults[static_cast<int>(fallback)];
    Entry* entry = Find(*texture);
    if (!entry) entry = &Insert(texture);
    return entry->target ? entry->target->ColorTexture() : entry->texture;
}

void GlTextureCache::Prepare(const std::shared_ptr<Texture>& texture) {
    if (!texture) return;
    const auto it = entries.find(texture.get());
    if (it == entries.end() || it->second.owner.expired()) Insert(texture);
}

GlFrameBuffer& GlTextureCache::Target(const std::shared_ptr<RenderTexture>& texture) {
    Entry* entry = Find(*texture);
    if (!entry) entry = &Insert(texture);
    return *entry->target;
}

GlTextureCache::Entry* GlTextureCache::Find(const Texture& texture) {
    const auto it = entries.find(&texture);
    if (it == entries.end() || it->second.owner.expired()) return nullptr;
    Entry& entry = it->second;
    if (!entry.target) {
        const auto& pixels = static_cast<const Texture2D&>(texture);
        if (entry.version != pixels.Version() || entry.bilinear != pixels.bilinear ||
            entry.clamp != pixels.wrapClamp)
            Upload(entry, pixels);
    }
    return &entry;
}

GlTextureCache::Entry& GlTextureCache::Insert(const std::shared_ptr<Texture>& texture) {
    Entry& entry = entries[texture.get()];
    DeleteTexture(entry.texture);
    entry = Entry{};
    entry.owner = texture;
    if (const auto* target = dynamic_cast<const RenderTexture*>(texture.get())) {
        entry.target =
            std::make_unique<GlFrameBuffer>(target->Width(), target->Height(), target->DepthBits());
    } else {
        glGenTextures(1, &entry.texture);
        Upload(entry, static_cast<const Texture2D&>(*texture));
    }
    return entry;
}

void GlTextureCache::Upload(Entry& entry, const Texture2D& texture) {
    state.BindTextureToChange(kUploadUnit, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    const GLint wrap = texture.wrapClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (texture.bilinear) {
        // Mipmaps keep distant objects from sparkling.
        UploadMipmaps(texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    entry.version = texture.Version();
    entry.bilinear = texture.bilinear;
    entry.clamp = texture.wrapClamp;
}

// Made here rather than by glGenerateMipmap: a software driver builds its mipmap pass anew for many kinds of
// texture, on the first of each kind, which would land in the frame that first uploads one.
void GlTextureCache::UploadMipmaps(const Texture2D& texture) {
    int w = texture.Width(), h = texture.Height();
    std::span<const uint8_t> level = texture.Pixels();
    for (GLint index = 1; w > 1 || h > 1; ++index) {
        Halve(level, w, h, mipmaps[index % 2]);
        level = mipmaps[index % 2];
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
}

void GlTextureCache::Sweep() {
    bool freed = false;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.owner.expired()) {
            DeleteTexture(it->second.texture);
            it = entries.erase(it);
            freed = true;
        } else {
            ++it;
        }
    }
    // A deleted texture may still be on record as bound to some unit.
    if (freed) state.Forget();
}

}  // namespace engine
