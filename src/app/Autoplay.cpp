#include "app/Autoplay.h"

#include "localization/TextReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "app/Game.h"
#include "app/InputRecord.h"
#include "core/state/Modules.h"
#include "core/state/Settings.h"
#include "core/pages/StackManager.h"
#include "app/RunReport.h"
#include "runner/HeroController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "engine/physics/Physics.h"
#include "persistence/Files.h"
#include "runner/BarrierInformation.h"
#include "runner/ItemInformation.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

namespace {
using Type = zs::InputEvent::Type;
constexpr float kLane = 5.0f;         // lanes at x = -5, 0, 5
constexpr float kLookAhead = 140.0f;  // how far ahead the bot reads the track
constexpr float kHeroHalfDepth = 0.6f;
constexpr float kBodyHeight = 2.0f;   // the hero stands about this tall
constexpr float kSwipePixels = 140.0f; // well past the swipe threshold on any sensitivity

// Buttons that move the game on from a page, in the order they are tried (the intro and
// its gift page, a reward pop-up collected, the daily bonus claimed, a waiting spin spun).
// The bot finds a button by name in its canvas, so names are unique there.
const char* const kPageButtons[] = {"IntroContinue", "FreePromoCodeClaim", "ButtonCollect", "ButtonSpinCollect",
                                     "ButtonClaim", "ButtonSpin", "TapArea", "ButtonPlay", "TargetBG", "PlayArea"};
// Pop-ups over the results page that hide its buttons.
const char* const kPopupButtons[] = {"ButtonClose",         "RateClose",       "ShareClose",    "Get250Close",
                                     "ButtonSpinClose",     "ButtonBarRewardClaim", "ButtonMissionsClose",
                                     "SurpriseClaim",       "FreeHoverboardClose",  "OfferClose"};

bool Shown(const zs::GameObject* o) { return o && o->activeInHierarchy(); }
// The page buttons that start a run (the menu's play area, the results' play again).
bool StartsARun(const char* name) {
    for (const char* n : {"TapArea", "ButtonPlay", "TargetBG", "PlayArea"})
        if (std::strcmp(n, name) == 0) return true;
    return false;
}
// Frames the finger stays on a scratch card's cover (one stamp a frame, 50 open it).
constexpr int kScratchFrames = 60;
} // namespace

// ================================================================= bot: input

Autoplay::Autoplay(zs::Engine& engine, Options options) : engine_(engine), options_(options) {
    pending_.reserve(16);
    obstacles_.reserve(128);
    lastZ_.reserve(128);
    nextZ_.reserve(128);
    scratch_.reserve(256);
    wanted_.reserve(64);
    sought_.reserve(96); // every name the bot looks for, each found once
}

void Autoplay::Queue(int framesAhead, Type type, zs::Vec2 p) {
    zs::InputEvent e;
    e.type = type;
    e.x = p.x;
    e.y = p.y;
    pending_.push_back({engine_.time.frameCount + static_cast<uint64_t>(framesAhead + moveDelay_), e});
}

void Autoplay::FlushDue() {
    // Events for the frame the engine runs next go into its queue now.
    const uint64_t next = engine_.time.frameCount;
    size_t keep = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].frame <= next) engine_.input().Push(pending_[i].event);
        else pending_[keep++] = pending_[i];
    }
    pending_.resize(keep);
}

void Autoplay::Tap(zs::Vec2 p) {
    Queue(0, Type::PointerDown, p);
    Queue(1, Type::PointerUp, p);
    ++taps_;
    lastActionFrame_ = engine_.time.frameCount;
}

void Autoplay::Swipe(int dx, int dy) {
    const zs::Input& in = engine_.input();
    // Swipes start at alternating points, so two quick swipes are never read as a double tap.
    swipeSide_ = !swipeSide_;
    const zs::Vec2 start(in.screenWidth() * (swipeSide_ ? 0.35f : 0.65f), in.screenHeight() * 0.4f);
    const zs::Vec2 end = start + zs::Vec2(dx * kSwipePixels, dy * kSwipePixels);
    Queue(0, Type::PointerDown, start);
    Queue(0, Type::PointerMove, end);
    Queue(1, Type::PointerUp, end);
    ++swipes_;
    lastActionFrame_ = engine_.time.frameCount;
}

void Autoplay::DoubleTap() {
    const zs::Input& in = engine_.input();
    const zs::Vec2 p(in.screenWidth() * 0.5f, in.screenHeight() * 0.4f);
    Queue(0, Type::PointerDown, p);
    Queue(1, Type::PointerUp, p);
    Queue(4, Type::PointerDown, p);
    Queue(5, Type::PointerUp, p);
    lastActionFrame_ = engine_.time.frameCount + 5;
}

void Autoplay::BackKey() {
    zs::InputEvent e;
    e.type = Type::KeyDown;
    e.key = zs::Key::Back;
    pending_.push_back({engine_.time.frameCount, e});
    e.type = Type::KeyUp;
    pending_.push_back({engine_.time.frameCount + 1, e});
    lastActionFrame_ = engine_.time.frameCount;
}

// ================================================================= bot: what the screen shows

namespace {
constexpr size_t kRootRoom = 64; // room for the roots a run adds and takes away (timer panels, effects)
} // namespace

