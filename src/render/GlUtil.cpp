/*
 * Turns shader sources into linked programs and sets up the vertex layout for instanced quads.
 * BuildProgram runs both stages through Compile before it links them; a failure is logged under
 * the given name and comes back as 0, which GL never uses for a real program. All of it talks to
 * the current GL context, so one must exist before the first call.
 */
#include "render/GlUtil.h"

#include <vector>

#include "engine/Log.h"

namespace zs::render {
namespace {
GLuint Compile(const char* name, GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length can be 0, so the buffer has at least one zeroed char and still
        // prints as an empty string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        ZS_LOG_ERROR("render: shader %s (%s) does not compile: %s", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                     log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GLuint BuildProgram(const char* name, const char* vs, const char* fs) {
    GLuint v = Compile(name, GL_VERTEX_SHADER, vs), f = Compile(name, GL_FRAGMENT_SHADER, fs);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Detached, the compiled stages are freed now: a shader deleted while still attached
    // lives (with its compiler's tree) as long as the program.
    glDetachShader(p, v);
    glDetachShader(p, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        ZS_LOG_ERROR("render: program %s does not link: %s", name, log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}
void MakeInstancedQuad(GLuint& vao, GLuint& quadVbo, GLuint& instanceVbo, int vec4Attributes, size_t stride) {
    const float quad[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &quadVbo);
    glGenBuffers(1, &instanceVbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // The attribute pointer calls record whichever buffer is bound at that moment, so attribute 0
    // must be set while the quad is bound and the others after this switch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (int a = 1; a <= vec4Attributes; ++a) {
        glEnableVertexAttribArray(static_cast<GLuint>(a));
        // Attribute a starts (a - 1) * 16 bytes into an instance: attribute 3 reads from byte 32.
        glVertexAttribPointer(static_cast<GLuint>(a), 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(static_cast<size_t>(a - 1) * 4 * sizeof(float)));
        glVertexAttribDivisor(static_cast<GLuint>(a), 1);
    }
    glBindVertexArray(0);
}

// epoxy gives the version as major * 10 + minor, so 42 is GL 4.2.
bool HasBaseInstance() { return epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance"); }

} // namespace zs::render
