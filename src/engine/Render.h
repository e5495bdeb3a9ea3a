// What the game tells the renderer: shapes with colours on objects, one camera with fog and
// world bending, a light, particle bursts. Game code sets these; a back end draws them
// (render/ for the window; none when headless).
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class Engine;

enum class Shape { Box, Ramp, Cylinder, Sphere, Cone, Quad, BlobShadow };

// One coloured primitive, unit-sized, placed by its object's transform and `offset`/`size`.
// Unit shapes are centred on the origin; cylinder and cone stand on y (cone tip up), the
// ramp rises toward +z, the quad lies in xy facing -z, the blob shadow lies flat in xz.
class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    Shape shape = Shape::Box;
    Color color = Color::White();
    Vec3 offset{0.0f};   // local centre of the primitive
    Vec3 size{1.0f};     // local extents of the primitive
    Vec3 euler{0.0f};    // extra local rotation of the primitive
    bool visible = true;
    bool unlit = false;
};

struct WorldBend {
    bool enabled = true;
    float horizontal = 0.0f; // sideways bend per unit of distance squared
    float vertical = 0.0f;   // downward bend per unit of distance squared
    float bias = 0.0f;       // distance before the bend starts
    float biasHorizontal = 0.0f; // sideways lean per unit of distance (a straight shift)
    float biasVertical = 0.0f;   // upward lean per unit of distance
};

class Camera : public Cloneable<Camera> {
public:
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 400.0f;
    Color clearColor = Color::Hex(0x87c8f0);
    bool fog = true;
    float fogStart = 60.0f;
    float fogEnd = 220.0f;
    Color fogColor = Color::Hex(0xbfe3f5);
    WorldBend bend;
    // The sky: clouds drawn over its gradient, turned about the vertical by skyRotation
    // degrees (the sky's own motion; 0 stands still).
    bool skyClouds = false;
    float skyRotation = 0.0f;
    bool main = true;
    // A view-only jolt in the camera's own space (a crash's shake); the rules never read it,
    // so it changes no run.
    Vec3 shake{0.0f};
};

class Light : public Cloneable<Light> {
public:
    Vec3 direction{-0.4f, -1.0f, 0.5f};
    Color color = Color::White();
    float intensity = 1.0f;
    float ambient = 0.45f;
};

enum class ParticleKind { CoinSparkle, PickupBurst, SpeedStreaks, Smoke, Confetti, Snow, Sparks };

// A burst or a continuous emitter; the rules only start, stop and ask "is playing".
class ParticleEmitter : public Cloneable<ParticleEmitter> {
public:
    ParticleKind kind = ParticleKind::PickupBurst;
    Color color = Color::White();
    float duration = 0.6f;   // seconds a burst lasts
    bool looping = false;
    void Play();
    void Stop();
    bool isPlaying() const;
    double startedAt = -1.0;
    bool playing = false;
};

class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void Render(Engine& engine) = 0;
    // Writes the last drawn frame as PNG; false when it could not.
    virtual bool Screenshot(const std::string& path) = 0;
};
} // namespace zs