void Autoplay::GatherCanvases() {
    canvasesFresh_ = true;
    canvases_.clear();
    const auto& roots = engine_.roots();
    if (rootKinds_.size() < roots.size()) {
        if (rootKinds_.capacity() < roots.size()) rootKinds_.reserve(roots.size() + kRootRoom);
        rootKinds_.resize(roots.size());
    }
    if (canvases_.capacity() < roots.size()) canvases_.reserve(roots.size() + kRootRoom);
    for (size_t i = 0; i < roots.size(); ++i) {
        zs::GameObject* root = roots[i];
        if (!root->activeInHierarchy()) continue;
        RootKind& kind = rootKinds_[i]; // by place among the roots, checked by id
        if (kind.root != root->id() || kind.version != root->treeVersion()) {
            kind.root = root->id();
            kind.version = root->treeVersion();
            kind.canvas = root->GetComponent<zs::UiCanvas>() != nullptr;
        }
        if (kind.canvas) canvases_.push_back({root, i});
    }
    // The same canvases as last time, unchanged, hold the same finds.
    bool same = canvasKeys_.size() == canvases_.size();
    for (size_t k = 0; same && k < canvases_.size(); ++k)
        same = canvasKeys_[k] == CanvasKey{canvases_[k].root->id(), canvases_[k].root->treeVersion(), canvases_[k].place};
    if (!same) {
        ++canvasesEpoch_;
        if (canvasKeys_.capacity() < canvases_.capacity()) canvasKeys_.reserve(canvases_.capacity());
        canvasKeys_.clear();
        for (const ShownCanvas& c : canvases_) canvasKeys_.push_back({c.root->id(), c.root->treeVersion(), c.place});
    }
}

Autoplay::Sought& Autoplay::SoughtOf(const char* name) {
    const size_t mask = kNameSlots - 1;
    size_t slot = (reinterpret_cast<uintptr_t>(name) >> 3) * 0x9E3779B97F4A7C15ull >> 56 & mask;
    for (size_t probe = 0; probe < kNameSlots; ++probe, slot = (slot + 1) & mask) {
        const auto& entry = soughtByAddress_[slot];
        if (entry.first == name) return sought_[entry.second];
        if (!entry.first) break;
    }
    // Not met at this address: by its text, then remembered here (while the table has room).
    uint32_t index = 0;
    while (index < sought_.size() && std::strcmp(sought_[index].name, name) != 0) ++index;
    if (index == sought_.size()) {
        sought_.push_back(Sought{name, {}});
        if (!spareRoots_.empty()) { // room made on the loading frames
            sought_.back().roots = std::move(spareRoots_.back());
            spareRoots_.pop_back();
        }
    }
    if (!soughtByAddress_[slot].first && sought_.size() < kNameSlots / 2) soughtByAddress_[slot] = {name, index};
    return sought_[index];
}

zs::GameObject* Autoplay::FindVisible(const char* name) {
    Sought& sought = SoughtOf(name);
    if (!canvasesFresh_) GatherCanvases();
    if (sought.epoch == canvasesEpoch_) {
        // The first of the kept finds that shows, as the walk below would give it.
        for (uint8_t k = 0; k < sought.finds; ++k)
            if (Shown(sought.found[k])) return sought.found[k];
        return nullptr;
    }
    const auto& roots = engine_.roots();
    if (sought.roots.size() < roots.size()) {
        if (sought.roots.capacity() < roots.size()) sought.roots.reserve(roots.size() + kRootRoom);
        sought.roots.resize(roots.size());
    }
    // Every canvas is looked at (not only up to the first shown find), so the finds kept
    // are all there are.
    zs::GameObject* first = nullptr;
    bool kept = true;
    sought.finds = 0;
    for (const ShownCanvas& canvas : canvases_) {
        zs::GameObject* root = canvas.root;
        RootHit& at = sought.roots[canvas.place];
        if (at.root != root->id() || at.version != root->treeVersion()) {
            at.root = root->id();
            at.version = root->treeVersion();
            at.hit = root->FindDeep(name);
        }
        if (!at.hit) continue;
        if (sought.finds < Sought::kFindRoom) sought.found[sought.finds++] = at.hit;
        else kept = false; // too many to keep: looked for in full each time
        if (!first && Shown(at.hit)) first = at.hit;
    }
    sought.epoch = kept ? canvasesEpoch_ : 0;
    return first;
}

bool Autoplay::Hittable(zs::GameObject* obj, zs::Vec2& at) const {
    auto* button = obj ? obj->GetComponent<zs::UiButton>() : nullptr;
    if (!button || !button->interactable || !obj->activeInHierarchy()) return false;
    const zs::Vec2 c = engine_.ui().ScreenCenter(obj);
    const float w = static_cast<float>(engine_.ui().screenWidth());
    const float h = static_cast<float>(engine_.ui().screenHeight());
    // The centre first; then points spread over the screen, for a button mostly covered
    // (the shade around a dialog).
    const zs::Vec2 tries[] = {c, {w * 0.5f, h * 0.95f}, {w * 0.5f, h * 0.05f}, {w * 0.05f, h * 0.5f},
                              {w * 0.95f, h * 0.5f}, {w * 0.1f, h * 0.1f}, {w * 0.9f, h * 0.9f}};
    for (const zs::Vec2& p : tries) {
        zs::GameObject* hit = engine_.ui().HitTest(p, engine_.roots());
        for (zs::GameObject* o = hit; o; o = o->parent())
            if (o == obj) {
                at = p;
                return true;
            }
    }
    return false;
}

bool Autoplay::TapButton(const char* name) {
    zs::GameObject* o = FindVisible(name);
    zs::Vec2 at;
    if (!o || !Hittable(o, at)) return false;
    Tap(at);
    return true;
}

