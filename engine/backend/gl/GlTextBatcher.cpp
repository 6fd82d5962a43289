#include "engine/backend/gl/GlTextBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/backend/gl/GlslPrelude.h"
#include "engine/core/Node.h"
#include "engine/core/Prefetch.h"

namespace engine {

namespace {

// Atlas pages are read through the last unit but one; the last is the texture cache's upload unit.
constexpr int kPageUploadUnit = GlState::kTextureUnits - 2;
// Text meshes this far ahead are fetched into the cache while the current one is read, and their nodes and
// labels half as far ahead, once the text mesh itself has arrived.
constexpr size_t kFetchAhead = 16;

uint8_t ToByte(float c) {
    return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

Bounds WorldBox(const Mat4& m, const TextLayout& layout) {
    const Vec2 c = (layout.min + layout.max) * 0.5f, e = (layout.max - layout.min) * 0.5f;
    const Vec3 right(m[0]), up(m[1]);
    return Bounds{Vec3(m * Vec4(c, 0, 1)), glm::abs(right) * e.x + glm::abs(up) * e.y};
}

}  // namespace

GlTextBatcher::GlTextBatcher(GlState& state_, SdfFontAtlas& atlas_) : state(state_), atlas(atlas_) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    state.BindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kUV0Attribute);
    glVertexAttribPointer(kUV0Attribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(kColorAttribute);
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
}

GlTextBatcher::~GlTextBatcher() {
    state.Forget();
    for (PageTexture& p : pageTextures)
        glDeleteTextures(1, &p.texture);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
}

void GlTextBatcher::Draw(const RenderLists& lists, const CameraView& view, GlProgram& program,
                         RenderStats& stats) {
    const ShownAt now{Node::PlacementChanges(), lists.TextListChanges(), lists.textChanges,
                      TextMesh::ColorChanges()};
    if (!shownRead || now != shownAt) ReadShown(lists.texts);
    shownAt = now;
    shownRead = true;
    Collect(view);
    // Farthest first, so labels in front blend over labels behind within the one stream.
    std::sort(visible.begin(), visible.end(),
              [](const Visible& a, const Visible& b) { return a.distance > b.distance; });
    Submit(program, stats);
}

void GlTextBatcher::DrawLayout(const TextLayout& layout, const Mat4& toWorld, Color color, GlProgram& program,
                               RenderStats& stats) {
    single = {toWorld, color, &layout};
    visible.clear();
    visible.push_back({0, &single});
    Submit(program, stats);
}

void GlTextBatcher::Submit(GlProgram& program, RenderStats& stats) {
    vertices.clear();
    vertices.reserve(4 * quadRoom);
    pageStart.assign(atlas.Pages().size() + 1, 0);
    for (size_t page = 0; page < atlas.Pages().size(); ++page) {
        pageStart[page] = static_cast<uint32_t>(vertices.size() / 4);
        for (const Visible& v : visible)
            Write(*v.shown, static_cast<int>(page));
    }
    pageStart.back() = static_cast<uint32_t>(vertices.size() / 4);
    const size_t quads = vertices.size() / 4;
    if (quads == 0) return;

    UploadPages();
    state.BindVertexArray(vao);
    // Room for every label drawn at once (as for the vertices above), made once all labels are laid out
    // ahead (PrepareEvery), rather than in a frame that happens to show more labels than any before.
    EnsureIndices(std::max(quads, quadRoom));
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    int unit = 0;
    for (const GlProgram::Parameter& p : program.Parameters())
        if (p.id == mainTexture) unit = p.unit;
    for (size_t page = 0; page + 1 < pageStart.size(); ++page) {
        const uint32_t first = pageStart[page], count = pageStart[page + 1] - first;
        if (count == 0) continue;
        state.BindTexture(unit, pageTextures[page].texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(first) * 6 * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(count * 2);
    }
}

// The labels that show anything, in the order listed: laid out again where their text or style changed.
void GlTextBatcher::ReadShown(const std::vector<TextMesh*>& texts) {
    placed.clear();
    shown.clear();
    listed.resize(texts.size());
    const size_t count = texts.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kFetchAhead < count) PrefetchWhole(*texts[i + kFetchAhead]);
        if (i + kFetchAhead / 2 < count)
            PrefetchPlaceAndLabel(i + kFetchAhead / 2, *texts[i + kFetchAhead / 2]);
        const TextMesh& text = *texts[i];
        if (!text.IsActiveAndEnabled() || text.GetColor().a <= 0 || text.Text().empty()) continue;
        const Label& label = LaidOut(text, LabelAt(i, text));
        if (label.layout.quads.empty()) continue;
        const Node& node = text.GetNode();
        const Mat4& m = node.LocalToWorld();
        placed.push_back({WorldBox(m, label.layout), Vec3(m[3]), 1u << node.Layer()});
        shown.push_back({m, text.GetColor(), &label.layout});
    }
}

// The label's node and the label kept for it, once the text mesh itself has arrived.
void GlTextBatcher::PrefetchPlaceAndLabel(size_t place, const TextMesh& text) const {
    text.GetNode().PrefetchPlacement();
    const ListedLabel& entry = listed[place];
    if (entry.text == &text) PrefetchWhole(*entry.label);
}

// A label keeps its place in the list from frame to frame unless one before the end leaves it, so the
// label found there last time is most often the one asked for, without looking it up.
GlTextBatcher::Label& GlTextBatcher::LabelAt(size_t place, const TextMesh& text) {
    ListedLabel& entry = listed[place];
    if (entry.text != &text) entry = {&text, &labels[&text]};
    return *entry.label;
}

