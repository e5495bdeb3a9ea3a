#include "engine/Engine.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_set>

#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "engine/Web.h"
#include "engine/physics/Physics.h"

namespace zs {
namespace {
Engine* g_current = nullptr;
// Every live engine, oldest first: the current one falls back to the newest survivor,
// whatever order engines are destroyed in.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> live;
    return live;
}
enum Phase { PhaseFixed = 0, PhaseUpdate = 1, PhaseLate = 2 };

// A template whose component cannot copy itself loses it in the copy: say so once per kind.
void WarnNotCopied(const Component& c, const GameObject& owner) {
    static std::unordered_set<std::string> told;
    const std::string kind = typeid(c).name();
    if (told.insert(kind).second)
        ZS_LOG_WARN("Instantiate: a component of '%s' (%s) has no Clone and is left out of the copy",
                    owner.name.c_str(), kind.c_str());
}
} // namespace

Engine::Engine(IClock* clock, uint64_t seed)
    : random(seed), cosmetic(seed ^ 0x9e3779b97f4a7c15ull), clock_(clock), tweens_(std::make_unique<Tweens>(this)), input_(std::make_unique<Input>()),
      ui_(std::make_unique<UiSystem>(this)), audio_(std::make_unique<AudioSystem>(this)),
      physics_(std::make_unique<PhysicsWorld>()), store_(std::make_unique<MemoryStore>()),
      web_(std::make_unique<NullWebClient>()) {
    if (!clock_) {
        ownClock_ = std::make_unique<SteadyClock>();
        clock_ = ownClock_.get();
    }
    lastClock_ = clock_->Seconds();
    previous_ = g_current;
    LiveEngines().push_back(this);
    g_current = this;
}

Engine::~Engine() {
    // Components may still reach the engine while they are torn down.
    Engine* keep = g_current;
    g_current = this;
    // Routine frames go first, while the objects their locals point at still exist.
    routines_.Clear();
    timedCalls_.Clear();
    for (auto& [id, obj] : objects_) obj->destroyed_ = true;
    for (size_t i = 0; i < components_.size(); ++i) { // creation order
        Component* c = components_[i];
        if (!c || c->destroyed_) continue;
        c->destroyed_ = true;
        c->OnDestroy();
    }
    routines_.Clear(); // anything OnDestroy started
    components_.clear();
    objects_.clear();
    roots_.clear();
    auto& live = LiveEngines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    g_current = (keep == this) ? (live.empty() ? nullptr : live.back()) : keep;
}

Engine& Engine::Get() {
    ZS_ASSERT(g_current, "no Engine exists");
    return *g_current;
}
Engine* Engine::TryGet() { return g_current; }

void Engine::SetStore(std::unique_ptr<IKeyValueStore> s) { store_ = s ? std::move(s) : std::make_unique<MemoryStore>(); }
void Engine::SetWeb(std::unique_ptr<IWebClient> w) { web_ = w ? std::move(w) : std::make_unique<NullWebClient>(); }

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    const uint64_t id = nextId_++;
    auto obj = std::make_unique<GameObject>(*this, name, id);
    GameObject* raw = obj.get();
    objects_.emplace(id, std::move(obj));
    raw->parent_ = parent;
    if (parent) {
        parent->children_.push_back(raw);
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

GameObject* Engine::CopyTree(const GameObject* src, GameObject* parent, ObjectMap& map) {
    GameObject* dst = CreateObject(src->name, parent);
    dst->tag = src->tag;
    dst->layer = src->layer;
    dst->localPosition = src->localPosition;
    dst->localEulerAngles = src->localEulerAngles;
    dst->localScale = src->localScale;
    dst->activeSelf_ = src->activeSelf_;
    dst->activeInHierarchy_ = (parent ? parent->activeInHierarchy_ : true) && dst->activeSelf_;
    map.objects_[src] = dst;
    for (auto* ch : src->children_) CopyTree(ch, dst, map);
    return dst;
}

GameObject* Engine::Instantiate(const GameObject* original, GameObject* parent) {
    ZS_ASSERT(original, "Instantiate of a null object");
    ObjectMap map;
    GameObject* root = CopyTree(original, parent, map);
    // Components after the whole tree exists, so copies can be remapped into it; in the
    // original's depth-first order of objects and components (deterministic).
    std::vector<const GameObject*> order;
    std::vector<const GameObject*> stack{original};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    std::vector<std::pair<GameObject*, std::unique_ptr<Component>>> copies;
    for (const GameObject* src : order) {
        for (auto& c : src->components_) {
            auto copy = c->Clone();
            if (!copy) {
                WarnNotCopied(*c, *src);
                continue;
            }
            copy->started_ = false;
            copy->destroyed_ = false;
            map.components_[c.get()] = copy.get();
            copies.emplace_back(map.objects_[src], std::move(copy));
        }
    }
    std::vector<Component*> added;
    for (auto& [dst, copy] : copies) {
        Component* raw = copy.get();
        raw->owner_ = dst;
        dst->components_.push_back(std::move(copy));
        RegisterComponent(raw);
        added.push_back(raw);
    }
    for (Component* c : added) c->Remap(map);
    for (Component* c : added) c->Awake();
    for (Component* c : added)
        if (c->owner_->activeInHierarchy_ && c->enabled_) OnComponentActive(c, true);
    return root;
}

void Engine::Destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    obj->destroyed_ = true;
    pendingDestroy_.push_back(obj);
}

