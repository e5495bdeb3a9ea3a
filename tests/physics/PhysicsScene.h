// Small scenes for the physics tests: a floor, boxes, and a hero-like body whose collision
// shape is a unit box on a child object, as the runner builds its hero.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"

namespace zs::test {
struct Recorder : Component {
    std::vector<Collision> enters, exits;
    std::vector<Collider*> triggerEnters, triggerExits;
    // The last contact point of each enter in this object's local space, taken when it came.
    GameObject* localSpace = nullptr;
    std::vector<Vec3> localPoints;
    void OnCollisionEnter(const Collision& c) override {
        enters.push_back(c);
        if (localSpace && c.contactCount > 0)
            localPoints.push_back(localSpace->InverseTransformPoint(c.contacts[c.contactCount - 1].point));
    }
    void OnCollisionExit(const Collision& c) override { exits.push_back(c); }
    void OnTriggerEnter(Collider* o) override { triggerEnters.push_back(o); }
    void OnTriggerExit(Collider* o) override { triggerExits.push_back(o); }
};

// Moves its object by a fixed amount every fixed step (code-driven moves, moving blocks).
struct Mover : Component {
    Vec3 perStep{0.0f};
    int steps = 1 << 30;
    void FixedUpdate(float) override {
        if (steps-- > 0) gameObject()->localPosition += perStep;
    }
};

struct Hero {
    GameObject* root;
    GameObject* shape; // holds the unit box; its local space is where contacts are classified
    Rigidbody* body;
    Recorder* rec;
    // Local point of the i-th enter, as the runner classifies it.
    Vec3 Local(size_t i) const { return rec->localPoints.at(i); }
};

class PhysicsScene : public ::testing::Test {
protected:
    SimClock clock;
    Engine engine{&clock};

    PhysicsWorld& world() { return engine.physics(); }

    GameObject* Box(const char* name, Vec3 center, Vec3 size, int layer = Layers::Default,
                    GameObject* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent);
        o->localPosition = center;
        o->layer = layer;
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    // A floor whose top is at y = 0.
    GameObject* Floor(float width = 20.0f, float length = 20.0f, float z = 0.0f) {
        return Box("floor", {0, -0.5f, z}, {width, 1, length}, Layers::Terrain);
    }
    // The hero's root stands on its feet: the unit box sits 0.5 above the root.
    Hero MakeHero(Vec3 at) {
        Hero h;
        h.root = engine.CreateObject("hero");
        h.root->layer = Layers::Hero;
        h.root->localPosition = at;
        h.shape = engine.CreateObject("collider", h.root);
        h.shape->layer = Layers::Hero;
        h.shape->localPosition = {0, 0.5f, 0};
        h.shape->AddComponent<BoxCollider>();
        h.body = h.root->AddComponent<Rigidbody>();
        h.rec = h.root->AddComponent<Recorder>();
        h.rec->localSpace = h.shape;
        return h;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
};
} // namespace zs::test
