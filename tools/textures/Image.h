#pragma once
// The pixels the generators paint and the little maths they share: colours, vectors, ramps.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <vector>

namespace textures {

inline constexpr float kPi = 3.14159265f;
inline constexpr float kTau = 6.28318531f;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

inline Rgba operator+(Rgba x, Rgba y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
inline Rgba operator*(Rgba x, float s) {
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}
inline Rgba operator*(Rgba x, Rgba y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Colour channels only; alpha stays.
inline Rgba Shade(Rgba c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a};
}
inline Rgba WithAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}
inline Rgba Grey(float v, float a = 1) {
    return {v, v, v, a};
}

inline float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}
inline float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Rgba Mix(Rgba a, Rgba b, float t) {
    return a + (b + a * -1.0f) * t;
}
inline float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

struct V3 {
    float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline V3 operator*(V3 a, V3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float Length(V3 a) {
    return std::sqrt(Dot(a, a));
}
inline V3 Normalize(V3 a) {
    return a * (1.0f / std::max(Length(a), 1e-12f));
}
inline V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// The angle between two unit vectors, in radians.
inline float AngleBetween(V3 a, V3 b) {
    return std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f));
}

// The point on the unit sphere at the built-in sphere's texture coordinates: u = 0 at +z, turning so that
// u = 0.5 faces −z, where the scene's objects show their face to the viewer; v from the south pole to the
// north pole.
inline V3 SpherePoint(float u, float v) {
    const float latitude = (v - 0.5f) * kPi;
    const float around = u * kTau;
    return {-std::sin(around) * std::cos(latitude), std::sin(latitude),
            std::cos(around) * std::cos(latitude)};
}

// A point on the unit sphere from latitude and longitude in degrees, longitude 0 facing the viewer (−z).
inline V3 LatLon(float latitudeDeg, float longitudeDeg) {
    return SpherePoint(0.5f + longitudeDeg / 360.0f, 0.5f + latitudeDeg / 180.0f);
}

// Colour stops at positions in increasing order; the colour between two stops is blended linearly.
using Ramp = std::vector<std::pair<float, Rgba>>;
Rgba Sample(const Ramp& ramp, float t);

// A colour from 0xRRGGBB.
constexpr Rgba Hex(uint32_t rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

class Image {
  public:
    Image(int width, int height) : w(width), h(height), pixels(static_cast<size_t>(width) * height) {}
    int Width() const { return w; }
    int Height() const { return h; }
    // Row 0 is the top row, as in the file; texture coordinate v = 0 is the bottom row.
    Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    float U(int x) const { return (static_cast<float>(x) + 0.5f) / static_cast<float>(w); }
    float V(int y) const { return 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h); }

    // Paints every pixel from its texture coordinates.
    template <class F>
    void Paint(F&& colourAt) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                At(x, y) = colourAt(U(x), V(y));
    }
    // Paints every pixel of a sphere map from the point on the unit sphere it shows.
    template <class F>
    void PaintSphere(F&& colourAt) {
        Paint([&](float u, float v) { return colourAt(SpherePoint(u, v), u, v); });
    }

    // Throws std::runtime_error when the file cannot be written.
    void WritePng(const std::filesystem::path& file) const;

  private:
    int w, h;
    std::vector<Rgba> pixels;
};

}  // namespace textures
