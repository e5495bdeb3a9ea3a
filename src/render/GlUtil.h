// Small OpenGL helpers shared by the 3D and UI passes (render/ only).
#pragma once
#include <epoxy/gl.h>

#include <string>

namespace zs::render {
// Compiles and links; logs the driver's message and returns 0 on failure.
GLuint BuildProgram(const char* name, const char* vertexSrc, const char* fragmentSrc);
// A unit quad (two triangles, attribute 0) drawn once per instance, with `vec4Attributes`
// per-instance vec4 attributes (1, 2, ...) read from `instanceVbo` at `stride` bytes apart.
void MakeInstancedQuad(GLuint& vao, GLuint& quadVbo, GLuint& instanceVbo, int vec4Attributes, size_t stride);
// Whether a draw may start at an instance other than the first (GL 4.2, or the extension):
// a vertex layout then points at its buffer once, not again before every draw.
bool HasBaseInstance();
} // namespace zs::render
