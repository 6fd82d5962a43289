// The menu's and the journey's own graphics: the logo, the gaze cursor, the scroll hint, checkboxes, the
// loading bar, and the atlas of particle shapes. White shapes on transparency, tinted by their materials.
#include <cmath>

#include "Noise.h"
#include "Textures.h"

namespace textures {

namespace {

// Coverage of a shape edge at signed distance d (negative inside), smoothed over `soft`.
float Cover(float d, float soft) {
    return Smooth(soft, -soft, d);
}

// The logo: ten rings, each a step further out, closing around a bright centre, like the powers of ten
// the journey passes through.
void Logo(Image& img) {
    img.Paint([](float u, float v) {
        const float x = u * 2 - 1, y = v * 2 - 1, r = std::sqrt(x * x + y * y);
        float a = 0;
        for (int i = 0; i < 10; ++i) {
            const float radius = 0.12f + 0.8f * std::pow(static_cast<float>(i) / 9.0f, 1.3f);
            const float width = 0.006f + 0.004f * static_cast<float>(i) / 9.0f;
            a = std::max(a, Cover(std::fabs(r - radius) - width, 0.004f) *
                                (0.55f + 0.45f * static_cast<float>(9 - i) / 9.0f));
        }
        a = std::max(a, Cover(r - 0.06f, 0.006f));
        a = std::max(a, 0.3f * std::exp(-r * r / 0.01f));
        return Rgba{1, 1, 1, a};
    });
}

void Cursor(Image& img) {
    img.Paint([](float u, float v) {
        const float x = u * 2 - 1, y = v * 2 - 1, r = std::sqrt(x * x + y * y);
        const float dot = Cover(r - 0.22f, 0.03f);
        const float ring = Cover(std::fabs(r - 0.62f) - 0.07f, 0.03f) * 0.8f;
        const float halo = 0.25f * std::exp(-r * r / 0.3f) * Smooth(1.0f, 0.8f, r);
        return Rgba{1, 1, 1, Clamp01(std::max({dot, ring, halo}))};
    });
}

// The hint to scroll: a wheel between an up and a down chevron.
void ScrollHint(Image& img) {
    img.Paint([](float u, float v) {
        const float x = u * 2 - 1, y = v * 2 - 1;
        // The rounded body of a mouse wheel, drawn as an outline, and its wheel.
        const float bw = 0.22f, bh = 0.36f, rr = 0.2f;
        const float qx = std::fabs(x) - bw + rr, qy = std::fabs(y) - bh + rr;
        const float box =
            std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f)) +
            std::min(std::max(qx, qy), 0.0f) - rr;
        float a = Cover(std::fabs(box) - 0.025f, 0.01f);
        a = std::max(a, Cover(std::max(std::fabs(x) - 0.04f, std::fabs(y - 0.14f) - 0.09f), 0.01f));
        // Chevrons above and below.
        for (float side : {1.0f, -1.0f}) {
            const float cy = side * 0.66f;
            const float d = std::fabs((y - cy) * side + std::fabs(x) * 0.8f - 0.08f) - 0.03f;
            a = std::max(a, Cover(std::max(d, std::fabs(x) - 0.3f), 0.012f));
        }
        return Rgba{1, 1, 1, a};
    });
}

void Checkbox(Image& img, bool ticked) {
    img.Paint([ticked](float u, float v) {
        const float x = u * 2 - 1, y = v * 2 - 1;
        const float rr = 0.25f, h = 0.78f;
        const float qx = std::fabs(x) - h + rr, qy = std::fabs(y) - h + rr;
        const float box =
            std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f)) +
            std::min(std::max(qx, qy), 0.0f) - rr;
        float a = Cover(std::fabs(box) - 0.06f, 0.02f);
        a = std::max(a, 0.12f * Cover(box, 0.02f));
        if (ticked) {
            // Two strokes of a tick: a short one down to the right, a long one up to the right.
            auto stroke = [&](float ax, float ay, float bx, float by) {
                const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
                const float t = Clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
                const float ex = px - dx * t, ey = py - dy * t;
                return Cover(std::sqrt(ex * ex + ey * ey) - 0.09f, 0.02f);
            };
            a = std::max({a, stroke(-0.42f, 0.02f, -0.12f, -0.32f), stroke(-0.12f, -0.32f, 0.46f, 0.38f)});
        }
        return Rgba{1, 1, 1, a};
    });
}

// A bar with soft ends and a bright core line, for the loading bar.
void Bar(Image& img) {
    img.Paint([](float u, float v) {
        const float y = v * 2 - 1;
        const float ends = Smooth(0.0f, 0.06f, u) * Smooth(1.0f, 0.94f, u);
        const float a = (Cover(std::fabs(y) - 0.3f, 0.15f) * 0.8f + 0.4f * std::exp(-y * y / 0.4f)) * ends;
        return Rgba{1, 1, 1, Clamp01(a)};
    });
}

