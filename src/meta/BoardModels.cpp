#include "meta/BoardModels.h"

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "meta/ShopContent.h"
#include "runner/HeroLook.h"
#include "runner/ItemModels.h"

namespace {
using V = zs::Vec3;

// Adds one coloured primitive as a child of parent. The position is local, so a decoration follows
// its board, while the tilt goes to the renderer and leaves the object's own angles alone.
void Part(zs::Engine& e, zs::GameObject* parent, const char* name, zs::Shape shape, V pos, V size, zs::Color color,
          V euler = V(0.0f)) {
    zs::GameObject* o = e.CreateObject(name, parent);
    o->localPosition = pos;
    auto* m = o->AddComponent<zs::MeshRenderer>();
    m->shape = shape;
    m->size = size;
    m->color = color;
    m->euler = euler;
}

// An unknown name returns false and leaves out unwritten, so callers may read out only after true.
bool ShapeOf(const std::string& name, zs::Shape& out) {
    if (name == "box") out = zs::Shape::Box;
    else if (name == "ramp") out = zs::Shape::Ramp;
    else if (name == "cylinder") out = zs::Shape::Cylinder;
    else if (name == "sphere") out = zs::Shape::Sphere;
    else if (name == "cone") out = zs::Shape::Cone;
    else return false;
    return true;
}

// Each board's look beyond its deck: the shape its name promises.
void Decorate(zs::Engine& e, zs::GameObject* b, const std::string& kind, zs::Color deck) {
    // The board points along +z: noses and ears get positive z, exhausts, fins and tails negative
    // z. An unrecognised kind matches no branch and leaves the board undecorated.
    const zs::Color white = zs::Color::White(), gold = zs::Color::Hex(0xffd23d), fire = zs::Color::Hex(0xff7a1a);
    if (kind == "wings") {
        Part(e, b, "WingL", zs::Shape::Box, {-0.75f, 0.12f, -0.2f}, {0.7f, 0.05f, 0.5f}, white, {0, 0, 18});
        Part(e, b, "WingR", zs::Shape::Box, {0.75f, 0.12f, -0.2f}, {0.7f, 0.05f, 0.5f}, white, {0, 0, -18});
    } else if (kind == "rocket") {
        Part(e, b, "Booster", zs::Shape::Cylinder, {0, 0.2f, -1.1f}, {0.35f, 0.5f, 0.35f}, zs::Color::Hex(0x9aa4b8), {90, 0, 0});
        Part(e, b, "Exhaust", zs::Shape::Cone, {0, 0.2f, -1.5f}, {0.3f, 0.4f, 0.3f}, fire, {-90, 0, 0});
    } else if (kind == "ears") {
        Part(e, b, "EarL", zs::Shape::Cone, {-0.25f, 0.35f, 1.0f}, {0.2f, 0.6f, 0.12f}, zs::Color::Hex(0xffc0dc));
        Part(e, b, "EarR", zs::Shape::Cone, {0.25f, 0.35f, 1.0f}, {0.2f, 0.6f, 0.12f}, zs::Color::Hex(0xffc0dc));
        Part(e, b, "Tail", zs::Shape::Sphere, {0, 0.2f, -1.2f}, {0.3f, 0.3f, 0.3f}, white);
    } else if (kind == "flames") {
        // x runs -0.3, 0, 0.3 for i = 0, 1, 2, which puts the gold flame between the two
        // fire-coloured ones.
        for (int i = 0; i < 3; ++i)
            Part(e, b, "Flame", zs::Shape::Cone, {-0.3f + 0.3f * static_cast<float>(i), 0.1f, -1.3f}, {0.2f, 0.5f, 0.2f},
                 i == 1 ? gold : fire, {-70, 0, 0});
        Part(e, b, "Neck", zs::Shape::Box, {0, 0.12f, 1.1f}, {0.18f, 0.06f, 0.7f}, zs::Color::Hex(0x5a3010));
    } else if (kind == "fins") {
        Part(e, b, "FinL", zs::Shape::Ramp, {-0.45f, 0.2f, -0.9f}, {0.06f, 0.35f, 0.5f}, zs::Color::Hex(0xe83a3a));
        Part(e, b, "FinR", zs::Shape::Ramp, {0.45f, 0.2f, -0.9f}, {0.06f, 0.35f, 0.5f}, zs::Color::Hex(0xe83a3a));
        Part(e, b, "FinTop", zs::Shape::Ramp, {0, 0.25f, -0.9f}, {0.06f, 0.4f, 0.5f}, zs::Color::Hex(0xe83a3a));
    } else if (kind == "stars") {
        // z runs -0.7, 0, 0.7, a row along the board's centre line.
        for (int i = 0; i < 3; ++i)
            Part(e, b, "Star", zs::Shape::Sphere, {0, 0.16f, -0.7f + 0.7f * static_cast<float>(i)}, {0.22f, 0.1f, 0.22f}, gold);
    } else if (kind == "surf") {
        Part(e, b, "Stripe", zs::Shape::Box, {0, 0.15f, 0}, {0.18f, 0.02f, 2.3f}, white);
        Part(e, b, "Nose", zs::Shape::Cone, {0, 0.08f, 1.35f}, {0.8f, 0.5f, 0.12f}, deck, {90, 0, 0});
    } else if (kind == "cube") {
        Part(e, b, "Cabin", zs::Shape::Box, {0, 0.35f, -0.2f}, {0.6f, 0.45f, 0.6f}, zs::Color::Hex(0x9aa4b8));
        Part(e, b, "Window", zs::Shape::Box, {0, 0.4f, 0.11f}, {0.4f, 0.2f, 0.02f}, zs::Color::Hex(0x36c6ff));
    } else if (kind == "straw") {
        Part(e, b, "Straw", zs::Shape::Cylinder, {0, 0.15f, 0}, {0.14f, 2.2f, 0.14f}, zs::Color::Hex(0xff4fa0), {90, 0, 0});
        Part(e, b, "Twist", zs::Shape::Cylinder, {0, 0.15f, 0.6f}, {0.18f, 0.12f, 0.18f}, white, {90, 0, 0});
    } else if (kind == "blade") {
        Part(e, b, "Edge", zs::Shape::Ramp, {0, 0.12f, 1.2f}, {0.95f, 0.14f, 0.6f}, zs::Color::Hex(0xdfe6f0));
        Part(e, b, "Trail", zs::Shape::Cone, {0, 0.1f, -1.35f}, {0.5f, 0.6f, 0.2f}, fire, {-90, 0, 0});
    }
}
} // namespace

