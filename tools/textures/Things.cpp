// Everyday things, sports, buildings and landscapes: balls as sphere maps, flat things as their faces,
// mountains as the side of a cone (v up the slope).
#include <cmath>

#include "Noise.h"
#include "Textures.h"

namespace textures {

namespace {

// Points spread evenly over a sphere, on a golden-angle spiral.
std::vector<V3> EvenPoints(int count) {
    std::vector<V3> points;
    for (int i = 0; i < count; ++i) {
        const float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float r = std::sqrt(std::max(0.0f, 1 - y * y));
        const float a = static_cast<float>(i) * 2.39996323f;
        points.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
    return points;
}

void GolfBall(Image& img) {
    const auto dimples = EvenPoints(330);
    img.PaintSphere([&](V3 p, float, float) {
        float nearest = 10;
        for (const V3& d : dimples)
            nearest = std::min(nearest, AngleBetween(p, d));
        // Each dimple is a shallow cup, darker toward the side away from the light.
        return Grey(0.97f - 0.2f * Smooth(0.11f, 0.02f, nearest));
    });
}

// The curve a tennis ball's seam follows, as points on the unit sphere.
std::vector<V3> TennisSeam() {
    std::vector<V3> seam;
    const float a = 0.76f, b = 0.24f;
    for (int i = 0; i < 720; ++i) {
        const float t = static_cast<float>(i) / 720.0f * kTau;
        seam.push_back(
            Normalize(V3{a * std::cos(t) + b * std::cos(3 * t), a * std::sin(t) - b * std::sin(3 * t),
                         2 * std::sqrt(a * b) * std::sin(2 * t)}));
    }
    return seam;
}

void TennisBall(Image& img) {
    const auto seam = TennisSeam();
    img.PaintSphere([&](V3 p, float, float) {
        float nearest = 10;
        for (const V3& s : seam)
            nearest = std::min(nearest, Length(p - s));
        const Rgba felt = Shade(Hex(0xcfe03a), 0.9f + 0.1f * Fbm(p * 60.0f, 2, 801));
        return Mix(felt, Hex(0xf4f4ec), Smooth(0.035f, 0.02f, nearest));
    });
}

void Basketball(Image& img) {
    img.PaintSphere([&](V3 p, float, float) {
        const Cells pebbles = Worley(p * 60.0f, 811);
        Rgba c = Shade(Hex(0xd8641e), 0.85f + 0.15f * Smooth(0.0f, 0.6f, pebbles.f1));
        // Two great circles and two curved seams.
        const float w = 0.018f;
        float seam = std::max(Smooth(w, w * 0.5f, std::fabs(p.x)), Smooth(w, w * 0.5f, std::fabs(p.y)));
        seam = std::max(seam, Smooth(w, w * 0.5f, std::fabs(std::fabs(p.z) - 0.72f)));
        return Mix(c, Hex(0x1a1210), seam);
    });
}

void Football(Image& img) {
    // Twelve black pentagons at the corners of an icosahedron, set so that one faces the viewer.
    const float g = 1.61803399f;
    std::vector<V3> corners;
    for (float s : {-1.0f, 1.0f})
        for (float t : {-1.0f, 1.0f}) {
            corners.push_back(Normalize(V3{0, s, t * g}));
            corners.push_back(Normalize(V3{s, t * g, 0}));
            corners.push_back(Normalize(V3{t * g, 0, s}));
        }
    img.PaintSphere([&](V3 p, float, float) {
        float nearest = 10;
        V3 centre{};
        for (const V3& c : corners) {
            const float a = AngleBetween(p, c);
            if (a < nearest) {
                nearest = a;
                centre = c;
            }
        }
        // A pentagon's edge lies nearer its centre along the edge midlines than at its points.
        const V3 east = Normalize(Cross(V3{0.3f, 1, 0.1f}, centre));
        const V3 north = Cross(centre, east);
        const float angle = std::atan2(Dot(p, north), Dot(p, east));
        const float edge =
            0.34f * std::cos(kPi / 5) / std::cos(std::fmod(angle + kTau * 4, kTau / 5) - kPi / 5);
        const float patch = Smooth(edge + 0.01f, edge - 0.01f, nearest);
        // Thin stitched seams between the white hexagons.
        const float seam = Smooth(0.012f, 0.0f, std::fabs(nearest - 0.34f * 1.9f)) * 0.4f;
        return Mix(Grey(0.96f - seam), Hex(0x151515), patch);
    });
}

// A two-metal coin's face: silver centre, golden ring, with a raised design and a rim.
void Coin(Image& img) {
    img.Paint([&](float u, float v) {
        const float x = u * 2 - 1, y = v * 2 - 1, r = std::sqrt(x * x + y * y);
        const Rgba silver = Hex(0xc8ccd0), gold = Hex(0xd8b048);
        Rgba c = r < 0.66f ? silver : gold;
        const float design =
            Smooth(0.8f, 0.95f, Ridged(V3{x * 3, y * 3, 0.5f}, 2, 821)) * Smooth(0.6f, 0.5f, r);
        const float stars =
            Smooth(0.04f, 0.02f, std::fabs(r - 0.82f)) * Smooth(0.6f, 0.9f, std::cos(std::atan2(y, x) * 12));
        const float rim = Smooth(0.9f, 0.96f, r);
        c = Shade(c, 1.0f + 0.18f * design - 0.15f * stars + 0.2f * rim -
                         0.2f * Smooth(0.02f, 0.0f, std::fabs(r - 0.66f)));
        return c;
    });
}

void CreditCard(Image& img) {
    img.Paint([&](float u, float v) {
        Rgba c = Mix(Hex(0x123a8a), Hex(0x2a6ac8), u * 0.7f + v * 0.3f);
        c = Mix(c, Hex(0x5a9aff), 0.25f * Smooth(0.03f, 0.0f, std::fabs(v - 0.75f - 0.1f * std::sin(u * 5))));
        // The chip.
        if (u > 0.1f && u < 0.26f && v > 0.42f && v < 0.62f) {
            c = Hex(0xd8b860);
            if (std::fabs(u - 0.18f) < 0.004f || std::fabs(v - 0.52f) < 0.005f) c = Hex(0xa8883a);
        }
        // The raised number, as a row of pale dashes.
        if (v > 0.26f && v < 0.33f && u > 0.1f && u < 0.9f) {
            const float group = std::fmod((u - 0.1f) / 0.8f * 19, 1.0f);
            if (group < 0.7f && std::fmod((u - 0.1f) / 0.8f * 4, 1.0f) < 0.92f) c = Hex(0xe8eef8);
        }
        return c;
    });
}

void Paper(Image& img) {
    img.Paint([&](float u, float v) {
        Rgba c = Grey(0.97f + 0.02f * Noise(V3{u * 60, v * 80, 0}, 831));
        // Lines of text in the printed area.
        if (u > 0.12f && u < 0.88f && v > 0.1f && v < 0.88f) {
            const float row = std::fmod(v * 42, 1.0f);
            const float wordGaps = Smooth(0.3f, 0.5f, Noise(V3{u * 30, std::floor(v * 42), 0}, 832));
            const float lineEnd = std::floor(v * 42) == std::floor(0.3f * 42) ? Smooth(0.6f, 0.55f, u) : 1.0f;
            if (row > 0.35f && row < 0.6f) c = Mix(c, Grey(0.55f), 0.7f * (1 - wordGaps) * lineEnd);
        }
        return c;
    });
}

// A panelled door's face: six recessed panels, painted white.
void Door(Image& img) {
    img.Paint([&](float u, float v) {
        float shade = 0.95f;
        const float cols[2][2] = {{0.12f, 0.46f}, {0.54f, 0.88f}};
        const float rows[3][2] = {{0.06f, 0.3f}, {0.36f, 0.6f}, {0.66f, 0.94f}};
        for (const auto& c : cols)
            for (const auto& r : rows) {
                const float inside = std::min({u - c[0], c[1] - u, v - r[0], r[1] - v});
                if (inside > 0)
                    shade = 0.9f - 0.12f * Smooth(0.02f, 0.0f, inside);
                else if (inside > -0.01f)
                    shade = 0.8f;
            }
        return Grey(shade + 0.02f * Noise(V3{u * 20, v * 40, 0}, 841));
    });
}

void TennisCourt(Image& img) {
    // Seen from above: x across the court (u), z along it (v); the doubles court fills the middle.
    img.Paint([&](float u, float v) {
        Rgba c = Hex(0x2f7a4a);
        const float x = (u - 0.5f) * 36.6f, z = (v - 0.5f) * 18.3f;  // metres: the court plus its run-off
        if (std::fabs(x) < 11.9f && std::fabs(z) < 5.5f) c = Hex(0x2a5aa8);
        const float line = 0.08f;
        auto on = [&](float d) { return std::fabs(d) < line; };
        const bool inX = std::fabs(x) <= 11.9f + line, inZ = std::fabs(z) <= 5.5f + line;
        if (inZ && (on(std::fabs(x) - 11.9f))) c = Hex(0xf4f4f4);
        if (inX && (on(std::fabs(z) - 5.49f) || on(std::fabs(z) - 4.11f))) c = Hex(0xf4f4f4);
        if (std::fabs(x) < 6.4f && on(z)) c = Hex(0xf4f4f4);
        if (std::fabs(z) < 4.11f && on(std::fabs(x) - 6.4f)) c = Hex(0xf4f4f4);
        return c;
    });
}

void SwimmingPool(Image& img) {
    img.Paint([&](float u, float v) {
        const float x = (u - 0.5f) * 54, z = (v - 0.5f) * 29;  // metres, pool and deck
        if (std::fabs(x) > 25 || std::fabs(z) > 12.5f) return Hex(0xd8d4c8);
        Rgba c = Mix(Hex(0x1aa0c8), Hex(0x38c8e0), 0.5f + 0.3f * Noise(V3{x * 0.4f, z * 0.4f, 0}, 851));
        const float lane = std::fmod(z + 12.5f, 2.5f);
        if (lane < 0.15f) c = std::fmod(x + 25, 2.0f) < 1.0f ? Hex(0xf2f2f2) : Hex(0xd82a2a);
        if (std::fabs(lane - 1.25f) < 0.1f && std::fabs(x) < 23) c = Hex(0x123a6a);
        return c;
    });
}

void FootballPitch(Image& img) {
    img.Paint([&](float u, float v) {
        const float x = (u - 0.5f) * 115, z = (v - 0.5f) * 78;  // metres, pitch and surround
        Rgba c = std::fmod(x + 200, 11.0f) < 5.5f ? Hex(0x3a8a3a) : Hex(0x4a9a44);
        const float w = 0.25f;
        auto line = [&](float d) { return std::fabs(d) < w; };
        const bool inside = std::fabs(x) <= 52.5f + w && std::fabs(z) <= 34 + w;
        if (!inside) return Hex(0x2f6a30);
        if (line(std::fabs(x) - 52.5f) || line(std::fabs(z) - 34) || line(x)) c = Hex(0xf2f2f2);
        if (line(std::sqrt(x * x + z * z) - 9.15f)) c = Hex(0xf2f2f2);
        const float box = 52.5f - 16.5f;
        if ((line(std::fabs(x) - box) && std::fabs(z) < 20.16f) ||
            (line(std::fabs(z) - 20.16f) && std::fabs(x) > box))
            c = Hex(0xf2f2f2);
        return c;
    });
}

// A park amid city blocks, seen from above: u along the park's length.
void CentralPark(Image& img) {
    img.Paint([&](float u, float v) {
        const float x = u * 2 - 1, y = v * 2 - 1;
        if (std::fabs(x) > 0.9f || std::fabs(y) > 0.6f) {
            const float bx = std::fmod(u * 40, 1.0f), by = std::fmod(v * 16, 1.0f);
            return (bx < 0.15f || by < 0.2f)
                       ? Hex(0x6a6a6a)
                       : Shade(Hex(0xa8a49c), 0.85f + 0.3f * Noise(V3{u * 40, v * 16, 0}, 861));
        }
        Rgba c = Mix(Hex(0x3a7a34), Hex(0x5a9a4a), 0.5f + 0.5f * Fbm(V3{x * 6, y * 6, 0}, 4, 862));
        // The reservoir and a few smaller lakes.
        const float rx = (x - 0.15f) / 0.22f, ry = y / 0.38f;
        if (rx * rx + ry * ry < 1) c = Hex(0x2a5a8a);
        if (Smooth(0.35f, 0.5f, Fbm(V3{x * 5, y * 5, 3}, 3, 863)) > 0.5f && x < -0.3f) c = Hex(0x2f6a90);
        // Winding paths.
        if (Smooth(0.96f, 0.99f, Ridged(V3{x * 4, y * 4, 1}, 2, 864)) > 0.5f) c = Hex(0xd0c8b0);
        return c;
    });
}

// A long, thin island of tiny blocks in blue water; u along its length.
void Manhattan(Image& img) {
    img.Paint([&](float u, float v) {
        const float y = v * 2 - 1;
        const float half = 0.55f * Smooth(0.0f, 0.25f, u) * (1 - 0.4f * Smooth(0.6f, 1.0f, u)) *
                           (0.85f + 0.15f * Noise(V3{u * 6, 0, 0}, 871));
        if (std::fabs(y - 0.1f * std::sin(u * 3)) > half || u < 0.02f || u > 0.98f)
            return Mix(Hex(0x2a4a70), Hex(0x30587e), 0.5f + 0.5f * Noise(V3{u * 20, v * 20, 0}, 872));
        const float bx = std::fmod(u * 90, 1.0f), by = std::fmod(v * 12, 1.0f);
        if (bx < 0.2f || by < 0.18f) return Hex(0x505050);
        if (u > 0.45f && u < 0.62f && std::fabs(y) < half * 0.35f) return Hex(0x3f7a3a);
        return Shade(Hex(0x9a968e), 0.75f + 0.4f * Noise(V3{std::floor(u * 90), std::floor(v * 12), 0}, 873));
    });
}

// A facade of windows in rows and columns; frame colour, glass colour, rows and columns of windows.
void Facade(Image& img, Rgba frame, Rgba glass, int rows, int cols, float lit, uint32_t seed) {
    img.Paint([&](float u, float v) {
        const float fx = std::fmod(u * static_cast<float>(cols), 1.0f);
        const float fy = std::fmod(v * static_cast<float>(rows), 1.0f);
        if (fx < 0.25f || fx > 0.85f || fy < 0.3f || fy > 0.85f) return frame;
        const float r = Noise(
            V3{std::floor(u * static_cast<float>(cols)), std::floor(v * static_cast<float>(rows)), 0.5f},
            seed);
        return Mix(glass, Hex(0xffe8a0), r > 1 - lit * 2 ? 0.6f : 0.0f);
    });
}

// Stone with horizontal courses, for the steps of a pyramid.
void Courses(Image& img) {
    img.Paint([&](float u, float v) {
        const float course = std::fmod(v * 24, 1.0f);
        const float joint = Smooth(0.08f, 0.0f, course);
        const float block =
            Noise(V3{std::floor(u * 30 + std::floor(v * 24) * 0.5f), std::floor(v * 24), 0}, 881);
        return Shade(Mix(Hex(0xc8a468), Hex(0xe0c088), 0.5f + 0.4f * block), 1.0f - 0.25f * joint);
    });
}

// A mountain's side around a cone, v up the slope: rock coloured by height with snow above `snowLine`.
void Mountain(Image& img, Rgba low, Rgba high, float snowLine, float ridges, uint32_t seed) {
    img.Paint([&](float u, float v) {
        const V3 q{std::cos(u * kTau) * 2, v * 2, std::sin(u * kTau) * 2};
        const float r = Ridged(q * 2.0f, 4, seed);
        Rgba c = Mix(low, high, Clamp01(v * 1.2f + 0.2f * Fbm(q * 3.0f, 3, seed + 1)));
        c = Shade(c, 1.0f - ridges * 0.35f + ridges * 0.35f * r);
        const float snow =
            Smooth(snowLine - 0.04f, snowLine + 0.04f, v + 0.08f * Fbm(q * 4.0f, 4, seed + 2) + 0.05f * r);
        return Mix(c, Hex(0xf4f6fa), snow);
    });
}

// Loose, rounded grains or rough stone: tinted by the material.
void Grainy(Image& img, float scale, uint32_t seed) {
    img.PaintSphere([&](V3 p, float, float) {
        const Cells c = Worley(p * scale, seed);
        return Grey(0.75f + 0.2f * Smooth(0.0f, 0.3f, c.f2 - c.f1) + 0.08f * Fbm(p * scale * 3, 3, seed + 1));
    });
}

// Hexagon mesh on a cylinder's side: u around, v along, `across` hexagons around the circumference.
void Hexagons(Image& img, float across, Rgba line, Rgba fill) {
    const float s3 = 1.7320508f;
    auto wrap = [](float x, float period) { return x - std::floor(x / period) * period; };
    img.Paint([&](float u, float v) {
        const float x = u * across, y = v * across * 0.5f * s3;
        // Two staggered rectangular grids of centres make the hexagonal one; the nearer centre wins.
        const float ax = wrap(x, 1) - 0.5f, ay = wrap(y, s3) - s3 / 2;
        const float bx = wrap(x - 0.5f, 1) - 0.5f, by = wrap(y - s3 / 2, s3) - s3 / 2;
        const bool first = ax * ax + ay * ay < bx * bx + by * by;
        const float gx = std::fabs(first ? ax : bx), gy = std::fabs(first ? ay : by);
        const float toEdge = 0.5f - std::max(gx, gx * 0.5f + gy * 0.8660254f);
        return Mix(line, fill, Smooth(0.03f, 0.07f, toEdge));
    });
}

}  // namespace

void AddThingTextures(std::vector<Texture>& out) {
    out.push_back({"golf-ball.png", 512, 256, GolfBall});
    out.push_back({"tennis-ball.png", 256, 128, TennisBall});
    out.push_back({"basketball.png", 256, 128, Basketball});
    out.push_back({"football.png", 512, 256, Football});
    out.push_back({"coin.png", 256, 256, Coin});
    out.push_back({"credit-card.png", 256, 160, CreditCard});
    out.push_back({"paper.png", 128, 180, Paper});
    out.push_back({"door.png", 128, 256, Door});
    out.push_back({"tennis-court.png", 512, 256, TennisCourt});
    out.push_back({"swimming-pool.png", 512, 256, SwimmingPool});
    out.push_back({"football-pitch.png", 512, 352, FootballPitch});
    out.push_back({"central-park.png", 512, 256, CentralPark});
    out.push_back({"manhattan.png", 512, 128, Manhattan});
    out.push_back({"facade-grey.png", 128, 512,
                   [](Image& i) { Facade(i, Hex(0xb8b2a6), Hex(0x3a4450), 60, 8, 0.1f, 891); }});
    out.push_back({"facade-glass.png", 128, 512,
                   [](Image& i) { Facade(i, Hex(0xd0d8e0), Hex(0x7890a8), 80, 6, 0.0f, 892); }});
    out.push_back(
        {"bus-side.png", 512, 128, [](Image& i) { Facade(i, Hex(0xc8201a), Hex(0x1a2630), 1, 9, 0, 893); }});
    out.push_back({"stone-courses.png", 256, 256, Courses});
    out.push_back({"mountain-fuji.png", 256, 128,
                   [](Image& i) { Mountain(i, Hex(0x4a5a6e), Hex(0x6a7488), 0.62f, 0.3f, 901); }});
    out.push_back({"mountain-kilimanjaro.png", 256, 128,
                   [](Image& i) { Mountain(i, Hex(0x4a4a3a), Hex(0x3a3632), 0.86f, 0.5f, 902); }});
    out.push_back({"mountain-everest.png", 256, 128,
                   [](Image& i) { Mountain(i, Hex(0x5a5650), Hex(0x7a7670), 0.45f, 1.0f, 903); }});
    out.push_back({"mountain-olympus.png", 256, 128,
                   [](Image& i) { Mountain(i, Hex(0xa0502a), Hex(0xc07a4a), 2.0f, 0.3f, 904); }});
    out.push_back({"grains.png", 256, 128, [](Image& i) { Grainy(i, 12, 911); }});
    out.push_back({"stone.png", 256, 128, [](Image& i) { Grainy(i, 5, 912); }});
    out.push_back(
        {"hexagons.png", 256, 256, [](Image& i) { Hexagons(i, 16, Hex(0x202020), Hex(0x606060)); }});
}

}  // namespace textures
