/*
 * Draws the scene with OpenGL 3.3 shaders and instancing, then the UI over it. Render drives a
 * frame: Collect walks the object tree into frame_ (camera, light, instance floats grouped by pass
 * and shape, particles), and the draw methods read frame_ without changing it. Opaque shapes go
 * first, then the sky, the see-through shapes and the particles, an order the depth and blend
 * settings depend on. Init must have succeeded before the first Render, and the GL context must be
 * current throughout, including in the destructor. ViewOfPoint reads back the depth the last frame
 * left.
 */
#include "render/GlRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "render/GlUtil.h"
#include "render/Particles.h"
#include "render/Text.h"
#include "render/UiPainter.h"

namespace zs::render {
namespace {
// The bend is applied in view space: distance ahead of the camera past `bias`, squared,
// moves a vertex sideways (horizontal) and down (vertical); the two bias shifts add a
// straight lean. Shared by the mesh and particle shaders.
const char* kBendGlsl = R"(
uniform vec4 uBend;      // horizontal, vertical, bias distance, enabled
uniform vec2 uBiasShift; // sideways and upward lean per unit of distance
vec3 Bend(vec3 v) {
    if (uBend.w < 0.5) return v;
    float d = max(0.0, -v.z - uBend.z);
    v.x += uBend.x * d * d + uBiasShift.x * d;
    v.y += -uBend.y * d * d + uBiasShift.y * d;
    return v;
}
)";

// Attributes 2 to 7 are one instance's 24 floats as Collect packs them. iParams.x picks the mode:
// 0 lit, 1 unlit, 2 blob shadow. The fog distance is measured after the bend, so fog follows the
// place where a vertex is seen.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uView, uProj;
uniform vec3 uLightDir;   // direction the light travels
uniform vec3 uLightColor; // colour times intensity
uniform float uAmbient;
flat out vec4 vColor; // a face's corners share it: nothing to interpolate
out float vDist;
flat out int vMode;
out vec2 vLocal;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 world = m * vec4(aPos, 1.0);
    vec3 v = Bend((uView * world).xyz);
    gl_Position = uProj * vec4(v, 1.0);
    vMode = int(iParams.x + 0.5);
    vec3 c = iColor.rgb;
    // Every face is flat, so its three corners share a normal and the light is the same
    // across it: lit here, once a corner, not once a pixel.
    if (vMode == 0) {
        vec3 n = normalize(mat3(m) * aNormal);
        float diff = max(dot(n, -uLightDir), 0.0);
        float sky = 0.5 + 0.5 * n.y; // a touch of sky light from above keeps shaded sides colourful
        c *= uAmbient * (0.85 + 0.3 * sky) + (1.0 - uAmbient) * 1.15 * diff * uLightColor;
    }
    vColor = vec4(c, iColor.a);
    vDist = length(v);
    vLocal = aPos.xz;
}
)";

// Two builds: the opaque shapes' leaves out the blob shadow's fading edge (shadows are
// always see-through), which the software rasteriser would otherwise work out at every
// opaque pixel too.
const char* kMeshFs = R"(
flat in vec4 vColor;
in float vDist;
#if SEE_THROUGH
flat in int vMode;
in vec2 vLocal;
#endif
uniform vec3 uFogColor;
uniform vec3 uFog;        // start, end, on
out vec4 oColor;
void main() {
    vec3 c = vColor.rgb;
    float a = vColor.a;
#if SEE_THROUGH
    if (vMode == 2) a *= smoothstep(0.5, 0.1, length(vLocal));
#endif
    if (uFog.z > 0.5) {
        float f = clamp((vDist - uFog.x) / max(0.001, uFog.y - uFog.x), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    oColor = vec4(c, a);
}
)";

// One triangle with corners (-1,-1), (3,-1) and (-1,3) covers the whole screen, made from
// gl_VertexID alone, so no vertex buffer is needed. vY runs from 0 at the bottom edge of the
// screen to 1 at the top.
const char* kSkyVs = R"(
out float vY;
out vec2 vP;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vY = p.y * 0.5 + 0.5;
    vP = p;
    gl_Position = vec4(p, 1.0, 1.0); // on the far plane: only where nothing was drawn
}
)";

