// The windowed loop: an SDL2 window with an OpenGL 3.3 core context, the real clock driving
// the same Game object the headless loop runs, SDL input and audio. Going to the background
// (focus lost, minimized) pauses the game's frames and the sound, as a phone app would.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Run.h"
#include "app/sdl/SdlInput.h"
#include "audio/SdlAudio.h"
#include "app/Autoplay.h"
#include "app/Game.h"
#include "app/InputRecord.h"
#include "core/state/Settings.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "render/GlRenderer.h"

namespace {
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    ~Window() {
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
    }
};

bool OpenWindow(Window& w, const AppOptions& o, bool multisample) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w.window = SDL_CreateWindow("Zanthor Squad Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w.window) return false;
    w.gl = SDL_GL_CreateContext(w.window);
    if (!w.gl) {
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
        return false;
    }
    return true;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}
} // namespace

namespace {
// Everything that lives inside SDL's lifetime; objects are destroyed in reverse order
// (renderer before its GL context, game before its engine) before SDL_Quit.
int RunInWindow(const AppOptions& o) {
    int rc = 0;
    {
        Window win;
        if (!OpenWindow(win, o, true) && !OpenWindow(win, o, false)) {
            std::fprintf(stderr, "zanthor: cannot open an OpenGL 3.3 window: %s\n", SDL_GetError());
            return 1;
        }
        // Multisampling smooths the low-poly edges on a GPU, but a software rasterizer pays
        // for it several times over: there the window is made again without it.
        const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string rendererName = glRenderer ? glRenderer : "unknown";
        if (rendererName.find("llvmpipe") != std::string::npos || rendererName.find("softpipe") != std::string::npos ||
            rendererName.find("swrast") != std::string::npos) {
            SDL_GL_DeleteContext(win.gl);
            SDL_DestroyWindow(win.window);
            win.gl = nullptr;
            win.window = nullptr;
            if (!OpenWindow(win, o, false)) {
                std::fprintf(stderr, "zanthor: cannot open an OpenGL 3.3 window: %s\n", SDL_GetError());
                return 1;
            }
        }
        ZS_LOG_INFO("render: OpenGL %s on %s", reinterpret_cast<const char*>(glGetString(GL_VERSION)), rendererName.c_str());
        const bool benchmark = o.benchmarkFrames.has_value();
        SDL_GL_SetSwapInterval(o.vsync && !benchmark ? 1 : 0);

        const std::string& content = GameSettings::Get().contentDir;
        const std::string contentDir = content.empty() ? std::string(ZANTHOR_DATA_DIR) : content;
        zs::render::GlRenderer renderer;
        if (!renderer.Init(contentDir)) {
            std::fprintf(stderr, "zanthor: the OpenGL renderer could not start (see the log above)\n");
            return 1;
        }

        // A bot run, a record, a replay or a report plays on a simulated clock stepped one
        // 60th of a second per drawn frame, so what is recorded replays frame for frame.
        AppOptions so = o;
        const bool session = o.autoplay || !o.record.empty() || !o.replay.empty() || !o.report.empty();
        zs::SteadyClock steady;
        zs::SimClock sim(static_cast<int64_t>(steady.UnixTime()));
        double simFrame = 1.0 / 60.0;
        if (session) {
            std::string prepError;
            if (!PlaySession::Prepare(so, sim.UnixTime(), simFrame, prepError)) {
                std::fprintf(stderr, "zanthor: %s\n", prepError.c_str());
                return 1;
            }
            if (const InputReplay* replay = PlaySession::ActiveReplay()) {
                sim.SetUnixTime(replay->unixStart);
                simFrame = replay->frameDt;
            }
        }
        const bool replaying = PlaySession::ActiveReplay() != nullptr;
        zs::IClock* clockUsed = session ? static_cast<zs::IClock*>(&sim) : static_cast<zs::IClock*>(&steady);
        zs::Engine engine(clockUsed, so.seed);
        engine.SetRenderer(&renderer);
        zs::SdlAudio audio;
        if (audio.Open()) engine.audio().SetOutput(&audio.mixer());
        zs::app::SdlInput input;

        auto resize = [&] {
            int ww = 0, wh = 0, dw = 0, dh = 0;
            SDL_GetWindowSize(win.window, &ww, &wh);
            SDL_GL_GetDrawableSize(win.window, &dw, &dh);
            input.SetSizes(ww, wh, dw, dh);
            renderer.SetViewport(dw, dh);
            engine.ui().SetScreenSize(dw, dh);
            engine.input().SetScreenSize(dw, dh);
            zs::InputEvent e;
            e.type = zs::InputEvent::Type::Resize;
            e.x = static_cast<float>(dw);
            e.y = static_cast<float>(dh);
            engine.input().Push(e);
        };
        resize();

        Game game(engine, so);
        std::string error;
        if (!game.Start(error)) {
            std::fprintf(stderr, "zanthor: %s\n", error.c_str());
            return 1;
        }
        std::unique_ptr<PlaySession> play;
        if (session) {
            play = std::make_unique<PlaySession>(so);
            if (!play->Begin(game, error)) {
                std::fprintf(stderr, "zanthor: %s\n", error.c_str());
                return 1;
            }
        }

        const long long maxFrames = benchmark ? *o.benchmarkFrames : (o.frames ? *o.frames : -1);
        std::vector<double> frameMs, updateMs, renderMs; // whole frame; game update; drawing and swap
        bool measuring = !benchmark;
        long long warmupFrames = 0;
        if (benchmark) frameMs.reserve(static_cast<size_t>(maxFrames));
        bool background = false, running = true, fullscreen = o.fullscreen;
        long long frames = 0;
        const auto started = std::chrono::steady_clock::now();
        while (running) {
            const auto t0 = std::chrono::steady_clock::now();
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                if (ev.type == SDL_QUIT) {
                    running = false;
                } else if (ev.type == SDL_WINDOWEVENT) {
                    const auto we = ev.window.event;
                    if (we == SDL_WINDOWEVENT_SIZE_CHANGED) resize();
                    const bool away = we == SDL_WINDOWEVENT_FOCUS_LOST || we == SDL_WINDOWEVENT_MINIMIZED;
                    const bool back = we == SDL_WINDOWEVENT_FOCUS_GAINED || we == SDL_WINDOWEVENT_RESTORED;
                    if (away && !background && !benchmark) {
                        background = true;
                        input.ReleaseAll(engine.input());
                        game.Frame(); // one last frame delivers the release before the pause
                        audio.SetPaused(true);
                        game.OnBackground();
                    } else if (back && background) {
                        background = false;
                        audio.SetPaused(false);
                    }
                } else if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
                    fullscreen = !fullscreen;
                    SDL_SetWindowFullscreen(win.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    resize();
                } else if (!background && !replaying) {
                    // A replay plays only what it recorded.
                    input.Translate(ev, engine.input());
                }
            }
            if (!background) {
                input.BeginFrame(engine.input());
                if (play) {
                    play->BeforeFrame();
                    sim.Advance(simFrame);
                    game.Frame();
                    play->AfterFrame();
                    if (play->Done()) running = false;
                } else {
                    game.Frame();
                }
            }
            const auto t1 = std::chrono::steady_clock::now();
            // Keep a copy for the screenshot: of the final frame when the run has a length,
            // of every frame when only closing the window ends it.
            renderer.SetKeepFrames(!o.screenshot.empty() && (maxFrames < 0 || !measuring || frames + 1 >= maxFrames));
            renderer.Render(engine);
            if (benchmark) glFinish();
            SDL_GL_SwapWindow(win.window);
            if (benchmark && !measuring) {
                // Warm-up: the game loads its pools over its first frames; measure the scene,
                // not the loading (at most 15 s of waiting for something 3D to show).
                ++warmupFrames;
                const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                measuring = renderer.stats().instances > 0 || waited > 15.0;
                if (game.WantsQuit()) running = false;
                continue;
            }
            ++frames;
            if (benchmark) {
                const auto t2 = std::chrono::steady_clock::now();
                frameMs.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
                updateMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                renderMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            }
            if (game.WantsQuit()) running = false;
            if (maxFrames >= 0 && frames >= maxFrames) running = false;
            if (o.seconds && std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >= *o.seconds)
                running = false;
            if (background) SDL_Delay(30); // nothing moves: spare the battery
        }
        if (play) {
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            if (!play->Finish(wall, error)) {
                std::fprintf(stderr, "zanthor: %s\n", error.c_str());
                rc = 1;
            }
        }
        game.OnQuit();
        if (benchmark) {
            int dw = 0, dh = 0;
            SDL_GL_GetDrawableSize(win.window, &dw, &dh);
            const double median = Percentile(frameMs, 0.5), p99 = Percentile(frameMs, 0.99);
            std::printf("benchmark: %lld frames at %dx%d: median %.2f ms, 99th percentile %.2f ms (%.0f fps median); "
                        "%d draw calls, %d instances, %d UI quads in the last frame; "
                        "game update median %.2f ms, p99 %.2f ms; drawing median %.2f ms, p99 %.2f ms; "
                        "after %lld warm-up frames; %s\n",
                        frames, dw, dh, median, p99, median > 0 ? 1000.0 / median : 0.0, renderer.stats().drawCalls,
                        renderer.stats().instances, renderer.stats().uiQuads, Percentile(updateMs, 0.5),
                        Percentile(updateMs, 0.99), Percentile(renderMs, 0.5), Percentile(renderMs, 0.99), warmupFrames,
                        rendererName.c_str());
            std::fflush(stdout);
        }
        if (!o.screenshot.empty() && !renderer.Screenshot(o.screenshot)) rc = 1;
        engine.audio().SetOutput(nullptr);
        engine.SetRenderer(nullptr);
    }
    return rc;
}
} // namespace

int RunWindowed(const AppOptions& o) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0"); // a mouse is a mouse; fingers are fingers
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "zanthor: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    const int rc = RunInWindow(o);
    SDL_Quit();
    return rc;
}
