// The OpenGL 3.3 renderer: instanced low-poly shapes with light, fog and world bend, the sky
// behind them (drawn after the opaque shapes, where nothing is), the see-through shapes,
// particles, then the UI on top. Draws what the engine's active objects hold; owns all GL
// state in this one object. Needs a current GL context for every call.
#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Render.h"
#include "render/Meshes.h"
#include "render/Particles.h"
#include "render/Png.h"

namespace zs::render {
class UiPainter;
class TextShaper;

struct FrameStats {
    int drawCalls = 0;
    int instances = 0;
    int particles = 0;
    int uiQuads = 0;
    int uiDrawCalls = 0; // of drawCalls: runs of UI quads drawn with one build of its shader
    int uiLayerRedraws = 0; // 1 when the interface's kept layer was drawn again in part
    int uiLayered = 0;      // 1 when the interface was laid over from its layer
    int uiTextsMade = 0;    // texts (and pictures' entries) rendered into the atlas
    int uiAtlasRefills = 0; // times the full atlas was refilled with the frame's texts
};

constexpr int kMeshGroups = 2 * kShapeCount;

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
    // The last frame kept (rows top-down, opaque RGBA); empty when none was.
    const Image& lastFrame() const { return lastFrame_; }
    const FrameStats& stats() const { return stats_; }
    // How a world point shows in the frame just drawn: whether it lies on the screen, its
    // distance from the camera and that of the nearest opaque surface drawn over its pixel
    // (the sky counts as far away). Reads the depth buffer, so call it after Render and
    // before the buffers are swapped. Bent like the shapes are.
    struct PointView {
        bool onScreen = false;
        float distance = 0.0f, nearest = 0.0f;
    };
    PointView ViewOfPoint(const Vec3& world) const;
    TextShaper& text();
    UiPainter& ui() { return *ui_; }

private:
    // What a frame draws, gathered from the active objects into buffers kept between frames.
    struct Frame {
        std::vector<std::pair<GameObject*, Mat4>> objects;
        // Instances per shape, opaque and see-through; opaque mirrored ones from kShapeCount on.
        std::vector<float> groups[2][kMeshGroups];
        std::vector<float> all;                    // the groups back to back, as uploaded
        std::vector<std::pair<float, uint32_t>> order; // an opaque group's instances by distance
        size_t offsets[2][kMeshGroups] = {};
        std::vector<ParticleInstance> particles;
        const Camera* cam = nullptr;
        const Light* light = nullptr;
        Mat4 view{1.0f}, proj{1.0f};
        float nearClip = 0.3f, farClip = 400.0f;
        WorldBend bend;
    };
    // Uniform locations, looked up once when the shaders are built.
    struct BendUniforms {
        GLint view = -1, proj = -1, bend = -1, biasShift = -1;
    };
    struct MeshUniforms {
        BendUniforms b;
        GLint lightDir = -1, lightColor = -1, ambient = -1, fogColor = -1, fog = -1;
    };
    void Collect(Engine& engine);
    void WarmUp();
    void DrawMeshes(int pass);
    void DrawSky(const zs::Camera* cam);
    void DrawParticles();
    void SetBend(GLuint program, const BendUniforms& u);
    // Uploads into a buffer that only grows, so a frame does not reallocate it.
    static void Upload(GLuint vbo, size_t& capacity, const void* data, size_t bytes);

    Frame frame_;
    MeshUniforms meshU_[2]; // of each pass's build
    BendUniforms particleU_;
    GLint skyTop_ = -1, skyHorizon_ = -1, skyClouds_ = -1, skyRotation_ = -1;
    size_t instanceBytes_ = 0, particleBytes_ = 0;

    struct ShapeMesh {
        GLuint vao = 0, vbo = 0;
        GLsizei count = 0;
    };
    ShapeMesh meshes_[kShapeCount];
    GLuint meshPrograms_[2] = {}; // opaque, see-through
    GLuint skyProgram_ = 0, particleProgram_ = 0;
    GLuint instanceVbo_ = 0, particleVao_ = 0, particleQuadVbo_ = 0, particleVbo_ = 0, skyVao_ = 0;
    int width_ = 540, height_ = 960;
    bool keepFrames_ = false;
    bool baseInstance_ = false;
    bool checkedErrors_ = false;
    bool warmedUp_ = false;
    Image lastFrame_;
    FrameStats stats_;
    std::unique_ptr<TextShaper> text_;
    std::unique_ptr<UiPainter> ui_;
};
} // namespace zs::render
