// Labels drawn offscreen and read back: where the ink falls, rich-text sizes and raised exponents, line
// breaks, colour, orientation and batching.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/backend/gl/gl_fixture.h"

namespace engine::testing {
namespace {

constexpr int kFrame = 128;
constexpr float kPixelsPerUnit = kFrame / 2.0f;  // the camera shows ±1 unit
constexpr float kFontSize = 0.4f;
constexpr float kEm = kFontSize * kPixelsPerUnit;

struct Ink {
    int count = 0;
    int xMin = kFrame, xMax = -1, yMin = kFrame, yMax = -1;
    float Width() const { return static_cast<float>(xMax - xMin + 1); }
    float Height() const { return static_cast<float>(yMax - yMin + 1); }
    float CentreX() const { return (xMin + xMax) / 2.0f; }
    float CentreY() const { return (yMin + yMax) / 2.0f; }
};

class GlTextTest : public GlTest {
  protected:
    void SetUp() override {
        Open(kFrame, kFrame);
        if (platform) AddCamera({0, 0, 0}, Color::Black());
    }

    TextMesh& AddLabel(const std::string& text, Vec3 position = {0, 0, 2}, Color color = Color::White()) {
        Node& n = world.CreateNode("label");
        n.SetPosition(position);
        auto* label = n.AddComponent<TextMesh>();
        label->SetText(text);
        label->SetColor(color);
        label->fontSize = kFontSize;
        return *label;
    }

  public:
    float Bright(int x, int y) const { return const_cast<GlTextTest*>(this)->PixelAt(x, y).r; }

