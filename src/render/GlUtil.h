// Small OpenGL helpers shared by the 3D and UI passes (render/ only).
#pragma once
#include <epoxy/gl.h>

#include <string>

namespace zs::render {
// Compiles and links; logs the driver's message and returns 0 on failure.
GLuint BuildProgram(const char* name, const char* vertexSrc, const char* fragmentSrc);
} // namespace zs::render
