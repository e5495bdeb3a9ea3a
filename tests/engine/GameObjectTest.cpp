// Objects: child lookup order, template copies with remapped references, deferred
// destroy, activity and transforms.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <typeinfo>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Animation.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

using namespace zs;

namespace {
// Builds a tree from "name(child child(grandchild))" so each case reads as its shape.
GameObject* Build(Engine& e, const std::string& shape, size_t& i, GameObject* parent) {
    std::string name;
    while (i < shape.size() && shape[i] != '(' && shape[i] != ')' && shape[i] != ' ') name += shape[i++];
    GameObject* o = e.CreateObject(name, parent);
    o->tag = std::to_string(e.objectCount()); // tells same-named objects apart
    if (i < shape.size() && shape[i] == '(') {
        ++i;
        while (shape[i] != ')') {
            if (shape[i] == ' ') {
                ++i;
                continue;
            }
            Build(e, shape, i, o);
        }
        ++i;
    }
    return o;
}
GameObject* Build(Engine& e, const std::string& shape) {
    size_t i = 0;
    return Build(e, shape, i, nullptr);
}
std::string PathOf(const GameObject* o) {
    std::string p;
    for (; o && o->parent(); o = o->parent()) p = "/" + o->name + p;
    return p;
}
} // namespace

TEST(GameObject, FindDeepSearchesEachChildsSubtreeBeforeTheNextChild) {
    struct Case {
        const char* tree;
        const char* name;
        const char* path; // "" = not found
    };
    const Case cases[] = {
        {"root(a b c)", "b", "/b"},
        {"root(a(x) x)", "x", "/a/x"},          // a grandchild under an earlier child wins
        {"root(x(x) a)", "x", "/x"},            // the child itself before its own subtree
        {"root(a(b(x)) c(x))", "x", "/a/b/x"},
        {"root(a b(c(d)) d)", "d", "/b/c/d"},
        {"root(a(b) c)", "root", ""},           // the object itself is not a descendant
        {"root(a(b) c)", "z", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + " / " + c.name);
        SimClock clock;
        Engine e(&clock);
        GameObject* root = Build(e, c.tree);
        GameObject* hit = root->FindDeep(c.name);
        EXPECT_EQ(hit ? PathOf(hit) : std::string(), c.path);
    }
}

TEST(GameObject, FindFollowsPathsOfDirectChildren) {
    SimClock clock;
    Engine e(&clock);
    GameObject* root = Build(e, "root(Panel(Title Number) Number)");
    EXPECT_EQ(PathOf(root->Find("Panel/Number")), "/Panel/Number");
    EXPECT_EQ(root->Find("Number")->parent(), root);
    EXPECT_EQ(root->Find("Title"), nullptr);
    EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
    EXPECT_EQ(root->Find(""), nullptr);
}

namespace {
struct Link : Cloneable<Link> {
    GameObject* target = nullptr;
    Link* peer = nullptr;
    int awakened = 0, enabled = 0;
    void Awake() override { ++awakened; }
    void OnEnable() override { ++enabled; }
    void Remap(const ObjectMap& map) override {
        target = map.Map(target);
        peer = map.MapComponent(peer);
    }
};
struct NotCopyable : Component {};
} // namespace

