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
    // The destroy queues swap with their flush lists: room for a run's worth in each.
    constexpr size_t kDestroysAtOnce = 256;
    for (auto* q : {&pendingDestroy_, &flushObjects_}) q->reserve(kDestroysAtOnce);
    for (auto* q : {&pendingComponentDestroy_, &flushComponents_}) q->reserve(kDestroysAtOnce);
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
    for (size_t i = 0; i < components_.slots.size(); ++i) { // creation order
        Component* c = components_.slots[i].c;
        if (!c || c->destroyed_) continue;
        c->destroyed_ = true;
        c->OnDestroy();
    }
    routines_.Clear(); // anything OnDestroy started
    components_.slots.clear();
    for (auto& list : runnable_) list.slots.clear();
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

std::string Engine::TakeName(const std::string& name) {
    if (name.size() > std::string().capacity())
        for (size_t i = spareNames_.size(); i-- > 0;)
            if (spareNames_[i].capacity() >= name.size()) {
                std::string room = std::move(spareNames_[i]);
                spareNames_[i] = std::move(spareNames_.back());
                spareNames_.pop_back();
                room.assign(name);
                return room;
            }
    return name;
}

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    if (spareNames_.capacity() < kSpareNames) spareNames_.reserve(kSpareNames);
    const uint64_t id = nextId_++;
    auto obj = std::make_unique<GameObject>(*this, TakeName(name), id);
    GameObject* raw = obj.get();
    objects_.emplace(id, std::move(obj));
    raw->parent_ = parent;
    if (parent) {
        parent->children_.push_back(raw);
        parent->TreeChanged();
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

GameObject* Engine::CopyTree(const GameObject* src, GameObject* parent, CopyScratch& scratch) {
    GameObject* dst = CreateObject(src->name, parent);
    dst->tag = src->tag;
    dst->layer = src->layer;
    dst->localPosition = src->localPosition;
    dst->localEulerAngles = src->localEulerAngles;
    dst->localScale = src->localScale;
    dst->activeSelf_ = src->activeSelf_;
    dst->activeInHierarchy_ = (parent ? parent->activeInHierarchy_ : true) && dst->activeSelf_;
    scratch.map.Add(src, dst);
    scratch.objects.emplace_back(src, dst);
    for (auto* ch : src->children_) CopyTree(ch, dst, scratch);
    return dst;
}

GameObject* Engine::Instantiate(const GameObject* original, GameObject* parent) {
    ZS_ASSERT(original, "Instantiate of a null object");
    if (copyScratch_.size() <= copyDepth_) copyScratch_.push_back(std::make_unique<CopyScratch>());
    CopyScratch& scratch = *copyScratch_[copyDepth_++];
    scratch.map.Clear();
    scratch.objects.clear();
    scratch.copies.clear();
    scratch.added.clear();
    ObjectMap& map = scratch.map;
    GameObject* root = CopyTree(original, parent, scratch);
    // Components after the whole tree exists, so copies can be remapped into it; in the
    // original's depth-first order of objects and components (deterministic), the order
    // the tree was copied in.
    auto& copies = scratch.copies;
    for (const auto& [src, dst] : scratch.objects) {
        for (auto& c : src->components_) {
            auto copy = c->Clone();
            if (!copy) {
                WarnNotCopied(*c, *src);
                continue;
            }
            copy->started_ = false;
            copy->destroyed_ = false;
            copy->lacks_ = 0;
            copy->listed_ = 0;
            map.Add(c.get(), copy.get());
            copies.emplace_back(dst, std::move(copy));
        }
    }
    map.Sort();
    auto& added = scratch.added;
    for (auto& [dst, copy] : copies) {
        Component* raw = copy.get();
        raw->owner_ = dst;
        dst->components_.push_back(std::move(copy));
        dst->TreeChanged();
        RegisterComponent(raw);
        added.push_back(raw);
    }
    for (Component* c : added) c->Remap(map);
    for (Component* c : added) c->Awake();
    for (Component* c : added)
        if (c->owner_->activeInHierarchy_ && c->enabled_) OnComponentActive(c, true);
    for (Component* c : added) Relist(c);
    --copyDepth_;
    return root;
}

namespace {
// The room one copy of a tree takes, held until it is given back all at once.
struct CopyRoom {
    std::vector<void*> objects;
    std::vector<ChildList> children;
    std::vector<ComponentList> lists;
    std::vector<std::unique_ptr<Component>> components;
};
} // namespace

void Engine::WarmCopies(const GameObject* original, int copies) {
    if (!original || copies <= 0) return;
    std::vector<CopyRoom> rooms(static_cast<size_t>(copies));
    decltype(objects_) table;
    uint64_t fakeId = 0;
    const auto take = [&](CopyRoom& room, const GameObject* o, const auto& self) -> void {
        room.objects.push_back(Recycled::Take(sizeof(GameObject)));
        if (o->name.size() > std::string().capacity() && spareNames_.size() < kSpareNames) {
            spareNames_.emplace_back();
            spareNames_.back().reserve(o->name.size());
        }
        table.emplace(++fakeId, nullptr);
        ChildList kids; // grown as a copy's list grows, one child at a time
        for (size_t i = 0; i < o->children_.size(); ++i) kids.push_back(nullptr);
        room.children.push_back(std::move(kids));
        ComponentList list;
        for (const auto& c : o->components_) {
            list.emplace_back();
            if (auto copy = c->Clone()) room.components.push_back(std::move(copy));
        }
        room.lists.push_back(std::move(list));
        for (const GameObject* ch : o->children_) self(room, ch, self);
    };
    for (CopyRoom& room : rooms) take(room, original, take);
    for (CopyRoom& room : rooms)
        for (void* p : room.objects) Recycled::Give(p, sizeof(GameObject));
}

void Engine::Destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    obj->destroyed_ = true;
    pendingDestroy_.push_back(obj);
}