// The pages between runs: revive offer, first-win bonus, high score, results, menu, target.
// True while a page other than the run itself is up.
bool Autoplay::Menus() {
    zs::GameObject* revive = Modules::mesSaveMeBox;
    const uint64_t frame = engine_.time.frameCount;
    // The platform's pages lie over everything and take every touch: a sample ad is
    // watched to its end and closed, a store confirmation or an alert is declined.
    if (FindVisible("SampleAdPage")) {
        if (!Busy() && frame - lastMenuFrame_ > 30 && TapButton("SampleAdClose")) lastMenuFrame_ = frame;
        return true;
    }
    for (const char* page : {"StoreConfirm", "AlertDialog"})
        if (zs::GameObject* shown = FindVisible(page)) {
            const char* answer = page[0] == 'S' ? (options_.revivePack ? "StoreConfirmBuy" : "StoreConfirmCancel") : "AlertNo";
            // The exit question of the menu tour is answered "Yes", to reach the exit page.
            if (exitTour_ == 1 && page[0] == 'A') {
                zs::GameObject* text = shown->FindDeep("Text");
                auto* t = text ? text->GetComponent<zs::UiText>() : nullptr;
                if (t && t->text == Localization::TextReader::Localized("Do you want to exit?", Modules::indexLanguage))
                    answer = "AlertYes";
            }
            if (!Busy() && frame - lastMenuFrame_ > 30 && TapButton(answer)) {
                lastMenuFrame_ = frame;
                if (exitTour_ == 1) exitTour_ = std::string(answer) == "AlertYes" ? 2 : 4;
            }
            return true;
        }
    // The exit page: its install link once on the tour, then cancel (never exit: the bot
    // plays on).
    if (FindVisible("ExitPage")) {
        if (!Busy() && frame - lastMenuFrame_ > 30) {
            if (exitTour_ == 2 && TapButton("ExitPageInstall")) {
                exitTour_ = 3;
                ZS_LOG_INFO("bot: exit page: install");
            } else if (TapButton("ExitPageCancel")) {
                exitTour_ = 4;
                ZS_LOG_INFO("bot: exit page: cancel");
            }
            lastMenuFrame_ = frame;
        }
        return true;
    }
    // A scratch card (one won in the run holds the run): rub the cover until it opens,
    // then claim it.
    if (Shown(Modules::containScratchCard)) {
        if (Busy() || frame - lastMenuFrame_ < 20) return true;
        if (TapButton("ClaimBtn")) {
            lastMenuFrame_ = frame;
        } else if (zs::GameObject* cover = FindVisible("CouponCover")) {
            const zs::Vec2 c = engine_.ui().ScreenCenter(cover);
            Queue(0, Type::PointerDown, c);
            Queue(1, Type::PointerMove, c + zs::Vec2(12.0f, 4.0f));
            Queue(kScratchFrames, Type::PointerUp, c);
            lastMenuFrame_ = frame + kScratchFrames;
        }
        return true;
    }
    // Not enough keys for the revive: the bot buys no keys there.
    if (FindVisible("MessageBuyKeys")) {
        if (!Busy() && frame - lastMenuFrame_ > 30 && TapButton("BuyKeysCancel")) lastMenuFrame_ = frame;
        return true;
    }
    if (Shown(revive)) {
        if (reviveSeenFrame_ == 0) reviveSeenFrame_ = frame;
        // A moment to read the offer, as a person would.
        if (frame - reviveSeenFrame_ < 20 || Busy()) return true;
        // Video and pack once a run: the offer's key price still shows 1.
        zs::GameObject* price = revive->FindDeep("TextKey");
        const bool firstOffer = price && price->GetComponent<zs::UiText>() &&
                                price->GetComponent<zs::UiText>()->text == "1";
        // Buys the offer's key pack through the store, then pays the revive with keys.
        if (options_.revivePack && firstOffer && !packBought_) {
            if (frame - lastMenuFrame_ > 30 && TapButton("KeysPackBuy")) {
                lastMenuFrame_ = frame;
                packBought_ = true;
            }
            return true;
        }
        if ((options_.reviveKeys || options_.revivePack) && frame - reviveSeenFrame_ < 120) {
            if (frame - lastMenuFrame_ > 30 && TapButton("ButtonSaveMe")) lastMenuFrame_ = frame;
            return true;
        }
        if (options_.reviveVideo && firstOffer && frame - reviveSeenFrame_ < 60) {
            if (frame - lastMenuFrame_ > 30 && TapButton("ButShareVideo")) lastMenuFrame_ = frame;
            return true;
        }
        if (frame - lastMenuFrame_ > 30 && TapButton("PanelOutside")) lastMenuFrame_ = frame;
        return true;
    }
    reviveSeenFrame_ = 0;
    packBought_ = false;
    // The menu shows how many boards the player owns.
    if (zs::GameObject* boards = FindVisible("Boards"))
        if (zs::GameObject* n = boards->FindDeep("Number"))
            if (auto* t = n->GetComponent<zs::UiText>()) boardsOwned_ = std::atoi(t->text.c_str());
    // A reward pop-up (a completed challenge holds the run until it is claimed).
    if (Shown(Modules::dailyChallengePopup)) {
        if (!Busy() && frame - lastMenuFrame_ > 30 && TapButton("ButtonChallengeClaim")) lastMenuFrame_ = frame;
        return true;
    }
    zs::GameObject* playUi = FindVisible("ContainUIPlay");
    const bool menuUp = FindVisible("PlayArea") || FindVisible("TargetBG");
    const bool pageUp = Shown(Modules::containAchievement) || Shown(Modules::containHighScore) ||
                        Shown(Modules::containShopItem) || Shown(Modules::containHeroConstruct) ||
                        Shown(Modules::bonusFirstBox) || Shown(Modules::containOpenBox);
    if (playUi && !menuUp && !pageUp) {
        missionsTour_ = 1;
        return false;
    }
    if (Busy() || frame - lastMenuFrame_ < 30) return true;
    // A bot that revives by video also doubles its coins by video, once a results page.
    if (!Shown(Modules::containAchievement)) {
        doubledCoins_ = false;
    } else if (options_.reviveVideo && !doubledCoins_) {
        doubledCoins_ = true;
        if (TapButton("DoubleCoin")) {
            lastMenuFrame_ = frame;
            return true;
        }
    }
    // After each run a look at the missions page and both offer boxes, then back (claims
    // and offers are left as they are, so a bot's coins are the runs' own).
    if (FindVisible("ContainMissions")) {
        if (frame - lastMenuFrame_ < 90) return true;
        if (TapButton("ButtonBarRewardClaim") || TapButton("ButtonMissionsClose")) lastMenuFrame_ = frame;
        return true;
    }
    if (FindVisible("MessageMissions") || FindVisible("MessageChallenge")) {
        if (frame - lastMenuFrame_ < 90) return true;
        if (TapButton("ButtonClose")) lastMenuFrame_ = frame;
        return true;
    }
    // From the results page home, then the tour, then play.
    if (missionsTour_ && Shown(Modules::containAchievement) && FindVisible("ButtonPlay") && TapButton("ButtonHome")) {
        lastMenuFrame_ = frame;
        return true;
    }
    static const char* const kTour[] = {nullptr, "ButtonMissions", "ButtonMissionsBox", "ButtonChallenge"};
    if (missionsTour_ && FindVisible("PlayArea")) {
        const char* next = kTour[missionsTour_];
        missionsTour_ = (missionsTour_ + 1) % 4;
        if (TapButton(next)) {
            lastMenuFrame_ = frame;
            return true;
        }
    }
    // The menu settles first (the intro shows on its first frame).
    if (!FindVisible("PlayArea")) menuSince_ = 0;
    else if (menuSince_ == 0) menuSince_ = frame;
    const bool touring = visitOpen_ || (visited_ > 0 && FindVisible("PlayArea"));
    const bool pagesFirst = FindVisible("IntroPage") || FindVisible("FreePromoCodePage");
    if (options_.visitMenus && (touring || (menuSince_ && frame - menuSince_ > 30)) && !pagesFirst && VisitMenus()) {
        lastMenuFrame_ = frame;
        return true;
    }
    // A tour still to make: what covers the menu is cleared, but no run starts before it.
    const bool tourPending = options_.visitMenus && exitTour_ == 0;
    for (const char* name : kPageButtons)
        if (!(tourPending && StartsARun(name)) && TapButton(name)) {
            lastMenuFrame_ = frame;
            return true;
        }
    for (const char* name : kPopupButtons)
        if (TapButton(name)) {
            lastMenuFrame_ = frame;
            return true;
        }
    return true;
}