void GlTextBatcher::Collect(const CameraView& view) {
    visible.clear();
    visible.reserve(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        if (!(view.cullingMask & p.layerBit) || !view.frustum.Intersects(p.box)) continue;
        const Vec3 offset = p.origin - view.position;
        visible.push_back({glm::dot(offset, offset), &shown[i]});
    }
}

// The label's layout, made again when its text or style has changed.
const GlTextBatcher::Label& GlTextBatcher::LaidOut(const TextMesh& text, Label& label) {
    const TextStyle style{text.fontSize, text.alignment, text.lineSpacing};
    if (label.instanceId != text.InstanceId() || label.textVersion != text.TextVersion() ||
        label.style.fontSize != style.fontSize || label.style.alignment != style.alignment ||
        label.style.lineSpacing != style.lineSpacing) {
        // A layout has at most a quad for every byte of its text: room for all the text mesh holds.
        quadRoom -= label.layout.quads.capacity();
        label.layout.quads.reserve(text.Text().capacity());
        scratch.Reserve(text.Text().capacity());
        LayOutRichText(text.Text(), style, atlas, label.layout, scratch);
        quadRoom += label.layout.quads.capacity();
        label.instanceId = text.InstanceId();
        label.textVersion = text.TextVersion();
        label.style = style;
    }
    return label;
}

bool GlTextBatcher::Prepare(const TextMesh& text, std::chrono::steady_clock::time_point deadline) {
    if (!RasteriseGlyphs(text.Text(), atlas, deadline)) return false;
    Label& label = labels[&text];
    // The address may have served a label gone since.
    if (label.instanceId != text.InstanceId()) label.foreseenMade = 0;
    const std::string& foreseen = text.ForeseenText();
    if (label.foreseenMade != foreseen.size()) {
        if (!RasteriseGlyphs(std::string_view(foreseen).substr(label.foreseenMade), atlas, deadline))
            return false;
        label.foreseenMade = foreseen.size();
    }
    LaidOut(text, label);
    return true;
}

void GlTextBatcher::PrepareEvery(const std::vector<TextMesh*>& every, uint64_t textChanges,
                                 std::chrono::steady_clock::time_point deadline) {
    if (textChanges != textChangesSeen) everyLabelLap.Restart();
    textChangesSeen = textChanges;
    // Room to read and collect every label at once, should all be shown and come into view together.
    listed.reserve(every.size());
    placed.reserve(every.size());
    shown.reserve(every.size());
    visible.reserve(every.size());
    // An empty text is laid out too: its layout takes the room its text mesh holds for a text set later.
    if (!everyLabelLap.Walk(every, deadline,
                            [this, deadline](const TextMesh& text) { return Prepare(text, deadline); }))
        return;
    UploadPages();
    vertices.reserve(4 * quadRoom);
    EnsureIndices(quadRoom);
}

void GlTextBatcher::LayOut(std::string_view text, const TextStyle& style, TextLayout& out) {
    scratch.Reserve(text.size());
    LayOutRichText(text, style, atlas, out, scratch);
}

void GlTextBatcher::PrepareCommonGlyphs(std::chrono::steady_clock::time_point deadline) {
    if (commonGlyphsSent || !atlas.RasteriseCommonGlyphs(deadline)) return;
    UploadPages();
    commonGlyphsSent = true;
}

void GlTextBatcher::Write(const Shown& v, int page) {
    const Vec3 origin(v.toWorld[3]), right(v.toWorld[0]), up(v.toWorld[1]);
    const Color c = v.color;
    const uint8_t color[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    auto corner = [&](float x, float y, float u, float w) {
        const Vec3 p = origin + right * x + up * y;
        vertices.push_back({{p.x, p.y, p.z}, {u, w}, {color[0], color[1], color[2], color[3]}});
    };
    for (const GlyphQuad& q : v.layout->quads) {
        if (q.page != page) continue;
        corner(q.min.x, q.min.y, q.uvMin.x, q.uvMin.y);
        corner(q.max.x, q.min.y, q.uvMax.x, q.uvMin.y);
        corner(q.max.x, q.max.y, q.uvMax.x, q.uvMax.y);
        corner(q.min.x, q.max.y, q.uvMin.x, q.uvMax.y);
    }
}

void GlTextBatcher::UploadPages() {
    const auto& pages = atlas.Pages();
    if (pageTextures.size() < pages.size()) pageTextures.resize(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        PageTexture& gpu = pageTextures[i];
        if (gpu.version == pages[i].version) continue;
        if (!gpu.texture) glGenTextures(1, &gpu.texture);
        state.BindTextureToChange(kPageUploadUnit, gpu.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, SdfFontAtlas::kPageSize, SdfFontAtlas::kPageSize, 0, GL_RED,
                     GL_UNSIGNED_BYTE, pages[i].pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gpu.version = pages[i].version;
    }
}

void GlTextBatcher::EnsureIndices(size_t quads) {
    if (quads <= indexQuads) return;
    indexQuads = std::max(quads, indexQuads * 2);
    std::vector<uint32_t> indices;
    indices.reserve(indexQuads * 6);
    for (uint32_t q = 0; q < indexQuads; ++q)
        for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(q * 4 + corner);
    // The index buffer belongs to the batcher's vertex array.
    state.BindVertexArray(vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
}

void GlTextBatcher::Sweep(std::vector<RenderLists::RetiredText>& retired) {
    for (const RenderLists::RetiredText& gone : retired) {
        const auto found = labels.find(gone.text);
        // The address may already serve a newer label, which keeps its layout.
        if (found != labels.end() && found->second.instanceId == gone.instanceId) {
            quadRoom -= found->second.layout.quads.capacity();
            labels.erase(found);
            // What was read of the labels may point at the one gone.
            listed.clear();
            shownRead = false;
        }
    }
    retired.clear();
}

}  // namespace engine
