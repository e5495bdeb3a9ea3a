#include "render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "render/GlRenderer.h"
#include "render/GlUtil.h"

namespace zs::render {
namespace {
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iRect;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iP0;
layout(location = 4) in vec4 iP1;
layout(location = 5) in vec4 iUv;
layout(location = 6) in vec4 iClip;
uniform vec2 uScreen;
// What is the same over the whole quad is passed flat: the software rasteriser then does
// not interpolate it at every pixel.
flat out vec4 vClip;
out vec2 vLocal;
flat out vec2 vHalf;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vP0;
flat out vec4 vP1;
void main() {
    // Shapes get one pixel of margin so their anti-aliased edge is not cut.
    float margin = (int(iP0.y + 0.5) == 5) ? 0.0 : 1.0;
    vec2 halfSize = iRect.zw * 0.5;
    vec2 local = (aCorner - 0.5) * (iRect.zw + 2.0 * margin);
    float a = iP1.x;
    mat2 r = mat2(cos(a), sin(a), -sin(a), cos(a));
    vec2 pos = iRect.xy + halfSize + r * local;
    gl_Position = vec4(pos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vClip = iClip;
    vLocal = local;
    vHalf = halfSize;
    vUv = mix(iUv.xy, iUv.zw, vec2(aCorner.x, 1.0 - aCorner.y));
    vColor = iColor;
    vP0 = iP0;
    vP1 = iP1;
}
)";

const char* kUiFs = R"(
in vec2 vLocal;
flat in vec2 vHalf;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vP0;
flat in vec4 vP1;
flat in vec4 vClip;
uniform sampler2D uAtlas;
out vec4 oColor;
float RoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float Star5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float Dot2(vec2 v) { return dot(v, v); }
float Heart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(Dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(Dot2(p - vec2(0.00, 1.00)), Dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}
void main() {
#if UI_SOLID
    oColor = vec4(vColor.rgb * vColor.a, vColor.a); // inside everywhere: the edge is off the screen
#else
    vec2 vScreen = gl_FragCoord.xy; // the pixel's centre, in the quads' own screen pixels
    if (vClip.z > vClip.x && (vScreen.x < vClip.x || vScreen.x > vClip.z || vScreen.y < vClip.y || vScreen.y > vClip.w))
        discard;
    int kind = int(vP0.y + 0.5);
    vec2 p = vLocal, h = vHalf;
#if UI_SHAPES
    // Fill: bar (horizontal, vertical) or a clock sweep from the top, clockwise.
    int method = int(vP0.z + 0.5);
    vec2 uv01 = p / max(2.0 * h, vec2(0.001)) + 0.5;
    if (method == 1 && uv01.x > vP0.w) discard;
    if (method == 2 && uv01.y > vP0.w) discard;
#endif
#if UI_RARE
    if (method == 3) {
        float ang = atan(p.x, p.y);
        if (ang < 0.0) ang += 6.2831853;
        if (ang / 6.2831853 > vP0.w) discard;
    }
#endif
#if UI_TEXTURE
    if (kind == 5) {
        vec4 t = texture(uAtlas, vUv); // premultiplied
        oColor = t * vec4(vColor.rgb, 1.0) * vColor.a;
        return;
    }
#endif
#if UI_SHAPES
    float m = min(h.x, h.y);
    float d;
    if (kind == 0) d = RoundBox(p, h, min(vP0.x, m));
    else if (kind == 1) d = (length(p / max(h, vec2(0.001))) - 1.0) * m;
    else if (kind == 2) d = abs(length(p) - (m - vP1.y * 0.5)) - vP1.y * 0.5;
#if UI_RARE
    else if (kind == 3) d = Triangle(p, vec2(-h.x, -h.y), vec2(h.x, -h.y), vec2(0.0, h.y));
    else if (kind == 4) d = Star5(p, m, vP1.y);
    else if (kind == 6) d = Heart(p / m * 0.55 + vec2(0.0, 0.5)) * m / 0.55;
#endif
    else d = abs(RoundBox(p, h - vP1.y * 0.5, min(vP0.x, m))) - vP1.y * 0.5;
    float a = clamp(0.5 - d, 0.0, 1.0) * vColor.a;
    oColor = vec4(vColor.rgb * a, a);
#endif
#endif
}
)";

// The software rasteriser runs every branch of a shader for every pixel, so the quads are
// drawn in groups by the cheapest of four builds of the same shader: texts and pictures;
// the common shapes; everything (stars, hearts, triangles, clock fills); plain rectangles
// that reach past every edge of the screen (a page's dimming).
enum UiVariant { kTexturesOnly = 0, kCommon = 1, kEverything = 2, kSolid = 3 };
const char* const kVariantDefines[kUiVariants] = {
    "#version 330 core\n#define UI_TEXTURE 1\n#define UI_SHAPES 0\n#define UI_RARE 0\n#define UI_SOLID 0\n",
    "#version 330 core\n#define UI_TEXTURE 0\n#define UI_SHAPES 1\n#define UI_RARE 0\n#define UI_SOLID 0\n",
    "#version 330 core\n#define UI_TEXTURE 1\n#define UI_SHAPES 1\n#define UI_RARE 1\n#define UI_SOLID 0\n",
    "#version 330 core\n#define UI_TEXTURE 0\n#define UI_SHAPES 0\n#define UI_RARE 0\n#define UI_SOLID 1\n",
};

// A plain rectangle, unrotated and unclipped, whose rounded corners (if any) lie off the
// screen: every pixel it touches is inside it.
bool SpansScreen(const UiQuad& q, int width, int height) {
    if (static_cast<int>(q.p0[1] + 0.5f) != static_cast<int>(UiKind::RoundRect) || q.p0[2] != 0.0f || q.p1[0] != 0.0f ||
        q.clip[2] > q.clip[0])
        return false;
    const float r = std::max(0.0f, std::min(q.p0[0], 0.5f * std::min(q.rect[2], q.rect[3])));
    return q.rect[0] <= -r && q.rect[1] <= -r && q.rect[0] + q.rect[2] >= static_cast<float>(width) + r &&
           q.rect[1] + q.rect[3] >= static_cast<float>(height) + r;
}

int KindOf(const UiQuad& q) { return static_cast<int>(q.p0[1] + 0.5f); }

int VariantOf(const UiQuad& q, int width, int height) {
    if (SpansScreen(q, width, height)) return kSolid;
    const int kind = KindOf(q), method = static_cast<int>(q.p0[2] + 0.5f);
    if (method == 3) return kEverything;
    if (kind == static_cast<int>(UiKind::Texture)) return method == 0 ? kTexturesOnly : kEverything;
    if (kind == static_cast<int>(UiKind::Triangle) || kind == static_cast<int>(UiKind::Star) ||
        kind == static_cast<int>(UiKind::Heart))
        return kEverything;
    return kCommon;
}

Color Mul(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

const UiCanvas* OwnCanvas(const GameObject* o) { return o->GetComponent<UiCanvas>(); }

void CollectCanvases(GameObject* o, std::vector<std::pair<GameObject*, const UiCanvas*>>& out) {
    if (!o->activeInHierarchy()) return;
    if (auto* c = OwnCanvas(o); c && c->enabled()) out.emplace_back(o, c);
    for (GameObject* ch : o->children()) CollectCanvases(ch, out);
}
} // namespace

UiQuad& UiBatch::Add(UiKind kind, Vec4 r, Color c, float radius, float rotation, float param) {
    quads.push_back(UiQuad{{r.x, r.y, r.z, r.w}, {c.r, c.g, c.b, c.a}, {radius, static_cast<float>(kind), 0, 1},
                           {rotation, param, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    return quads.back();
}

UiPainter::~UiPainter() {
    for (const VariantProgram& v : programs_) glDeleteProgram(v.program);
    GLuint vaos[] = {vao_, maskVao_, compositeVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint b[] = {quadVbo_, instVbo_, maskQuadVbo_, maskVbo_, compositeQuadVbo_, compositeVbo_};
    glDeleteBuffers(6, b);
    GLuint textures[] = {atlas_, layerTex_, spareAtlas_};
    glDeleteTextures(3, textures);
    GLuint fbos[] = {layerFbo_, copyFbo_};
    glDeleteFramebuffers(2, fbos);
}

bool UiPainter::Init(TextShaper* text) {
    text_ = text;
    for (int i = 0; i < kUiVariants; ++i) {
        VariantProgram& v = programs_[i];
        v.program = BuildProgram("ui", kUiVs, (std::string(kVariantDefines[i]) + kUiFs).c_str());
        if (!v.program) return false;
        v.screen = glGetUniformLocation(v.program, "uScreen");
        glUseProgram(v.program);
        glUniform1i(glGetUniformLocation(v.program, "uAtlas"), 0);
    }
    glUseProgram(0);
    MakeInstancedQuad(vao_, quadVbo_, instVbo_, 6, sizeof(UiQuad));
    MakeInstancedQuad(maskVao_, maskQuadVbo_, maskVbo_, 6, sizeof(UiQuad));
    MakeInstancedQuad(compositeVao_, compositeQuadVbo_, compositeVbo_, 6, sizeof(UiQuad));
    baseInstance_ = HasBaseInstance();
    glGenTextures(1, &atlas_);
    AllocateAtlas();
    return true;
}

// An empty atlas is cleared, not only forgotten: a text drawn scaled (shrunk to its box,
// or an opening popup) filters in half a texel past its cell, and what an earlier round
// left there showed as a row of dashes along its edge.
void UiPainter::AllocateAtlas() {
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasSize_, atlasSize_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ClearAtlas();
}

void UiPainter::ClearAtlas() {
    ++atlasGeneration_; // what the interface's layer holds was drawn from the old one
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Cleared as a drawing target: the driver fills it, no zeros go up.
    if (!copyFbo_) glGenFramebuffers(1, &copyFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFbo_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas_, 0);
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        constexpr int kRows = 64;
        const std::vector<uint8_t> zeros(size_t(atlasSize_) * kRows * 4, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int y = 0; y < atlasSize_; y += kRows)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, atlasSize_, std::min(kRows, atlasSize_ - y), GL_RGBA, GL_UNSIGNED_BYTE,
                            zeros.data());
    }
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

const UiPainter::TextEntry* UiPainter::Text(const std::string& text, const TextStyle& s) {
    if (!text_ || !text_->ready() || text.empty()) return nullptr;
    char key[160];
    std::snprintf(key, sizeof key, "%d|%d|%d|%d|%d|%d|%d|%.3f,%.3f,%.3f|%.3f,%.3f,%.3f|", s.language, static_cast<int>(s.slot),
                  s.pixelSize, s.outline, s.rich, static_cast<int>(s.align), s.wrapWidth, s.color.r, s.color.g, s.color.b,
                  s.outlineColor.r, s.outlineColor.g, s.outlineColor.b);
    std::string k = key + s.fontFile + ":" + std::to_string(s.fontFaceIndex) + "|" + text;
    if (auto it = cache_.find(k); it != cache_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    // A frame that has filled the atlas is laid out again after the refill: its other new
    // texts wait for that, and the one that did not fit is kept for it.
    if (overflow_ && atlasSize_ < kAtlasSize) return nullptr;
    TextBitmap bmp;
    int w = 0, h = 0; // drawn at, maybe larger than the stored picture
    if (auto u = unplaced_.find(k); u != unplaced_.end()) {
        bmp = std::move(u->second.first);
        w = u->second.second.x;
        h = u->second.second.y;
        unplaced_.erase(u);
    } else {
        ++textsMade_;
        bmp = text_->Render(text, s);
        w = bmp.width;
        h = bmp.height;
        if (bmp.width + 2 > kAtlasSize || bmp.height + 2 > kAtlasSize) {
            // Larger than the atlas (a long line on a big screen): store it smaller, draw it full size.
            const float f = 0.95f * std::min(static_cast<float>(kAtlasSize) / bmp.width, static_cast<float>(kAtlasSize) / bmp.height);
            TextStyle small = s;
            small.pixelSize = std::max(4, static_cast<int>(s.pixelSize * f));
            small.wrapWidth = static_cast<int>(s.wrapWidth * f);
            bmp = text_->Render(text, small);
            if (bmp.width + 2 > kAtlasSize || bmp.height + 2 > kAtlasSize) return nullptr;
        }
    }
    TextEntry e{0, 0, 0, 0, w, h, 0, 0, bmp.width, bmp.height, frame_};
    if (bmp.width > 0 && bmp.height > 0 && !Place(bmp.width, bmp.height, bmp.rgba.data(), e)) {
        if (overflow_) unplaced_.emplace(std::move(k), std::make_pair(std::move(bmp), glm::ivec2(w, h)));
        return nullptr;
    }
    return &cache_.emplace(std::move(k), e).first->second;
}

// Every cell has a clear texel on each side, the atlas's first row and column included: a
// text drawn scaled filters half a texel past its cell, and at the atlas's edge that read
// the cell's own border again (the clamp) where elsewhere it reads nothing.
bool UiPainter::Reserve(int w, int h, int& x, int& y) {
    if (w + 2 > atlasSize_) {
        overflow_ = true; // wider than the atlas is now
        return false;
    }
    if (atlasX_ + w + 1 > atlasSize_) {
        atlasX_ = 1;
        atlasY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (atlasY_ + h + 1 > atlasSize_) {
        overflow_ = true; // the frame is laid out again in a refilled (or larger) atlas
        return false;
    }
    x = atlasX_;
    y = atlasY_;
    atlasX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

void UiPainter::SetCell(TextEntry& e, int x, int y) const {
    const float inv = 1.0f / static_cast<float>(atlasSize_);
    e.x = x;
    e.y = y;
    e.u0 = x * inv;
    e.v0 = y * inv;
    e.u1 = (x + e.cw) * inv;
    e.v1 = (y + e.ch) * inv;
}

bool UiPainter::Place(int w, int h, const uint8_t* rgba, TextEntry& e) {
    int x = 0, y = 0;
    if (!Reserve(w, h, x, y)) return false;
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    SetCell(e, x, y);
    return true;
}

// A full atlas is replaced by an empty one (twice as large when `grow`) that keeps what
// this frame has drawn so far, copied across texel for texel: rendering every shown text
// again took tens of milliseconds in one frame (a menu's clocks fill the atlas every few
// seconds). What no text of this frame uses is forgotten.
void UiPainter::Refill(bool grow) {
    const GLuint old = atlas_;
    if (grow) atlasSize_ *= 2;
    // The two atlases of a refill take turns: the one let go last time is cleared and
    // filled again. A texture made and deleted at every refill left the heap a hole of
    // its size each time, and a long session's heap grew by several of them.
    if (spareAtlas_ && spareSize_ == atlasSize_) {
        atlas_ = spareAtlas_;
        ClearAtlas();
    } else {
        if (spareAtlas_) glDeleteTextures(1, &spareAtlas_);
        glGenTextures(1, &atlas_);
        AllocateAtlas();
    }
    spareAtlas_ = 0;
    atlasX_ = atlasY_ = 1;
    shelfH_ = 0;
    std::vector<TextEntry*> keep;
    for (auto it = cache_.begin(); it != cache_.end();)
        if (it->second.used != frame_) {
            it = cache_.erase(it);
        } else {
            if (it->second.cw > 0 && it->second.ch > 0) keep.push_back(&it->second);
            ++it;
        }
    if (!keep.empty()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFbo_);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, old, 0);
        const bool readable = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Tallest first: the shelves then waste least.
        std::sort(keep.begin(), keep.end(), [](const TextEntry* a, const TextEntry* b) { return a->ch > b->ch; });
        glBindTexture(GL_TEXTURE_2D, atlas_);
        for (TextEntry* e : keep) {
            int x = 0, y = 0;
            if (readable && Reserve(e->cw, e->ch, x, y)) {
                glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, e->x, e->y, e->cw, e->ch);
                SetCell(*e, x, y);
            } else {
                e->used = frame_ - 1; // rendered again when drawn
            }
        }
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        for (auto it = cache_.begin(); it != cache_.end();) it = it->second.used != frame_ ? cache_.erase(it) : std::next(it);
    }
    overflow_ = false;
    if (!grow) {
        spareAtlas_ = old;
        spareSize_ = atlasSize_;
    } else {
        glDeleteTextures(1, &old);
    }
    ++atlasRefills_;
}

// A picture of the engine (a downloaded avatar) in the atlas, again when it changes.
const UiPainter::TextEntry* UiPainter::PictureEntry(const std::string& name, const Picture& pic) {
    if (pic.width <= 0 || pic.height <= 0 || pic.width + 2 > kAtlasSize || pic.height + 2 > kAtlasSize) return nullptr;
    std::string k = "\x01picture|" + std::to_string(pic.version) + "|" + name;
    if (auto it = cache_.find(k); it != cache_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    ++textsMade_;
    std::vector<uint8_t> pre(pic.rgba.size());
    for (size_t i = 0; i + 3 < pic.rgba.size(); i += 4) { // the atlas holds premultiplied colour
        const unsigned a = pic.rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) pre[i + c] = static_cast<uint8_t>((pic.rgba[i + c] * a + 127) / 255);
        pre[i + 3] = static_cast<uint8_t>(a);
    }
    TextEntry e{0, 0, 0, 0, pic.width, pic.height, 0, 0, pic.width, pic.height, frame_};
    if (!Place(pic.width, pic.height, pre.data(), e)) return nullptr;
    return &cache_.emplace(std::move(k), e).first->second;
}

void UiPainter::AddText(UiBatch& b, const std::string& text, const TextStyle& style, Vec4 r, Color tint, TextAlign align,
                        float objectScale, const GameObject* owner) {
    const TextEntry* e = Text(text, style);
    if (!e || e->w <= 0) return;
    // Too wide for its box: shrink to fit rather than spill over the neighbours. The text
    // was laid out at the unscaled size; an object's own scale (a popup opening) only
    // scales the picture, so the cache is not refilled every frame of the animation.
    // Too tall (a large text size, or more lines than the box has room for): shrink until
    // the letters' band (the picture less the line gap above and below) fits its height.
    const float boxW = r.z / objectScale, boxH = r.w / objectScale;
    float fit = (boxW > 0 && e->w > boxW) ? boxW / static_cast<float>(e->w) : 1.0f;
    const float band = kLetterBand * static_cast<float>(e->h);
    if (boxH > 0 && band * fit > boxH) fit = boxH / band;
    const float k = objectScale * fit;
    const float w = e->w * k, h = e->h * k;
    float x = r.x + (r.z - w) * 0.5f;
    if (align == TextAlign::Left) x = r.x;
    else if (align == TextAlign::Right) x = r.x + r.z - w;
    float y = r.y + (r.w - h) * 0.5f;
    if (k == 1.0f) {
        x = std::round(x);
        y = std::round(y);
    }
    if (drawnTexts_ && owner) {
        const float inset = 0.5f * (1.0f - kLetterBand) * h;
        drawnTexts_->push_back(DrawnText{owner, r, Vec4(x, y + inset, w, h - 2 * inset)});
    }
    UiQuad& q = b.Add(UiKind::Texture, Vec4(x, y, w, h), tint);
    q.uv[0] = e->u0;
    q.uv[1] = e->v0;
    q.uv[2] = e->u1;
    q.uv[3] = e->v1;
}

void UiPainter::DrawNode(GameObject* o, const UiCanvas& canvas, Engine& engine, UiBatch& b, Xf xf) {
    if (!o->activeInHierarchy()) return;
    if (o->GetComponent<UiCanvas>() && o->GetComponent<UiCanvas>() != &canvas) return; // drawn as its own canvas
    UiSystem& ui = engine.ui();
    const RenderLook& look = engine.renderLook();
    const UiRect* rect = o->GetComponent<UiRect>();
    if (rect && rect->enabled()) {
        const float scale = ui.CanvasScale(canvas);
        const Vec4 cr = rect->CanvasRect();
        const Vec2 p0 = ui.CanvasToScreen(canvas, Vec2(cr.x, cr.y));
        Vec4 r(p0.x, p0.y, cr.z * scale, cr.w * scale);
        const float alpha = rect->EffectiveAlpha();
        const auto* button = o->GetComponent<UiButton>();
        const bool pressed = button && button->pressed && button->interactable;
        if (pressed) xf = xf.Then(Vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f), 0.0f, 0.94f);
        if (o->localEulerAngles.z != 0.0f)
            xf = xf.Then(Vec2(r.x + r.z * rect->pivot.x, r.y + r.w * rect->pivot.y), glm::radians(float(o->localEulerAngles.z)), 1.0f);
        const size_t firstQuad = b.quads.size();
        const float s = scale;
        // The scale of this object and its UI parents (the rect above already includes it).
        float objectScale = 1.0f;
        for (const GameObject* a = o; a; a = a->parent())
            if (a->GetComponent<UiRect>()) objectScale *= 0.5f * (std::abs(a->localScale.x) + std::abs(a->localScale.y));
        const float shade = pressed ? 0.78f : (button && !button->interactable ? 0.6f : 1.0f);

        if (auto* img = o->GetComponent<UiImage>(); img && img->enabled()) {
            Color c = Mul(img->color, shade);
            c.a *= alpha;
            const IconTextFn label = [&](const std::string& t, Vec4 tr, Color tc) {
                TextStyle st;
                st.language = 0;
                st.slot = FontSlot::A;
                st.pixelSize = std::max(6, static_cast<int>(tr.w * 0.8f));
                st.outline = true;
                st.outlineColor = Color::Hex(0x2b2b2b);
                st.color = tc;
                AddText(b, t, st, tr, Color(1, 1, 1, c.a), TextAlign::Center, 1.0f);
            };
            const Picture* pic = img->icon.empty() ? nullptr : engine.pictures().Find(img->icon);
            if (const TextEntry* e = pic ? PictureEntry(img->icon, *pic) : nullptr) {
                // Half a texel in from each edge: a scaled picture's filtering then never
                // reaches its neighbours in the atlas (a line of text along its border).
                const float half = 0.5f / static_cast<float>(atlasSize_);
                UiQuad& q = b.Add(UiKind::Texture, r, c);
                q.uv[0] = e->u0 + half;
                q.uv[1] = e->v0 + half;
                q.uv[2] = e->u1 - half;
                q.uv[3] = e->v1 - half;
            } else if (pic) {
                // Not in the atlas this frame: nothing rather than a wrong picture.
            } else if (img->icon.empty() || (!DrawFlag(b, look.flag ? look.flag(img->icon) : nullptr, r, c) && !DrawIcon(b, img->icon, r, c, label))) {
                UiQuad& q = b.Add(UiKind::RoundRect, r, c, img->cornerRadius * s * objectScale);
                q.p0[2] = static_cast<float>(img->fill);
                q.p0[3] = img->fill == FillMethod::None ? 1.0f : std::clamp(img->fillAmount, 0.0f, 1.0f);
            }
        }
        if (auto* sl = o->GetComponent<UiSlider>(); sl && sl->enabled()) {
            const float span = sl->maxValue - sl->minValue;
            const float t = span > 0 ? std::clamp((sl->value - sl->minValue) / span, 0.0f, 1.0f) : 0.0f;
            const float th = std::max(4.0f, r.w * 0.3f);
            const Vec4 track(r.x, r.y + (r.w - th) * 0.5f, r.z, th);
            b.Add(UiKind::RoundRect, track, Color(0.15f, 0.18f, 0.3f, 0.6f * alpha), th * 0.5f);
            b.Add(UiKind::RoundRect, Vec4(track.x, track.y, track.z * t, th), Color(1.0f, 0.76f, 0.2f, alpha), th * 0.5f);
            const float knob = std::max(th * 1.6f, r.w * 0.8f);
            const Vec4 k(r.x + r.z * t - knob * 0.5f, r.y + (r.w - knob) * 0.5f, knob, knob);
            b.Add(UiKind::Ellipse, k, Color(1, 1, 1, alpha));
            b.Add(UiKind::Ring, k, Color(0.85f, 0.55f, 0.1f, alpha), 0, 0, std::max(2.0f, knob * 0.12f));
        }
        if (auto* tg = o->GetComponent<UiToggle>(); tg && tg->enabled()) {
            // A pill switch in the rect's height, at its right end.
            const float h = std::min(r.w, r.z * 0.5f), w = h * 1.9f;
            const Vec4 pill(r.x + r.z - w, r.y + (r.w - h) * 0.5f, w, h);
            const Color on = Color::Hex(0x4cd964), off = Color::Hex(0x9aa3b5);
            Color pc = Mul(tg->isOn ? on : off, tg->interactable ? 1.0f : 0.6f);
            pc.a = alpha;
            b.Add(UiKind::RoundRect, pill, pc, h * 0.5f);
            const float k = h * 0.8f;
            const float kx = tg->isOn ? pill.x + w - h * 0.1f - k : pill.x + h * 0.1f;
            b.Add(UiKind::Ellipse, Vec4(kx, pill.y + h * 0.1f, k, k), Color(1, 1, 1, alpha));
        }
        if (auto* tx = o->GetComponent<UiText>(); tx && tx->enabled() && !tx->text.empty()) {
            TextStyle st;
            st.language = look.language ? look.language() : 0;
            st.slot = tx->font;
            // The language table names the face (font A or B), or the text names its own.
            if (const FontFace* face = look.face ? look.face(st.language, tx->font, tx->fontName) : nullptr) {
                st.fontFile = std::string(face->file);
                st.fontFaceIndex = face->faceIndex;
            }
            const float textScale = look.textScale ? std::clamp(look.textScale(), 0.5f, 2.0f) : 1.0f;
            st.pixelSize = std::max(4, static_cast<int>(std::lround(tx->fontSize * s * textScale)));
            st.outline = tx->outline;
            st.outlineColor = tx->outlineColor;
            st.rich = tx->rich;
            st.align = tx->align;
            // Boxes with room for two lines wrap; single-line boxes shrink a long text instead.
            if (r.w / objectScale >= 2.2f * static_cast<float>(st.pixelSize)) st.wrapWidth = static_cast<int>(r.z / objectScale);
            // Plain texts are cached white and tinted; outlines and markup bake their colours.
            const bool bake = tx->outline || tx->rich;
            st.color = bake ? tx->color : Color::White();
            Color tint = bake ? Color(1, 1, 1, tx->color.a) : tx->color;
            tint = Mul(tint, pressed ? 0.85f : 1.0f);
            tint.a *= alpha;
            if (objectScale > 0.01f) AddText(b, tx->text, st, r, tint, tx->align, objectScale, xf.identity() ? o : nullptr);
        }
        if (!xf.identity())
            for (size_t i = firstQuad; i < b.quads.size(); ++i) {
                UiQuad& q = b.quads[i];
                const Vec2 c = xf.Apply(Vec2(q.rect[0] + q.rect[2] * 0.5f, q.rect[1] + q.rect[3] * 0.5f));
                q.rect[2] *= xf.k;
                q.rect[3] *= xf.k;
                q.rect[0] = c.x - q.rect[2] * 0.5f;
                q.rect[1] = c.y - q.rect[3] * 0.5f;
                q.p0[0] *= xf.k;
                q.p1[0] += xf.angle;
                if (q.clip[2] > q.clip[0]) { // clips stay axis-aligned: kept when not rotated
                    if (xf.angle == 0.0f) {
                        const Vec2 a = xf.Apply(Vec2(q.clip[0], q.clip[1])), c2 = xf.Apply(Vec2(q.clip[2], q.clip[3]));
                        q.clip[0] = a.x;
                        q.clip[1] = a.y;
                        q.clip[2] = c2.x;
                        q.clip[3] = c2.y;
                    } else {
                        q.clip[0] = q.clip[2] = 0;
                    }
                }
                const int kind = static_cast<int>(q.p0[1]);
                if (kind == static_cast<int>(UiKind::Ring) || kind == static_cast<int>(UiKind::Border)) q.p1[1] *= xf.k;
            }
    }
    for (GameObject* ch : o->children()) DrawNode(ch, canvas, engine, b, xf);
}

void UiPainter::Build(Engine& engine, UiBatch& b) {
    std::vector<std::pair<GameObject*, const UiCanvas*>> canvases;
    for (GameObject* root : engine.roots()) CollectCanvases(root, canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& c) { return a.second->sortOrder < c.second->sortOrder; });
    for (auto& [obj, canvas] : canvases) DrawNode(obj, *canvas, engine, b, Xf{});
}

bool UiPainter::Prepare(Engine& engine, int width, int height) {
    width_ = width;
    height_ = height;
    UiBatch& b = batch_;
    b.quads.clear();
    overflow_ = false;
    ++frame_;
    textsMade_ = 0;
    atlasRefills_ = 0;
    if (drawnTexts_) drawnTexts_->clear();
    Build(engine, b);
    // The atlas is full: refill it with this frame's texts and lay the frame out again; only
    // when one frame's texts alone do not fit does it grow (old texts of a long run are no
    // reason to).
    for (bool fresh = false; overflow_; fresh = true) {
        if (fresh) {
            if (atlasSize_ >= kAtlasSize) break; // what still does not fit is left out of this frame
            ZS_LOG_INFO("ui: the text atlas grows to %dx%d", atlasSize_ * 2, atlasSize_ * 2);
        }
        Refill(fresh);
        b.quads.clear();
        if (drawnTexts_) drawnTexts_->clear();
        Build(engine, b);
    }
    unplaced_.clear(); // what still did not fit is left out of this frame
    // Opaque panels hide the world under them, whatever is drawn over them later: the
    // part of each where every pixel is fully covered goes into the depth buffer first.
    masks_.clear();
    for (const UiQuad& q : b.quads) {
        if (static_cast<int>(q.p0[1] + 0.5f) != static_cast<int>(UiKind::RoundRect) || q.p0[2] != 0.0f ||
            q.p1[0] != 0.0f || q.color[3] < 1.0f || q.clip[2] > q.clip[0])
            continue;
        // Inside by the corner radius and a pixel more, the shape's coverage is whole.
        const float inset = std::max(0.0f, std::min(q.p0[0], 0.5f * std::min(q.rect[2], q.rect[3]))) + 1.0f;
        const float w = q.rect[2] - 2 * inset, h = q.rect[3] - 2 * inset;
        if (w < 16.0f || h < 16.0f) continue; // too small to be worth a mask
        UiQuad m = q;
        m.rect[0] += inset;
        m.rect[1] += inset;
        m.rect[2] = w;
        m.rect[3] = h;
        m.p0[1] = static_cast<float>(UiKind::Texture); // drawn without the shapes' margin
        masks_.push_back(m);
    }
    // A page with an opaque background over everything hides the world and the pages
    // under it: the rasteriser is spared all of them.
    firstShown_ = 0;
    for (size_t i = b.quads.size(); i-- > 0;)
        if (b.quads[i].color[3] >= 1.0f && SpansScreen(b.quads[i], width, height)) {
            firstShown_ = i;
            return true;
        }
    return false;
}

void UiPainter::WarmUp(int width, int height) {
    width_ = width;
    height_ = height;
    // One pixel's quad of each kind a build is chosen for, in that build's order.
    const UiQuad one{{0, 0, 1, 1}, {0, 0, 0, 0}, {0, static_cast<float>(UiKind::Texture), 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instVbo_);
    if (instBytes_ < sizeof one) {
        instBytes_ = sizeof one;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof one, &one);
    uploaded_.clear(); // the next frame's quads go up again
    if (!baseInstance_)
        for (int a = 1; a <= 6; ++a)
            glVertexAttribPointer(static_cast<GLuint>(a), 4, GL_FLOAT, GL_FALSE, sizeof(UiQuad),
                                  reinterpret_cast<void*>(static_cast<size_t>(a - 1) * 4 * sizeof(float)));
    const auto drawEvery = [&] {
        for (int v = 0; v < kUiVariants; ++v) {
            UseProgram(v);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, 1);
        }
    };
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    drawEvery(); // straight onto the frame
    if (layerUse_ != LayerUse::Never && MakeLayer()) {
        glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        drawEvery(); // into the layer, as a changed region is
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, layerTex_);
        UseProgram(kTexturesOnly); // the layer laid over
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, 1);
        glBindTexture(GL_TEXTURE_2D, atlas_);
        layerQuads_.clear();
        layerAtlas_ = ~0u; // holds nothing of the interface yet
    }
    glDisable(GL_BLEND);
    // The mask's way: colour kept out, depth pulled to the near plane.
    glEnable(GL_DEPTH_TEST);
    UseProgram(kSolid);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    glDepthRange(0.0, 0.0);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, 1);
    glDepthRange(0.0, 1.0);
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
}