TEST(GameObject, InstantiateCopiesTheTreeAndRemapsReferencesIntoIt) {
    SimClock clock;
    Engine e(&clock);
    GameObject* outside = e.CreateObject("outside");
    GameObject* tpl = Build(e, "block(coins(c1 c2) wall)");
    tpl->localPosition = Vec3(1, 2, 3);
    tpl->layer = 9;
    GameObject* wall = tpl->Find("wall");
    wall->SetActive(false);
    auto* a = tpl->AddComponent<Link>();
    auto* b = tpl->Find("coins/c2")->AddComponent<Link>();
    a->target = wall;      // inside the template: follows into the copy
    a->peer = b;
    b->target = outside;   // outside: kept
    b->peer = a;
    tpl->AddComponent<NotCopyable>();

    GameObject* parent = e.CreateObject("pool");
    GameObject* copy = e.Instantiate(tpl, parent);
    ASSERT_NE(copy, tpl);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->name, "block");
    EXPECT_EQ(copy->localPosition, Vec3(1, 2, 3));
    EXPECT_EQ(copy->layer, 9);
    ASSERT_EQ(copy->childCount(), 2);
    EXPECT_EQ(PathOf(copy->FindDeep("c2")), "/block/coins/c2"); // under the root "pool"
    EXPECT_FALSE(copy->Find("wall")->activeSelf());

    auto* ca = copy->GetComponent<Link>();
    auto* cb = copy->Find("coins/c2")->GetComponent<Link>();
    ASSERT_TRUE(ca && cb);
    EXPECT_NE(ca, a);
    EXPECT_EQ(ca->target, copy->Find("wall"));
    EXPECT_EQ(ca->peer, cb);
    EXPECT_EQ(cb->peer, ca);
    EXPECT_EQ(cb->target, outside);
    EXPECT_EQ(ca->awakened, 2); // the original's count plus the copy's own Awake
    EXPECT_EQ(copy->GetComponent<NotCopyable>(), nullptr);
    // The template is untouched.
    EXPECT_EQ(a->target, wall);
    EXPECT_EQ(a->peer, b);
}

// A copy whose Awake copies another template: each copy remaps into its own tree, and the
// outer copy carries on after the inner one.
TEST(GameObject, ACopyMadeInsideACopysAwakeRemapsIntoItsOwnTree) {
    SimClock clock;
    Engine e(&clock);
    GameObject* inner = Build(e, "spark(glow)");
    inner->AddComponent<Link>()->target = inner->Find("glow");
    struct Spawner : Cloneable<Spawner> {
        GameObject* inner = nullptr;
        GameObject* made = nullptr;
        GameObject* target = nullptr;
        void Awake() override {
            if (inner && gameObject()->parent()) made = engine().Instantiate(inner, gameObject());
        }
        void Remap(const ObjectMap& map) override { target = map.Map(target); }
    };
    GameObject* outer = Build(e, "item(mesh)");
    auto* sp = outer->AddComponent<Spawner>();
    sp->inner = inner;
    sp->target = outer->Find("mesh");
    auto* link = outer->Find("mesh")->AddComponent<Link>();
    link->peer = link;
    GameObject* pool = e.CreateObject("pool");
    GameObject* copy = e.Instantiate(outer, pool);
    auto* csp = copy->GetComponent<Spawner>();
    ASSERT_NE(csp->made, nullptr);
    EXPECT_EQ(csp->target, copy->Find("mesh"));
    EXPECT_EQ(csp->made->GetComponent<Link>()->target, csp->made->Find("glow"));
    auto* clink = copy->Find("mesh")->GetComponent<Link>();
    EXPECT_EQ(clink->peer, clink);
    EXPECT_EQ(clink->awakened, 2);
}

