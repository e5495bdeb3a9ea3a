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
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    GameObject* FindById(uint64_t id) const;
    // First root object with the name.
    GameObject* FindRoot(const std::string& name) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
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
    void FlushDestroys();
    void DestroyNow(GameObject* obj);
    GameObject* CopyTree(const GameObject* src, GameObject* parent, ObjectMap& map);

    IClock* clock_;
    std::unique_ptr<IClock> ownClock_;
    double lastClock_ = 0.0;
    double accumulator_ = 0.0;

    uint64_t nextId_ = 1;
    std::unordered_map<uint64_t, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_; // creation order; null where removed
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    bool compactComponents_ = false;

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
    RenderLook renderLook_;
    Engine* previous_ = nullptr;
};
} // namespace zs