// A quad's reach on the screen (its anti-aliasing margin and any turn included).
static Vec4 Reach(const UiQuad& q) {
    float x0 = q.rect[0] - 1.0f, y0 = q.rect[1] - 1.0f, x1 = q.rect[0] + q.rect[2] + 1.0f, y1 = q.rect[1] + q.rect[3] + 1.0f;
    if (q.p1[0] != 0.0f) {
        const float cx = 0.5f * (x0 + x1), cy = 0.5f * (y0 + y1);
        const float r = 0.5f * std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
        x0 = cx - r;
        x1 = cx + r;
        y0 = cy - r;
        y1 = cy + r;
    }
    return Vec4(x0, y0, x1, y1);
}

static bool Overlap(const Vec4& a, const Vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }
static bool Within(const Vec4& a, const Vec4& b) { return a.x >= b.x && a.y >= b.y && a.z <= b.z && a.w <= b.w; }

// Where a quad's own pixels are all whole: a plain panel inside its corner radius and a
// pixel more (its anti-aliased edge is outside that).
static bool SolidPart(const UiQuad& q, Vec4& inner) {
    if (KindOf(q) != static_cast<int>(UiKind::RoundRect) || q.p0[2] != 0.0f || q.p1[0] != 0.0f || q.clip[2] > q.clip[0])
        return false;
    const float inset = std::max(0.0f, std::min(q.p0[0], 0.5f * std::min(q.rect[2], q.rect[3]))) + 1.0f;
    inner = Vec4(q.rect[0] + inset, q.rect[1] + inset, q.rect[0] + q.rect[2] - inset, q.rect[1] + q.rect[3] - inset);
    return inner.z > inner.x && inner.w > inner.y;
}