TEST(GameObject, DestroyWaitsForTheEndOfTheFrame) {
    SimClock clock;
    Engine e(&clock);
    struct Probe : Component {
        int* destroyed;
        explicit Probe(int* d) : destroyed(d) {}
        void OnDestroy() override { ++*destroyed; }
    };
    int destroyed = 0;
    GameObject* root = Build(e, "root(a(b) c)");
    root->Find("a/b")->AddComponent<Probe>(&destroyed);
    GameObject* a = root->Find("a");
    ObjectHandle handle(a);
    const size_t before = e.objectCount();
    e.Destroy(a);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(a->destroyed());
    EXPECT_EQ(root->childCount(), 2); // still there until the frame ends
    EXPECT_FALSE(handle);
    e.Frame(0.01);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_EQ(e.objectCount(), before - 2);
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST(GameObject, ActivityFollowsTheHierarchyWithCallbacks) {
    SimClock clock;
    Engine e(&clock);
    struct Probe : Component {
        int on = 0, off = 0;
        void OnEnable() override { ++on; }
        void OnDisable() override { ++off; }
    };
    GameObject* root = Build(e, "root(a(b))");
    GameObject* b = root->Find("a/b");
    auto* p = b->AddComponent<Probe>();
    EXPECT_EQ(p->on, 1);
    root->SetActive(false);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_EQ(p->off, 1);
    b->SetActive(false); // no change seen from outside: no callback
    root->SetActive(true);
    EXPECT_EQ(p->on, 1);
    b->SetActive(true);
    EXPECT_EQ(p->on, 2);
    // Moving under an inactive parent switches it off.
    GameObject* hidden = e.CreateObject("hidden");
    hidden->SetActive(false);
    b->SetParent(hidden);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_EQ(p->off, 2);
}

TEST(GameObject, TransformsComposeAndSetParentCanKeepTheWorldPose) {
    SimClock clock;
    Engine e(&clock);
    GameObject* parent = e.CreateObject("parent");
    parent->localPosition = Vec3(10, 0, 0);
    parent->localEulerAngles = Vec3(0, 90, 0);
    parent->localScale = Vec3(2);
    GameObject* child = e.CreateObject("child", parent);
    child->localPosition = Vec3(0, 0, 1);
    // Yaw 90 turns +z into +x; scale 2 doubles it.
    const Vec3 w = child->position();
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.y, 0, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    EXPECT_NEAR(glm::length(child->InverseTransformPoint(w)), 0, 1e-4);

    GameObject* other = e.CreateObject("other");
    other->localPosition = Vec3(-3, 1, 0);
    other->localEulerAngles = Vec3(30, 0, 0);
    child->localEulerAngles = Vec3(10, 20, 30);
    const Vec3 pos = child->position();
    const Quat rot = child->rotation();
    const Vec3 scale = child->lossyScale();
    child->SetParent(other, true);
    EXPECT_NEAR(glm::length(child->position() - pos), 0, 1e-4);
    EXPECT_NEAR(std::abs(glm::dot(child->rotation(), rot)), 1, 1e-5);
    EXPECT_NEAR(glm::length(child->lossyScale() - scale), 0, 1e-5);
    child->SetParent(parent); // local values kept
    EXPECT_NEAR(glm::length(child->localPosition - other->InverseTransformPoint(pos)), 0, 1e-4);
}

// Transforms are cached per object: every change of a local value, on the object or any
// parent, shows at once, and the point read alone is exactly the full matrix's.
TEST(GameObject, CachedTransformsFollowEveryLocalChange) {
    SimClock clock;
    Engine e(&clock);
    GameObject* root = e.CreateObject("root");
    GameObject* mid = e.CreateObject("mid", root);
    GameObject* leaf = e.CreateObject("leaf", mid);
    leaf->localPosition = Vec3(0.3f, 1.7f, -2.1f);
    auto same = [&] {
        const Mat4 m = leaf->LocalToWorld();
        const Vec3 p = leaf->position();
        EXPECT_EQ(p.x, m[3].x);
        EXPECT_EQ(p.y, m[3].y);
        EXPECT_EQ(p.z, m[3].z);
        const Vec3 d = leaf->TransformDirection(Vec3(0, 0, 1));
        const Vec3 dm = glm::normalize(Vec3(m * Vec4(0, 0, 1, 0)));
        EXPECT_NEAR(glm::length(d - dm), 0, 1e-5);
    };
    same();
    root->localPosition.z = 7.5f; // a moved block
    same();
    EXPECT_NEAR(leaf->position().z, 5.4f, 1e-5);
    mid->localEulerAngles.y = 90; // a turned piece
    same();
    EXPECT_NEAR(leaf->position().x, -2.1f, 1e-4);
    mid->localScale = Vec3(2);
    root->localEulerAngles = Vec3(10, -20, 5);
    same();
    leaf->localEulerAngles.x = 45;
    same();
    // Each of the nine values alone, on the object and on a parent, including a zero that
    // only turns its sign: the kept matrix is the one a fresh object with those values has.
    const auto set = [](GameObject* o, int field, int axis, float value) {
        if (field == 0) o->localPosition[axis] = value;
        else if (field == 1) o->localEulerAngles[axis] = value;
        else o->localScale[axis] = value;
    };
    for (GameObject* o : {leaf, root})
        for (int field = 0; field < 3; ++field)
            for (int axis = 0; axis < 3; ++axis)
                for (float value : {0.25f, 0.0f, -0.0f}) {
                    SCOPED_TRACE(o->name + " " + std::to_string(field) + " " + std::to_string(axis) + " " +
                                 std::to_string(value));
                    set(o, field, axis, value);
                    GameObject* fresh = e.CreateObject("fresh");
                    fresh->localPosition = o->localPosition;
                    fresh->localEulerAngles = o->localEulerAngles;
                    fresh->localScale = o->localScale;
                    EXPECT_EQ(std::memcmp(&o->LocalMatrix(), &fresh->LocalMatrix(), sizeof(Mat4)), 0);
                    const Vec3 p = leaf->position(), m = Vec3(leaf->LocalToWorld()[3]);
                    EXPECT_EQ(std::memcmp(&p, &m, sizeof p), 0);
                }
}

// position() keeps the point carried through the levels that stood still (a coin under a
// sliding block), WorldToLocal the inverse of an unchanged chain: whatever changes on the
// chain afterwards, by any kind of write or a new parent, the next reading is the full
// product's, bit for bit.
TEST(GameObject, AKeptWorldPointFollowsEveryChangeUpTheChain) {
    struct Case {
        const char* what;
        std::function<void(GameObject* root, GameObject* block, GameObject* group, GameObject* coin, GameObject* other)> change;
    };
    const Case cases[] = {
        {"block slides", [](auto*, auto* b, auto*, auto*, auto*) { b->localPosition.z -= 0.37f; }},
        {"block placed", [](auto*, auto* b, auto*, auto*, auto*) { b->localPosition = Vec3(1, 2, 3); }},
        {"block x to -0", [](auto*, auto* b, auto*, auto*, auto*) { b->localPosition.x = -0.0f; }},
        {"group turned", [](auto*, auto*, auto* g, auto*, auto*) { g->localEulerAngles.y = 30.0f; }},
        {"group turned by index", [](auto*, auto*, auto* g, auto*, auto*) { g->localEulerAngles[2] += 12.0f; }},
        {"root scaled", [](auto* r, auto*, auto*, auto*, auto*) { r->localScale[1] = 2.0f; }},
        {"root scaled whole", [](auto* r, auto*, auto*, auto*, auto*) { r->localScale *= 0.5f; }},
        {"coin moved", [](auto*, auto*, auto*, auto* c, auto*) { c->localPosition.x -= 0.5f; }},
        {"group to another parent", [](auto*, auto*, auto* g, auto*, auto* o) { g->SetParent(o); }},
        {"group keeps its world place", [](auto*, auto*, auto* g, auto*, auto* o) { g->SetParent(o, true); }},
        {"coin to another parent", [](auto*, auto*, auto*, auto* c, auto* o) { c->SetParent(o); }},
        {"coin straight on the block", [](auto*, auto* b, auto*, auto* c, auto*) { c->SetParent(b); }},
        {"block to the top", [](auto*, auto* b, auto*, auto*, auto*) { b->SetParent(nullptr); }},
        {"root under another", [](auto* r, auto*, auto*, auto*, auto* o) { r->SetParent(o); }},
        {"block switched off and on",
         [](auto*, auto* b, auto*, auto*, auto*) {
             b->SetActive(false);
             b->localPosition.y += 1.0f;
             b->SetActive(true);
         }},
        {"same value written", [](auto*, auto* b, auto*, auto*, auto*) { b->localPosition.z = b->localPosition.z; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimClock clock;
        Engine e(&clock);
        GameObject* other = e.CreateObject("other");
        other->localPosition = Vec3(-4, 0.5f, 9);
        other->localEulerAngles = Vec3(0, 45, 0);
        GameObject* root = e.CreateObject("root");
        root->localPosition = Vec3(0.1f, 0.2f, 0.3f);
        GameObject* block = e.CreateObject("block", root);
        GameObject* group = e.CreateObject("group", block);
        group->localPosition = Vec3(2.5f, 0, 1.25f);
        group->localEulerAngles = Vec3(0, 90, 0);
        GameObject* coin = e.CreateObject("coin", group);
        coin->localPosition = Vec3(0.3f, 1.7f, -2.1f);
        GameObject* near = e.CreateObject("near", other); // read too: `other` is no stranger
        auto same = [&] {
            for (GameObject* o : {coin, near}) {
                const Vec3 p = o->position(), m = Vec3(o->LocalToWorld()[3]);
                EXPECT_EQ(std::memcmp(&p, &m, sizeof p), 0) << o->name << " " << p.x << " " << p.y << " " << p.z;
            }
            // The inverse kept for SetPosition follows the same chain.
            for (GameObject* o : {group, coin}) {
                const Mat4 kept = o->WorldToLocal(), fresh = glm::inverse(o->LocalToWorld());
                EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0) << o->name;
            }
        };
        // The block slides between readings, so the coin and its group are what is kept.
        for (int step = 0; step < 3; ++step) {
            block->localPosition.z -= 1.0f;
            same();
            same();
        }
        c.change(root, block, group, coin, other);
        same();
        block->localPosition.z -= 1.0f;
        same();
    }
}

// A subtree's version moves when its shape does (objects or components come or go, move or
// reorder), not when objects are switched on or off or moved.
TEST(GameObject, TreeVersionFollowsTheShapeOfTheSubtree) {
    SimClock clock;
    Engine e(&clock);
    GameObject* block = e.CreateObject("block");
    GameObject* piece = e.CreateObject("piece", block);
    GameObject* other = e.CreateObject("other");
    struct Plain : Component {};
    const struct {
        const char* what;
        std::function<void()> change;
        bool shapes;
    } cases[] = {
        {"a grandchild is made", [&] { e.CreateObject("coin", piece); }, true},
        {"a component is added deep down", [&] { piece->AddComponent<Plain>(); }, true},
        {"a child is moved out", [&] { piece->GetChild(0)->SetParent(other); }, true},
        {"a child is moved in", [&] { other->GetChild(0)->SetParent(piece); }, true},
        {"children are reordered", [&] { e.CreateObject("b", block)->SetSiblingIndex(0); }, true},
        {"a destroyed child is gone", [&] { e.Destroy(piece->GetChild(0)); e.Frame(0.01); }, true},
        {"switched off and on", [&] { piece->SetActive(false); piece->SetActive(true); }, false},
        {"moved", [&] { piece->localPosition.z += 3; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = block->treeVersion();
        c.change();
        EXPECT_EQ(block->treeVersion() != before, c.shapes);
    }
}

// Lookups by type remember each most-derived type's answer: asked in any order, for bases,
// for the type itself and for unrelated ones, they give what dynamic_cast gives, also where
// the component part of an object does not start at its address.
namespace {
struct Shape : Component {};
struct Box : Shape {};
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
struct Labelled : Tagged, Box {}; // its Component part sits after Tagged's
struct Other : Component {};
struct Sealed final : Component {}; // looked up by one comparison
template <int N>
struct Numbered : std::conditional_t<N % 2 == 0, Shape, Other> {};
template <int... N>
void AddNumbered(GameObject* o, std::vector<Component*>& parts, std::integer_sequence<int, N...>) {
    (parts.push_back(o->AddComponent<Numbered<N>>()), ...);
}
} // namespace

TEST(GameObject, LookupsByTypeAgreeWithDynamicCast) {
    SimClock clock;
    Engine e(&clock);
    GameObject* o = e.CreateObject("o");
    std::vector<Component*> parts = {o->AddComponent<Other>(), o->AddComponent<Shape>(), o->AddComponent<Labelled>(),
                                     o->AddComponent<Box>(), o->AddComponent<Sealed>()};
    // More types than one lookup remembers: the oldest answers make room and come back.
    AddNumbered(o, parts, std::make_integer_sequence<int, 20>());
    for (int round = 0; round < 3; ++round) // later rounds answer from what earlier ones remembered
        for (Component* c : parts) {
            SCOPED_TRACE(typeid(*c).name());
            EXPECT_EQ(ComponentCast<Shape>(c), dynamic_cast<Shape*>(c));
            EXPECT_EQ(ComponentCast<Box>(c), dynamic_cast<Box*>(c));
            EXPECT_EQ(ComponentCast<Tagged>(c), dynamic_cast<Tagged*>(c));
            EXPECT_EQ(ComponentCast<const Labelled>(c), dynamic_cast<const Labelled*>(c));
            EXPECT_EQ(ComponentCast<Other>(c), dynamic_cast<Other*>(c));
            EXPECT_EQ(ComponentCast<const Sealed>(c), dynamic_cast<const Sealed*>(c));
        }
    EXPECT_EQ(o->GetComponent<Box>(), dynamic_cast<Box*>(parts[2]));  // the first Box in order
    EXPECT_EQ(o->GetComponent<Tagged>()->tag, 7);
    EXPECT_EQ(o->GetComponents<Shape>().size(), 13u);
}

TEST(GameObject, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 0, 5}, {45, 180, 270}, {89, 10, 0}, {0, 359, 0}, {300, 45, 120}};
    for (const Vec3& deg : cases) {
        SCOPED_TRACE(testing::Message() << deg.x << " " << deg.y << " " << deg.z);
        const Quat q = QuatFromEuler(deg);
        const Vec3 back = EulerFromQuat(q);
        EXPECT_NEAR(std::abs(glm::dot(QuatFromEuler(back), q)), 1.0f, 1e-5f);
    }
}

namespace {
// Adds a child and a component the moment it is switched on, as some pages do.
struct GrowsOnEnable : zs::Component {
    int enables = 0;
    void OnEnable() override {
        ++enables;
        if (enables == 2) {
            zs::GameObject* o = gameObject();
            for (int i = 0; i < 16; ++i) o->engine().CreateObject("Added", o);
            o->AddComponent<zs::Component>();
        }
    }
};
} // namespace

TEST(GameObjectActivity, CallbacksMayAddChildrenAndComponentsWhileSwitchedOn) {
    zs::SimClock clock;
    zs::Engine e(&clock);
    zs::GameObject* root = e.CreateObject("Root");
    zs::GameObject* child = e.CreateObject("Child", root);
    auto* grows = child->AddComponent<GrowsOnEnable>();
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(grows->enables, 2);
    EXPECT_EQ(child->childCount(), 16);
    for (auto* c : child->children()) EXPECT_TRUE(c->activeInHierarchy());
}

namespace {
struct Counter : zs::Component {
    int count = 7;
    std::string label = "fresh";
    std::unique_ptr<zs::Component> Clone() const override { return std::make_unique<Counter>(*this); }
};
} // namespace

// A destroyed object's and component's storage goes to the next of its size, and what is
// built in it starts exactly as a fresh one.
TEST(GameObject, RecycledStorageStartsFresh) {
    zs::SimClock clock;
    zs::Engine e(&clock);
    zs::GameObject* a = e.CreateObject("a");
    auto* c = a->AddComponent<Counter>();
    c->count = 99;
    c->label = "used";
    void* was = c;
    e.Destroy(a);
    e.Frame();
    const std::size_t waiting = zs::Recycled::Waiting();
    EXPECT_GE(waiting, 2u);
    zs::GameObject* b = e.CreateObject("b");
    auto* d = b->AddComponent<Counter>();
    EXPECT_EQ(static_cast<void*>(d), was);
    EXPECT_EQ(d->count, 7);
    EXPECT_EQ(d->label, "fresh");
    EXPECT_LT(zs::Recycled::Waiting(), waiting);
}

namespace {
// Every field a copy of a template is made with, object by object in depth-first order.
std::string Describe(const zs::GameObject* o) {
    std::string s = o->name + "[" + o->tag + "] " + std::to_string(o->layer) + (o->activeSelf() ? " on" : " off");
    for (int i = 0; i < 3; ++i)
        s += " " + std::to_string(o->localPosition[i]) + "," + std::to_string(o->localEulerAngles[i]) + "," +
             std::to_string(o->localScale[i]);
    for (const auto& c : o->components()) {
        s += std::string(" ") + typeid(*c).name() + (c->enabled() ? "+" : "-");
        if (auto* a = dynamic_cast<const zs::Animator*>(c.get()))
            s += a->currentState() + (a->HasState("Open") ? "/Open" : "") + (a->IsTriggerSet("TriOpen") ? "/set" : "");
        if (auto* k = dynamic_cast<const Counter*>(c.get())) s += std::to_string(k->count) + k->label;
    }
    s += " {";
    for (const auto* ch : o->children()) s += Describe(ch) + ";";
    return s + "}";
}
} // namespace

// A copy of a template made after an earlier copy was destroyed (a power-up's model or timer
// panel, taken again) is built in the room the first left, and starts exactly as the first
// did, whatever the first went through.
TEST(GameObject, SecondCopyOfATemplateReusesTheFirstsRoomAndStartsTheSame) {
    zs::SimClock clock;
    zs::Engine e(&clock);
    zs::GameObject* tpl = e.CreateObject("Panel");
    tpl->SetActive(false);
    tpl->localPosition = zs::Vec3(1, 2, 3);
    auto* anim = tpl->AddComponent<zs::Animator>();
    anim->AddState({"Idle", 0.0f, "", {}});
    anim->AddState({"Open", 0.25f, "Idle", {}});
    anim->AddTransition({"", "TriOpen", "Open"});
    anim->SetDefaultState("Idle");
    tpl->AddComponent<Counter>();
    for (const char* n : {"Icon", "Bar", "Number"}) {
        zs::GameObject* ch = e.CreateObject(n, tpl);
        ch->layer = 5;
        ch->AddComponent<Counter>()->count = 3;
        e.CreateObject("Inner", ch)->localScale = zs::Vec3(2);
    }
    const std::string expected = Describe(tpl);

    zs::GameObject* first = e.Instantiate(tpl);
    EXPECT_EQ(Describe(first), expected);
    // What the game does to a shown copy: switched on, moved, its parts changed and added to.
    first->SetActive(true);
    first->localPosition = zs::Vec3(9);
    first->GetComponent<zs::Animator>()->SetTrigger("TriOpen");
    first->GetComponent<Counter>()->label = "used";
    first->Find("Bar")->SetActive(false);
    e.CreateObject("Extra", first->Find("Icon"));
    first->AddComponent<Counter>();
    e.Frame();
    const uint64_t firstId = first->id();
    e.Destroy(first);
    e.Frame();

    const std::size_t waiting = zs::Recycled::Waiting();
    zs::GameObject* second = e.Instantiate(tpl);
    EXPECT_EQ(Describe(second), expected);
    EXPECT_EQ(e.FindById(firstId), nullptr); // a new object: handles to the first stay gone
    EXPECT_EQ(e.FindById(second->id()), second);
    // Objects (7), their table entries (7), components (5), the lists of components (4)
    // and of children (4) all came out of the room the first copy left.
    EXPECT_GE(waiting - zs::Recycled::Waiting(), 27u);

    // Room warmed for two copies leaves the scene as it was (no object, id or start) and
    // holds both copies made after it; each still starts as a fresh one.
    const size_t objects = e.roots().size();
    const zs::Component* tplFirst = tpl->components().front().get();
    const std::size_t before = zs::Recycled::Waiting();
    e.WarmCopies(tpl, 2);
    EXPECT_EQ(e.roots().size(), objects);
    EXPECT_EQ(tpl->components().front().get(), tplFirst);
    const std::size_t warmed = zs::Recycled::Waiting();
    EXPECT_GT(warmed, before);
    zs::GameObject* third = e.Instantiate(tpl);
    zs::GameObject* fourth = e.Instantiate(tpl);
    EXPECT_EQ(fourth->id(), third->id() + 7); // numbered on from the last copy: nothing was taken
    EXPECT_EQ(Describe(third), expected);
    EXPECT_EQ(Describe(fourth), expected);
    EXPECT_GE(warmed - zs::Recycled::Waiting(), 2 * 27u);
}