void Engine::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    c->destroyed_ = true;
    Relist(c);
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

void Engine::RegisterComponent(Component* c) {
    c->order_ = nextOrder_++;
    c->listed_ = 0;
    components_.Insert(c);
}

void Engine::OnComponentActive(Component* c, bool active) {
    if (active) {
        c->OnEnable();
    } else {
        c->OnDisable();
        // Routines stop when their owner is switched off, as the game expects.
        routines_.StopAll(c);
    }
    Relist(c);
}

std::vector<Engine::Slot>::iterator Engine::SlotList::At(uint64_t order) {
    return std::lower_bound(slots.begin(), slots.end(), order, [](const Slot& s, uint64_t o) { return s.order < o; });
}

void Engine::SlotList::Insert(Component* c) {
    // Mostly the newest component (at the end) or one coming back to its old hole.
    if (slots.empty() || slots.back().order < c->order_) {
        slots.push_back({c->order_, c});
        return;
    }
    auto it = At(c->order_);
    if (it != slots.end() && it->order == c->order_) {
        if (!it->c) --holes;
        it->c = c;
        return;
    }
    slots.insert(it, {c->order_, c});
    ++inserts;
}

void Engine::SlotList::Remove(const Component* c) {
    auto it = At(c->order_);
    if (it == slots.end() || it->c != c) return;
    it->c = nullptr;
    ++holes;
}

void Engine::SlotList::Compact() {
    slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.c; }), slots.end());
    holes = 0;
}

void Engine::Relist(Component* c) {
    const bool live = !c->destroyed_ && c->enabled_ && c->owner_ && c->owner_->activeInHierarchy_;
    for (int phase = 0; phase < 3; ++phase) {
        const uint8_t bit = static_cast<uint8_t>(1u << phase);
        const bool want = live && !(c->lacks_ & bit);
        if (want == ((c->listed_ & bit) != 0)) continue;
        if (want) {
            runnable_[phase].Insert(c);
            c->listed_ |= bit;
        } else {
            runnable_[phase].Remove(c);
            c->listed_ &= static_cast<uint8_t>(~bit);
        }
    }
}

