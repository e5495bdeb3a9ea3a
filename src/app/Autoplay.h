// The bot player and the session around it.
//
// Autoplay plays like a person at the screen: it taps buttons where they are drawn and
// swipes on the run's touch area, through the engine's input queue only. It looks at what
// the screen shows (which panels and buttons are up, the tutorial hint, the board count),
// the hero's position, and the obstacles on the track blocks ahead of the hero with their
// world bounds, as a player sees them coming. It never calls game code.
//
// PlaySession puts together what a loop needs for bot runs, records and replays: the input
// record or replay, the bot, the run report and the stop after N finished runs. The
// headless loop and the window loop both drive it:
//   PlaySession::Prepare(options)      before the engine is made (replay: seed, saves)
//   session.Begin(game)                after Game::Start
//   each frame: session.BeforeFrame(); game.Frame(); session.AfterFrame();
//   stop when session.Done(); then session.Finish(wallSeconds) before Game::OnQuit.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/physics/Transforms.h"

namespace zs {
class Collider;
class Engine;
class GameObject;
} // namespace zs
class BarrierInformation;
class ItemInformation;
class Game;
class InputRecorder;
class InputReplay;

class Autoplay {
public:
    struct Options {
        bool steer = true;       // false: menus and run starts only (a no-input run)
        bool reviveKeys = false; // pay keys for the revive offer instead of declining it
        bool reviveVideo = false; // revive by video instead of declining (and double coins by video)
        bool revivePack = false;  // buy the offer's key pack (confirming the test purchase), then pay keys
        bool visitMenus = false;  // before the first run: open each menu button's page, close it by back
        int reactionFrames = 0;   // what the bot sees is this many frames old; its moves come this late
    };
    Autoplay(zs::Engine& engine, Options options);
    // After a frame: looks at the screen and queues the input of the next frames.
    void Login(); // the login page, before the main page exists
    void Step();
    // The first shown object of this name under a shown canvas, in the roots' order, as the
    // bot finds it on the screen as it is now.
    zs::GameObject* Seen(const char* name) {
        canvasesFresh_ = false;
        return FindVisible(name);
    }

    // What the bot saw of one obstacle ahead (world units, the hero at z = 0).
    enum class Kind { Jump, Roll, Block, Slow, Ramp };
    struct Obstacle {
        int lane = 0;
        float z0 = 0, z1 = 0; // near and far end
        float y0 = 0, y1 = 0;
        float speed = 0;      // closing speed, units per second
        Kind kind = Kind::Block;
        bool tracked = false; // seen last frame too: its speed is measured
    };
    const std::vector<Obstacle>& seen() const { return obstacles_; }
    int swipes() const { return swipes_; }
    int taps() const { return taps_; }
    int menusVisited() const { return visited_; }
    // The tour's last stop: back on the bare menu, "Yes" to the exit question, then the
    // exit page's install and cancel (4 once done).
    int exitTourStep() const { return exitTour_; }

private:
    struct Pending {
        uint64_t frame;
        zs::InputEvent event;
    };
    void Queue(int framesAhead, zs::InputEvent::Type type, zs::Vec2 p);
    int moveDelay_ = 0;                           // frames added to a steering move's input
    std::deque<std::vector<Obstacle>> history_;   // what was seen, newest last (reaction time)
    void FlushDue();
    bool Busy() const { return !pending_.empty(); }
    void Tap(zs::Vec2 p);
    bool TapButton(const char* name);
    void Swipe(int dx, int dy);
    void DoubleTap();
    void BackKey();
    bool VisitMenus(); // true while it is visiting

    // What a shown block holds that the bot may have to go around, gathered once per shape
    // of the block (its tree version): the pieces in the order a depth-first look meets them.
    struct Piece {
        zs::GameObject* object;
        const BarrierInformation* barrier;
        const ItemInformation* item; // only when there is no barrier
        uint32_t firstCollider, colliderCount;
        uint32_t memo; // its place in the view's memos (barriers the bot measures), or kNoMemo
    };
    // What one direct child of a block gave to its view, with the child's tree version then:
    // while that holds, a regathering copies the child's pieces instead of walking them.
    struct Span {
        uint64_t object = 0; // its id
        uint64_t version = 0;
        uint32_t firstPiece = 0, pieceCount = 0, firstCollider = 0, colliderCount = 0;
    };
    struct BlockView {
        uint64_t id = 0;
        uint64_t version = 0;
        std::vector<Piece> pieces;
        std::vector<const zs::Collider*> colliders;
        std::vector<zs::phys::LinearMemo> memos; // per measured piece: its transform sums kept
        std::vector<Span> spans; // per direct child of the block, in the order gathered
    };
    // Gathers the pieces of `root`'s subtree, `root` first, into the scratch lists.
    void GatherPieces(zs::GameObject* root, bool withChildren, uint32_t& measured);
    std::vector<Piece> scratchPieces_;
    std::vector<const zs::Collider*> scratchColliders_;
    std::vector<Span> scratchSpans_;
    static constexpr uint32_t kNoMemo = UINT32_MAX;
    BlockView& ViewOf(zs::GameObject* block);
    void WarmViews();
    bool viewsWarm_ = false;

