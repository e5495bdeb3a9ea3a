// Unit primitives as flat-shaded triangle lists (the low-poly look comes from the face
// normals). No GL here: the renderer uploads these once.
// Conventions: centred on the origin, 1 unit across. Cylinder and cone stand on the y axis
// (cone tip up); the ramp rises toward +z (its high end faces away from the hero); the quad
// lies in the xy plane facing -z; the blob shadow lies in the xz plane.
#pragma once
#include <vector>

#include "engine/Render.h"

namespace zs::render {
struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

std::vector<MeshVertex> BuildMesh(Shape shape);
constexpr int kShapeCount = 7;
} // namespace zs::render