void Engine::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    c->destroyed_ = true;
    pendingComponentDestroy_.push_back(c);
}

GameObject* Engine::FindById(uint64_t id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second.get();
}

GameObject* Engine::FindRoot(const std::string& name) const {
    for (auto* r : roots_)
        if (r->name == name && !r->destroyed_) return r;
    return nullptr;
}

void Engine::RegisterComponent(Component* c) { components_.push_back(c); }

void Engine::OnComponentActive(Component* c, bool active) {
    if (active) {
        c->OnEnable();
    } else {
        c->OnDisable();
        // Routines stop when their owner is switched off, as the game expects.
        routines_.StopAll(c);
    }
}

void Engine::RunComponents(int phase, float dt) {
    const size_t n = components_.size(); // components added during the loop wait a frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
        if (phase == PhaseUpdate) {
            if (!c->started_) {
                c->started_ = true;
                c->Start();
                if (c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
            }
            c->Update(dt);
        } else if (phase == PhaseFixed) {
            if (!c->started_) continue;
            c->FixedUpdate(dt);
        } else {
            if (!c->started_) continue;
            c->LateUpdate(dt);
        }
    }
}

// Inside a step the game clock reads the step's own time and length, so code run by
// physics (pick-ups, contacts) sees when its step happened, not when the frame began.
void Engine::FixedStep() {
    time.inFixedStep = true;
    time.fixedTime += time.fixedDeltaTime;
    time.time = time.fixedTime;
    time.deltaTime = time.fixedDeltaTime;
    RunComponents(PhaseFixed, time.fixedDeltaTime);
    physics_->Step(time.fixedDeltaTime);
    ++time.fixedStepCount;
    routines_.Resume(time, true);
    time.inFixedStep = false;
}

void Engine::Frame() {
    time.inFrame = true;
    const double now = clock_->Seconds();
    const double real = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    time.realtimeSinceStartup += real;
    time.unscaledDeltaTime = static_cast<float>(real);
    const float clamped = std::min(static_cast<float>(real), time.maximumDeltaTime);
    const float dt = clamped * time.timeScale;

    // Physics first, in whole steps of game time.
    const double frameStart = time.time;
    accumulator_ += dt;
    const double step = time.fixedDeltaTime;
    while (accumulator_ + 1e-9 >= step) {
        accumulator_ -= step;
        FixedStep();
    }

    time.deltaTime = dt;
    time.time = frameStart + dt;

    input_->BeginFrame(time.frameCount);
    for (const auto& e : input_->frameEvents()) ui_->Dispatch(e, roots_);

    RunComponents(PhaseUpdate, dt);
    timedCalls_.Run(time.time);
    routines_.Resume(time, false);
    tweens_->Update(dt, time.unscaledDeltaTime);
    RunComponents(PhaseLate, dt);
    web_->Poll();
    audio_->Update();
    FlushDestroys();
    ++time.frameCount;
    time.inFrame = false;
}

void Engine::Frame(double realSeconds) {
    if (auto* sim = dynamic_cast<SimClock*>(clock_)) sim->Advance(realSeconds);
    Frame();
}

void Engine::DestroyNow(GameObject* obj) {
    for (auto* ch : std::vector<GameObject*>(obj->children_)) {
        ch->destroyed_ = true;
        DestroyNow(ch);
    }
    for (auto& c : obj->components_) {
        if (obj->activeInHierarchy_ && c->enabled_) c->OnDisable();
        c->destroyed_ = true;
        c->OnDestroy();
        timedCalls_.CancelAll(c.get());
        routines_.StopAll(c.get());
        auto it = std::find(components_.begin(), components_.end(), c.get());
        if (it != components_.end()) *it = nullptr;
    }
    tweens_->Cancel(obj);
    compactComponents_ = true;
    obj->DetachFromParent();
    objects_.erase(obj->id_);
}

void Engine::FlushDestroys() {
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Component* c : comps) {
            GameObject* o = c->owner_;
            if (!o || !objects_.count(o->id_)) continue;
            if (o->activeInHierarchy_ && c->enabled_) c->OnDisable();
            c->OnDestroy();
            timedCalls_.CancelAll(c);
            routines_.StopAll(c);
            auto it = std::find(components_.begin(), components_.end(), c);
            if (it != components_.end()) *it = nullptr;
            auto& v = o->components_;
            v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
            compactComponents_ = true;
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (GameObject* o : objs) {
            if (!objects_.count(o->id_)) continue;
            // A child destroyed together with its parent goes with the parent.
            bool ancestorPending = false;
            for (GameObject* p = o->parent_; p; p = p->parent_)
                if (p->destroyed_) ancestorPending = true;
            if (!ancestorPending) DestroyNow(o);
        }
    }
    if (compactComponents_) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
        compactComponents_ = false;
    }
}
} // namespace zs