// ================================================================= bot: the track ahead

Autoplay::BlockView& Autoplay::ViewOf(zs::GameObject* block) {
    BlockView* view = nullptr;
    const uint64_t id = block->id();
    auto at = std::lower_bound(viewIndex_.begin(), viewIndex_.end(), std::make_pair(id, uint32_t{0}));
    if (at != viewIndex_.end() && at->first == id) {
        view = &blockViews_[at->second];
    } else {
        viewIndex_.insert(at, {id, static_cast<uint32_t>(blockViews_.size())});
        view = &blockViews_.emplace_back();
        view->id = id;
        view->version = block->treeVersion() + 1; // not yet gathered
    }
    if (view->version == block->treeVersion()) return *view;
    view->version = block->treeVersion();
    view->pieces.clear();
    view->colliders.clear();
    std::vector<zs::GameObject*>& stack = scratch_;
    stack.clear();
    stack.push_back(block);
    uint32_t measured = 0;
    while (!stack.empty()) {
        zs::GameObject* o = stack.back();
        stack.pop_back();
        for (zs::GameObject* ch : o->children()) stack.push_back(ch);
        const auto* info = o->GetComponent<BarrierInformation>();
        const auto* item = info ? nullptr : o->GetComponent<ItemInformation>();
        if (!info && !item) continue;
        Piece piece{o, info, item, static_cast<uint32_t>(view->colliders.size()), 0, kNoMemo};
        for (const auto& c : o->components())
            if (auto* col = zs::ComponentCast<const zs::Collider>(c.get())) {
                view->colliders.push_back(col);
                ++piece.colliderCount;
            }
        if (info && piece.colliderCount > 0) piece.memo = measured++;
        view->pieces.push_back(piece);
    }
    view->memos.resize(measured);
    return *view;
}

