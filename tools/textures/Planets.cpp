// Sphere maps of planets, moons and small bodies: gas-giant bands, cratered and icy surfaces, the Earth.
// Features meant to be seen sit near longitude 0, the side the scene turns toward the viewer.
#include <cmath>

#include "Noise.h"
#include "Textures.h"

namespace textures {

namespace {

constexpr int kW = 512;
constexpr int kH = 256;

float LatitudeDeg(V3 p) {
    return std::asin(std::clamp(p.y, -1.0f, 1.0f)) * 180.0f / kPi;
}

// Where `p` lies in a small patch around `centre`, in radians east and north of it.
struct Local {
    float east, north;
};
Local AroundPoint(V3 p, V3 centre) {
    const V3 north0{0, 1, 0};
    V3 east = Normalize(Cross(north0, centre));
    const V3 north = Cross(centre, east);
    const V3 d = p - centre;
    return {Dot(d, east), Dot(d, north)};
}

// Cloud bands: colours by latitude in degrees, the band edges stirred by turbulence and streaked along the
// direction of the winds.
Rgba Banded(V3 p, const Ramp& bands, float turbulence, float streaks, uint32_t seed) {
    const float warp = turbulence * (Fbm(p * 3.0f, 5, seed) + 0.35f * Fbm(p * 11.0f, 3, seed + 7));
    const Rgba c = Sample(bands, LatitudeDeg(p) + warp * 12.0f);
    const float streak = Noise(V3{p.x * 3.0f, p.y * 38.0f, p.z * 3.0f}, seed + 13);
    return Shade(c, 1.0f + streaks * streak);
}

void Jupiter(Image& img) {
    const Ramp bands = {{-90, Hex(0x8a8070)}, {-62, Hex(0xa8967e)}, {-45, Hex(0xd3c3a5)},
                        {-33, Hex(0xb08b66)}, {-27, Hex(0xe6d8bd)}, {-19, Hex(0xb9875e)},
                        {-10, Hex(0xa86f4c)}, {-6, Hex(0xf0e6d2)},  {4, Hex(0xeadcc2)},
                        {8, Hex(0x9c6646)},   {16, Hex(0xb07e5a)},  {21, Hex(0xe8dbc1)},
                        {28, Hex(0xa47c5c)},  {34, Hex(0xddcdb0)},  {45, Hex(0xb59f82)},
                        {60, Hex(0xa08f7a)},  {90, Hex(0x877d70)}};
    const V3 spot = LatLon(-22, 12);
    img.PaintSphere([&](V3 p, float, float) {
        Rgba c = Banded(p, bands, 0.35f, 0.07f, 11);
        // The great red spot: an oval storm, redder in its heart, with a pale collar.
        const Local l = AroundPoint(p, spot);
        const float e = (l.east / 0.16f) * (l.east / 0.16f) + (l.north / 0.085f) * (l.north / 0.085f);
        if (Dot(p, spot) > 0) {
            c = Mix(c, Hex(0xf3e7d3), 0.6f * Smooth(1.6f, 1.15f, e) * Smooth(0.9f, 1.1f, e));
            c = Mix(c, Hex(0xc0573a), Smooth(1.05f, 0.25f, e + 0.15f * Fbm(p * 25.0f, 3, 5)));
        }
        return c;
    });
}

void Saturn(Image& img) {
    const Ramp bands = {{-90, Hex(0x9a9a8a)}, {-70, Hex(0xb9a27a)}, {-50, Hex(0xd2b27a)},
                        {-35, Hex(0xe2c48c)}, {-20, Hex(0xd9b679)}, {-8, Hex(0xefd9a6)},
                        {6, Hex(0xeed6a0)},   {16, Hex(0xd8b273)},  {28, Hex(0xe5c88f)},
                        {42, Hex(0xcfae76)},  {60, Hex(0xb8a47d)},  {80, Hex(0x8f9a96)},
                        {90, Hex(0x8a9592)}};
    img.PaintSphere([&](V3 p, float, float) { return Banded(p, bands, 0.12f, 0.04f, 21); });
}

void Neptune(Image& img) {
    const Ramp bands = {{-90, Hex(0x2a3f8f)}, {-60, Hex(0x3552b0)}, {-35, Hex(0x3f62c4)},
                        {-20, Hex(0x3659bb)}, {0, Hex(0x4468c9)},   {25, Hex(0x3b5dbf)},
                        {50, Hex(0x3556b3)},  {90, Hex(0x2b4091)}};
    const V3 spot = LatLon(-20, -15);
    img.PaintSphere([&](V3 p, float, float) {
        Rgba c = Banded(p, bands, 0.25f, 0.05f, 31);
        const Local l = AroundPoint(p, spot);
        const float e = (l.east / 0.13f) * (l.east / 0.13f) + (l.north / 0.07f) * (l.north / 0.07f);
        if (Dot(p, spot) > 0) c = Mix(c, Hex(0x1a2660), Smooth(1.0f, 0.4f, e));
        // High white cirrus beside the spot and in a few streaks.
        const float cirrus = Smooth(0.55f, 0.8f, Noise(V3{p.x * 6, p.y * 40, p.z * 6}, 33)) *
                             Smooth(0.2f, 0.6f, Fbm(p * 4.0f, 3, 34));
        return Mix(c, Hex(0xdfe8ff), 0.8f * cirrus);
    });
}

void Uranus(Image& img) {
    const Ramp bands = {{-90, Hex(0x9fd3d6)}, {-40, Hex(0xa6dade)}, {0, Hex(0xaadfe2)},
                        {40, Hex(0xa3d8dc)},  {70, Hex(0xb6e3e4)},  {90, Hex(0xc3e9e8)}};
    img.PaintSphere([&](V3 p, float, float) { return Banded(p, bands, 0.08f, 0.02f, 41); });
}

void Venus(Image& img) {
    img.PaintSphere([&](V3 p, float, float) {
        // Clouds swept into wide chevrons by winds far faster than the planet turns.
        const float lat = LatitudeDeg(p) / 90.0f;
        const V3 q{p.x + 0.6f * std::fabs(lat), p.y * 3.0f, p.z};
        const float n = Fbm(q * 2.5f, 6, 51);
        return Mix(Hex(0xd8c08a), Hex(0xf3e6c4), Clamp01(0.5f + 0.6f * n));
    });
}

void Titan(Image& img) {
    img.PaintSphere([&](V3 p, float, float) {
        const float n = Fbm(p * 2.0f, 4, 61);
        const float north = Smooth(50, 80, LatitudeDeg(p));
        return Mix(Mix(Hex(0xd08a3a), Hex(0xe0a454), 0.5f + 0.3f * n), Hex(0xb07a40), 0.5f * north);
    });
}

void Earth(Image& img) {
    img.PaintSphere([&](V3 p, float, float) {
        const float lat = LatitudeDeg(p);
        const float height = Fbm(p * 1.6f, 7, 71) + 0.12f;
        Rgba c;
        if (height < 0.1f) {
            c = Mix(Hex(0x0b2a5e), Hex(0x1b4f8a), Smooth(-0.4f, 0.1f, height));
        } else {
            const float dry =
                Smooth(35, 15, std::fabs(lat)) * Smooth(0.0f, 0.5f, Fbm(p * 3.0f, 4, 72) + 0.2f);
            c = Mix(Hex(0x3f6b2a), Hex(0x5b6d36), Smooth(0.1f, 0.5f, height));
            c = Mix(c, Hex(0xc2a76d), dry);
        }
        const float ice = Smooth(62, 72, std::fabs(lat) + 8 * Fbm(p * 5.0f, 3, 73));
        c = Mix(c, Hex(0xf2f6fa), ice);
        const V3 swirl{p.x + 0.3f * Fbm(p * 2.0f, 3, 74), p.y * 1.8f, p.z};
        const float clouds = Smooth(0.15f, 0.7f, Fbm(swirl * 3.2f, 6, 75));
        return Mix(c, Hex(0xffffff), 0.85f * clouds);
    });
}

void Mars(Image& img) {
    const auto craters = ScatterCraters(220, 0.01f, 0.09f, 81);
    img.PaintSphere([&](V3 p, float, float) {
        const float n = Fbm(p * 2.2f, 6, 82);
        Rgba c = Mix(Hex(0xb5512c), Hex(0xd98b5a), Smooth(-0.4f, 0.6f, n));
        c = Mix(c, Hex(0x5c2e1e), Smooth(0.15f, 0.45f, Fbm(p * 1.4f, 5, 83)) * 0.8f);
        c = Shade(c, 1.0f + 0.8f * CraterRelief(craters, p));
        const float cap = Smooth(74, 80, LatitudeDeg(p) + 4 * Fbm(p * 6.0f, 3, 84));
        const float southCap = Smooth(-82, -86, LatitudeDeg(p));
        return Mix(c, Hex(0xf4f1ec), std::max(cap, southCap));
    });
}

// A grey body covered in craters, with darker plains where `plains` says so.
Rgba Cratered(V3 p, Rgba light, Rgba dark, float plains, const std::vector<Crater>& craters, uint32_t seed) {
    const float n = Fbm(p * 4.0f, 5, seed);
    Rgba c = Mix(dark, light, Clamp01(0.55f + 0.35f * n));
    c = Mix(c, Shade(dark, 0.8f), plains);
    return Shade(c, 1.0f + CraterRelief(craters, p));
}

void Moon(Image& img) {
    const auto craters = ScatterCraters(420, 0.008f, 0.16f, 91);
    const V3 tycho = LatLon(-43, -11);
    img.PaintSphere([&](V3 p, float, float) {
        // The dark seas cluster on the side that faces the Earth.
        const float nearSide = Dot(p, LatLon(10, 0));
        const float maria = Smooth(0.2f, 0.45f, Fbm(p * 1.8f, 5, 92) + 0.5f * nearSide - 0.15f);
        Rgba c = Cratered(p, Hex(0xc9c6c0), Hex(0x77746f), maria * 0.85f, craters, 93);
        // One young crater throws bright rays across the plains.
        const float a = AngleBetween(p, tycho);
        const Local l = AroundPoint(p, tycho);
        const float rays = std::pow(Clamp01(Noise(V3{std::atan2(l.north, l.east) * 6.0f, 0, 0}, 94)), 2.0f);
        c = Mix(c, Hex(0xf0eee8), Smooth(0.05f, 0.0f, a) + rays * Smooth(0.9f, 0.05f, a) * 0.35f);
        return c;
    });
}

void Mercury(Image& img) {
    const auto craters = ScatterCraters(700, 0.008f, 0.14f, 101);
    img.PaintSphere([&](V3 p, float, float) {
        return Cratered(p, Hex(0xa89e92), Hex(0x6e665d), 0.3f * Smooth(0.3f, 0.6f, Fbm(p * 2.0f, 4, 102)),
                        craters, 103);
    });
}

void Callisto(Image& img) {
    Rng rng(111);
    std::vector<Crater> bright;
    for (int i = 0; i < 900; ++i)
        bright.push_back({rng.OnSphere(), 0.004f + 0.02f * std::pow(rng.Uniform(), 4.0f)});
    const auto craters = ScatterCraters(200, 0.01f, 0.12f, 112);
    img.PaintSphere([&](V3 p, float, float) {
        Rgba c = Cratered(p, Hex(0x5a4a3a), Hex(0x35291f), 0, craters, 113);
        float speck = 0;
        for (const Crater& b : bright) {
            const V3 d = p - b.centre;
            if (Dot(d, d) < b.radius * b.radius * 4)
                speck = std::max(speck, Smooth(b.radius * 1.4f, 0.0f, Length(d)));
        }
        return Mix(c, Hex(0xe8e0d0), speck * 0.9f);
    });
}

void Ganymede(Image& img) {
    const auto craters = ScatterCraters(250, 0.008f, 0.08f, 121);
    img.PaintSphere([&](V3 p, float, float) {
        const float pale = Smooth(-0.05f, 0.2f, Fbm(p * 1.6f, 5, 122));
        Rgba c = Mix(Hex(0x5d5248), Hex(0xb3aa9c), pale);
        // The pale terrain is scored with parallel grooves.
        const float grooves =
            0.5f + 0.5f * std::sin((p.x * 40.0f + p.y * 25.0f) + 6.0f * Fbm(p * 3.0f, 3, 123));
        c = Shade(c, 1.0f + pale * 0.12f * (grooves - 0.5f));
        const float cap = Smooth(55, 75, std::fabs(LatitudeDeg(p)));
        c = Mix(c, Hex(0xd8d4cc), 0.5f * cap);
        return Shade(c, 1.0f + 0.8f * CraterRelief(craters, p));
    });
}

void Europa(Image& img) {
    img.PaintSphere([&](V3 p, float, float) {
        Rgba c = Mix(Hex(0xe3d8c6), Hex(0xf2ede4), Clamp01(0.5f + 0.5f * Fbm(p * 3.0f, 4, 131)));
        c = Mix(c, Hex(0xb69a7c), 0.35f * Smooth(0.2f, 0.6f, Fbm(p * 1.5f, 4, 132)));
        // Long criss-crossing cracks, stained brown.
        const float wide = Smooth(0.93f, 0.99f, Ridged(p * 2.2f, 2, 133));
        const float fine = Smooth(0.95f, 0.995f, Ridged(p * 6.0f, 2, 134));
        return Mix(c, Hex(0x8a5a3a), std::max(wide * 0.85f, fine * 0.6f));
    });
}

void Io(Image& img) {
    Rng rng(141);
    std::vector<Crater> vents;
    for (int i = 0; i < 60; ++i)
        vents.push_back({rng.OnSphere(), rng.Range(0.01f, 0.035f)});
    const V3 pele = LatLon(-18, 15);
    img.PaintSphere([&](V3 p, float, float) {
        const float n = Fbm(p * 2.5f, 5, 142);
        Rgba c = Sample(
            {{-1, Hex(0xd9c25a)}, {-0.1f, Hex(0xe6d36c)}, {0.25f, Hex(0xf2ecc8)}, {0.6f, Hex(0xd98a3c)}}, n);
        c = Mix(c, Hex(0xa86a3a), Smooth(60, 80, std::fabs(LatitudeDeg(p))) * 0.6f);
        for (const Crater& v : vents) {
            const float a = AngleBetween(p, v.centre);
            if (a < v.radius * 3) {
                c = Mix(c, Hex(0xc8642e), 0.5f * Smooth(v.radius * 3, v.radius, a));
                c = Mix(c, Hex(0x2a1a12), Smooth(v.radius, v.radius * 0.4f, a));
            }
        }
        // One great plume ring of red fallout.
        const float ring = std::fabs(AngleBetween(p, pele) - 0.2f);
        return Mix(c, Hex(0xb8402a), 0.6f * Smooth(0.05f, 0.0f, ring));
    });
}

void Triton(Image& img) {
    img.PaintSphere([&](V3 p, float, float) {
        const Cells cells = Worley(p * 9.0f, 151);
        const float melon = Smooth(0.0f, 0.25f, cells.f2 - cells.f1);
        Rgba c = Mix(Hex(0xb8a7a0), Hex(0xe9dcd4), 0.4f + 0.6f * melon);
        const float cap = Smooth(10, -20, LatitudeDeg(p) + 10 * Fbm(p * 4.0f, 3, 152));
        c = Mix(c, Hex(0xf0d8cc), cap * 0.8f);
        return Shade(c, 0.92f + 0.08f * Fbm(p * 12.0f, 3, 153));
    });
}

void Pluto(Image& img) {
    // The heart-shaped plain faces the viewer, north of the equator.
    const V3 heart = LatLon(18, 0);
    img.PaintSphere([&](V3 p, float, float) {
        const float lat = LatitudeDeg(p);
        Rgba c = Mix(Hex(0xb79a7a), Hex(0xd9c3a5), Clamp01(0.5f + 0.5f * Fbm(p * 3.0f, 5, 161)));
        // A dark red-brown belt along the equator.
        const float belt = Smooth(25, 5, std::fabs(lat + 10 + 10 * Fbm(p * 2.0f, 4, 162)));
        c = Mix(c, Hex(0x5a3022), belt * Smooth(-0.2f, 0.3f, Fbm(p * 1.5f, 3, 163) + 0.2f));
        if (Dot(p, heart) > 0) {
            const Local l = AroundPoint(p, heart);
            const float x = l.east / 0.42f, y = l.north / 0.42f + 0.15f;
            const float k = x * x + y * y - 1;
            const float inside = k * k * k - x * x * y * y * y;
            c = Mix(c, Hex(0xf4eee6), Smooth(0.02f, -0.05f, inside + 0.03f * Fbm(p * 10.0f, 2, 164)));
        }
        return c;
    });
}

void Eris(Image& img) {
    img.PaintSphere([&](V3 p, float, float) {
        return Mix(Hex(0xc8c0b4), Hex(0xece8e0), Clamp01(0.55f + 0.45f * Fbm(p * 3.0f, 5, 171)));
    });
}

void Charon(Image& img) {
    const auto craters = ScatterCraters(160, 0.01f, 0.08f, 181);
    img.PaintSphere([&](V3 p, float, float) {
        Rgba c = Cratered(p, Hex(0xa9a39d), Hex(0x76706b), 0, craters, 182);
        const float cap = Smooth(52, 70, LatitudeDeg(p) + 6 * Fbm(p * 5.0f, 3, 183));
        return Mix(c, Hex(0x6a2c1c), cap * 0.9f);
    });
}

void Ceres(Image& img) {
    const auto craters = ScatterCraters(380, 0.01f, 0.12f, 191);
    const V3 spots[] = {LatLon(20, 8), LatLon(22, 10), LatLon(-30, -40)};
    img.PaintSphere([&](V3 p, float, float) {
        Rgba c = Cratered(p, Hex(0x6a6864), Hex(0x403f3c), 0, craters, 192);
        for (const V3& s : spots)
            c = Mix(c, Hex(0xf6f6f2), Smooth(0.025f, 0.008f, AngleBetween(p, s)));
        return c;
    });
}

void Mimas(Image& img) {
    const auto craters = ScatterCraters(380, 0.01f, 0.1f, 201);
    // The one giant crater faces the viewer, a third of the moon across, with a peak in its middle.
    const V3 herschel = LatLon(0, 0);
    img.PaintSphere([&](V3 p, float, float) {
        Rgba c = Cratered(p, Hex(0xc4c4c6), Hex(0x8a8a8e), 0, craters, 202);
        const float t = AngleBetween(p, herschel) / 0.5f;
        float relief = 0;
        if (t < 1) relief -= 0.28f * (1 - t * t);
        relief += 0.3f * std::exp(-((t - 1) * (t - 1)) / 0.01f);
        relief += 0.35f * std::exp(-(t * t) / 0.004f);
        return Shade(c, 1.0f + relief);
    });
}

void Enceladus(Image& img) {
    img.PaintSphere([&](V3 p, float, float) {
        const float lat = LatitudeDeg(p);
        Rgba c = Mix(Hex(0xe8eef4), Hex(0xffffff), Clamp01(0.6f + 0.4f * Fbm(p * 4.0f, 4, 211)));
        // Four parallel blue fractures across the south pole.
        const float south = Smooth(-40, -55, lat);
        const float stripes = Smooth(0.7f, 0.95f, std::cos(p.x * 16.0f + 1.5f * Fbm(p * 3.0f, 2, 212)));
        return Mix(c, Hex(0x5f90c8), south * stripes);
    });
}

// Bare rock for small bodies: grey to brown, speckled and pocked.
void Rock(Image& img, Rgba light, Rgba dark, int craterCount, uint32_t seed) {
    const auto craters = ScatterCraters(craterCount, 0.02f, 0.25f, seed);
    img.PaintSphere([&](V3 p, float, float) {
        Rgba c = Mix(dark, light, Clamp01(0.5f + 0.5f * Fbm(p * 3.0f, 6, seed + 1)));
        c = Shade(c, 0.9f + 0.2f * Fbm(p * 16.0f, 3, seed + 2));
        return Shade(c, 1.0f + 0.8f * CraterRelief(craters, p));
    });
}

void Phobos(Image& img) {
    const auto craters = ScatterCraters(80, 0.02f, 0.18f, 221);
    const V3 stickney = LatLon(0, -20);
    img.PaintSphere([&](V3 p, float, float) {
        Rgba c = Mix(Hex(0x4f4943), Hex(0x857a6f), Clamp01(0.5f + 0.5f * Fbm(p * 3.0f, 6, 222)));
        // Long parallel grooves radiating from the big crater.
        const float grooves = Smooth(0.85f, 1.0f, std::sin(Dot(p, Normalize(V3{0.3f, 1, 0})) * 60.0f));
        c = Shade(c, 1.0f - 0.12f * grooves * Smooth(0.3f, 1.2f, AngleBetween(p, stickney)));
        const float t = AngleBetween(p, stickney) / 0.55f;
        float relief = CraterRelief(craters, p);
        if (t < 1) relief -= 0.25f * (1 - t * t);
        relief += 0.2f * std::exp(-((t - 1) * (t - 1)) / 0.015f);
        return Shade(c, 1.0f + relief);
    });
}

// Vesta: grey-brown rock whose south pole is one vast crater with a mountain in its middle.
void Vesta(Image& img) {
    const auto craters = ScatterCraters(140, 0.015f, 0.15f, 261);
    const V3 south{0, -1, 0};
    img.PaintSphere([&](V3 p, float, float) {
        Rgba c = Mix(Hex(0x6a5e52), Hex(0xa49888), Clamp01(0.5f + 0.5f * Fbm(p * 3.0f, 6, 262)));
        float relief = CraterRelief(craters, p);
        const float t = AngleBetween(p, south) / 1.0f;
        if (t < 1) relief -= 0.3f * (1 - t * t) - 0.4f * std::exp(-t * t / 0.03f);
        relief += 0.25f * std::exp(-((t - 1) * (t - 1)) / 0.01f);
        return Shade(c, 1.0f + relief);
    });
}

}  // namespace

void AddPlanetTextures(std::vector<Texture>& out) {
    out.push_back({"jupiter.png", kW, kH, Jupiter});
    out.push_back({"saturn.png", kW, kH, Saturn});
    out.push_back({"neptune.png", kW, kH, Neptune});
    out.push_back({"uranus.png", kW, kH, Uranus});
    out.push_back({"venus.png", kW, kH, Venus});
    out.push_back({"titan.png", kW, kH, Titan});
    out.push_back({"earth.png", kW, kH, Earth});
    out.push_back({"mars.png", kW, kH, Mars});
    out.push_back({"moon.png", kW, kH, Moon});
    out.push_back({"mercury.png", kW, kH, Mercury});
    out.push_back({"callisto.png", kW, kH, Callisto});
    out.push_back({"ganymede.png", kW, kH, Ganymede});
    out.push_back({"europa.png", kW, kH, Europa});
    out.push_back({"io.png", kW, kH, Io});
    out.push_back({"triton.png", kW, kH, Triton});
    out.push_back({"pluto.png", kW, kH, Pluto});
    out.push_back({"eris.png", kW, kH, Eris});
    out.push_back({"charon.png", kW, kH, Charon});
    out.push_back({"ceres.png", kW, kH, Ceres});
    out.push_back({"mimas.png", kW, kH, Mimas});
    out.push_back({"enceladus.png", kW, kH, Enceladus});
    out.push_back({"phobos.png", kW, kH, Phobos});
    out.push_back(
        {"rock-grey.png", 256, 128, [](Image& i) { Rock(i, Hex(0x9a948c), Hex(0x5a554f), 40, 231); }});
    out.push_back(
        {"rock-brown.png", 256, 128, [](Image& i) { Rock(i, Hex(0x9c8770), Hex(0x5e4c3c), 25, 241); }});
    out.push_back(
        {"rock-dark.png", 256, 128, [](Image& i) { Rock(i, Hex(0x3a3530), Hex(0x15120f), 20, 251); }});
    out.push_back({"vesta.png", kW, kH, Vesta});
}

}  // namespace textures
