// The windowed loop: an SDL2 window with an OpenGL 3.3 core context, the real clock driving
// the same Game object the headless loop runs, SDL input and audio. Going to the background
// (focus lost, minimized) pauses the game's frames and the sound, as a phone app would.
// In three parts: the window (app/sdl/GlWindow), the frame loop (WindowedRun below) and the
// benchmark's report (app/FrameTimes).
#include <SDL.h>
#include <epoxy/gl.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "persistence/SaveHealth.h"
#include "app/Autoplay.h"
#include "app/FrameTimes.h"
#include "app/Game.h"
#include "app/SettingsFile.h"
#include "app/InputRecord.h"
#include "app/LayoutTour.h"
#include "app/LoadingAhead.h"
#include "app/MemoryTrace.h"
#include "app/Run.h"
#include "app/sdl/GlWindow.h"
#include "app/sdl/SdlInput.h"
#include "audio/SdlAudio.h"
#include "core/state/Modules.h"
#include "core/state/Settings.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FramePacer.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "engine/physics/Physics.h"
#include "render/GlRenderer.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"

namespace {
using Steady = std::chrono::steady_clock;

double Seconds(Steady::time_point from) { return std::chrono::duration<double>(Steady::now() - from).count(); }

// When the process began (static start-up runs before main), for the time to the menu.
const Steady::time_point g_processStart = Steady::now();

double Ms(Steady::time_point a, Steady::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Everything that lives inside SDL's lifetime. Members are destroyed in reverse order: the
// game before its engine, the renderer before its GL context.
class WindowedRun {
public:
    explicit WindowedRun(const AppOptions& o)
        : o_(o), benchmark_(o.benchmarkFrames.has_value()),
          session_(o.autoplay || !o.record.empty() || !o.replay.empty() || !o.report.empty()),
          touring_(!o.layoutTour.empty()),
          sim_(static_cast<int64_t>(steady_.UnixTime())),
          maxFrames_(benchmark_ ? *o.benchmarkFrames : (o.frames ? *o.frames : -1)) {}

    int Run() {
        if (int rc = Open()) return rc;
        started_ = Steady::now();
        while (running_) Frame();
        return Finish();
    }

private:
    // The window, the renderer, the clock, the engine and the game; nonzero on failure.
    int Open() {
        if (!window_.Open("Zanthor Squad Run", o_.width, o_.height, o_.fullscreen)) {
            std::fprintf(stderr, "zanthor: cannot open an OpenGL 3.3 window: %s\n", SDL_GetError());
            return 1;
        }
        ZS_LOG_INFO("render: OpenGL %s on %s", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                    window_.rendererName().c_str());
        SDL_GL_SetSwapInterval(o_.vsync && !benchmark_ ? 1 : 0);
        if (o_.windowX || o_.windowY) window_.SetPosition(o_.windowX, o_.windowY);
        double cap = o_.frameCap;
        if (cap < 0) cap = window_.DisplayRate(); // "display": the display's own rate
        pacer_.SetRate(cap);

        if (!renderer_.Init(GameSettings::Get().ResolvedContentDir())) {
            std::fprintf(stderr, "zanthor: the OpenGL renderer could not start (see the log above)\n");
            return 1;
        }

        // A bot run, a record, a replay or a report plays on a simulated clock stepped one
        // 60th of a second per drawn frame, so what is recorded replays frame for frame.
        so_ = o_;
        if (std::string outError; !PlaySession::CheckOutputs(o_, outError)) {
            std::fprintf(stderr, "zanthor: %s\n", outError.c_str());
            return 1;
        }
        if (session_) {
            std::string prepError;
            if (!PlaySession::Prepare(so_, sim_.UnixTime(), simFrame_, prepError)) {
                std::fprintf(stderr, "zanthor: %s\n", prepError.c_str());
                return 1;
            }
            if (const InputReplay* replay = PlaySession::ActiveReplay()) {
                sim_.SetUnixTime(replay->unixStart);
                simFrame_ = replay->frameDt;
            }
        }
        replaying_ = PlaySession::ActiveReplay() != nullptr;
        // The layout tour plays on the simulated clock too: the same screens every time.
        zs::IClock* clock = session_ || touring_ ? static_cast<zs::IClock*>(&sim_) : static_cast<zs::IClock*>(&steady_);
        engine_ = std::make_unique<zs::Engine>(clock, so_.seed);
        engine_->SetRenderer(&renderer_);
        audio_ = std::make_unique<zs::SdlAudio>();
        if (audio_->Open(o_.audioDevice)) engine_->audio().SetOutput(&audio_->mixer());
        input_ = std::make_unique<zs::app::SdlInput>();
        input_->SetControls(o_.controls);
        engine_->input().SetControls(o_.controls); // the hints and the dialog's remapping see them too
        input_->pauseOnPadLoss = [] { return GameSettings::Get().pauseOnPadLoss; };
        Resize();

        game_ = std::make_unique<Game>(*engine_, so_);
        // The browser gets a checked address as its one argument (SDL starts it without a shell).
        game_->urlOpener = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
        if (!session_ && !benchmark_)
            game_->desktopSettingSaver = [](const std::string& key, const std::string& value) {
                std::string why;
                if (SaveSettingsValue(SettingsFilePath(), key, value, why)) return true;
                ZS_LOG_WARN("settings: %s", why.c_str());
                return false;
            };
        std::string error;
        if (!game_->Start(error)) {
            std::fprintf(stderr, "zanthor: %s\n", error.c_str());
            return 1;
        }
        if (session_) {
            play_ = std::make_unique<PlaySession>(so_);
            if (!play_->Begin(*game_, error)) {
                std::fprintf(stderr, "zanthor: %s\n", error.c_str());
                return 1;
            }
        }
        if (touring_) tour_ = std::make_unique<LayoutTour>(*engine_, renderer_, o_.layoutTour, o_.tourWidth, o_.tourHeight);
        measuring_ = !benchmark_;
        if (benchmark_) times_.Reserve(static_cast<size_t>(maxFrames_));
        fullscreen_ = o_.fullscreen;
        return 0;
    }

    void Resize() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        window_.WindowSize(ww, wh);
        window_.DrawableSize(dw, dh);
        input_->SetSizes(ww, wh, dw, dh);
        renderer_.SetViewport(dw, dh);
        engine_->ui().SetScreenSize(dw, dh);
        engine_->input().SetScreenSize(dw, dh);
        zs::InputEvent e;
        e.type = zs::InputEvent::Type::Resize;
        e.x = static_cast<float>(dw);
        e.y = static_cast<float>(dh);
        engine_->input().Push(e);
    }

    void PollEvents() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) {
                running_ = false;
            } else if (ev.type == SDL_WINDOWEVENT) {
                const auto we = ev.window.event;
                if (we == SDL_WINDOWEVENT_SIZE_CHANGED) Resize();
                const bool away = we == SDL_WINDOWEVENT_FOCUS_LOST || we == SDL_WINDOWEVENT_MINIMIZED;
                const bool back = we == SDL_WINDOWEVENT_FOCUS_GAINED || we == SDL_WINDOWEVENT_RESTORED;
                if (away && !background_ && !benchmark_) {
                    background_ = true;
                    input_->ReleaseAll(engine_->input());
                    game_->Frame(); // one last frame delivers the release before the pause
                    audio_->SetPaused(true);
                    game_->OnBackground();
                } else if (back && background_) {
                    background_ = false;
                    audio_->SetPaused(false);
                }
            } else if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
                fullscreen_ = !fullscreen_;
                window_.SetFullscreen(fullscreen_);
                Resize();
            } else if (!background_ && !replaying_) {
                // A replay plays only what it recorded.
                input_->Translate(ev, engine_->input());
            }
        }
    }

    // The game's step: on the simulated clock for a session, on the real one otherwise.
    void StepGame() {
        input_->BeginFrame(engine_->input());
        if (tour_) return TourFrame();
        if (!play_) return game_->Frame();
        play_->BeforeFrame();
        sim_.Advance(simFrame_);
        game_->Frame();
        play_->AfterFrame();
        if (play_->Done()) running_ = false;
    }

    // A frame of the layout tour: the game, then the tour (which may resize the window).
    void TourFrame() {
        sim_.Advance(simFrame_);
        game_->Frame();
        tour_->AfterFrame();
        if (int w = 0, h = 0; tour_->TakeResize(w, h)) {
            window_.SetSize(w, h);
            SDL_PumpEvents(); // the size-changed event comes back through PollEvents
        }
        if (tour_->Done()) running_ = false;
    }

    void Frame() {
        const auto t0 = Steady::now();
        PollEvents();
        if (!background_) {
            StepGame();
            // Until the menu opens, more loading frames before this one is shown.
            auto advance = [this] {
                if (!play_) steady_.Advance(loading::kFrameSeconds); // a session's clock moves in StepGame
            };
            loading::StepAhead(*game_, t0, advance, [this] { StepGame(); }, [this] { return running_; });
            if (game_->MainSceneOpen() && menuAfter_ < 0) menuAfter_ = Seconds(g_processStart);
            if (menuAfter_ >= 0) GiveBackFreedMemory();
        }
        const auto t1 = Steady::now();
        // Keep a copy for the screenshot: of the final frame when the run has a length,
        // of every frame when only closing the window ends it.
        renderer_.SetKeepFrames(!o_.screenshot.empty() && (maxFrames_ < 0 || !measuring_ || frames_ + 1 >= maxFrames_));
        // The tour draws its own frames when it captures: between them a frame now and then
        // keeps the window alive (a software renderer is slow at the large sizes).
        const bool drawn = !tour_ || frames_ % 30 == 0;
        if (drawn) renderer_.Render(*engine_);
        if (o_.heroView && drawn) CheckHeroView();
        if (benchmark_) glFinish();
        window_.Swap();
        if (trace_.on()) trace_.Frame(play_ || touring_ ? sim_.Seconds() : steady_.Seconds(), Seconds(g_processStart));
        if (benchmark_ && !measuring_) {
            // Warm-up: the game loads its pools over its first frames; measure the scene,
            // not the loading (at most 15 s of waiting for something 3D to show).
            ++warmupFrames_;
            measuring_ = renderer_.stats().instances > 0 || Seconds(started_) > 15.0;
            if (game_->WantsQuit()) running_ = false;
            return;
        }
        ++frames_;
        if (benchmark_) {
            const auto t2 = Steady::now();
            times_.Add(Ms(t0, t2), Ms(t0, t1), Ms(t1, t2));
        }
        if (game_->WantsQuit()) running_ = false;
        if (maxFrames_ >= 0 && frames_ >= maxFrames_) running_ = false;
        if (o_.seconds && Seconds(started_) >= *o_.seconds) running_ = false;
        if (background_) SDL_Delay(30); // nothing moves: spare the battery
        else if (!benchmark_ || pacer_.period() > 0) HoldFrameCap();
        // A capped benchmark measures the pace itself: start to start of the shown frames.
        if (benchmark_ && pacer_.period() > 0) {
            const auto now = Steady::now();
            if (paceFrom_ != Steady::time_point{}) paceMs_.push_back(Ms(paceFrom_, now));
            paceFrom_ = now;
        }
    }

    // --hero-view: whether anything opaque stands between the camera and the middle of the
    // hero's body in the frame just drawn. Counted over every run frame, and apart over the
    // frames where the hero or the camera is under a roof (a tunnel or a bridge).
    bool RoofOver(zs::Vec3 at) const {
        at.y = 0.5f; // from the road, so a point inside a roof still finds it
        zs::RaycastHit hit;
        return engine_->physics().Raycast(at, zs::Vec3(0, 1, 0), hit, 100.0f, zs::Layers::Bit(zs::Layers::Roof));
    }
    void CheckHeroView() {
        zs::GameObject* hero = Modules::mainCharacter;
        if (Modules::statusGame != StatusGame::play || !hero) {
            view_.wasUnder = false;
            return;
        }
        zs::Vec3 body = hero->position() + zs::Vec3(0.0f, 1.0f, 0.0f);
        if (auto* hc = hero->GetComponent<HeroController>(); hc && hc->myCollider) body = hc->myCollider->position();
        // A rolling hero's collider sinks to its feet, inside the curled body, whose surface
        // along a steep view line then lies further in front than the slack: look at the body's
        // middle as it stands instead.
        body.y = std::max(body.y, hero->position().y + 1.0f);
        const zs::render::GlRenderer::PointView seen = renderer_.ViewOfPoint(body);
        // The hero's own back (and the board it carries there) lies about a unit nearer.
        constexpr float kBodySlack = 2.0f;
        const bool hidden = !seen.onScreen || seen.nearest < seen.distance - kBodySlack;
        const CameraController* cam = CameraController::Find(*engine_);
        const zs::Vec3 eye = cam ? cam->gameObject()->position() : body;
        const bool under = RoofOver(hero->position()) || (cam && RoofOver(eye));
        // An obstacle or a train just passed may stand in the way for a moment, as it
        // would for any camera behind the hero; that is told apart from the structures.
        bool obstacle = false;
        if (hidden && cam) {
            engine_->physics().SyncTransforms(); // where the frame drew them (each step syncs first anyway)
            zs::RaycastHit hit;
            const zs::Vec3 to = body - eye;
            const float length = glm::length(to);
            obstacle = length > 1.0f &&
                       engine_->physics().Raycast(eye, to / length, hit, length - 1.0f,
                                                  zs::Layers::Bit(zs::Layers::Barrier) | zs::Layers::Bit(zs::Layers::Terrain));
        }
        const long long frame = frames_ + 1; // as --frames counts: `--frames N --screenshot` shows it
        ++view_.frames;
        view_.hidden += hidden;
        view_.behindObstacle += obstacle;
        if (under) {
            ++view_.underFrames;
            view_.passages += !view_.wasUnder;
            if (hidden && !obstacle && view_.hiddenUnder++ < 20) view_.hiddenFrames += " " + std::to_string(frame);
        }
        view_.wasUnder = under;
    }
    void PrintHeroView() const {
        std::printf("hero view: %lld run frames, hidden in %lld (%lld behind an obstacle); under roofs %lld frames in %d "
                    "passages, hidden by something else in %lld%s%s\n",
                    view_.frames, view_.hidden, view_.behindObstacle, view_.underFrames, view_.passages, view_.hiddenUnder,
                    view_.hiddenFrames.empty() ? "" : " (frames", view_.hiddenFrames.empty() ? "" : (view_.hiddenFrames + ")").c_str());
        std::fflush(stdout);
    }

    // What the game freed (pages closed, a run's pieces, start-up's scratch) stays in the
    // heap's pages until handed back: at the end of every run and every ten seconds outside
    // runs, never in play, since handing it back takes up to a millisecond. Over ten
    // minutes of menus and runs the process then peaks about 1.5 MB lower.
    void GiveBackFreedMemory() {
        constexpr int kEveryFrames = 600;
        const bool playing = Modules::statusGame == StatusGame::play;
        if (!playing && (wasPlaying_ || ++sinceTrim_ >= kEveryFrames)) {
#ifdef __GLIBC__
            malloc_trim(0);
#endif
            sinceTrim_ = 0;
        }
        wasPlaying_ = playing;
    }

    // The frame cap without vsync: sleep to a millisecond of the deadline, then spin.
    void HoldFrameCap() {
        if (pacer_.period() <= 0) return;
        const double wait = pacer_.Wait(Seconds(g_processStart));
        zs::SleepUntil(Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(wait)));
    }

    int Finish() {
        int rc = 0;
        if (play_) {
            std::string error;
            if (!play_->Finish(Seconds(started_), error)) {
                std::fprintf(stderr, "zanthor: %s\n", error.c_str());
                rc = 1;
            }
        }
        game_->OnQuit();
        if (o_.heroView) PrintHeroView();
        if (SaveHealth::LastFailed()) {
            std::fprintf(stderr, "zanthor: the last save failed; progress since the previous good save is lost\n");
            rc = 1;
        }
        if (benchmark_) {
            LastFrame last;
            window_.DrawableSize(last.width, last.height);
            last.drawCalls = renderer_.stats().drawCalls;
            last.instances = renderer_.stats().instances;
            last.uiQuads = renderer_.stats().uiQuads;
            last.uiDrawCalls = renderer_.stats().uiDrawCalls;
            last.menuSeconds = menuAfter_;
            std::fputs(BenchmarkLine(times_, frames_, warmupFrames_, last, window_.rendererName()).c_str(), stdout);
            if (!paceMs_.empty())
                std::printf("framecap: cap %.0f fps, frame to frame median %.3f ms, 95th percentile %.3f ms over %zu frames\n",
                            1.0 / pacer_.period(), Percentile(paceMs_, 0.5), Percentile(paceMs_, 0.95), paceMs_.size());
            std::fflush(stdout);
        }
        if (!o_.screenshot.empty() && !renderer_.Screenshot(o_.screenshot)) rc = 1;
        if (tour_ && !tour_->error().empty()) {
            std::fprintf(stderr, "zanthor: layout tour: %s\n", tour_->error().c_str());
            rc = 1;
        }
        engine_->audio().SetOutput(nullptr);
        engine_->SetRenderer(nullptr);
        return rc;
    }

    const AppOptions& o_;
    AppOptions so_;
    const bool benchmark_, session_, touring_;
    zs::app::GlWindow window_;
    zs::render::GlRenderer renderer_;
    AheadClock steady_;
    zs::SimClock sim_;
    double simFrame_ = 1.0 / 60.0;
    bool replaying_ = false;
    std::unique_ptr<zs::Engine> engine_;
    std::unique_ptr<zs::SdlAudio> audio_;
    std::unique_ptr<zs::app::SdlInput> input_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<PlaySession> play_;
    std::unique_ptr<LayoutTour> tour_;

    const long long maxFrames_;
    FrameTimes times_;
    MemoryTrace trace_; // ZANTHOR_MEMORY_TRACE=FILE: what the process holds, every 30 s of game
    zs::FramePacer pacer_;
    std::vector<double> paceMs_; // a capped benchmark's frame-to-frame times
    Steady::time_point paceFrom_{};
    bool measuring_ = true, background_ = false, running_ = true, fullscreen_ = false, wasPlaying_ = false;
    int sinceTrim_ = 0;
    long long frames_ = 0, warmupFrames_ = 0;
    double menuAfter_ = -1.0; // seconds from the process start to the first menu frame
    struct HeroViewCount {
        long long frames = 0, hidden = 0, behindObstacle = 0, underFrames = 0, hiddenUnder = 0;
        int passages = 0;
        bool wasUnder = false;
        std::string hiddenFrames; // the first few of those hidden under roofs
    } view_;
    Steady::time_point started_;
};
} // namespace

int RunWindowed(const AppOptions& o) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0"); // a mouse is a mouse; fingers are fingers
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "zanthor: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads SDL_GAMECONTROLLERCONFIG itself; the player's own file adds to it.
    zs::app::SdlInput::LoadControllerDb(ControllerDbPath());
    int rc = 0;
    {
        WindowedRun run(o);
        rc = run.Run();
    }
    SDL_Quit();
    return rc;
}