// The lowest quarter of the screen stays pure horizon colour, since the blend to the top colour
// starts at vY 0.25. Two layers of noise weighted 0.6 and 0.4 make the clouds, which appear where
// the sum passes 0.55 and fade out towards the horizon.
const char* kSkyFs = R"(
in float vY;
in vec2 vP;
uniform vec3 uTop, uHorizon;
uniform float uClouds, uRotation;
out vec4 oColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
void main() {
    float t = smoothstep(0.25, 1.0, vY);
    vec3 c = mix(uHorizon, uTop, t);
    if (uClouds > 0.5) {
        // Clouds on a band of sky that turns with the rotation (one noise cell per 20 degrees).
        vec2 q = vec2(vP.x * 2.5 + uRotation / 20.0, vP.y * 5.0);
        float k = noise(q) * 0.6 + noise(q * 2.3 + 7.0) * 0.4;
        float m = smoothstep(0.55, 0.78, k) * smoothstep(0.35, 0.65, vY);
        c = mix(c, vec3(1.0), m * 0.85);
    }
    oColor = vec4(c, 1.0);
}
)";

const char* kParticleVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iAxisShape;
uniform mat4 uView, uProj;
out vec2 vUv;
flat out vec4 vColor;
flat out int vShape;
void main() {
    vec3 c = (uView * vec4(iPosSize.xyz, 1.0)).xyz;
    vec3 ax = mat3(uView) * iAxisShape.xyz;
    vec2 k = aCorner - 0.5;
    vec3 p;
    if (dot(ax, ax) > 1e-6) {
        vec3 side = cross(ax, vec3(0.0, 0.0, 1.0));
        if (dot(side, side) < 1e-8) side = vec3(1.0, 0.0, 0.0);
        p = c + ax * k.y + normalize(side) * iPosSize.w * k.x;
    } else {
        p = c + vec3(k * iPosSize.w, 0.0);
    }
    gl_Position = uProj * vec4(Bend(p), 1.0);
    vUv = aCorner;
    vColor = iColor;
    vShape = int(iAxisShape.w + 0.5);
}
)";

// Shapes 0 and 1 shape their alpha from the distance to the middle; another value leaves alpha at
// 1 and fills the whole quad.
const char* kParticleFs = R"(
in vec2 vUv;
flat in vec4 vColor;
flat in int vShape;
out vec4 oColor;
void main() {
    vec2 p = vUv - 0.5;
    float a = 1.0;
    if (vShape == 0) a = smoothstep(0.5, 0.15, length(p));
    else if (vShape == 1) a = max(smoothstep(0.12, 0.0, length(p)) , smoothstep(0.06, 0.0, min(abs(p.x), abs(p.y))) * smoothstep(0.5, 0.0, length(p)));
    oColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// GLSL wants #version ahead of the other code, so Bend goes between it and the body that calls it.
std::string WithHeader(const char* body, bool bend) {
    std::string s = "#version 330 core\n";
    if (bend) s += kBendGlsl;
    return s + body;
}

// Floats per instance: 16 for the matrix, 4 for the colour, 4 for the parameters. Init's attribute
// offsets, Collect's packing and the vertex shader's locations must change together with it.
constexpr int kInstanceFloats = 24;

// Depth first, parents before children, so a child's matrix builds on the finished world matrix of
// its parent. An inactive object ends the walk there and its whole subtree is left out.
void Walk(GameObject* o, const Mat4& parent, std::vector<std::pair<GameObject*, Mat4>>& out) {
    if (!o->activeInHierarchy()) return;
    const Mat4 world = parent * o->LocalMatrix();
    out.emplace_back(o, world);
    for (GameObject* c : o->children()) Walk(c, world, out);
}
} // namespace

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() {
    // The painter was given a pointer to the text shaper, so it goes first, while the shaper still
    // exists.
    ui_.reset();
    for (auto& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
    }
    GLuint buffers[] = {instanceVbo_, particleQuadVbo_, particleVbo_};
    glDeleteBuffers(3, buffers);
    GLuint vaos[] = {particleVao_, skyVao_};
    glDeleteVertexArrays(2, vaos);
    for (GLuint p : meshPrograms_) glDeleteProgram(p);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(particleProgram_);
}