// Four particle shapes in a 2 × 2 atlas: a soft dot, a four-pointed star, a wisp of fog and a small ring.
void ParticleAtlas(Image& img) {
    img.Paint([](float u, float v) {
        const int cell = (u < 0.5f ? 0 : 1) + (v < 0.5f ? 0 : 2);
        const float cu = std::fmod(u * 2, 1.0f), cv = std::fmod(v * 2, 1.0f);
        const float x = cu * 2 - 1, y = cv * 2 - 1, r = std::sqrt(x * x + y * y);
        const float edge = Smooth(1.0f, 0.8f, std::max(std::fabs(x), std::fabs(y)));
        float a = 0;
        switch (cell) {
            case 0:
                a = std::exp(-r * r * 6) + 0.6f * std::exp(-r * r * 40);
                break;
            case 1:
                a = std::exp(-r * r * 30) +
                    0.5f * std::exp(-r * 4) * (std::exp(-x * x * 300) + std::exp(-y * y * 300));
                break;
            case 2:
                a = Clamp01((1 - r) * (0.6f + 0.8f * Fbm(V3{x * 2, y * 2, 0.3f}, 4, 1001))) * 0.7f;
                break;
            default:
                a = std::exp(-std::pow((r - 0.55f) / 0.12f, 2.0f)) * 0.8f + 0.3f * std::exp(-r * r * 20);
                break;
        }
        return Rgba{1, 1, 1, Clamp01(a) * edge};
    });
}

// Four star shapes in a 2 × 2 atlas for the billboard clouds: each a sharp core with a faint halo, small in
// its cell so that a cloud of them reads as points of light, one with short cross spikes.
void StarAtlas(Image& img) {
    img.Paint([](float u, float v) {
        const int cell = (u < 0.5f ? 0 : 1) + (v < 0.5f ? 0 : 2);
        const float cu = std::fmod(u * 2, 1.0f), cv = std::fmod(v * 2, 1.0f);
        const float x = cu * 2 - 1, y = cv * 2 - 1, r2 = x * x + y * y;
        const float core[4] = {60, 90, 40, 120};
        float a = std::exp(-r2 * core[cell]) + 0.18f * std::exp(-r2 * 8);
        if (cell == 3)
            a += 0.35f * std::exp(-std::sqrt(r2) * 5) * (std::exp(-x * x * 400) + std::exp(-y * y * 400));
        const float edge = Smooth(1.0f, 0.85f, std::max(std::fabs(x), std::fabs(y)));
        return Rgba{1, 1, 1, Clamp01(a) * edge};
    });
}

// Four wisps of fog in a 2 × 2 atlas, each its own noise, soft to the cell's edge.
void FogAtlas(Image& img) {
    img.Paint([](float u, float v) {
        const int cell = (u < 0.5f ? 0 : 1) + (v < 0.5f ? 0 : 2);
        const float cu = std::fmod(u * 2, 1.0f), cv = std::fmod(v * 2, 1.0f);
        const float x = cu * 2 - 1, y = cv * 2 - 1, r = std::sqrt(x * x + y * y);
        const float n = Fbm(V3{x * 1.6f, y * 1.6f, 0.7f * static_cast<float>(cell)}, 4,
                            1011 + static_cast<uint32_t>(cell));
        const float a = Clamp01((1 - r) * (0.3f + 1.1f * n)) * 0.75f;
        return Rgba{1, 1, 1, a * Smooth(1.0f, 0.7f, r)};
    });
}

// A faint vertical gradient for menu plates, lighter at the top.
void Plate(Image& img) {
    img.Paint([](float, float v) { return Grey(0.75f + 0.25f * v); });
}

}  // namespace

void AddInterfaceTextures(std::vector<Texture>& out) {
    out.push_back({"logo.png", 512, 512, Logo});
    out.push_back({"cursor.png", 128, 128, Cursor});
    out.push_back({"scroll-hint.png", 256, 256, ScrollHint});
    out.push_back({"checkbox-on.png", 128, 128, [](Image& i) { Checkbox(i, true); }});
    out.push_back({"checkbox-off.png", 128, 128, [](Image& i) { Checkbox(i, false); }});
    out.push_back({"bar.png", 256, 32, Bar});
    out.push_back({"particles.png", 256, 256, ParticleAtlas});
    out.push_back({"star-atlas.png", 128, 128, StarAtlas});
    out.push_back({"fog-atlas.png", 256, 256, FogAtlas});
    out.push_back({"plate.png", 8, 64, Plate});
}

}  // namespace textures
