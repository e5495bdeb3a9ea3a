// The OpenGL 3.3 renderer: sky, instanced low-poly shapes with light, fog and world bend,
// particles, then the UI on top. Draws what the engine's active objects hold; owns all GL
// state in this one object. Needs a current GL context for every call.
#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Render.h"
#include "render/Meshes.h"
#include "render/Png.h"

namespace zs::render {
class UiPainter;
class TextShaper;

struct FrameStats {
    int drawCalls = 0;
    int instances = 0;
    int particles = 0;
    int uiQuads = 0;
};

class GlRenderer final : public IRenderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    // Builds shaders, meshes and the text system; false (logged) when GL is unusable.
    bool Init(const std::string& contentDir);
    // Drawable size in pixels (may differ from the window size on high-DPI screens).
    void SetViewport(int width, int height);
    void Render(Engine& engine) override;
    bool Screenshot(const std::string& path) override;
    // Keep a copy of every frame so Screenshot has the last one after the loop ends.
    void SetKeepFrames(bool on) { keepFrames_ = on; }
    const FrameStats& stats() const { return stats_; }
    TextShaper& text();

private:
    void DrawSky(const zs::Camera* cam);

    struct ShapeMesh {
        GLuint vao = 0, vbo = 0;
        GLsizei count = 0;
    };
    ShapeMesh meshes_[kShapeCount];
    GLuint meshProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0;
    GLuint instanceVbo_ = 0, particleVao_ = 0, particleQuadVbo_ = 0, particleVbo_ = 0, skyVao_ = 0;
    int width_ = 540, height_ = 960;
    bool keepFrames_ = false;
    bool checkedErrors_ = false;
    Image lastFrame_;
    FrameStats stats_;
    std::unique_ptr<TextShaper> text_;
    std::unique_ptr<UiPainter> ui_;
};
} // namespace zs::render
