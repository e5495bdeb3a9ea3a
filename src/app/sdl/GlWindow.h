// An SDL2 window with an OpenGL 3.3 core context. Multisampling smooths the low-poly edges
// on a GPU, but a software rasterizer pays for it several times over: the window is first
// made hidden and without it, and made again with it only when the driver is a GPU's (a
// software driver is then set up once, which saves its start and its memory).
#pragma once
#include <SDL.h>

#include <optional>
#include <string>

namespace zs::app {
class GlWindow {
public:
    GlWindow() = default;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow() { Close(); }

    // False (SDL_GetError says why) when no OpenGL 3.3 window could be made.
    bool Open(const char* title, int width, int height, bool fullscreen);
    void SetFullscreen(bool on);
    // Moves the window; an unset coordinate stays centred.
    void SetPosition(std::optional<int> x, std::optional<int> y) {
        SDL_SetWindowPosition(window_, x ? *x : static_cast<int>(SDL_WINDOWPOS_CENTERED),
                              y ? *y : static_cast<int>(SDL_WINDOWPOS_CENTERED));
    }
    // The refresh rate of the window's display (60 when the system does not say).
    int DisplayRate() const {
        SDL_DisplayMode mode{};
        const int d = SDL_GetWindowDisplayIndex(window_);
        return d >= 0 && SDL_GetCurrentDisplayMode(d, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    }
    // Asks for a new size; the window system answers with a size-changed event.
    void SetSize(int w, int h) { SDL_SetWindowSize(window_, w, h); }
    void Swap() { SDL_GL_SwapWindow(window_); }
    void WindowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
    void DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
    // The GL driver's name ("llvmpipe ...", or the GPU's).
    const std::string& rendererName() const { return rendererName_; }

private:
    bool OpenOnce(const char* title, int width, int height, bool fullscreen, bool multisample, bool hidden);
    void Close();

    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    std::string rendererName_ = "unknown";
};
} // namespace zs::app
