// Draws the engine's UI model (canvases of rects, images, texts, buttons, sliders, toggles)
// in one instanced pass of signed-distance quads; texts come from a string cache in one
// atlas texture, icons are composed of the same quads. A large interface that holds still
// is kept in a layer of its own and only laid over the frame, redrawn where it changes.
#pragma once
#include <epoxy/gl.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Pictures.h"
#include "engine/RenderLook.h"
#include "engine/Ui.h"
#include "render/Text.h"

namespace zs {
class Engine;
class GameObject;
} // namespace zs

namespace zs::render {
struct FrameStats;

constexpr int kUiVariants = 4; // builds of the UI shader, see UiPainter.cpp

enum class UiKind { RoundRect = 0, Ellipse = 1, Ring = 2, Triangle = 3, Star = 4, Texture = 5, Heart = 6, Border = 7 };

struct UiQuad {
    float rect[4];  // x, y (lower left), width, height in screen pixels
    float color[4]; // straight alpha
    float p0[4];    // corner radius, kind, fill method, fill amount
    float p1[4];    // rotation (radians, counter-clockwise), thickness or star ratio, -, -
    float uv[4];    // atlas u0, v0 (top), u1, v1 (bottom)
    float clip[4];  // x0, y0, x1, y1 in screen pixels; nothing is clipped when x1 <= x0
};

struct UiBatch {
    std::vector<UiQuad> quads;
    UiQuad& Add(UiKind kind, Vec4 rect, Color color, float radius = 0, float rotation = 0, float param = 0);
};

// The quads a frame really draws, from quads[first..], into `out` (emptied first): quads
// that change no pixel (see-through, off the screen, clipped away) and quads wholly under
// the solid part of a later opaque quad are left out. The picture stays the one drawing
// every quad in order gives.
void PlanQuads(const std::vector<UiQuad>& quads, size_t first, int width, int height, std::vector<UiQuad>& out);

// Where drawing `now` may give other pixels than drawing `before` (both planned frames),
// into `regions` (x0, y0, x1, y1; emptied first, a few at most): the reach, old and new,
// of every quad that differs when the lists are as long, else of every quad between their
// common start and common end, overlapping ones joined. False when the lists are the same.
bool ChangedRegions(const std::vector<UiQuad>& before, const std::vector<UiQuad>& now, std::vector<Vec4>& regions);

// Quads drawn with one build of the UI shader, in one call.
struct UiGroup {
    int variant = 0;           // which build
    size_t first = 0;          // where its quads start in the uploaded buffer
    std::vector<size_t> quads; // indices of the frame's quads, in drawing order
};
// Groups quads[first..] by the build each needs, moving a quad ahead only past quads it
// does not touch; returns how many of `groups` are used (their space is reused).
size_t GroupQuads(const std::vector<UiQuad>& quads, size_t first, int width, int height, std::vector<UiGroup>& groups,
                  std::vector<Vec4>& reach);

// Draws a text centred in a screen rectangle (used by icons that carry a label, like "x2").
using IconTextFn = std::function<void(const std::string& text, Vec4 rect, Color color)>;
// The icon named `name` into the largest square inside `rect`; false for an unknown name.
bool DrawIcon(UiBatch& batch, std::string_view name, Vec4 rect, Color tint, const IconTextFn& text);
// A flag picture in the largest 3:2 box inside `rect`; false when `flag` is null.
bool DrawFlag(UiBatch& batch, const FlagIcon* flag, Vec4 rect, Color tint);

// Where a frame drew one UI text, in screen pixels (y up): its object, the box it was given
// and the band its letters cover (the picture less the line gap above and below).
struct DrawnText {
    const GameObject* object = nullptr;
    Vec4 box;
    Vec4 letters;
};
// The part of a text's picture its letters cover, top to bottom (the rest is line gap).
constexpr float kLetterBand = 0.75f;

class UiPainter {
public:
    UiPainter() = default;
    ~UiPainter();
    bool Init(TextShaper* text);
    // Lays out this frame's quads (texts into the atlas); true when a page covers the
    // whole screen, so nothing under the UI needs drawing.
    bool Prepare(Engine& engine, int width, int height);
    // Marks in the depth buffer where opaque UI will cover every pixel, so the world is
    // not drawn there; with the depth test on, before the world.
    void DrawMask();
    // Draws what Prepare laid out.
    void Draw(FrameStats& stats);
    // Draws one quad with every build of the shader in every way a frame uses it (onto the
    // frame, into the interface's layer, the layer laid over, the depth mask), so a software
    // driver compiles them all now rather than in the frame that first needs each: at the
    // start of a frame whose every pixel is drawn again after it.
    void WarmUp(int width, int height);
    // Lists every text the following frames draw (not turned or pressed ones) into `out`,
    // emptied at each frame; null stops it.
    void RecordTexts(std::vector<DrawnText>* out) { drawnTexts_ = out; }
    // Off: every quad is drawn as laid out, none left out (to check that planning
    // leaves the picture as it was).
    void SetPlanning(bool on) { planning_ = on; }
    // Whether the interface is kept in a layer between frames: never (drawn straight onto
    // every frame), when that costs fewer pixels than drawing it straight (the game's), or
    // always (to check that the layer leaves the picture as it was). Forgets the layer.
    enum class LayerUse { Never, WhenCheaper, Always };
    void SetLayer(LayerUse use) {
        layerUse_ = use;
        layerQuads_.clear();
        layerAtlas_ = ~0u;
    }

private:
    struct TextEntry {
        float u0, v0, u1, v1;
        int w, h;      // drawn at, in pixels
        int x, y;      // its cell in the atlas, in texels
        int cw, ch;    // (smaller than w, h for a text too large for the atlas)
        unsigned used; // the last frame that drew it
    };
    // Screen-space similarity applied to a node and its subtree: held buttons sink about
    // their centre, rotated objects (a spinning wheel) turn about their pivot.
    struct Xf {
        float angle = 0.0f, k = 1.0f;
        Vec2 t{0, 0};
        Vec2 Apply(Vec2 p) const {
            const float c = std::cos(angle), s = std::sin(angle);
            return k * Vec2(c * p.x - s * p.y, s * p.x + c * p.y) + t;
        }
        // This transform after a rotation by `a` and scaling by `scale` about point q.
        Xf Then(Vec2 q, float a, float scale) const {
            Xf r;
            r.angle = angle + a;
            r.k = k * scale;
            const float c = std::cos(a), s = std::sin(a);
            const Vec2 inner = q - scale * Vec2(c * q.x - s * q.y, s * q.x + c * q.y);
            r.t = Apply(inner);
            return r;
        }
        bool identity() const { return angle == 0.0f && k == 1.0f && t == Vec2(0, 0); }
    };
    const TextEntry* Text(const std::string& text, const TextStyle& style);
    const TextEntry* PictureEntry(const std::string& name, const Picture& picture);
    bool Place(int w, int h, const uint8_t* rgba, TextEntry& e); // into the atlas; false when full
    bool Reserve(int w, int h, int& x, int& y);                  // a cell on the shelves; false when full
    void SetCell(TextEntry& e, int x, int y) const;
    void Refill(bool grow);
    void AddText(UiBatch& b, const std::string& text, const TextStyle& style, Vec4 rect, Color tint, TextAlign align,
                 float objectScale, const GameObject* owner = nullptr);
    void DrawNode(GameObject* o, const UiCanvas& canvas, Engine& engine, UiBatch& b, Xf xf);
    void Build(Engine& engine, UiBatch& b);