  protected:
    // Pixels brighter than half grey within columns x0..x1 (all by default).
    Ink InkOf(int x0 = 0, int x1 = kFrame - 1) {
        Ink ink;
        for (int y = 0; y < kFrame; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (PixelAt(x, y).r < 0.5f) continue;
                ++ink.count;
                ink.xMin = std::min(ink.xMin, x);
                ink.xMax = std::max(ink.xMax, x);
                ink.yMin = std::min(ink.yMin, y);
                ink.yMax = std::max(ink.yMax, y);
            }
        return ink;
    }
};

TEST_F(GlTextTest, ALabelInksOnlyTheBoxAroundItsPosition) {
    const Vec3 positions[] = {{0, 0, 2}, {0.4f, -0.5f, 2}};
    TextMesh& label = AddLabel("Hello");
    for (const Vec3 p : positions) {
        label.GetNode().SetPosition(p);
        DrawFrame();
        const Ink ink = InkOf();
        const float cx = kFrame / 2.0f + p.x * kPixelsPerUnit, cy = kFrame / 2.0f + p.y * kPixelsPerUnit;
        ASSERT_GT(ink.count, 50);
        // "Hello" is about 2.7 em wide and 0.75 em tall, centred on the node.
        EXPECT_NEAR(ink.CentreX(), cx, 0.15f * kEm);
        EXPECT_NEAR(ink.CentreY(), cy, 0.25f * kEm);
        EXPECT_GT(ink.Width(), 2.0f * kEm);
        EXPECT_LT(ink.Width(), 3.2f * kEm);
        EXPECT_GT(ink.Height(), 0.6f * kEm);
        EXPECT_LT(ink.Height(), 0.9f * kEm);
    }
}

TEST_F(GlTextTest, ALabelReadsLeftToRightSeenFromBehindItsNode) {
    AddLabel("L");
    DrawFrame();
    const Ink all = InkOf();
    ASSERT_GT(all.count, 20);
    const int third = static_cast<int>(all.Width() / 3);
    // The stem of the L is on its left and runs the full height; its foot reaches right only at the bottom.
    const Ink left = InkOf(all.xMin, all.xMin + third), right = InkOf(all.xMax - third, all.xMax);
    EXPECT_GT(left.count, 2 * right.count);
    EXPECT_GT(left.Height(), 2 * right.Height());
}

TEST_F(GlTextTest, SizeTagsScaleTheTextTheyEnclose) {
    struct Case {
        const char* text;
        float scale;
    };
    const Case cases[] = {
        {"HH", 1},
        {"<size=-18>HH</size>", 0.5f},
        {"<size=18>HH</size>", 0.5f},
        {"<size=+18>HH</size>", 1.5f},
        {"<size=50>H</size><size=-18>H</size>", 0.5f},  // the last H; the first decides nothing below
    };
    TextMesh& label = AddLabel("HH");
    DrawFrame();
    const float plain = InkOf().Height();
    for (const Case& c : cases) {
        label.SetText(c.text);
        DrawFrame();
        const Ink all = InkOf();
        const Ink last = InkOf(static_cast<int>(all.xMax - 0.1f * kEm), all.xMax);
        EXPECT_NEAR(last.Height() / plain, c.scale, 0.08f) << c.text;
    }
}

TEST_F(GlTextTest, ASupExponentSitsAboveTheBaselineAndIsSmaller) {
    struct Case {
        const char* text;
        bool raised;
    };
    const Case cases[] = {{"105", false}, {"10<sup>5</sup>", true}, {"10<sup>-3</sup>", true}};
    TextMesh& label = AddLabel("");
    for (const Case& c : cases) {
        label.SetText(c.text);
        DrawFrame();
        const Ink all = InkOf();
        ASSERT_GT(all.count, 30) << c.text;
        // The first columns are the "1", standing on the baseline; the last ones the final digit.
        const int slice = static_cast<int>(0.15f * kEm);
        const Ink one = InkOf(all.xMin, all.xMin + slice), last = InkOf(all.xMax - slice, all.xMax);
        if (c.raised) {
            EXPECT_GT(last.yMin, one.yMin + 0.25f * kEm) << c.text;
            EXPECT_GT(last.yMax, one.yMax) << c.text;
            EXPECT_LT(last.Height(), 0.8f * one.Height()) << c.text;
        } else {
            EXPECT_NEAR(last.yMin, one.yMin, 2) << c.text;
        }
    }
}

TEST_F(GlTextTest, LinesStackDownwardEachCentred) {
    AddLabel("A\nBBB");
    DrawFrame();
    const Ink all = InkOf();
    // Split at the empty rows between the lines.
    int gap = -1;
    for (int y = all.yMax; y >= all.yMin && gap < 0; --y) {
        bool empty = true;
        for (int x = 0; x < kFrame && empty; ++x)
            empty = PixelAt(x, y).r < 0.5f;
        if (empty) gap = y;
    }
    ASSERT_GT(gap, all.yMin);
    Ink top, bottom;
    for (int y = all.yMin; y <= all.yMax; ++y)
        for (int x = 0; x < kFrame; ++x) {
            if (PixelAt(x, y).r < 0.5f) continue;
            Ink& line = y > gap ? top : bottom;
            ++line.count;
            line.xMin = std::min(line.xMin, x);
            line.xMax = std::max(line.xMax, x);
        }
    EXPECT_NEAR(top.CentreX(), kFrame / 2.0f, 2);
    EXPECT_NEAR(bottom.CentreX(), kFrame / 2.0f, 2);
    EXPECT_GT(bottom.Width(), 2.5f * top.Width());
    EXPECT_NEAR(all.CentreY(), kFrame / 2.0f, 0.3f * kEm);
}

TEST_F(GlTextTest, TheColoursAlphaFadesTheWholeLabel) {
    TextMesh& label = AddLabel("H", {0, 0, 2}, {1, 0.5f, 0, 0.5f});
    DrawFrame();
    float brightest = 0;
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame; ++x)
            brightest = std::max(brightest, PixelAt(x, y).r);
    EXPECT_NEAR(brightest, 0.5f, 0.02f);
    label.SetColor({1, 1, 1, 0});
    DrawFrame();
    EXPECT_EQ(InkOf().count, 0);
}

TEST_F(GlTextTest, AnOverlayFadeCoversTheLabelsToo) {
    AddLabel("H", {0, 0, 2});
    auto overlay = MakeMaterial("shaders/fade-overlay.shader.json", Color::Black(), 1);
    AddQuad({0, 0, 1}, overlay);
    DrawFrame();
    EXPECT_EQ(InkOf().count, 0);  // a full black fade hides everything, labels included
    overlay->SetFloat("_Fade", 0);
    DrawFrame();
    EXPECT_GT(InkOf().count, 20);
}

TEST_F(GlTextTest, GlyphsFirstNeededByALaterCameraStillDraw) {
    // The first camera's labels fill the atlas; the second, drawing textured things first, needs new glyphs
    // in the same frame.
    world.Get<RenderLists>().cameras.front()->cullingMask = 1u << 1;
    Camera& later = AddCamera({0, 0, 0}, Color::Black(), 1);
    later.clearMode = ClearMode::DepthOnly;
    later.cullingMask = 1u << 2;
    AddLabel("AA", {-0.5f, 0, 2}).GetNode().SetLayer(1);
    auto dark = MakeMaterial("shaders/solid.shader.json", {0.2f, 0.2f, 0.2f, 1});
    dark->SetTexture("_MainTex", Texture2D::FromPixels(1, 1, std::vector<Color>{Color::White()}));
    AddQuad({0.5f, 0, 3}, dark, 0.8f, 2);
    AddLabel("ZZ", {0.5f, 0, 2}).GetNode().SetLayer(2);
    DrawFrame();
    EXPECT_GT(InkOf(0, kFrame / 2 - 1).count, 20);
    EXPECT_GT(InkOf(kFrame / 2, kFrame - 1).count, 20);
    EXPECT_TRUE(Near(PixelAt(3 * kFrame / 4, kFrame / 2 + 20), {0.2f, 0.2f, 0.2f}));
}

// Gives the label its look for the n-th camera about to draw the renderer on its node, as a hook may between
// the cameras of one frame.
class RestylesLabel : public Component {
  public:
    TextMesh* label = nullptr;
    std::function<void(TextMesh&, int camera)> restyle;
    int calls = 0;
    void OnBeforeRender(Camera&) override { restyle(*label, calls++); }
};

TEST_F(GlTextTest, ALabelChangedBetweenTwoCamerasOfAFrameDrawsAsTheLaterOneFindsIt) {
    struct Case {
        const char* change;
        std::function<void(TextMesh&, int camera)> restyle;
    };
    // Each time the first camera finds the label on the left or showing nothing, the later one on the right.
    const Vec3 left{-0.5f, 0, 2}, right{0.5f, 0, 2};
    const Case cases[] = {
        {"moved", [&](TextMesh& t, int camera) { t.GetNode().SetPosition(camera == 0 ? left : right); }},
        {"made visible",
         [](TextMesh& t, int camera) {
             t.SetColor({1, 1, 1, camera == 0 ? 0.0f : 1.0f});
         }},
        {"given its text", [](TextMesh& t, int camera) { t.SetText(camera == 0 ? "" : "AA"); }},
        {"shown", [](TextMesh& t, int camera) { t.SetEnabled(camera != 0); }},
    };
    Camera& later = AddCamera({0, 0, 0}, Color::Black(), 1);
    later.clearMode = ClearMode::DepthOnly;
    // A small dark quad below the labels that both cameras see, carrying the hook.
    Node& hooked =
        AddQuad({0, -0.8f, 3}, MakeMaterial("shaders/solid.shader.json", {0.2f, 0.2f, 0.2f, 1}), 0.2f);
    TextMesh& label = AddLabel("AA", right);
    AddLabel("B", {-0.5f, 0.6f, 2});  // so that the first camera draws labels when the one changed is hidden
    auto* hook = hooked.AddComponent<RestylesLabel>();
    hook->label = &label;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("the label is ") + c.change);
        hook->restyle = c.restyle;
        hook->calls = 0;
        DrawFrame();
        EXPECT_EQ(hook->calls, 2);
        EXPECT_GT(InkOf(kFrame / 2, kFrame - 1).count, 20);
        label.SetText("AA");
        label.SetColor(Color::White());
        label.SetEnabled(true);
        label.GetNode().SetPosition(right);
    }
}