// Visits the step's runnable components in registration order. Callbacks may switch
// components on or off, or make new ones: a component switched on ahead of the walk is
// still visited, one made during the walk waits for the next.
void Engine::RunComponents(int phase, float dt) {
    SlotList& list = runnable_[phase];
    const uint8_t bit = static_cast<uint8_t>(1u << phase);
    const uint64_t newest = nextOrder_;
    ++walking_;
    size_t i = 0;
    while (i < list.slots.size()) {
        const Slot slot = list.slots[i];
        if (slot.order >= newest) break;
        const uint64_t inserts = list.inserts;
        if (Component* c = slot.c) {
            if (phase == PhaseUpdate) {
                if (!c->started_) {
                    c->started_ = true;
                    c->Start();
                    if (c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy_) goto next;
                }
                c->Update(dt);
            } else if (phase == PhaseFixed) {
                if (c->started_) c->FixedUpdate(dt);
            } else {
                if (c->started_) c->LateUpdate(dt);
            }
            if (c->lacks_ & bit) Relist(c);
        }
    next:
        if (list.inserts == inserts) {
            ++i;
        } else { // slots moved: find the place after this one again
            i = static_cast<size_t>(std::upper_bound(list.slots.begin(), list.slots.end(), slot.order,
                                                     [](uint64_t o, const Slot& s) { return o < s.order; }) -
                                    list.slots.begin());
        }
    }
    --walking_;
    if (walking_ == 0 && list.holes > 64 && list.holes * 2 > list.slots.size()) list.Compact();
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
    // The children as they are now (callbacks may change the list); one stack shared by
    // the nested calls, so destroying makes no allocation once it has grown.
    const size_t base = destroyStack_.size();
    destroyStack_.insert(destroyStack_.end(), obj->children_.begin(), obj->children_.end());
    const size_t end = destroyStack_.size();
    for (size_t i = base; i < end; ++i) {
        GameObject* ch = destroyStack_[i];
        ch->destroyed_ = true;
        DestroyNow(ch);
    }
    destroyStack_.resize(base);
    for (auto& c : obj->components_) {
        if (obj->activeInHierarchy_ && c->enabled_) c->OnDisable();
        c->destroyed_ = true;
        c->OnDestroy();
        timedCalls_.CancelAll(c.get());
        routines_.StopAll(c.get());
        Relist(c.get());
        components_.Remove(c.get());
    }
    tweens_->Cancel(obj);
    obj->DetachFromParent();
    if (obj->name.capacity() > std::string().capacity() && spareNames_.size() < kSpareNames)
        spareNames_.push_back(std::move(obj->name));
    objects_.erase(obj->id_);
}

void Engine::FlushDestroys() {
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        // Swapped with kept lists (callbacks below may queue more): no room is given up.
        auto& comps = flushComponents_;
        comps.clear();
        std::swap(comps, pendingComponentDestroy_);
        for (Component* c : comps) {
            GameObject* o = c->owner_;
            if (!o || !objects_.count(o->id_)) continue;
            if (o->activeInHierarchy_ && c->enabled_) c->OnDisable();
            c->OnDestroy();
            timedCalls_.CancelAll(c);
            routines_.StopAll(c);
            Relist(c);
            components_.Remove(c);
            auto& v = o->components_;
            v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
            o->TreeChanged();
        }
        auto& objs = flushObjects_;
        objs.clear();
        std::swap(objs, pendingDestroy_);
        for (GameObject* o : objs) {
            if (!objects_.count(o->id_)) continue;
            // A child destroyed together with its parent goes with the parent.
            bool ancestorPending = false;
            for (GameObject* p = o->parent_; p; p = p->parent_)
                if (p->destroyed_) ancestorPending = true;
            if (!ancestorPending) DestroyNow(o);
        }
    }
    // Squeezed when holes are half the list, or before the list would have to grow while
    // holes could make the room (a grown list would allocate in a later frame's copy).
    constexpr size_t kRoom = 512;
    const size_t slots = components_.slots.size(), holes = components_.holes;
    if (holes > 64 && (holes * 2 > slots || slots + kRoom > components_.slots.capacity())) components_.Compact();
}
} // namespace zs