    // Where a name was found under each root (by its place among the roots), kept while the
    // root's tree keeps its version (objects are named when they are made, in that frame).
    struct RootHit {
        uint64_t root = 0;
        uint64_t version = 0;
        zs::GameObject* hit = nullptr;
    };
    struct Sought {
        const char* name;
        std::vector<RootHit> roots;
        // What the shown canvases held of it when they were last as they are now (the same
        // roots at the same places with the same versions): its finds, in the canvases' order.
        static constexpr size_t kFindRoom = 6;
        uint64_t epoch = 0; // canvasesEpoch_ of the finds; 0: none kept
        uint8_t finds = 0;
        zs::GameObject* found[kFindRoom] = {};
    };
    // Whether the root at each place is a canvas, kept the same way.
    struct RootKind {
        uint64_t root = 0;
        uint64_t version = 0;
        bool canvas = false;
    };
    // The roots that are shown canvases, in the roots' order, with their place: gathered
    // once per look (the screen does not change while the bot looks at it).
    struct ShownCanvas {
        zs::GameObject* root;
        size_t place;
    };
    void GatherCanvases();
    Sought& SoughtOf(const char* name);
    zs::GameObject* FindVisible(const char* name);
    bool Hittable(zs::GameObject* obj, zs::Vec2& at) const;
    bool Menus();
    void Steer();
    void Look();
    bool Tutorial();

    zs::Engine& engine_;
    Options options_;
    bool doubledCoins_ = false;
    bool packBought_ = false;
    int visited_ = 0;
    uint64_t menuSince_ = 0; // frame the menu's play area was first seen up
    bool visitOpen_ = false;
    bool closeSettings_ = false; // the controls page closed: the settings under it go next
    int exitTour_ = 0; // 0 not yet, 1 asked, 2 on the exit page, 3 installed, 4 back on the menu
    std::vector<Pending> pending_;
    std::vector<Obstacle> obstacles_;
    // Pick-ups worth a lane change: balloons, bonus-road launchers, bonus boxes (lane, depth).
    std::vector<std::pair<int, float>> wanted_;
    std::vector<std::pair<uint64_t, float>> lastZ_, nextZ_; // object id, near end last frame
    std::vector<zs::GameObject*> scratch_;
    std::vector<BlockView> blockViews_;
    std::vector<Sought> sought_;
    // The names asked for are literals: the same text usually comes at the same address, so
    // a table by address finds its entry without comparing text (misses fall back to text).
    static constexpr size_t kNameSlots = 256;
    std::pair<const char*, uint32_t> soughtByAddress_[kNameSlots] = {};
    std::vector<RootKind> rootKinds_;
    std::vector<ShownCanvas> canvases_;
    bool canvasesFresh_ = false;
    // Moves on whenever the shown canvases differ from the last gathering (a root shown or
    // hidden, or one whose tree changed); kept finds of other epochs are looked for again.
    struct CanvasKey {
        uint64_t root, version;
        size_t place;
        bool operator==(const CanvasKey&) const = default;
    };
    std::vector<CanvasKey> canvasKeys_;
    uint64_t canvasesEpoch_ = 1;
    // Block id → place in blockViews_, sorted by id.
    std::vector<std::pair<uint64_t, uint32_t>> viewIndex_;
    // The view last found for a block id, by a few bits of the id (ids are never reused).
    static constexpr size_t kViewSlots = 256;
    std::pair<uint64_t, uint32_t> viewSlots_[kViewSlots] = {};
    std::vector<std::vector<RootHit>> spareRoots_;
    uint64_t lastActionFrame_ = 0;
    uint64_t lastMenuFrame_ = 0;
    uint64_t lastBoardFrame_ = 0;
    uint64_t reviveSeenFrame_ = 0;
    float groundY_ = 0.0f;
    float lastHeroY_ = 0.0f;
    float streamSpeed_ = 20.0f;
    int targetLane_ = 0;
    int boardsOwned_ = 0;
    bool swipeSide_ = false;
    // After each run a tour of the missions pages: 1 the page, 2 the missions box, 3 the
    // challenge box, 0 done.
    int missionsTour_ = 0;
    int swipes_ = 0, taps_ = 0;
};

class PlaySession {
public:
    // Before the engine is made: a replay takes its seed and a copy of the recorded saves.
    // False with `error` when the record cannot be read.
    // A record is opened here, so that it holds the saves as they were before the start.
    static bool Prepare(AppOptions& options, int64_t unixStart, double frameDt, std::string& error);
    // The replay being played (null when none): its clock start and frame length.
    static const InputReplay* ActiveReplay();
    // --report and --screenshot name a place that may be written: outside the data folder,
    // and a file, a new path, a device or a pipe. False with `error` otherwise.
    static bool CheckOutputs(const AppOptions& options, std::string& error);
    explicit PlaySession(const AppOptions& options);
    ~PlaySession();
    // After Game::Start: starts recording, the bot or the replay.
    bool Begin(Game& game, std::string& error);
    void BeforeFrame();
    void AfterFrame();
    // Enough finished runs, or the replay's recorded end reached.
    bool Done() const;
    // Closes the record and writes the report. Returns false when the report could not be written.
    bool Finish(double wallSeconds, std::string& error);
    Autoplay* bot() { return bot_.get(); }

private:
    AppOptions options_;
    Game* game_ = nullptr;
    zs::Engine* engine_ = nullptr;
    std::unique_ptr<InputRecorder> recorder_;
    std::unique_ptr<Autoplay> bot_;
    uint64_t framesRun_ = 0;
    uint64_t doneAt_ = 0; // frame the last wanted run was banked (0: not yet)
    bool finished_ = false;
};
