/*
 * Builds each unit shape as a plain list of triangles, with no index buffer. BuildMesh picks a
 * builder, the builders lay out corners, and every triangle ends in Tri, which works out the face
 * normal and repeats it on all three vertices so the face shades flat. Builders pass a rough
 * outward direction, so they need not order corners for winding themselves.
 */
#include "render/Meshes.h"

#include <cmath>
#include <utility>

#include <glm/glm.hpp>

namespace zs::render {
namespace {
constexpr float kPi = 3.14159265358979f;

void Tri(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward = glm::vec3(0)) {
    // The cross product points to the side from which a, b, c run counter-clockwise. A triangle
    // with no area has no such side and gets straight up instead of a division by zero.
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
    // Callers pass an outward hint where the winding is not obvious: every face is wound
    // counter-clockwise seen from outside, so the renderer can cull the ones turned away.
    if (glm::dot(outward, outward) > 0 && glm::dot(n, outward) < 0) {
        n = -n;
        std::swap(b, c);
    }
    for (const glm::vec3& p : {a, b, c}) out.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
}

// Splits along the diagonal from a to c, so the corners must follow the rim in order, either way
// round.
void QuadFace(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
    Tri(out, a, b, c, outward);
    Tri(out, a, c, d, outward);
}

void Box(std::vector<MeshVertex>& out) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int s = -1; s <= 1; s += 2) {
            glm::vec3 n(0), u(0), v(0);
            n[axis] = static_cast<float>(s);
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            const glm::vec3 c = n * h;
            // u cross v points along the positive axis, so the corners of the s = -1 faces come
            // out reversed and Tri turns them by the hint n.
            QuadFace(out, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
}

void Ramp(std::vector<MeshVertex>& out) {
    const float h = 0.5f;
    const glm::vec3 a(-h, -h, -h), b(h, -h, -h), c(h, -h, h), d(-h, -h, h); // floor
    const glm::vec3 e(-h, h, h), f(h, h, h);                                  // top of the back
    QuadFace(out, a, b, c, d, {0, -1, 0});
    QuadFace(out, d, c, f, e, {0, 0, 1});
    // The slope climbs from the low edge at -z to the high one at +z, so its normal is about (0,
    // 0.71, -0.71).
    QuadFace(out, a, b, f, e, {0, 1, -1});
    Tri(out, a, d, e, {-1, 0, 0});
    Tri(out, b, c, f, {1, 0, 0});
}

void Cylinder(std::vector<MeshVertex>& out, int segments, bool cone) {
    const float r = 0.5f, h = 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        const glm::vec3 p0(r * std::cos(a0), 0, r * std::sin(a0)), p1(r * std::cos(a1), 0, r * std::sin(a1));
        // Points from the axis to the middle of this side face, which makes it the outward hint.
        const glm::vec3 mid = (p0 + p1) * 0.5f;
        const glm::vec3 b0 = p0 + glm::vec3(0, -h, 0), b1 = p1 + glm::vec3(0, -h, 0);
        Tri(out, glm::vec3(0, -h, 0), b0, b1, {0, -1, 0});
        if (cone) {
            Tri(out, b0, b1, glm::vec3(0, h, 0), mid + glm::vec3(0, 0.25f, 0));
        } else {
            const glm::vec3 t0 = p0 + glm::vec3(0, h, 0), t1 = p1 + glm::vec3(0, h, 0);
            QuadFace(out, b0, b1, t1, t0, mid);
            Tri(out, glm::vec3(0, h, 0), t0, t1, {0, 1, 0});
        }
    }
}

void Sphere(std::vector<MeshVertex>& out, int rings, int segments) {
    auto at = [&](int ring, int seg) {
        const float th = kPi * ring / rings, ph = 2 * kPi * seg / segments;
        return glm::vec3(0.5f * std::sin(th) * std::cos(ph), 0.5f * std::cos(th), 0.5f * std::sin(th) * std::sin(ph));
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const glm::vec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            const glm::vec3 mid = (a + b + c + d) * 0.25f;
            // In the top ring a and b are both the pole, so this triangle would have no area; the
            // bottom ring drops the other one because c and d meet there. 7 rings of 12 segments
            // leave 144 triangles.
            if (i > 0) Tri(out, a, b, c, mid);
            if (i < rings - 1) Tri(out, a, c, d, mid);
        }
}
} // namespace

std::vector<MeshVertex> BuildMesh(Shape shape) {
    std::vector<MeshVertex> out;
    switch (shape) {
    case Shape::Box: Box(out); break;
    case Shape::Ramp: Ramp(out); break;
    case Shape::Cylinder: Cylinder(out, 14, false); break;
    case Shape::Cone: Cylinder(out, 12, true); break;
    case Shape::Sphere: Sphere(out, 7, 12); break;
    case Shape::Quad: QuadFace(out, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1}); break;
    case Shape::BlobShadow:
        QuadFace(out, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
        break;
    }
    return out;
}
} // namespace zs::render