void PlanQuads(const std::vector<UiQuad>& quads, size_t first, int width, int height, std::vector<UiQuad>& out) {
    out.clear();
    const Vec4 screen(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    // The solid parts of opaque quads, latest last, each with the index of its quad.
    struct Cover {
        Vec4 inner;
        size_t at;
    };
    static thread_local std::vector<Cover> covers;
    covers.clear();
    for (size_t i = first; i < quads.size(); ++i)
        if (Vec4 inner; quads[i].color[3] >= 1.0f && SolidPart(quads[i], inner) && inner.z - inner.x >= 8.0f &&
                        inner.w - inner.y >= 8.0f)
            covers.push_back({inner, i});
    size_t nextCover = 0;
    for (size_t i = first; i < quads.size(); ++i) {
        const UiQuad& q = quads[i];
        while (nextCover < covers.size() && covers[nextCover].at <= i) ++nextCover;
        if (q.color[3] <= 0.0f) continue; // premultiplied: adds nothing and takes nothing away
        const Vec4 reach = Reach(q);
        if (!Overlap(reach, screen)) continue;
        if (q.clip[2] > q.clip[0] && !Overlap(reach, Vec4(q.clip[0], q.clip[1], q.clip[2], q.clip[3]))) continue;
        bool hidden = false; // whatever is drawn over it there, the later opaque quad replaces
        for (size_t c = nextCover; c < covers.size() && !hidden; ++c) hidden = Within(reach, covers[c].inner);
        if (hidden) continue;
        out.push_back(q);
    }
}

// A quad joins the latest group of its build when it overlaps none of the quads in the
// groups after that one: quads that do not overlap can be drawn in either order, so the
// picture is the one drawing them in order gives.
size_t GroupQuads(const std::vector<UiQuad>& quads, size_t first, int width, int height, std::vector<UiGroup>& groups,
                  std::vector<Vec4>& reach) {
    size_t count = 0;
    reach.resize(quads.size());
    for (size_t i = first; i < quads.size(); ++i) {
        const UiQuad& q = quads[i];
        const int variant = VariantOf(q, width, height);
        reach[i] = Reach(q);
        size_t join = count;
        for (size_t g = count; g-- > 0;) {
            if (groups[g].variant == variant) {
                join = g;
                break;
            }
            bool blocked = false;
            for (size_t j : groups[g].quads)
                if (Overlap(reach[i], reach[j])) {
                    blocked = true;
                    break;
                }
            if (blocked) break;
        }
        if (join == count) {
            if (groups.size() <= count) groups.emplace_back();
            groups[count].variant = variant;
            groups[count].quads.clear();
            ++count;
        }
        groups[join].quads.push_back(i);
    }
    return count;
}

bool ChangedRegions(const std::vector<UiQuad>& before, const std::vector<UiQuad>& now, std::vector<Vec4>& regions) {
    regions.clear();
    const auto same = [](const UiQuad& a, const UiQuad& b) { return std::memcmp(&a, &b, sizeof(UiQuad)) == 0; };
    const auto join = [](const Vec4& a, const Vec4& b) {
        return Vec4(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w));
    };
    const auto area = [](const Vec4& a) { return static_cast<double>(a.z - a.x) * (a.w - a.y); };
    const auto add = [&](const UiQuad& q) { // merged with every region it overlaps
        Vec4 r = Reach(q);
        for (size_t i = 0; i < regions.size();)
            if (r.x <= regions[i].z && regions[i].x <= r.z && r.y <= regions[i].w && regions[i].y <= r.w) {
                r = join(r, regions[i]);
                regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(i));
                i = 0;
            } else {
                ++i;
            }
        regions.push_back(r);
    };
    if (before.size() == now.size()) {
        // Quads that stay the same cover the same pixels in the same order; a pixel that
        // none of the changed ones reaches, old or new, comes out as it was.
        for (size_t i = 0; i < now.size(); ++i)
            if (!same(before[i], now[i])) {
                add(before[i]);
                add(now[i]);
            }
    } else {
        size_t head = 0;
        const size_t shorter = std::min(before.size(), now.size());
        while (head < shorter && same(before[head], now[head])) ++head;
        size_t tail = 0;
        while (tail < shorter - head && same(before[before.size() - 1 - tail], now[now.size() - 1 - tail])) ++tail;
        for (size_t i = head; i + tail < before.size(); ++i) add(before[i]);
        for (size_t i = head; i + tail < now.size(); ++i) add(now[i]);
    }
    // A few regions at most: the two whose union adds least go together.
    constexpr size_t kMost = 6;
    while (regions.size() > kMost) {
        size_t bi = 0, bj = 1;
        double best = 1e30;
        for (size_t i = 0; i < regions.size(); ++i)
            for (size_t j = i + 1; j < regions.size(); ++j)
                if (const double grow = area(join(regions[i], regions[j])) - area(regions[i]) - area(regions[j]); grow < best) {
                    best = grow;
                    bi = i;
                    bj = j;
                }
        regions[bi] = join(regions[bi], regions[bj]);
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    return !regions.empty();
}