// Every block of the pool is gathered once the pool is full, on the loading frames, so the
// run never builds a view (or grows the list of them) the first time a block shows. Room is
// left for a block whose shape grows later (an item put in it).
void Autoplay::WarmViews() {
    if (viewsWarm_) return;
    const TerrainController* track = TerrainController::Instance;
    if (!track || !track->poolTerrains || !track->poolTerrains->Done()) return;
    viewsWarm_ = true;
    // Room for the names first looked for in a run (a dialog that shows only then).
    spareRoots_.resize(sought_.capacity() - sought_.size());
    for (auto& r : spareRoots_) r.reserve(engine_.roots().size() + kRootRoom);
    std::size_t blocks = 0;
    for (const ListUseTerrain& scene : track->poolTerrains->listUseTerrain) blocks += scene.listTerrain.size();
    blockViews_.reserve(blockViews_.size() + blocks);
    viewIndex_.reserve(blockViews_.size() + blocks);
    for (const ListUseTerrain& scene : track->poolTerrains->listUseTerrain)
        for (TerrainInformation* block : scene.listTerrain) {
            if (!block) continue;
            BlockView& view = ViewOf(block->gameObject());
            view.pieces.reserve(view.pieces.size() * 2 + 8);
            view.colliders.reserve(view.colliders.size() * 2 + 8);
            // Only barriers are measured, and a memo is about 460 bytes: room for the
            // measured ones to double, not one per piece (most pieces are coins).
            view.memos.reserve(view.memos.size() * 2 + 8);
        }
}

void Autoplay::Look() {
    obstacles_.clear();
    wanted_.clear();
    nextZ_.clear();
    const TerrainController* track = TerrainController::Instance;
    if (!track) return;
    const float dt = engine_.time.deltaTime;
    for (const TerrainInformation* block : track->listShowTerrain) {
        // Every obstacle of the block that is showing: its own colliders give its extent.
        BlockView& view = ViewOf(block->gameObject());
        for (const Piece& piece : view.pieces) {
            zs::GameObject* o = piece.object;
            if (!o->activeInHierarchy()) continue;
            const BarrierInformation* info = piece.barrier;
            const ItemInformation* item = piece.item;
            // Balloons, bonus-road launchers and bonus boxes are worth going for: the bot
            // steers into their lane when that lane stays open past them.
            if (item && (item->typeItem == TypeItems::roadBonus || item->typeItem == TypeItems::balloon ||
                         item->typeItem == TypeItems::boxBonus)) {
                const zs::Vec3 at = o->position();
                if (at.z > 1.0f && at.z < kLookAhead)
                    wanted_.emplace_back(std::clamp(static_cast<int>(std::lround(at.x / kLane)), -1, 1), at.z);
                continue;
            }
            if (!info || info->isWallLeft || info->isWallRight) continue;
            zs::Bounds b;
            bool any = false;
            zs::phys::Affine world; // the piece's, read at its first measured collider
            for (uint32_t k = 0; k < piece.colliderCount; ++k) {
                const zs::Collider* col = view.colliders[piece.firstCollider + k];
                if (col->isTrigger || !col->enabled()) continue;
                if (!any) world = view.memos[piece.memo].World(o);
                const zs::Bounds cb = zs::phys::ColliderBounds(col, world);
                if (!any) b = cb;
                else {
                    b.min = glm::min(b.min, cb.min);
                    b.max = glm::max(b.max, cb.max);
                }
                any = true;
            }
            if (!any || b.max.z < -3.0f || b.min.z > kLookAhead) continue;
            Obstacle ob;
            ob.z0 = b.min.z;
            ob.z1 = b.max.z;
            ob.y0 = b.min.y;
            ob.y1 = b.max.y;
            if (info->isWater) ob.kind = Kind::Jump;
            else if (info->neverDestroy) ob.kind = Kind::Ramp;
            else if (info->typeBarrier == TypeBarrier::slowSpeed) ob.kind = Kind::Slow;
            else ob.kind = Kind::Block; // sorted against the hero's height in Steer
            // Full-width pieces (water) stand in every lane.
            const float width = b.max.x - b.min.x;
            const int first = width > 8.0f ? -1 : static_cast<int>(std::lround((b.min.x + b.max.x) * 0.5f / kLane));
            const int last = width > 8.0f ? 1 : first;
            // Closing speed from the last frame's depth of the same object.
            float speed = streamSpeed_;
            const uint64_t id = o->id();
            auto it = std::lower_bound(lastZ_.begin(), lastZ_.end(), std::make_pair(id, -1e30f));
            bool tracked = false;
            if (it != lastZ_.end() && it->first == id && dt > 0.0f) {
                const float v = (it->second - ob.z0) / dt;
                if (v >= -1.0f && v < 200.0f) {
                    speed = std::max(v, 0.0f);
                    tracked = true;
                }
            }
            ob.tracked = tracked;
            nextZ_.emplace_back(id, ob.z0);
            ob.speed = speed;
            for (int lane = first; lane <= last; ++lane) {
                ob.lane = lane;
                obstacles_.push_back(ob);
            }
        }
    }
    std::sort(nextZ_.begin(), nextZ_.end());
    lastZ_.swap(nextZ_);
    std::sort(obstacles_.begin(), obstacles_.end(), [](const Obstacle& a, const Obstacle& b) {
        return a.z0 != b.z0 ? a.z0 < b.z0 : a.lane < b.lane;
    });
}

bool Autoplay::Tutorial() {
    zs::GameObject* panel = Modules::panelGameGuide;
    if (!Shown(panel)) return false;
    if (engine_.time.frameCount - lastActionFrame_ < 40 || Busy()) return true;
    // The guide's step says the swipe it waits for, whatever language its line is in.
    switch (Modules::stepGuide) {
    case 0: Swipe(-1, 0); break;
    case 1: Swipe(1, 0); break;
    case 2: Swipe(0, 1); break;
    case 3: Swipe(0, -1); break;
    default: break;
    }
    return true;
}

