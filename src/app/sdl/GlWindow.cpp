/*
 * Opens an SDL window with its OpenGL context, choosing between a plain and a multisampled one by
 * the name the driver reports. Open tries OpenOnce up to three times and reads the renderer's name
 * from the live context. A failed attempt leaves window_ and gl_ both null. SetFullscreen works on
 * window_, so it needs a successful Open first.
 */
#include "app/sdl/GlWindow.h"

#include <epoxy/gl.h>

namespace zs::app {
bool GlWindow::OpenOnce(const char* title, int width, int height, bool fullscreen, bool multisample, bool hidden) {
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) return false;
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    return true;
}

void GlWindow::Close() {
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    gl_ = nullptr;
    window_ = nullptr;
}

bool GlWindow::Open(const char* title, int width, int height, bool fullscreen) {
    if (OpenOnce(title, width, height, fullscreen, false, true)) {
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        rendererName_ = name ? name : "unknown";
        if (rendererName_.find("llvmpipe") != std::string::npos || rendererName_.find("softpipe") != std::string::npos ||
            rendererName_.find("swrast") != std::string::npos) {
            SDL_ShowWindow(window_);
            return true;
        }
        // OpenOnce overwrites both handles, so the hidden trial window has to be freed before the
        // next attempt.
        Close();
    }
    // A driver may refuse multisampling, so a visible window without it is the last resort.
    if (!OpenOnce(title, width, height, fullscreen, true, false) && !OpenOnce(title, width, height, fullscreen, false, false))
        return false;
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererName_ = name ? name : "unknown";
    return true;
}

void GlWindow::SetFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }
} // namespace zs::app