    TextShaper* text_ = nullptr;
    struct VariantProgram {
        GLuint program = 0;
        GLint screen = -1;
        int width = -1, height = -1; // what uScreen holds
    };
    void Plan();
    void UseProgram(int variant);
    void DrawQuads(const std::vector<UiQuad>& quads, FrameStats& stats); // grouped by build, in order
    bool MakeLayer(); // the layer at the frame's size; false when there can be none
    // Strips of whole tiles that the quads reach, as texture quads that lay the layer over.
    void PlanComposite(const std::vector<UiQuad>& quads, std::vector<UiQuad>& out);
    static double CompositeArea(const std::vector<UiQuad>& strips);
    GLuint maskVao_ = 0, maskQuadVbo_ = 0, maskVbo_ = 0;
    bool baseInstance_ = false;
    size_t maskBytes_ = 0;
    std::vector<UiQuad> masks_;
    std::vector<UiGroup> groups_; // kept between frames with their space
    size_t groupCount_ = 0;
    std::vector<Vec4> reach_;
    std::vector<UiQuad> planned_;
    std::vector<UiQuad> sorted_;
    VariantProgram programs_[kUiVariants];
    GLuint vao_ = 0, quadVbo_ = 0, instVbo_ = 0, atlas_ = 0;
    size_t instBytes_ = 0;
    // The atlas starts small and doubles when a frame's texts do not fit, up to the largest
    // size; only there is it emptied and filled again.
    static constexpr int kAtlasSize = 2048, kAtlasStart = 512;
    int atlasSize_ = kAtlasStart;
    void AllocateAtlas();
    void ClearAtlas(); // empties the atlas texture in place
    int atlasX_ = 1, atlasY_ = 1, shelfH_ = 0;
    bool overflow_ = false;
    std::unordered_map<std::string, TextEntry> cache_;
    unsigned frame_ = 0;                          // counts Prepare's frames
    // Texts rendered in a frame that found the atlas full, waiting for its refill.
    std::unordered_map<std::string, std::pair<TextBitmap, glm::ivec2>> unplaced_;
    int textsMade_ = 0, atlasRefills_ = 0;        // this frame's
    GLuint copyFbo_ = 0;                          // reads the old atlas while it is refilled
    GLuint spareAtlas_ = 0;                       // the last refill's old atlas, the next one's new
    int spareSize_ = 0;
    int width_ = 1, height_ = 1;
    UiBatch batch_;         // kept between frames, so its space is reused
    size_t firstShown_ = 0; // quads before it are under an opaque page
    std::vector<UiQuad> uploaded_; // what the instance buffer holds
    std::vector<DrawnText>* drawnTexts_ = nullptr;
    bool planning_ = true;
    // The interface's layer: what it holds was drawn from layerQuads_ with the atlas of
    // generation layerAtlas_; composite_ lays it over the frame.
    LayerUse layerUse_ = LayerUse::WhenCheaper;
    GLuint layerFbo_ = 0, layerTex_ = 0;
    int layerW_ = 0, layerH_ = 0;
    unsigned atlasGeneration_ = 0, layerAtlas_ = ~0u;
    std::vector<UiQuad> layerQuads_, composite_, nextComposite_;
    std::vector<Vec4> regions_;                  // drawn again this frame
    std::vector<std::vector<UiQuad>> redraws_;   // the quads that reach each
    std::vector<UiQuad> lastPlanned_; // the frame before's, to see when the interface holds still
    std::vector<uint8_t> tiles_;
    GLuint compositeVao_ = 0, compositeQuadVbo_ = 0, compositeVbo_ = 0;
    size_t compositeBytes_ = 0;
};
} // namespace zs::render