// ================================================================= bot: steering

void Autoplay::Steer() {
    zs::GameObject* hero = Modules::mainCharacter;
    if (!hero) return;
    const zs::Vec3 hp = hero->position();
    const uint64_t frame = engine_.time.frameCount;
    const float dt = std::max(engine_.time.deltaTime, 1e-4f);
    const float vy = (hp.y - lastHeroY_) / dt;
    lastHeroY_ = hp.y;
    const bool grounded = std::fabs(vy) < 0.5f;
    // Standing still in height is not standing on something: a jump hangs at its top, and
    // taken for the ground there it makes a bar ahead look like a barrier to jump. A player
    // sees whether the hero is on its feet.
    const auto* heroState = hero->GetComponent<HeroController>();
    const bool airborne = heroState && (!heroState->doneJumpHero || heroState->checkFalling);
    if (grounded && !airborne) groundY_ = hp.y;
    const float feet = groundY_;
    const int lane = std::clamp(static_cast<int>(std::lround(hp.x / kLane)), -1, 1);
    const bool shifting = std::fabs(hp.x - lane * kLane) > 0.3f;

    Look();
    // The stream's speed: the median of what the obstacles show is robust to moving trains.
    {
        float best = 1e9f;
        for (const Obstacle& o : obstacles_)
            if (o.tracked) best = std::min(best, o.speed);
        if (best < 1e8f) streamSpeed_ = best;
        // Nothing to measure it by (the bonus road has no obstacles): the track's own speed.
        else if (TerrainController::Instance) streamSpeed_ = TerrainController::Instance->SpeedNow();
    }
    // Arrival times need a moving world; a halted one is handled below.
    for (Obstacle& o : obstacles_) o.speed = std::max(o.speed, std::max(streamSpeed_, 1.0f));
    if (options_.reactionFrames > 0) {
        // A person's reaction: the track as it was a moment ago, and the move made a moment later.
        history_.push_back(obstacles_);
        while (history_.size() > static_cast<size_t>(options_.reactionFrames) + 1) history_.pop_front();
        obstacles_ = history_.front();
        // Anticipation: where the old sight puts each obstacle once the move lands, as a
        // player leads a moving thing. What appeared or changed since is not seen at all.
        const float lead = 2.0f * static_cast<float>(history_.size() - 1) * dt;
        for (Obstacle& o : obstacles_) {
            o.z0 -= o.speed * lead;
            o.z1 -= o.speed * lead;
        }
    }
    if (Busy()) return;
    moveDelay_ = options_.reactionFrames;
    struct ResetDelay {
        int& d;
        ~ResetDelay() { d = 0; }
    } resetDelay{moveDelay_};
    // The world stands still after running into a slow patch: any move sets it going again.
    if (streamSpeed_ < 2.0f) {
        if (frame - lastActionFrame_ > 20) Swipe(0, -1);
        return;
    }

    // What each obstacle asks of the hero at its height.
    auto need = [feet](const Obstacle& o) -> Kind {
        if (o.kind != Kind::Block) return o.kind;
        if (o.y1 <= feet + 0.3f) return Kind::Ramp;         // under the feet (a roof we are on)
        if (o.y0 >= feet + 1.5f) return Kind::Roll;         // a bar above the head
        if (o.y1 <= feet + 1.6f) return Kind::Jump;         // a low barrier
        return Kind::Block;
    };
    auto arrival = [](const Obstacle& o) { return (o.z0 - kHeroHalfDepth) / o.speed; };
    // Time until the lane is shut by something the hero can only go around, and whether it
    // is shut right now (something beside the hero).
    auto shutIn = [&](int l, float& until) {
        until = 1e9f;
        for (const Obstacle& o : obstacles_) {
            if (o.lane != l || o.z1 < -kHeroHalfDepth) continue;
            const Kind k = need(o);
            // A slow patch halts the run until the next move: worth going around too.
            if (k != Kind::Block && k != Kind::Slow) continue;
            until = std::min(until, arrival(o) + (k == Kind::Slow ? 0.3f : 0.0f));
        }
        return until;
    };
    float shut[3];
    for (int l = -1; l <= 1; ++l) shutIn(l, shut[l + 1]);
    auto occupiedNow = [&](int l) {
        for (const Obstacle& o : obstacles_) {
            if (o.lane != l || need(o) != Kind::Block) continue;
            // The hero is beside it, or will be before a lane change ends.
            if (o.z0 - kHeroHalfDepth < o.speed * 0.3f && o.z1 > -kHeroHalfDepth - 0.5f) return true;
        }
        return false;
    };

    const float reactTime = 0.55f;
    // The lane to be in: stay unless it shuts soon, then the open lane that stays open longest.
    if (!shifting) {
        const float here = shut[lane + 1];
        if (here < reactTime + 0.45f) {
            int best = lane;
            float bestTime = here;
            for (int d : {-1, 1, -2, 2}) {
                const int l = lane + d;
                if (l < -1 || l > 1) continue;
                if (occupiedNow(lane + (d > 0 ? 1 : -1))) continue; // the first step must be open
                if (std::abs(d) == 2 && shut[lane + (d > 0 ? 1 : -1) + 1] < 0.5f) continue;
                const float t = shut[l + 1] - (std::abs(d) == 2 ? 0.3f : 0.0f);
                if (t > bestTime + 0.05f) {
                    best = l;
                    bestTime = t;
                }
            }
            if (best != lane) {
                Swipe(best > lane ? 1 : -1, 0);
                return;
            }
            // Shut in on every side: a board takes the blow, when there is one to ride.
            if (here < 0.35f && boardsOwned_ > 0 && frame - lastBoardFrame_ > 60 * 12) {
                DoubleTap();
                lastBoardFrame_ = frame;
                --boardsOwned_;
                return;
            }
        }
    }

    // A balloon, launcher or bonus box ahead in a neighbouring lane that stays open until
    // well after it: go and take it.
    if (!shifting && shut[lane + 1] > reactTime + 0.45f) {
        float nearest = 1e9f;
        int want = lane;
        for (const auto& [l, z] : wanted_)
            if (z < nearest) {
                nearest = z;
                want = l;
            }
        if (want != lane && std::abs(want - lane) == 1 && !occupiedNow(want)) {
            const float t = nearest / std::max(streamSpeed_, 1.0f);
            if (shut[want + 1] > t + 0.6f) {
                Swipe(want > lane ? 1 : -1, 0);
                return;
            }
        }
    }

    // Jumps and rolls for what comes in the hero's own lane. A roll may end at the next
    // touch of the ground, so it starts late and is asked for again while the bar comes.
    if (frame - lastActionFrame_ < 4) return;
    for (const Obstacle& o : obstacles_) {
        if (o.lane != lane || o.z1 < -kHeroHalfDepth) continue;
        const Kind k = need(o);
        if (k == Kind::Ramp || k == Kind::Slow || k == Kind::Block) {
            if (k == Kind::Block) break; // the lane logic deals with it
            continue;
        }
        const float t = arrival(o);
        if (k == Kind::Jump) {
            if (t < 0.22f && grounded) Swipe(0, 1);
        } else if (k == Kind::Roll) {
            if (t < 0.15f && t > -0.05f) Swipe(0, -1);
        }
        break;
    }
    (void)targetLane_;
}