// Pieces of ink (pixels at least `threshold` bright, joined side by side) in the frame.
int InkPieces(const GlTextTest& test, float threshold);

TEST_F(GlTextTest, SmallGlyphsKeepEveryStroke) {
    // Twelve pixels of cap height (DejaVu's capitals stand 0.73 em), at several sub-pixel positions: a stem
    // thinner than the atlas's texels per pixel must not break up or vanish.
    const float em = 12 / 0.73f / kPixelsPerUnit;
    TextMesh& label = AddLabel("l");
    label.fontSize = em;
    for (const char* glyphs : {"l", "E", "u", "d", "H"})
        for (float shift : {0.0f, 0.25f, 0.5f, 0.75f}) {
            SCOPED_TRACE(std::string(glyphs) + " shifted by " + std::to_string(shift) + " px");
            label.SetText(glyphs);
            label.GetNode().SetPosition({shift / kPixelsPerUnit, shift / kPixelsPerUnit, 2});
            DrawFrame();
            EXPECT_EQ(InkPieces(*this, 0.3f), 1);
            EXPECT_GE(InkOf().Height(), 8);  // "u" stands at the x-height, 0.55 em
        }
}

TEST_F(GlTextTest, AllLabelsOfACameraShareOneDrawCall) {
    for (int i = 0; i < 60; ++i)
        AddLabel("Label " + std::to_string(i) + "\n<size=-4>(1.5 m)</size>",
                 {-0.9f + 0.3f * static_cast<float>(i % 7), -0.9f + 0.2f * static_cast<float>(i / 7),
                  2.0f + 0.01f * i});
    DrawFrame();
    EXPECT_EQ(Stats().drawCalls, 1);
    EXPECT_GT(Stats().triangles, 60 * 2 * 10);
}

int InkPieces(const GlTextTest& test, float threshold) {
    std::vector<int> seen(kFrame * kFrame, 0);
    int pieces = 0;
    for (int start = 0; start < kFrame * kFrame; ++start) {
        if (seen[start] || test.Bright(start % kFrame, start / kFrame) < threshold) continue;
        ++pieces;
        std::vector<int> open{start};
        seen[start] = 1;
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            const int x = at % kFrame, y = at / kFrame;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= kFrame || ny >= kFrame) continue;
                const int next = ny * kFrame + nx;
                if (seen[next] || test.Bright(nx, ny) < threshold) continue;
                seen[next] = 1;
                open.push_back(next);
            }
        }
    }
    return pieces;
}

}  // namespace
}  // namespace engine::testing
