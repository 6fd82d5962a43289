#pragma once
// Draws the labels one camera sees as one vertex stream in world space, farthest label first, with one draw
// call per atlas page (one in practice). Layouts are made again only when a label's text or style changes;
// a label not drawn yet can be laid out ahead, so that its first draw rasterises and uploads nothing. A
// label's layout is given room for as much text as its text mesh holds room for, and lives as long as the
// text mesh: a text changed later within that room is laid out again without allocating.
//
// What a camera needs of a label besides its view of it (its box, place, colour and layout) is read once a
// frame for all the cameras, the two eyes and the reflections drawn from inside their hooks alike, and read
// again within the frame only once a node has moved or a label has been recoloured, retexted, shown or
// hidden; each camera then culls that one compact list. A label's style (its size, alignment and line
// spacing), which nothing counts, is read with it: a change to it shows from the next frame on.
#include "engine/backend/gl/GlApi.h"

#include <chrono>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/CameraView.h"
#include "engine/backend/gl/GlProgram.h"
#include "engine/backend/gl/GlState.h"
#include "engine/backend/gl/PreparationLap.h"
#include "engine/backend/gl/RichTextLayout.h"
#include "engine/backend/gl/SdfFontAtlas.h"
#include "engine/render/RenderLists.h"

namespace engine {

class GlTextBatcher {
  public:
    GlTextBatcher(GlState& state, SdfFontAtlas& atlas);
    ~GlTextBatcher();
    GlTextBatcher(const GlTextBatcher&) = delete;
    GlTextBatcher& operator=(const GlTextBatcher&) = delete;

    // The listed labels as `view` sees them. `program` is bound, with the camera's built-ins set, and its
    // blend and depth state applied.
    void Draw(const RenderLists& lists, const CameraView& view, GlProgram& program, RenderStats& stats);
    // The next draw reads the labels again: a new frame, in which labels' styles may have changed.
    void ForgetShown() { shownRead = false; }
    // One layout the caller keeps, placed by `toWorld` (the platform's overlays).
    void DrawLayout(const TextLayout& layout, const Mat4& toWorld, Color color, GlProgram& program,
                    RenderStats& stats);
    // Lays `text` out ahead of its first draw, rasterising its missing glyphs (and those of the texts it
    // foresees) one by one until `deadline`; answers whether the layout is made (false: it goes on from the
    // glyphs made so far next time).
    bool Prepare(const TextMesh& text, std::chrono::steady_clock::time_point deadline);
    // Lays out every label that exists, hidden ones too, a few a frame until `deadline`, going on at the
    // next call; again when the list changes or a text is changed (`textChanges` moves on). A label hidden
    // as soon as it was made (an object out of range) then shows later without laying anything out.
    void PrepareEvery(const std::vector<TextMesh*>& every, uint64_t textChanges,
                      std::chrono::steady_clock::time_point deadline);
    // Lays out a text the caller keeps, in the working lists the labels use.
    void LayOut(std::string_view text, const TextStyle& style, TextLayout& out);
    // Sends the atlas pages that gained glyphs since they were last sent.
    void UploadPages();
    // Rasterises the glyphs most labels are made of until `deadline`, going on at the next call, and sends
    // the pages once all are in: labels made later (a scene shown as soon as it is up) then find them there.
    void PrepareCommonGlyphs(std::chrono::steady_clock::time_point deadline);
    // Forgets the layouts of labels that are gone; a label keeps its layout as long as it lives, so that
    // one coming back into view costs nothing.
    void Sweep(std::vector<RenderLists::RetiredText>& retired);

  private:
    struct Label {
        uint64_t instanceId = 0;
        uint64_t textVersion = 0;
        TextStyle style;
        TextLayout layout;
        size_t foreseenMade = 0;  // how much of the text mesh's foreseen text has its glyphs in the atlas
    };
    // What every camera of a frame culls a shown label by, side by side for all of them.
    struct Placed {
        Bounds box;  // the layout's, in world space
        Vec3 origin;
        uint32_t layerBit;  // 1 << the node's layer, to test against a camera's culling mask
    };
    // What a camera that sees the label draws of it; the same place in `shown` as in `placed`.
    struct Shown {
        Mat4 toWorld;
        Color color;
        const TextLayout* layout;
    };
    struct Visible {
        float distance;
        const Shown* shown;
    };
    // The counts that move when what was read of the listed labels may no longer hold.
    struct ShownAt {
        uint64_t placements = 0, listChanges = 0, textChanges = 0, colorChanges = 0;
        bool operator==(const ShownAt&) const = default;
    };
    // The label kept for the text mesh last seen at one place in the render lists' labels.
    struct ListedLabel {
        const TextMesh* text = nullptr;
        Label* label = nullptr;
    };
    struct Vertex {
        float position[3];
        float uv[2];
        uint8_t color[4];
    };

    const Label& LaidOut(const TextMesh& text, Label& label);
    void ReadShown(const std::vector<TextMesh*>& texts);
    void PrefetchPlaceAndLabel(size_t place, const TextMesh& text) const;
    Label& LabelAt(size_t place, const TextMesh& text);
    void Collect(const CameraView& view);
    void Submit(GlProgram& program, RenderStats& stats);
    void Write(const Shown& v, int page);
    void EnsureIndices(size_t quads);

    GlState& state;
    SdfFontAtlas& atlas;
    PropertyId mainTexture{"_MainTex"};
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    size_t indexQuads = 0;
    bool commonGlyphsSent = false;
    struct PageTexture {
        GLuint texture = 0;
        uint64_t version = ~0ull;
    };
    std::vector<PageTexture> pageTextures;
    std::unordered_map<const TextMesh*, Label> labels;
    // The quads every label's layout has room for: the vertex stream and the index buffer are made this
    // large, so that no later frame showing more labels at once grows them.
    size_t quadRoom = 0;
    RichTextScratch scratch;
    PreparationLap everyLabelLap;
    uint64_t textChangesSeen = 0;
    std::vector<ListedLabel> listed;  // per place in the render lists' labels
    std::vector<Placed> placed;
    std::vector<Shown> shown;
    Shown single;  // a layout the caller keeps
    ShownAt shownAt;
    bool shownRead = false;
    std::vector<Visible> visible;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> pageStart;  // first quad of each page in `vertices`
};

}  // namespace engine