// ================================================================= bot: one step

// Each menu button once, its page closed again by the back key.
bool Autoplay::VisitMenus() {
    // The controls page opens from the settings: the settings stay open for it, and come
    // back when it closes, to be closed in turn.
    static const char* const kVisit[] = {"ButtonSetting", "ButtonControls", "ButtonAchievement", "ButtonProfile",
                                         "ButtonFreeCoins", "MenuOfferButton", "ButtonOnline", "ButtonWobblroz",
                                         "ButtonShareFacebook", "ButtonRanking"};
    constexpr int kCount = static_cast<int>(sizeof kVisit / sizeof kVisit[0]);
    if (closeSettings_) {
        if (!FindVisible("ButtonControls")) return true; // the settings are on their way back
        closeSettings_ = false;
        BackKey();
        return true;
    }
    if (visitOpen_ && std::string_view(kVisit[visited_]) == "ButtonSetting") {
        visitOpen_ = false;
        ++visited_;
        return true;
    }
    if (visitOpen_) {
        visitOpen_ = false;
        closeSettings_ = std::string_view(kVisit[visited_]) == "ButtonControls";
        // The results page (rankings) goes home by its own button; the others by back.
        if (!TapButton("ButtonHome")) BackKey();
        ZS_LOG_INFO("bot: closed %s (%zu back entries left)", kVisit[visited_], StackManager::Get().pages.size());
        ++visited_;
        return true;
    }
    while (visited_ < kCount) {
        if (TapButton(kVisit[visited_])) {
            ZS_LOG_INFO("bot: menu %s (frame %llu)", kVisit[visited_],
                        static_cast<unsigned long long>(engine_.time.frameCount));
            visitOpen_ = true;
            return true;
        }
        // Covered (a closing dialog, the day's calendar): the other buttons clear it first.
        if (FindVisible(kVisit[visited_])) return false;
        ++visited_; // not on this menu (hidden)
    }
    // Last, back on the bare menu asks whether to exit (the answer is given in Menus());
    // a popup still open is closed by back first.
    if (exitTour_ == 0) {
        const bool bare = StackManager::Get().pages.empty();
        if (bare) exitTour_ = 1;
        BackKey();
        if (bare) ZS_LOG_INFO("bot: back on the menu: the exit question");
        return true;
    }
    return false;
}

// The login page: both agreements ticked, then in as a guest.
void Autoplay::Login() {
    canvasesFresh_ = false;
    const uint64_t frame = engine_.time.frameCount;
    if (!FindVisible("LoginGuest") || Busy() || frame - lastMenuFrame_ < 20) return FlushDue();
    auto ticked = [this](const char* box) {
        zs::GameObject* b = FindVisible(box);
        return !b || Shown(b->Find("Check"));
    };
    for (const char* box : {"AgreePrivacy", "AgreeUser"})
        if (!ticked(box)) {
            if (TapButton(box)) lastMenuFrame_ = frame;
            return FlushDue();
        }
    if (TapButton("LoginGuest")) lastMenuFrame_ = frame;
    FlushDue();
}

void Autoplay::Step() {
    canvasesFresh_ = false;
    WarmViews();
    if (!Menus() && options_.steer) {
        // Boards owned show on the menu; ride one now and then.
        if (!Tutorial()) Steer();
    }
    FlushDue();
}

// ================================================================= session

