// Surfaces of living things, from cells to whales: most are greyscale relief for the material to tint,
// the patterned ones (a ladybird's spots, a giraffe's patches) carry their own colours.
#include <cmath>

#include "Noise.h"
#include "Textures.h"

namespace textures {

namespace {

float LatitudeDeg(V3 p) {
    return std::asin(std::clamp(p.y, -1.0f, 1.0f)) * 180.0f / kPi;
}

// Soft bumps of a cell's surface.
void Membrane(Image& img, float bumps, float depth, uint32_t seed) {
    img.PaintSphere([&](V3 p, float, float) {
        const Cells c = Worley(p * bumps, seed);
        const float b = Smooth(0.9f, 0.1f, c.f1);
        return Grey(1.0f - depth + depth * b + 0.05f * Fbm(p * bumps * 2.0f, 2, seed + 1));
    });
}

// Knobs packed over a virus shell: bright bumps with dark seams.
void Knobs(Image& img, float density, uint32_t seed) {
    img.PaintSphere([&](V3 p, float, float) {
        const Cells c = Worley(p * density, seed);
        const float seam = Smooth(0.0f, 0.18f, c.f2 - c.f1);
        return Grey(0.55f + 0.45f * seam * Smooth(1.0f, 0.2f, c.f1));
    });
}

// A paramecium: green cytoplasm with darker food vacuoles and a pale groove down one side.
void Protist(Image& img) {
    Rng rng(601);
    std::vector<Crater> vacuoles;
    for (int i = 0; i < 26; ++i)
        vacuoles.push_back({rng.OnSphere(), rng.Range(0.08f, 0.2f)});
    img.PaintSphere([&](V3 p, float, float) {
        Rgba c = Mix(Hex(0x7fb86a), Hex(0xa8d48a), Clamp01(0.5f + 0.5f * Fbm(p * 4.0f, 4, 602)));
        for (const Crater& v : vacuoles)
            c = Mix(c, Hex(0x3f6e3a), 0.7f * Smooth(v.radius, v.radius * 0.6f, AngleBetween(p, v.centre)));
        const float groove =
            Smooth(0.12f, 0.0f, std::fabs(p.z + 0.35f * p.y + 0.55f)) * Smooth(-0.2f, 0.3f, p.y);
        c = Mix(c, Hex(0xd8f0c0), groove * 0.6f);
        // Fine rows of cilia, seen as a faint stripe pattern over the whole cell.
        return Shade(c, 0.92f + 0.08f * std::sin(LatitudeDeg(p) * 1.5f));
    });
}

// The overlapping scales of a hair's cuticle, around a cylinder: u around, v along the hair.
void Cuticle(Image& img) {
    img.Paint([&](float u, float v) {
        const float wobble = 0.03f * std::sin(u * kTau * 3) + 0.02f * Noise(V3{u * 12, v * 3, 0}, 611);
        const float t = v * 14 + wobble * 14;
        const float edge = std::fmod(t - std::floor(t), 1.0f);
        const float shade = 0.75f + 0.25f * edge - 0.35f * Smooth(0.93f, 1.0f, edge);
        return Grey(shade * (0.9f + 0.1f * Noise(V3{u * 40, v * 4, 0}, 612)));
    });
}

// Stripes around a body whose length runs along the sphere's poles.
void Stripes(Image& img, Rgba a, Rgba b, float count, float fuzz, uint32_t seed) {
    img.PaintSphere([&](V3 p, float, float v) {
        const float s = 0.5f + 0.5f * std::sin(v * kPi * count);
        Rgba c = Mix(a, b, Smooth(0.4f, 0.6f, s));
        return Shade(c, 1.0f - fuzz + fuzz * (0.5f + 0.5f * Fbm(p * 30.0f, 2, seed)));
    });
}

// A ladybird's wing cases seen from above: red, seven black spots, on the upper half of a sphere.
void Ladybird(Image& img) {
    const V3 spots[] = {LatLon(75, 0),    LatLon(45, 55),  LatLon(45, -55), LatLon(25, 110),
                        LatLon(25, -110), LatLon(50, 160), LatLon(50, -160)};
    img.PaintSphere([&](V3 p, float, float) {
        Rgba c = Hex(0xd0201a);
        for (const V3& s : spots)
            c = Mix(c, Hex(0x141010), Smooth(0.2f, 0.16f, AngleBetween(p, s)));
        // The seam between the two wing cases runs over the top, front to back.
        c = Mix(c, Hex(0x201010), Smooth(0.025f, 0.0f, std::fabs(p.x)) * Smooth(0.0f, 0.2f, p.y));
        return c;
    });
}

// Brown patches parted by pale lines.
void Giraffe(Image& img) {
    img.PaintSphere([&](V3 p, float, float) {
        const Cells c = Worley(p * 7.0f, 621);
        const float gap = Smooth(0.06f, 0.12f, c.f2 - c.f1 + 0.03f * Fbm(p * 20.0f, 2, 622));
        const Rgba patch = Mix(Hex(0xa0521e), Hex(0xc06a2a), static_cast<float>(c.id & 255u) / 255.0f);
        return Mix(Hex(0xf0e0c0), patch, gap);
    });
}

// Tabby fur: grey with dark wavy stripes around the body.
void Tabby(Image& img) {
    img.PaintSphere([&](V3 p, float u, float) {
        const float wave = std::sin(u * kTau * 9 + 3 * Fbm(p * 2.0f, 3, 631));
        const float stripe = Smooth(0.4f, 0.8f, wave);
        Rgba c = Mix(Hex(0x8a8580), Hex(0x3a3632), stripe * 0.8f);
        c = Mix(c, Hex(0xe6e0d8), Smooth(-0.3f, -0.7f, p.y));
        return Shade(c, 0.9f + 0.1f * Fbm(p * 40.0f, 2, 632));
    });
}

// Dark above, pale below, as sea creatures are coloured, with a mottled, uneven border.
void Countershaded(Image& img, Rgba back, Rgba belly, float line, float mottle, uint32_t seed) {
    img.PaintSphere([&](V3 p, float, float) {
        const float t = Smooth(line - 0.08f, line + 0.08f, p.y + 0.08f * Fbm(p * 6.0f, 3, seed));
        Rgba c = Mix(belly, back, t);
        return Shade(c, 1.0f - mottle + mottle * (0.5f + 0.5f * Fbm(p * 14.0f, 3, seed + 1)));
    });
}

// Fine criss-crossing wrinkles of thick skin.
void Wrinkles(Image& img, uint32_t seed) {
    img.PaintSphere([&](V3 p, float, float) {
        const float r = Ridged(p * 9.0f, 3, seed);
        return Grey(0.78f + 0.18f * (1 - Smooth(0.8f, 0.98f, r)) + 0.04f * Fbm(p * 30.0f, 2, seed + 1));
    });
}

// Scaly skin: small cells with dark edges.
void Scales(Image& img, uint32_t seed) {
    img.PaintSphere([&](V3 p, float, float) {
        const Cells c = Worley(p * 40.0f, seed);
        return Grey(0.7f + 0.3f * Smooth(0.0f, 0.25f, c.f2 - c.f1));
    });
}

// Bark of a great tree, around a cylinder: deep furrows running up the trunk.
void Bark(Image& img) {
    img.Paint([&](float u, float v) {
        const V3 q{std::cos(u * kTau) * 2.5f, v * 4, std::sin(u * kTau) * 2.5f};
        const float furrow = Ridged(V3{q.x * 3, q.y * 0.4f, q.z * 3}, 3, 641);
        const float b = 0.55f + 0.45f * Smooth(0.55f, 0.95f, furrow);
        return Shade(Mix(Hex(0x5a2e1c), Hex(0x9a5634), b), 0.9f + 0.1f * Noise(q * 8.0f, 642));
    });
}

// A leafy crown: clumps of green, lighter on their tops.
void Foliage(Image& img, Rgba dark, Rgba light, uint32_t seed) {
    img.PaintSphere([&](V3 p, float, float) {
        const Cells c = Worley(p * 11.0f, seed);
        const float clump = Smooth(0.9f, 0.1f, c.f1);
        const float n = 0.5f + 0.5f * Fbm(p * 30.0f, 3, seed + 1);
        return Mix(dark, light, Clamp01(clump * 0.7f + n * 0.3f));
    });
}

// Wood grain along the v direction, for instruments.
void Wood(Image& img, Rgba dark, Rgba light, uint32_t seed) {
    img.Paint([&](float u, float v) {
        const float rings = 0.5f + 0.5f * std::sin(u * 60 + 5 * Fbm(V3{u * 3, v * 0.6f, 0.5f}, 4, seed));
        const float fleck = 0.9f + 0.1f * Noise(V3{u * 80, v * 8, 0}, seed + 1);
        return Shade(Mix(dark, light, rings), fleck);
    });
}

}  // namespace

void AddLifeTextures(std::vector<Texture>& out) {
    out.push_back({"membrane.png", 256, 128, [](Image& i) { Membrane(i, 9, 0.35f, 701); }});
    out.push_back({"membrane-fine.png", 256, 128, [](Image& i) { Membrane(i, 22, 0.2f, 702); }});
    out.push_back({"knobs.png", 256, 128, [](Image& i) { Knobs(i, 12, 711); }});
    out.push_back({"knobs-coarse.png", 256, 128, [](Image& i) { Knobs(i, 6, 712); }});
    out.push_back({"protist.png", 256, 128, Protist});
    out.push_back({"cuticle.png", 128, 256, Cuticle});
    out.push_back({"bee-stripes.png", 256, 128,
                   [](Image& i) { Stripes(i, Hex(0xe0a020), Hex(0x201408), 7, 0.25f, 721); }});
    out.push_back({"fly-stripes.png", 256, 128,
                   [](Image& i) { Stripes(i, Hex(0xd8b070), Hex(0x4a3018), 6, 0.15f, 722); }});
    out.push_back({"ladybird.png", 256, 128, Ladybird});
    out.push_back({"giraffe.png", 256, 128, Giraffe});
    out.push_back({"tabby.png", 256, 128, Tabby});
    out.push_back({"shark.png", 256, 128,
                   [](Image& i) { Countershaded(i, Hex(0x6f7f8c), Hex(0xf2f2ee), -0.05f, 0.08f, 731); }});
    out.push_back({"whale.png", 256, 128,
                   [](Image& i) { Countershaded(i, Hex(0x4f6478), Hex(0x9fb0bc), -0.35f, 0.3f, 732); }});
    out.push_back({"wrinkles.png", 256, 128, [](Image& i) { Wrinkles(i, 741); }});
    out.push_back({"scales.png", 256, 128, [](Image& i) { Scales(i, 751); }});
    out.push_back({"bark.png", 128, 256, Bark});
    out.push_back({"foliage.png", 256, 128, [](Image& i) { Foliage(i, Hex(0x1f4a1c), Hex(0x5f9a3a), 761); }});
    out.push_back(
        {"foliage-dark.png", 256, 128, [](Image& i) { Foliage(i, Hex(0x163a1a), Hex(0x3f7a34), 762); }});
    out.push_back({"wood-honey.png", 256, 256, [](Image& i) { Wood(i, Hex(0xa0642a), Hex(0xd8a060), 771); }});
    out.push_back({"wood-red.png", 256, 256, [](Image& i) { Wood(i, Hex(0x5a1a0c), Hex(0x9a3a1a), 772); }});
}

}  // namespace textures