void RotateZModels::StopRotate() {
    // StartRotate does not record the current angles, so originAngle has to be set beforehand; at
    // its default, stopping turns the object to zero angles.
    startStatus = false;
    // The rest angle is the one the model was placed with under its holder.
    gameObject()->localEulerAngles = originAngle;
}

void RotateZModels::FixedUpdate(float dt) {
    if (!startStatus) return;
    zs::Vec3 e = gameObject()->localEulerAngles;
    // At the default speed of 100, a step of 0.02 s adds 2 degrees.
    e.z += speedRotate * dt;
    gameObject()->localEulerAngles = e;
}

int BuildBoardModels(zs::Engine& e) {
    // A filled list doubles as the "already built" mark, so a second call adds no duplicates.
    if (!Modules::listSkisUse.empty()) return static_cast<int>(Modules::listSkisUse.size());
    zs::GameObject* holder = e.CreateObject("ListSkisUse");
    holder->SetActive(false);
    for (const meta::BoardInfo& info : meta::ShopContent::Get().boards) {
        // A copy of the game's board keeps how it hangs on each body and its coin pull.
        zs::GameObject* board = Modules::itemSkis ? e.Instantiate(Modules::itemSkis, holder) : CreateHeroStandIn(e, "Skis", holder);
        // FindBoardModel matches on this name; renaming a board later makes it unfindable.
        board->name = info.code;
        // Each board carries its own deck: the game board's skin switch would repaint it.
        if (auto* skin = board->GetComponent<ChangeMeshHoverboard>()) e.Destroy(skin);
        // This sets only the board's own flag; the inactive holder still hides it.
        board->SetActive(true);
        zs::Shape deck;
        // Must run before Decorate, whose parts bring MeshRenderers that this search could
        // otherwise pick. deck has no initial value and is read only once ShapeOf succeeds, so an
        // unknown deck name leaves the model's shape and colour as they were.
        if (auto* m = board->GetComponentInChildren<zs::MeshRenderer>(true); m && ShapeOf(info.deck, deck)) {
            m->shape = deck;
            m->color = info.color;
        }
        Decorate(e, board, info.decoration, info.color);
        auto* s = board->AddComponent<SkisController>();
        s->idSkis = info.code;
        s->costSkis = info.price;
        s->noteSkis = info.note;
        Modules::listSkisUse.push_back(board);
    }
    return static_cast<int>(Modules::listSkisUse.size());
}

zs::GameObject* FindBoardModel(const std::string& code) {
    // Null entries are skipped, and the first match wins if a code occurs twice.
    for (zs::GameObject* b : Modules::listSkisUse)
        if (b && b->name == code) return b;
    return nullptr;
}