TextShaper& GlRenderer::text() { return *text_; }

bool GlRenderer::Init(const std::string& contentDir) {
    for (int pass = 0; pass < 2; ++pass) {
        // The define has to follow #version, so this header is put together here instead of by
        // WithHeader. Pass 0 is the opaque build, pass 1 the see-through one; meshPrograms_ and
        // meshU_ use the same index.
        const std::string fs = std::string("#version 330 core\n#define SEE_THROUGH ") + (pass ? "1\n" : "0\n") + kMeshFs;
        meshPrograms_[pass] = BuildProgram(pass ? "mesh (see-through)" : "mesh", WithHeader(kMeshVs, true).c_str(), fs.c_str());
        if (!meshPrograms_[pass]) return false;
    }
    skyProgram_ = BuildProgram("sky", WithHeader(kSkyVs, false).c_str(), WithHeader(kSkyFs, false).c_str());
    particleProgram_ =
        BuildProgram("particle", WithHeader(kParticleVs, true).c_str(), WithHeader(kParticleFs, false).c_str());
    if (!skyProgram_ || !particleProgram_) return false;
    // A uniform the compiler dropped gives location -1, which the glUniform calls ignore, so no
    // check is needed here.
    auto bendUniforms = [](GLuint prog) {
        BendUniforms u;
        u.view = glGetUniformLocation(prog, "uView");
        u.proj = glGetUniformLocation(prog, "uProj");
        u.bend = glGetUniformLocation(prog, "uBend");
        u.biasShift = glGetUniformLocation(prog, "uBiasShift");
        return u;
    };
    for (int pass = 0; pass < 2; ++pass) {
        const GLuint prog = meshPrograms_[pass];
        MeshUniforms& u = meshU_[pass];
        u.b = bendUniforms(prog);
        u.lightDir = glGetUniformLocation(prog, "uLightDir");
        u.lightColor = glGetUniformLocation(prog, "uLightColor");
        u.ambient = glGetUniformLocation(prog, "uAmbient");
        u.fogColor = glGetUniformLocation(prog, "uFogColor");
        u.fog = glGetUniformLocation(prog, "uFog");
    }
    particleU_ = bendUniforms(particleProgram_);
    skyTop_ = glGetUniformLocation(skyProgram_, "uTop");
    skyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
    skyClouds_ = glGetUniformLocation(skyProgram_, "uClouds");
    skyRotation_ = glGetUniformLocation(skyProgram_, "uRotation");

    // One instance buffer serves the vertex arrays of all shapes. It must exist before the loop,
    // because each vertex array records the buffer its attributes read from.
    glGenBuffers(1, &instanceVbo_);
    for (int s = 0; s < kShapeCount; ++s) {
        const auto verts = BuildMesh(static_cast<Shape>(s));
        ShapeMesh& m = meshes_[s];
        m.count = static_cast<GLsizei>(verts.size());
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(3 * sizeof(float)));
        // glVertexAttribPointer takes the buffer bound at the time of the call: attributes 0 and 1
        // stay on the shape's own vertices, while 2 to 7 read the shared instances.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (int a = 2; a <= 7; ++a) {
            glEnableVertexAttribArray(static_cast<GLuint>(a));
            // A divisor of 1 moves on once per instance, not per vertex. Attribute a starts (a -
            // 2) * 16 bytes into the instance, so the colour, attribute 6, starts at byte 64.
            glVertexAttribDivisor(static_cast<GLuint>(a), 1);
            glVertexAttribPointer(static_cast<GLuint>(a), 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                                  reinterpret_cast<void*>(static_cast<size_t>(a - 2) * 4 * sizeof(float)));
        }
    }
    baseInstance_ = HasBaseInstance();

    // The sky has no attributes, but the core profile still wants a vertex array bound to draw.
    glGenVertexArrays(1, &skyVao_);

    MakeInstancedQuad(particleVao_, particleQuadVbo_, particleVbo_, 3, sizeof(ParticleInstance));

    text_ = std::make_unique<TextShaper>();
    text_->Init(contentDir + "/fonts.txt"); // fails soft: no fonts, no text
    ui_ = std::make_unique<UiPainter>();
    if (!ui_->Init(text_.get())) return false;
    return true;
}

