// The one engine context: clock, time and fixed step, the object registry, timed calls,
// routines, tweens, input, UI, audio, physics, and the platform services (store, web,
// renderer). Game code reaches it through Engine::Get(); tests make their own.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Pictures.h"
#include "engine/Random.h"
#include "engine/RenderLook.h"
#include "engine/Routines.h"
#include "engine/Time.h"
#include "engine/TimedCalls.h"

namespace zs {
class Tweens;
class Input;
class UiSystem;
class AudioSystem;
class PhysicsWorld;
class IKeyValueStore;
class IWebClient;
class IRenderer;

class Engine {
public:
    explicit Engine(IClock* clock = nullptr, uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current context (the last one made, until it is destroyed).
    static Engine& Get();
    static Engine* TryGet();

    // --- the loop
    // One frame: reads the clock, runs the due physics steps, input, updates, timed calls,
    // routines, tweens, late updates, then the deferred destroys.
    void Frame();
    // Same, with the frame length given (the simulated clock is advanced by it).
    void Frame(double realSeconds);
    Time time;
    IClock& clock() { return *clock_; }
    Random random;
    // A stream of its own for looks only (scenery, bending): derived from the seed, it never
    // draws from `random`, so switching a look off leaves the run the same.
    Random cosmetic;

    // --- objects
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Copies an object with all children and components; the copy is placed under `parent`.
    GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
    // Leaves the room of `copies` copies of `original` waiting in the recycled lists
    // (engine/Recycled.h): its objects, their child and component lists, the components and
    // the table entries, taken at once and given back. Copies made later in a run (a
    // power-up's model and timer panel) then take that room instead of the heap. Nothing is
    // made in the scene: no object, id, registration or start.
    void WarmCopies(const GameObject* original, int copies);
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    GameObject* FindById(uint64_t id) const;
    // First root object with the name.
    GameObject* FindRoot(const std::string& name) const;
    const ChildList& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // --- subsystems
    TimedCalls& timedCalls() { return timedCalls_; }
    RoutineScheduler& routines() { return routines_; }
    Tweens& tweens() { return *tweens_; }
    Input& input() { return *input_; }
    UiSystem& ui() { return *ui_; }
    AudioSystem& audio() { return *audio_; }
    PhysicsWorld& physics() { return *physics_; }

    // --- platform services (set by the app; null ones when absent)
    IKeyValueStore& store() { return *store_; }
    void SetStore(std::unique_ptr<IKeyValueStore> s);
    IWebClient& web() { return *web_; }
    void SetWeb(std::unique_ptr<IWebClient> w);
    IRenderer* renderer() { return renderer_; }
    // Pictures made at run time (downloaded avatars), drawn by name in UI images.
    PictureStore& pictures() { return pictures_; }
    void SetRenderer(IRenderer* r) { renderer_ = r; }
    // What the back end asks of the game to draw texts and flags (set by the game).
    RenderLook& renderLook() { return renderLook_; }

    // Internal: component registration for the update lists.
    void RegisterComponent(Component* c);
    void OnComponentActive(Component* c, bool active);

private:
    friend class GameObject;
    void FixedStep();
    void RunComponents(int phase, float dt);
    // Puts a component into, or takes it out of, the runnable list of each step, from its
    // present state (enabled, on an active object, not destroyed, with a callback there).
    void Relist(Component* c);
    void FlushDestroys();
    void DestroyNow(GameObject* obj);
    // Room kept for copying templates, one set per level of copies made from inside a copy's
    // Awake, so a copy reuses it rather than building its lists anew.
    struct CopyScratch {
        ObjectMap map;
        std::vector<std::pair<const GameObject*, GameObject*>> objects; // in depth-first order
        std::vector<std::pair<GameObject*, std::unique_ptr<Component>>> copies;
        std::vector<Component*> added;
    };
    GameObject* CopyTree(const GameObject* src, GameObject* parent, CopyScratch& scratch);
    std::vector<std::unique_ptr<CopyScratch>> copyScratch_;
    size_t copyDepth_ = 0;

    IClock* clock_;
    std::unique_ptr<IClock> ownClock_;
    double lastClock_ = 0.0;
    double accumulator_ = 0.0;

    uint64_t nextId_ = 1;
    // Nodes in recycled room: an object made after one was destroyed costs the heap nothing.
    std::unordered_map<uint64_t, std::unique_ptr<GameObject>, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       RecycledAllocator<std::pair<const uint64_t, std::unique_ptr<GameObject>>>>
        objects_;
    ChildList roots_;
    // A component with its registration order; the pointer is null once it has left.
    struct Slot {
        uint64_t order;
        Component* c;
    };
    // Components in registration order. A leaving one leaves a hole (so a walk in progress
    // keeps its place); holes are squeezed out when no walk is going on.
    struct SlotList {
        std::vector<Slot> slots;
        size_t holes = 0;
        uint64_t inserts = 0; // counts insertions, which shift the slots after them
        void Insert(Component* c);
        void Remove(const Component* c);
        void Compact();
        std::vector<Slot>::iterator At(uint64_t order); // first slot not before `order`
    };
    uint64_t nextOrder_ = 1;
    uint64_t localRebuilds_ = 0; // local matrices rebuilt so far (GameObject's stamp)
    // WorldToLocal of the last objects asked (a followed hero's parent, a shadow's), kept
    // while no level of the object's chain has changed since: the inverse is the same bits.
    struct WorldInverse {
        const GameObject* object = nullptr;
        uint64_t at = 0; // localRebuilds_ when it was computed
        Mat4 inverse{1.0f};
    };
    static constexpr int kWorldInverseBits = 4;
    WorldInverse worldInverses_[1 << kWorldInverseBits];
    SlotList components_;   // every registered component
    SlotList runnable_[3];  // per step, those that run in it
    int walking_ = 0;       // RunComponents in progress
    std::vector<GameObject*> destroyStack_; // children being destroyed, reused
    // Names too long for a string's own room, left by destroyed objects: a copy made later
    // (a power-up's model) writes its name into one instead of taking fresh heap.
    std::vector<std::string> spareNames_;
    static constexpr size_t kSpareNames = 256;
    std::string TakeName(const std::string& name);
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<GameObject*> flushObjects_;      // the lists being flushed, kept for their room
    std::vector<Component*> flushComponents_;

    TimedCalls timedCalls_;
    RoutineScheduler routines_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<IKeyValueStore> store_;
    std::unique_ptr<IWebClient> web_;
    IRenderer* renderer_ = nullptr;
    PictureStore pictures_;
    RenderLook renderLook_;
    Engine* previous_ = nullptr;
};
} // namespace zs