void UiPainter::Plan() {
    if (planning_) PlanQuads(batch_.quads, firstShown_, width_, height_, planned_);
    else planned_.assign(batch_.quads.begin() + static_cast<std::ptrdiff_t>(firstShown_), batch_.quads.end());
}

void UiPainter::UseProgram(int variant) {
    VariantProgram& v = programs_[variant];
    glUseProgram(v.program);
    if (v.width != width_ || v.height != height_) {
        glUniform2f(v.screen, static_cast<float>(width_), static_cast<float>(height_));
        v.width = width_;
        v.height = height_;
    }
}

void UiPainter::DrawQuads(const std::vector<UiQuad>& quads, FrameStats& stats) {
    groupCount_ = GroupQuads(quads, 0, width_, height_, groups_, reach_);
    sorted_.clear();
    for (size_t g = 0; g < groupCount_; ++g) {
        groups_[g].first = sorted_.size();
        for (size_t i : groups_[g].quads) sorted_.push_back(quads[i]);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instVbo_);
    const size_t bytes = sorted_.size() * sizeof(UiQuad);
    if (bytes > instBytes_) { // grows only; a frame's quads go into the space there is
        instBytes_ = std::max(bytes, instBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instBytes_), nullptr, GL_STREAM_DRAW);
        uploaded_.clear();
    }
    // A still page sends the same quads frame after frame: upload only when they changed.
    if (uploaded_.size() != sorted_.size() || std::memcmp(uploaded_.data(), sorted_.data(), bytes) != 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sorted_.data());
        uploaded_.swap(sorted_);
    }
    for (size_t g = 0; g < groupCount_; ++g) {
        const UiGroup& group = groups_[g];
        UseProgram(group.variant);
        const auto count = static_cast<GLsizei>(group.quads.size());
        if (baseInstance_) {
            glDrawArraysInstancedBaseInstance(GL_TRIANGLES, 0, 6, count, static_cast<GLuint>(group.first));
        } else {
            for (int a = 1; a <= 6; ++a)
                glVertexAttribPointer(static_cast<GLuint>(a), 4, GL_FLOAT, GL_FALSE, sizeof(UiQuad),
                                      reinterpret_cast<void*>(group.first * sizeof(UiQuad) + static_cast<size_t>(a - 1) * 4 * sizeof(float)));
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
        }
        ++stats.drawCalls;
        ++stats.uiDrawCalls;
    }
}