void GlRenderer::SetViewport(int width, int height) {
    // At least 1 by 1, so a window shrunk to nothing cannot make Collect divide by a zero height.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void GlRenderer::Upload(GLuint vbo, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (bytes > capacity) {
        // At least doubles, so a slowly growing scene seldom reallocates: with room for 1000
        // bytes, a request for 1200 makes it 2000. The old contents are lost, which is fine as the
        // caller's data is written from the start. The buffer keeps its name, so vertex arrays
        // pointing at it stay valid.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlRenderer::SetBend(GLuint program, const BendUniforms& u) {
    // Leaves the program in use; DrawMeshes sets its light and fog uniforms right after and relies
    // on it.
    glUseProgram(program);
    const Frame& f = frame_;
    glUniformMatrix4fv(u.view, 1, GL_FALSE, &f.view[0][0]);
    glUniformMatrix4fv(u.proj, 1, GL_FALSE, &f.proj[0][0]);
    glUniform4f(u.bend, f.bend.horizontal, f.bend.vertical, f.bend.bias, f.bend.enabled ? 1.0f : 0.0f);
    glUniform2f(u.biasShift, f.bend.biasHorizontal, f.bend.biasVertical);
}

// The sky fills what the opaque shapes left: it lies on the far plane, so the depth test
// keeps it off every drawn pixel and it replaces the colour clear.
void GlRenderer::DrawSky(const Camera* cam) {
    const Color top = cam ? cam->clearColor : Color::Hex(0x87c8f0);
    const Color horizon = cam ? cam->fogColor : Color::Hex(0xbfe3f5);
    glUseProgram(skyProgram_);
    glUniform3f(skyTop_, top.r, top.g, top.b);
    glUniform3f(skyHorizon_, horizon.r, horizon.g, horizon.b);
    glUniform1f(skyClouds_, cam && cam->skyClouds ? 1.0f : 0.0f);
    glUniform1f(skyRotation_, cam ? cam->skyRotation : 0.0f);
    // Relies on the caller's GL_LEQUAL: the sky's depth of 1.0 equals the cleared depth, and
    // GL_LESS would reject it everywhere.
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

// One tiny shape of each pass, the sky and a particle, drawn the way frames draw them, so
// the software driver compiles every shader and state it needs now (each took a few
// milliseconds in the first frame that used it: the menu's first, the run's first shadow).
// At the start of a frame whose every pixel is drawn again; the depth is cleared after it.
void GlRenderer::WarmUp() {
    float one[kInstanceFloats] = {};
    // Indices 0, 5 and 10 are the matrix diagonal, so this is a scale of 0.001; 15 is the corner
    // that keeps w at 1, and 19 is the colour's alpha. The mode at 20 stays 0, which is lit.
    for (int i = 0; i < 3; ++i) one[i * 5] = 0.001f; // a speck at the origin
    one[15] = 1.0f;
    one[19] = 0.5f; // half see-through, lit
    Upload(instanceVbo_, instanceBytes_, one, sizeof one);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    const ShapeMesh& box = meshes_[static_cast<int>(Shape::Box)];
    glBindVertexArray(box.vao);
    for (int pass = 0; pass < 2; ++pass) {
        SetBend(meshPrograms_[pass], meshU_[pass].b);
        if (pass == 1) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        glDrawArraysInstanced(GL_TRIANGLES, 0, box.count, 1);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The null camera selects the fallback colours, and the sky is drawn after both mesh passes
    // have put the depth mask back.
    DrawSky(nullptr);
    const ParticleInstance speck{{0, 0, 0}, 0.001f, {1, 1, 1, 0.5f}, {0, 0, 0}, 0};
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    SetBend(particleProgram_, particleU_);
    glBindVertexArray(particleVao_);
    Upload(particleVbo_, particleBytes_, &speck, sizeof speck);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, 1);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Rebuilds frame_ in two walks over the components. The first settles camera and light, because
// the second needs the finished view matrix to tell which way each shape's faces wind. Clearing
// the vectors keeps their memory for the next frame.
void GlRenderer::Collect(Engine& engine) {
    Frame& f = frame_;
    f.objects.clear();
    for (GameObject* root : engine.roots()) Walk(root, Mat4(1.0f), f.objects);

    f.cam = nullptr;
    f.light = nullptr;
    Mat4 camWorld(1.0f);
    for (auto& [o, world] : f.objects)
        for (auto& comp : o->components()) {
            if (!comp->enabled()) continue;
            // The first enabled camera is taken until one marked main turns up, and the first main
            // one then stays. With A plain, B main and C main, B is used.
            if (auto* c = dynamic_cast<const Camera*>(comp.get()); c && (!f.cam || (c->main && !f.cam->main))) {
                f.cam = c;
                // Multiplied on the right, so the shake moves along the camera's own axes, not the
                // world's.
                camWorld = world * glm::translate(Mat4(1.0f), c->shake);
            } else if (auto* l = dynamic_cast<const Light*>(comp.get()); l && !f.light) {
                f.light = l;
            }
        }
    const Camera* cam = f.cam;
    // Camera: our objects look down their +z with +x to the right; GL looks down -z.
    f.view = glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(camWorld);
    // Without a camera the scene is seen from 8 up and 12 back, turned 18 degrees about x, so
    // something still shows.
    if (!cam) f.view = glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) *
                       glm::inverse(glm::translate(Mat4(1.0f), Vec3(0, 8, -12)) *
                                    glm::mat4_cast(QuatFromEuler(Vec3(18, 0, 0))));
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    f.nearClip = cam ? cam->nearClip : 0.3f;
    f.farClip = cam ? cam->farClip : 400.0f;
    f.proj = glm::perspective(glm::radians(cam ? cam->fieldOfView : 60.0f), aspect, f.nearClip, f.farClip);
    f.bend = cam ? cam->bend : WorldBend{};
    // Usually -1 because of the z flip above; a camera under a mirroring scale brings it back to
    // 1.
    const float viewSign = glm::determinant(glm::mat3(f.view)) < 0.0f ? -1.0f : 1.0f;

    for (auto& pass : f.groups)
        for (auto& g : pass) g.clear();
    f.particles.clear();
    for (auto& [o, world] : f.objects)
        for (auto& comp : o->components()) {
            if (!comp->enabled()) continue;
            if (auto* mr = dynamic_cast<const MeshRenderer*>(comp.get())) {
                if (!mr->visible) continue;
                // Read from the right: size first, then rotation, then offset, then the object's
                // own world matrix. The offset is therefore not scaled by the renderer's size.
                const Mat4 m = world * glm::translate(Mat4(1.0f), mr->offset) * glm::mat4_cast(QuatFromEuler(mr->euler)) *
                               glm::scale(Mat4(1.0f), mr->size);
                const bool clear = mr->color.a < 0.999f || mr->shape == Shape::BlobShadow;
                // Whether the shape's outer faces show clockwise on the screen: the view's z
                // flip mirrors every shape once, a negative scale once more. Opaque shapes are
                // grouped by it, each group culled its own way.
                const bool turned = !clear && glm::determinant(glm::mat3(m)) * viewSign < 0.0f;
                // The group is the shape's index, plus kShapeCount when turned. See-through shapes
                // are not culled, so they stay in the first half.
                auto& g = f.groups[clear ? 1 : 0][static_cast<int>(mr->shape) + (turned ? kShapeCount : 0)];
                const float* mp = &m[0][0];
                // These 16 floats and the 8 below make up one instance of kInstanceFloats; a
                // different number would shift the instances that follow.
                g.insert(g.end(), mp, mp + 16);
                const float mode = mr->shape == Shape::BlobShadow ? 2.0f : (mr->unlit ? 1.0f : 0.0f);
                g.insert(g.end(), {mr->color.r, mr->color.g, mr->color.b, mr->color.a, mode, 0, 0, 0});
            } else if (auto* pe = dynamic_cast<const ParticleEmitter*>(comp.get())) {
                if (pe->isPlaying())
                    EmitParticles(*pe, world, engine.time.time - pe->startedAt, o->id(), f.particles);
            }
        }

    f.all.clear();
    stats_.instances = 0; // of the scene, drawn or hidden under a page
    // Opaque shapes nearest first: what lies behind them then fails the depth test before
    // it is shaded.
    for (int s = 0; s < kMeshGroups; ++s) {
        const auto& g = f.groups[0][s];
        const size_t n = g.size() / kInstanceFloats;
        f.order.clear();
        for (size_t i = 0; i < n; ++i) {
            const float* m = &g[i * kInstanceFloats];
            // Elements 12 to 14 of the column-major matrix are its translation. The view looks
            // down -z, so -centre.z grows with distance. Only centres are compared, before the
            // bend and within one group, which is enough for an order that saves shading but does
            // not decide what is visible.
            const Vec3 centre = Vec3(f.view * glm::vec4(m[12], m[13], m[14], 1.0f));
            f.order.emplace_back(-centre.z, static_cast<uint32_t>(i));
        }
        // Stable, so shapes at equal distance keep their scene order from frame to frame.
        std::stable_sort(f.order.begin(), f.order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Counted in floats, not instances; DrawMeshes divides it by kInstanceFloats. An offset of
        // 72 means the group starts at instance 3.
        f.offsets[0][s] = f.all.size();
        for (const auto& [d, i] : f.order) f.all.insert(f.all.end(), g.begin() + i * kInstanceFloats, g.begin() + (i + 1) * kInstanceFloats);
        stats_.instances += static_cast<int>(n);
    }
    for (int pass = 1; pass < 2; ++pass)
        for (int s = 0; s < kMeshGroups; ++s) {
            // See-through instances follow the opaque ones in the same array, in scene order and
            // not sorted by distance.
            f.offsets[pass][s] = f.all.size();
            f.all.insert(f.all.end(), f.groups[pass][s].begin(), f.groups[pass][s].end());
            stats_.instances += static_cast<int>(f.groups[pass][s].size() / kInstanceFloats);
        }
}

// One pass of the instanced shapes: 0 opaque, 1 see-through (blended, depth kept).
void GlRenderer::DrawMeshes(int pass) {
    const Frame& f = frame_;
    // Tests both passes' instances together, not this pass's alone: a scene with see-through
    // shapes only must still get through pass 0, which does the upload for both.
    if (f.all.empty()) return;
    const MeshUniforms& u = meshU_[pass];
    SetBend(meshPrograms_[pass], u.b);
    const Light* light = f.light;
    const Camera* cam = f.cam;
    Vec3 dir = light ? light->direction : Vec3(-0.4f, -1.0f, 0.5f);
    // A light with a zero direction shines straight down, since normalizing zero would give NaN.
    dir = glm::length(dir) > 0 ? glm::normalize(dir) : Vec3(0, -1, 0);
    const Color lc = light ? light->color : Color::White();
    const float li = light ? light->intensity : 1.0f;
    glUniform3f(u.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(u.lightColor, lc.r * li, lc.g * li, lc.b * li);
    glUniform1f(u.ambient, light ? light->ambient : 0.45f);
    const Color fc = cam ? cam->fogColor : Color::Hex(0xbfe3f5);
    glUniform3f(u.fogColor, fc.r, fc.g, fc.b);
    glUniform3f(u.fog, cam ? cam->fogStart : 60.0f, cam ? cam->fogEnd : 220.0f, (!cam || cam->fog) ? 1.0f : 0.0f);
    if (pass == 0) {
        Upload(instanceVbo_, instanceBytes_, f.all.data(), f.all.size() * sizeof(float));
    } else {
        // Pass 0 has already uploaded these instances, so it must run first in the frame. The
        // binding is needed by the attribute pointers set further down when there is no base
        // instance.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The depth test stays on, so opaque shapes hide these, but see-through ones do not cut
        // each other out.
        glDepthMask(GL_FALSE);
    }
    // Shadows lie on the ground: draw them first among the see-through shapes; the opaque
    // shapes come in two groups each, by the winding they show on the screen.
    const int order[kMeshGroups] = {6, 0, 1, 2, 3, 4, 5, 13, 7, 8, 9, 10, 11, 12};
    for (int group : order) {
        const auto& g = f.groups[pass][group];
        if (g.empty()) continue;
        const int s = group % kShapeCount;
        // The closed shapes' faces turned away from the camera lie behind their own front
        // faces when opaque: culled, the rasteriser never fills them. See-through shapes
        // keep them (seen through the front), flat ones have no back.
        const bool closed = s != static_cast<int>(Shape::Quad) && s != static_cast<int>(Shape::BlobShadow);
        if (pass == 0 && closed) {
            glEnable(GL_CULL_FACE);
            // Follows the split made in Collect: groups in the second half show their outer faces
            // clockwise.
            glFrontFace(group < kShapeCount ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        const GLsizei n = static_cast<GLsizei>(g.size() / kInstanceFloats);
        glBindVertexArray(meshes_[s].vao);
        if (baseInstance_) {
            // The base instance shifts just the attributes with a divisor, so the shape's vertices
            // still start at 0 and no pointers change.
            glDrawArraysInstancedBaseInstance(GL_TRIANGLES, 0, meshes_[s].count, n,
                                              static_cast<GLuint>(f.offsets[pass][group] / kInstanceFloats));
        } else {
            // Otherwise the six instance attributes are pointed at the group's first instance. The
            // vertex array remembers this, so it is done again for each group drawn.
            for (int a = 0; a < 6; ++a)
                glVertexAttribPointer(static_cast<GLuint>(2 + a), 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                                      reinterpret_cast<void*>((f.offsets[pass][group] + static_cast<size_t>(a) * 4) * sizeof(float)));
            glDrawArraysInstanced(GL_TRIANGLES, 0, meshes_[s].count, n);
        }
        ++stats_.drawCalls;
    }
    // The sky and particles drawn after this set no culling of their own, and the next depth clear
    // needs the mask on. Blending is left as it is, since later drawing sets it.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
}

// One draw call for the particles of all emitters, in the order collected. They are tested against
// the depth of the opaque shapes but write none, so they blend over each other.
void GlRenderer::DrawParticles() {
    const Frame& f = frame_;
    if (f.particles.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    SetBend(particleProgram_, particleU_);
    glBindVertexArray(particleVao_);
    Upload(particleVbo_, particleBytes_, f.particles.data(), f.particles.size() * sizeof(ParticleInstance));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(f.particles.size()));
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
    stats_.particles = static_cast<int>(f.particles.size());
}

void GlRenderer::Render(Engine& engine) {
    stats_ = {};
    glViewport(0, 0, width_, height_);
    if (!warmedUp_) { // the first frame (the loading screen's) takes the driver's compiling
        warmedUp_ = true;
        // Has to come before the depth clear below, as its opaque speck writes depth.
        WarmUp();
        ui_->WarmUp(width_, height_);
        // The warm-up's sky counted a draw call that does not belong to the frame.
        stats_ = {};
    }
    // State is set afresh here because the previous frame ended with the depth test off.
    glDisable(GL_CULL_FACE); // set per group of shapes, see DrawMeshes
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // A clear obeys the depth mask, which is why the passes that turn it off turn it on again.
    glClear(GL_DEPTH_BUFFER_BIT); // every pixel gets a shape or the sky

    Collect(engine);
    // When Prepare returns true the scene is not drawn, but Collect has already run, so the
    // instance count and the view used by ViewOfPoint stay current.
    if (!ui_->Prepare(engine, width_, height_)) {
        ui_->DrawMask();
        DrawMeshes(0);
        // After the opaque shapes, so it shades just the pixels they left, and before the
        // see-through ones: those write no depth, and a later sky would paint over them.
        DrawSky(frame_.cam);
        DrawMeshes(1);
        DrawParticles();
    }

    glDisable(GL_DEPTH_TEST);
    ui_->Draw(stats_);
    glBindVertexArray(0);

    if (!checkedErrors_) { // once: a driver that rejects a call says so in the log, not in silence
        checkedErrors_ = true;
        // GL may hold several errors, so they are read until none is left.
        for (GLenum err; (err = glGetError()) != GL_NO_ERROR;) ZS_LOG_ERROR("render: OpenGL error 0x%x in the first frame", err);
    }

    if (keepFrames_) {
        lastFrame_.width = width_;
        lastFrame_.height = height_;
        // Widened to size_t before multiplying, so the byte count is not worked out in int.
        lastFrame_.rgba.resize(size_t(width_) * height_ * 4);
        std::vector<uint8_t> raw(lastFrame_.rgba.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        const size_t stride = size_t(width_) * 4;
        // GL returns the bottom row first and the kept image starts at the top: with a height of
        // 3, row 0 is copied from raw row 2.
        for (int y = 0; y < height_; ++y)
            std::memcpy(&lastFrame_.rgba[y * stride], &raw[(height_ - 1 - y) * stride], stride);
        // Blending also changes the framebuffer's alpha, so it is set to opaque to keep the
        // picture from showing see-through patches.
        for (size_t i = 3; i < lastFrame_.rgba.size(); i += 4) lastFrame_.rgba[i] = 255;
    }
}

// Finds where a world point lands on the screen and how far away the nearest thing drawn at that
// pixel is, so a caller can tell whether the point is covered. It uses the last Render's matrices
// and depth buffer, and reading the pixel makes the CPU wait for the GPU. A point outside the view
// returns early, with its distance filled in.
GlRenderer::PointView GlRenderer::ViewOfPoint(const Vec3& world) const {
    const Frame& f = frame_;
    PointView out;
    Vec3 v = Vec3(f.view * glm::vec4(world, 1.0f));
    // Must stay equal to kBendGlsl, or the pixel looked up is not where the shaders put the point.
    if (f.bend.enabled) { // as the shaders' Bend
        const float d = std::max(0.0f, -v.z - f.bend.bias);
        v.x += f.bend.horizontal * d * d + f.bend.biasHorizontal * d;
        v.y += -f.bend.vertical * d * d + f.bend.biasVertical * d;
    }
    out.distance = -v.z;
    // Behind the camera or beyond the clip planes. In a perspective projection w is this distance,
    // so the check also keeps the division below away from zero.
    if (out.distance <= f.nearClip || out.distance >= f.farClip) return out;
    const glm::vec4 clip = f.proj * glm::vec4(v, 1.0f);
    const float nx = clip.x / clip.w, ny = clip.y / clip.w;
    if (nx < -1.0f || nx > 1.0f || ny < -1.0f || ny > 1.0f) return out;
    // A point on the right edge, nx = 1, would give px = width, one past the last column, hence
    // the clamp. In a width of 800, nx = 0 gives 400.
    const int px = std::min(width_ - 1, static_cast<int>((nx * 0.5f + 0.5f) * static_cast<float>(width_)));
    const int py = std::min(height_ - 1, static_cast<int>((ny * 0.5f + 0.5f) * static_cast<float>(height_)));
    float depth = 1.0f;
    glReadPixels(px, py, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    out.onScreen = true;
    const float zn = depth * 2.0f - 1.0f, n = f.nearClip, fa = f.farClip;
    // Undoes the projection's depth curve. With near 0.3 and far 400, depth 0 gives 240 / 800 =
    // 0.3, the near plane, and depth 0.5 gives 240 / 400.3, about 0.6. A depth of 1 means nothing
    // but sky there and counts as the far plane.
    out.nearest = depth >= 1.0f ? fa : 2.0f * n * fa / (fa + n - zn * (fa - n));
    return out;
}

bool GlRenderer::Screenshot(const std::string& path) {
    // Saves the frame Render last copied, not the one on screen now, so keepFrames_ must have been
    // on during an earlier Render.
    if (lastFrame_.rgba.empty()) {
        ZS_LOG_WARN("render: no frame kept for the screenshot %s", path.c_str());
        return false;
    }
    if (!WritePng(path, lastFrame_)) {
        ZS_LOG_ERROR("render: cannot write %s", path.c_str());
        return false;
    }
    return true;
}
} // namespace zs::render
