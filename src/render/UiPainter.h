// Draws the engine's UI model (canvases of rects, images, texts, buttons, sliders, toggles)
// in one instanced pass of signed-distance quads; texts come from a string cache in one
// atlas texture, icons are composed of the same quads.
#pragma once
#include <epoxy/gl.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Ui.h"
#include "render/Text.h"

namespace zs {
class Engine;
class GameObject;
} // namespace zs

namespace zs::render {
struct FrameStats;

enum class UiKind { RoundRect = 0, Ellipse = 1, Ring = 2, Triangle = 3, Star = 4, Texture = 5, Heart = 6, Border = 7 };

struct UiQuad {
    float rect[4];  // x, y (lower left), width, height in screen pixels
    float color[4]; // straight alpha
    float p0[4];    // corner radius, kind, fill method, fill amount
    float p1[4];    // rotation (radians, counter-clockwise), thickness or star ratio, -, -
    float uv[4];    // atlas u0, v0 (top), u1, v1 (bottom)
};

struct UiBatch {
    std::vector<UiQuad> quads;
    UiQuad& Add(UiKind kind, Vec4 rect, Color color, float radius = 0, float rotation = 0, float param = 0);
};

// Draws a text centred in a screen rectangle (used by icons that carry a label, like "x2").
using IconTextFn = std::function<void(const std::string& text, Vec4 rect, Color color)>;
// The icon named `name` into the largest square inside `rect`; false for an unknown name.
bool DrawIcon(UiBatch& batch, std::string_view name, Vec4 rect, Color tint, const IconTextFn& text);

class UiPainter {
public:
    UiPainter() = default;
    ~UiPainter();
    bool Init(TextShaper* text);
    void Draw(Engine& engine, int width, int height, FrameStats& stats);

private:
    struct TextEntry {
        float u0, v0, u1, v1;
        int w, h;
    };
    struct Press {
        Vec2 centre{0, 0};
        float scale = 1.0f;
        Vec4 Apply(Vec4 r) const {
            if (scale == 1.0f) return r;
            return Vec4(centre.x + (r.x - centre.x) * scale, centre.y + (r.y - centre.y) * scale, r.z * scale, r.w * scale);
        }
    };
    const TextEntry* Text(const std::string& text, const TextStyle& style);
    void AddText(UiBatch& b, const std::string& text, const TextStyle& style, Vec4 rect, Color tint, TextAlign align);
    void DrawNode(GameObject* o, const UiCanvas& canvas, Engine& engine, UiBatch& b, Press press);
    void Build(Engine& engine, UiBatch& b);

    TextShaper* text_ = nullptr;
    GLuint program_ = 0, vao_ = 0, quadVbo_ = 0, instVbo_ = 0, atlas_ = 0;
    static constexpr int kAtlasSize = 2048;
    int atlasX_ = 0, atlasY_ = 0, shelfH_ = 0;
    bool overflow_ = false;
    std::unordered_map<std::string, TextEntry> cache_;
    int width_ = 1, height_ = 1;
};
} // namespace zs::render