bool UiPainter::MakeLayer() {
    if (layerFbo_ && layerW_ == width_ && layerH_ == height_) return true;
    if (!layerFbo_) {
        glGenFramebuffers(1, &layerFbo_);
        glGenTextures(1, &layerTex_);
    }
    glBindTexture(GL_TEXTURE_2D, layerTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Laid over the frame texel for pixel: nothing to filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerTex_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, atlas_); // what the quads draw from
    if (!complete) {
        ZS_LOG_WARN("ui: no layer to keep the interface in (framebuffer incomplete); drawn afresh every frame");
        layerUse_ = LayerUse::Never;
        return false;
    }
    layerW_ = width_;
    layerH_ = height_;
    layerQuads_.clear();
    layerAtlas_ = ~0u; // nothing in it yet
    return true;
}

// The layer is laid over the frame in strips of whole tiles that some quad reaches, so a
// small interface (a run's counters) costs only its own part of the screen.
double UiPainter::CompositeArea(const std::vector<UiQuad>& strips) {
    double a = 0.0;
    for (const UiQuad& c : strips) a += static_cast<double>(c.rect[2]) * c.rect[3];
    return a;
}

void UiPainter::PlanComposite(const std::vector<UiQuad>& quads, std::vector<UiQuad>& out) {
    constexpr int kTile = 32;
    const int cols = (width_ + kTile - 1) / kTile, rows = (height_ + kTile - 1) / kTile;
    tiles_.assign(static_cast<size_t>(cols) * rows, 0);
    for (const UiQuad& q : quads) {
        Vec4 r = Reach(q);
        if (q.clip[2] > q.clip[0])
            r = Vec4(std::max(r.x, q.clip[0]), std::max(r.y, q.clip[1]), std::min(r.z, q.clip[2]), std::min(r.w, q.clip[3]));
        const int x0 = std::max(0, static_cast<int>(std::floor(r.x)) / kTile);
        const int y0 = std::max(0, static_cast<int>(std::floor(r.y)) / kTile);
        const int x1 = std::min(cols, static_cast<int>(std::ceil(r.z) + kTile - 1) / kTile);
        const int y1 = std::min(rows, static_cast<int>(std::ceil(r.w) + kTile - 1) / kTile);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) tiles_[static_cast<size_t>(y) * cols + x] = 1;
    }
    out.clear();
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols;) {
            if (!tiles_[static_cast<size_t>(y) * cols + x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < cols && tiles_[static_cast<size_t>(y) * cols + end]) ++end;
            // A run as tall as the one below it with the same ends grows that one instead.
            const float x0 = static_cast<float>(x * kTile), x1 = std::min(w, static_cast<float>(end * kTile));
            const float y0 = static_cast<float>(y * kTile), y1 = std::min(h, static_cast<float>((y + 1) * kTile));
            bool merged = false;
            for (UiQuad& c : out)
                if (c.rect[0] == x0 && c.rect[2] == x1 - x0 && c.rect[1] + c.rect[3] == y0) {
                    c.rect[3] = y1 - c.rect[1];
                    merged = true;
                    break;
                }
            if (!merged)
                out.push_back(UiQuad{{x0, y0, x1 - x0, y1 - y0}, {1, 1, 1, 1}, {0, static_cast<float>(UiKind::Texture), 0, 1},
                                            {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
            x = end;
        }
    for (UiQuad& c : out) { // the layer's rows go up, as the screen's
        c.uv[0] = c.rect[0] / w;
        c.uv[2] = (c.rect[0] + c.rect[2]) / w;
        c.uv[1] = (c.rect[1] + c.rect[3]) / h;
        c.uv[3] = c.rect[1] / h;
    }
}

void UiPainter::DrawMask() {
    if (masks_.empty()) return;
    glBindVertexArray(maskVao_);
    glBindBuffer(GL_ARRAY_BUFFER, maskVbo_);
    const size_t bytes = masks_.size() * sizeof(UiQuad);
    if (bytes > maskBytes_) {
        maskBytes_ = std::max(bytes, maskBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(maskBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), masks_.data());
    // The plain fill's build, its colour kept out and its depth pulled to the near plane.
    UseProgram(kSolid);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    glDepthRange(0.0, 0.0);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(masks_.size()));
    glDepthRange(0.0, 1.0);
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Pixels of `within` a quad's reach covers.
static double Area(const UiQuad& q, const Vec4& within) {
    const Vec4 r = Reach(q);
    const float w = std::min(r.z, within.z) - std::max(r.x, within.x), h = std::min(r.w, within.w) - std::max(r.y, within.y);
    return w > 0 && h > 0 ? static_cast<double>(w) * h : 0.0;
}

void UiPainter::Draw(FrameStats& stats) {
    const UiBatch& b = batch_;
    stats.uiQuads = static_cast<int>(b.quads.size());
    stats.uiTextsMade = textsMade_;
    stats.uiAtlasRefills = atlasRefills_;
    if (firstShown_ >= b.quads.size()) return;
    Plan();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    const bool still = lastPlanned_.size() == planned_.size() &&
                       std::memcmp(lastPlanned_.data(), planned_.data(), planned_.size() * sizeof(UiQuad)) == 0;
    if (!still) lastPlanned_ = planned_;
    if (layerUse_ == LayerUse::Never) {
        DrawQuads(planned_, stats);
        return;
    }
    // The interface can go into a layer of its own (premultiplied colour and coverage over
    // nothing), kept between frames: only the part where this frame's quads differ from the
    // layer's is drawn again, then the layer is laid over the frame. A still page then costs
    // one textured pass instead of every panel's shape at every pixel. Laying the layer
    // over costs about half as much again a pixel as drawing a quad, so a small interface
    // (a run's counters) or one that changes all over every frame (a popup opening) is
    // drawn straight; once it holds still for a frame, the layer is brought up to date.
    const Vec4 screen(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_));
    double straight = 0.0;
    for (const UiQuad& q : planned_) straight += Area(q, screen);
    // No layer yet, or one of another size: made when first worth it, drawn whole.
    const bool fits = layerFbo_ && layerW_ == width_ && layerH_ == height_;
    bool changed = true;
    if (fits && layerAtlas_ == atlasGeneration_) {
        changed = ChangedRegions(layerQuads_, planned_, regions_);
    } else {
        regions_.assign(1, screen);
    }
    double redraw = 0.0;
    size_t redraws = 0;
    if (changed) {
        for (Vec4& r : regions_) { // whole pixels, on the screen
            r = Vec4(std::clamp(std::floor(r.x), 0.0f, screen.z), std::clamp(std::floor(r.y), 0.0f, screen.w),
                     std::clamp(std::ceil(r.z), 0.0f, screen.z), std::clamp(std::ceil(r.w), 0.0f, screen.w));
            if (r.z <= r.x || r.w <= r.y) continue;
            if (redraws_.size() <= redraws) redraws_.emplace_back();
            std::vector<UiQuad>& list = redraws_[redraws];
            list.clear();
            for (const UiQuad& q : planned_)
                if (const double a = Area(q, r); a > 0.0) {
                    list.push_back(q);
                    redraw += a;
                }
            regions_[redraws++] = r;
        }
        PlanComposite(planned_, nextComposite_);
    }
    constexpr double kLayerPixel = 1.5; // laying one pixel of the layer over, in quad pixels
    const double over = kLayerPixel * CompositeArea(changed ? nextComposite_ : composite_);
    const bool worth = over < straight;
    if ((layerUse_ != LayerUse::Always && !(worth && (!changed || still || redraw + over < straight))) || !MakeLayer()) {
        DrawQuads(planned_, stats);
        return;
    }
    if (changed) {
        if (redraws > 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
            glEnable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 0);
            // Each region cleared and drawn again from every quad that reaches it: where two
            // overlap, the second gives the same pixels again.
            for (size_t i = 0; i < redraws; ++i) {
                const Vec4& r = regions_[i];
                glScissor(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.z - r.x), static_cast<int>(r.w - r.y));
                glClear(GL_COLOR_BUFFER_BIT);
                DrawQuads(redraws_[i], stats);
            }
            glDisable(GL_SCISSOR_TEST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        layerQuads_ = planned_;
        layerAtlas_ = atlasGeneration_;
        composite_.swap(nextComposite_);
        ++stats.uiLayerRedraws;
    }
    if (composite_.empty()) return;
    glBindVertexArray(compositeVao_);
    glBindBuffer(GL_ARRAY_BUFFER, compositeVbo_);
    const size_t bytes = composite_.size() * sizeof(UiQuad);
    if (changed || bytes > compositeBytes_) {
        if (bytes > compositeBytes_) {
            compositeBytes_ = std::max(bytes, compositeBytes_ * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(compositeBytes_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), composite_.data());
    }
    glBindTexture(GL_TEXTURE_2D, layerTex_);
    UseProgram(kTexturesOnly);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(composite_.size()));
    glBindTexture(GL_TEXTURE_2D, atlas_);
    ++stats.drawCalls;
    ++stats.uiDrawCalls;
    ++stats.uiLayered;
}
} // namespace zs::render