namespace {
std::unique_ptr<InputReplay>& Replay() {
    static std::unique_ptr<InputReplay> r;
    return r;
}
std::unique_ptr<InputRecorder>& Recorder() {
    static std::unique_ptr<InputRecorder> r;
    return r;
}
} // namespace

const InputReplay* PlaySession::ActiveReplay() { return Replay().get(); }

bool PlaySession::CheckOutputs(const AppOptions& o, std::string& error) {
    // Outputs never go into the data folder: a report or a picture named GameData.dat
    // would replace the player's record.
    const std::string dataDir = zs::files::ResolveDataDir(o.dataDir);
    for (const auto& [flag, path] : {std::pair<const char*, const std::string*>{"--report", &o.report},
                                     {"--screenshot", &o.screenshot}}) {
        if (path->empty() || *path == "-") continue;
        if (!dataDir.empty() && zs::files::IsInside(*path, dataDir)) {
            error = std::string(flag) + " " + *path + " is inside the data folder " + dataDir + "; write it elsewhere";
            return false;
        }
        std::string why;
        if (zs::files::ClassifyOutput(*path, why) == zs::files::OutputKind::Refused) {
            error = std::string(flag) + " " + *path + ": " + why;
            return false;
        }
    }
    return true;
}

bool PlaySession::Prepare(AppOptions& o, int64_t unixStart, double frameDt, std::string& error) {
    if (!o.record.empty() && !o.replay.empty()) {
        error = "--record and --replay cannot be used together";
        return false;
    }
    if (!PlaySession::CheckOutputs(o, error)) return false;
    if (!o.record.empty()) {
        // The saves as they are before the game touches them go into the record.
        auto rec = std::make_unique<InputRecorder>();
        if (!rec->Open(o.record, o.seed, unixStart, frameDt, zs::files::ResolveDataDir(o.dataDir), error)) return false;
        Recorder() = std::move(rec);
    }
    if (o.replay.empty()) return true;
    auto replay = std::make_unique<InputReplay>();
    if (!replay->Load(o.replay, error)) return false;
    const std::string dir = replay->MakeDataDir(error);
    if (dir.empty()) return false;
    o.seed = replay->seed;
    o.dataDir = dir;
    o.autoplay = false; // the record drives the game
    if (replay->version < 2) o.firstRunPages = o.loadingScreen = false;
    Replay() = std::move(replay);
    return true;
}

PlaySession::PlaySession(const AppOptions& options) : options_(options) {}
PlaySession::~PlaySession() = default;

bool PlaySession::Begin(Game& game, std::string& error) {
    game_ = &game;
    engine_ = &game.engine();
    RunReport::Clear();
    if (!options_.record.empty()) {
        recorder_ = std::move(Recorder());
        if (!recorder_ || !recorder_->IsOpen()) {
            error = "the input record was not opened before the game started";
            return false;
        }
        recorder_->Attach(*engine_);
    }
    if (options_.autoplay && !Replay()) {
        Autoplay::Options bo;
        bo.steer = options_.autoplaySteer;
        bo.reactionFrames = static_cast<int>(std::lround(options_.autoplayReactionMs * 60.0 / 1000.0));
        bo.reviveKeys = options_.autoplayRevive == "keys";
        bo.reviveVideo = options_.autoplayRevive == "video";
        bo.revivePack = options_.autoplayRevive == "pack";
        bo.visitMenus = options_.autoplayMenus;
        bot_ = std::make_unique<Autoplay>(*engine_, bo);
    }
    return true;
}

void PlaySession::BeforeFrame() {
    if (Replay()) Replay()->PushDue(*engine_);
}

void PlaySession::AfterFrame() {
    ++framesRun_;
    if (recorder_) recorder_->EndFrame();
    RunReport::Sample(*engine_);
    if (options_.runs && doneAt_ == 0 && RunReport::FinishedRuns() >= *options_.runs) doneAt_ = framesRun_;
    if (!bot_) return;
    if (game_->MainSceneOpen()) bot_->Step();
    else bot_->Login();
}

bool PlaySession::Done() const {
    if (Replay()) return Replay()->Finished(framesRun_);
    // A few frames after the last wanted run was banked, so its pages are up and saved.
    return doneAt_ != 0 && framesRun_ >= doneAt_ + 30;
}

bool PlaySession::Finish(double wallSeconds, std::string& error) {
    if (finished_) return true;
    finished_ = true;
    bool ok = true;
    if (recorder_ && !recorder_->Close(engine_->time.frameCount, error)) ok = false;
    if (options_.report.empty()) return ok;
    const std::string json = RunReport::ToJson(options_.seed, *engine_, wallSeconds);
    if (options_.report == "-") {
        std::fwrite(json.data(), 1, json.size(), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            error = "cannot write the report to standard output";
            return false;
        }
        return ok;
    }
    // A device or a pipe (/dev/null, /dev/stdout, a FIFO) is written to, never replaced by a
    // file: replacing one would take it away from everything else on the machine.
    struct stat st {};
    if (::stat(options_.report.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        FILE* out = std::fopen(options_.report.c_str(), "w");
        const bool ok = out && std::fwrite(json.data(), 1, json.size(), out) == json.size();
        if (out && std::fclose(out) != 0) return error = "cannot write the report " + options_.report, false;
        if (!ok) error = "cannot write the report " + options_.report;
        return ok;
    }
    std::string writeError;
    if (!zs::files::WriteOutput(options_.report, json, writeError)) {
        error = "cannot write the report " + options_.report + ": " + writeError;
        return false;
    }
    return ok;
}
