// The chaser's look: a stocky bramble troll of simple shapes (moss-green body, bark arms
// and legs, bone horns, glowing amber eyes, a leaf crown), its clips and a pose per clip
// applied each frame from the clip player's clip and time.
#include <cmath>

#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "runner/EnemyController.h"

namespace {
const zs::Color kMoss = zs::Color::Hex(0x5d8a3a);
const zs::Color kBelly = zs::Color::Hex(0x9cbf6a);
const zs::Color kBark = zs::Color::Hex(0x6b4a2b);
const zs::Color kBone = zs::Color::Hex(0xefe6cf);
const zs::Color kEye = zs::Color::Hex(0xffb52e);
const zs::Color kLeaf = zs::Color::Hex(0x2f7d4a);

zs::GameObject* Node(zs::Engine& e, const char* name, zs::GameObject* parent, zs::Vec3 pos) {
    zs::GameObject* o = e.CreateObject(name, parent);
    o->localPosition = pos;
    return o;
}
// The object stays at its parent's origin and the shift goes into the mesh offset, so turning the
// parent swings the part about that joint.
zs::MeshRenderer* Part(zs::Engine& e, const char* name, zs::GameObject* parent, zs::Shape shape, zs::Vec3 offset,
                       zs::Vec3 size, zs::Color color) {
    zs::GameObject* o = e.CreateObject(name, parent);
    auto* m = o->AddComponent<zs::MeshRenderer>();
    m->shape = shape;
    m->offset = offset;
    m->size = size;
    m->color = color;
    return m;
}

constexpr float kPi = 3.14159265f;

// Clip name, length at speed 1, loop.
struct TrollClip {
    const char* name;
    float length;
    bool loop;
};
// PoseFor compares these names, so renaming a clip here alone would drop it into the idle pose.
// EnemyController skips a clip whose name was not added.
constexpr TrollClip kClips[] = {
    {"trollIdle", 2.0f, true},  {"trollRun", 0.55f, true}, {"trollJump", 0.7f, false},
    {"trollFall", 0.6f, false}, {"trollStun", 1.6f, false}, {"trollGrab", 1.2f, false},
};

// Changes from the rest pose: bodyY is a height, the others are angles in degrees. Fields a clip
// leaves alone stay 0, so no limb keeps an angle from the previous clip.
struct TrollPose {
    float bodyY = 0, lean = 0, armL = 0, armR = 0, legL = 0, legR = 0, headTilt = 0;
};

TrollPose PoseFor(const std::string& clip, float phase) {
    TrollPose p;
    const float s = std::sin(phase * 2.0f * kPi);
    if (clip == "trollRun") {
        // Each arm swings against the leg on its own side. At phase 0.25 s is 1: left leg 40,
        // right leg -40, left arm -35, right arm 35.
        p.legL = 40.0f * s;
        p.legR = -40.0f * s;
        p.armL = -35.0f * s;
        p.armR = 35.0f * s;
        p.bodyY = 0.15f * std::fabs(s);
        p.lean = 15.0f;
    } else if (clip == "trollJump") {
        p.legL = p.legR = -30.0f;
        // Half a sine wave: 0 at the start, -150 at phase 0.5, back toward 0 at the end.
        p.armL = p.armR = -150.0f * std::sin(phase * kPi);
        p.lean = 5.0f;
    } else if (clip == "trollFall") {
        // The phase is not used: the fall is one fixed pose, the same while the clip runs and
        // after it stops.
        p.legL = 25.0f;
        p.legR = -25.0f;
        p.armL = p.armR = -100.0f;
    } else if (clip == "trollStun") {
        // Staggers to a halt, scratching its head.
        p.headTilt = 15.0f * std::sin(phase * 6.0f * kPi);
        p.armR = -140.0f;
        p.lean = -10.0f * (1.0f - phase);
    } else if (clip == "trollGrab") {
        // Lunges forward and closes both arms.
        const float reach = std::sin(std::min(phase * 2.0f, 1.0f) * kPi * 0.5f);
        // reach climbs to 1 by phase 0.5 and stays there. At phase 0.25 it is about 0.71, which
        // puts the arms near -64 and the lean near 21.
        p.armL = p.armR = -90.0f * reach;
        p.lean = 30.0f * reach;
        p.legL = 30.0f * reach;
        p.legR = -20.0f * reach;
    } else { // idle: slow breathing, arms hanging
        p.bodyY = 0.05f * s;
        p.armL = 5.0f * s;
        p.armR = -5.0f * s;
    }
    return p;
}
} // namespace

void EnemyController::LateUpdate(float /*dt*/) {
    if (!aniEnemy || !body) return;
    const std::string& clip = aniEnemy->current();
    const float len = aniEnemy->ClipLength(clip);
    // Wraps the time into one clip length: 0.7 in the 0.55 run clip gives 0.15 / 0.55, about 0.27.
    // A length of 0 gives phase 0 instead of a division by zero.
    const float phase = len > 0.0f ? std::fmod(aniEnemy->time(), len) / len : 0.0f;
    const TrollPose p = PoseFor(clip, phase);
    // 1.1 repeats the height of the Body joint in CreateChaser; the two must agree, or the body
    // would shift at the first pose.
    body->localPosition.y = 1.1f + p.bodyY;
    body->localEulerAngles = zs::Vec3(p.lean, 0.0f, 0.0f);
    if (head) head->localEulerAngles = zs::Vec3(0.0f, 0.0f, p.headTilt);
    if (armL) armL->localEulerAngles = zs::Vec3(p.armL, 0.0f, 0.0f);
    if (armR) armR->localEulerAngles = zs::Vec3(p.armR, 0.0f, 0.0f);
    if (legL) legL->localEulerAngles = zs::Vec3(p.legL, 0.0f, 0.0f);
    if (legR) legR->localEulerAngles = zs::Vec3(p.legR, 0.0f, 0.0f);
}

EnemyController* CreateChaser(zs::Engine& e, zs::GameObject* parent) {
    zs::GameObject* root = e.CreateObject("Chaser", parent);
    // The player and its clips are in place before the controller is added, because its Awake
    // fetches the player and starts the idle clip, which CallAniNew skips if it is missing.
    auto* player = root->AddComponent<zs::ClipPlayer>();
    for (const TrollClip& c : kClips) player->AddClip(zs::ClipDef{c.name, c.length, c.loop, {}});

    // The model: one child so showing and hiding the chaser is one switch.
    zs::GameObject* model = Node(e, "Troll", root, zs::Vec3(0.0f));
    zs::GameObject* body = Node(e, "Body", model, zs::Vec3(0, 1.1f, 0));
    Part(e, "Torso", body, zs::Shape::Box, zs::Vec3(0, 0.55f, 0), zs::Vec3(1.6f, 1.5f, 1.1f), kMoss);
    Part(e, "Belly", body, zs::Shape::Sphere, zs::Vec3(0, 0.4f, 0.45f), zs::Vec3(1.1f, 1.0f, 0.5f), kBelly);
    zs::GameObject* head = Node(e, "Head", body, zs::Vec3(0, 1.55f, 0.1f));
    Part(e, "Skull", head, zs::Shape::Sphere, zs::Vec3(0.0f), zs::Vec3(1.0f, 0.9f, 0.95f), kMoss);
    for (float side : {-1.0f, 1.0f}) {
        auto* eye = Part(e, "Eye", head, zs::Shape::Sphere, zs::Vec3(side * 0.22f, 0.08f, 0.42f), zs::Vec3(0.2f),
                         kEye);
        eye->unlit = true;
        auto* horn = Part(e, "Horn", head, zs::Shape::Cone, zs::Vec3(side * 0.38f, 0.5f, 0), zs::Vec3(0.18f, 0.5f, 0.18f),
                          kBone);
        horn->euler = zs::Vec3(0, 0, -side * 25.0f);
    }
    Part(e, "LeafCrown", head, zs::Shape::Cylinder, zs::Vec3(0, 0.42f, 0), zs::Vec3(0.7f, 0.12f, 0.7f), kLeaf);
    Part(e, "Tusks", head, zs::Shape::Box, zs::Vec3(0, -0.3f, 0.42f), zs::Vec3(0.5f, 0.1f, 0.08f), kBone);

    // Limbs hang from pivots at the shoulders and hips.
    zs::GameObject* armL = Node(e, "ArmL", body, zs::Vec3(-0.95f, 1.1f, 0));
    zs::GameObject* armR = Node(e, "ArmR", body, zs::Vec3(0.95f, 1.1f, 0));
    for (zs::GameObject* a : {armL, armR}) {
        Part(e, "Arm", a, zs::Shape::Box, zs::Vec3(0, -0.6f, 0), zs::Vec3(0.4f, 1.3f, 0.4f), kBark);
        Part(e, "Fist", a, zs::Shape::Sphere, zs::Vec3(0, -1.3f, 0), zs::Vec3(0.5f), kBark);
    }
    // Legs hang from the model, not the body, so lean and bob leave the hips in place. The hips
    // sit at 1.1 and a leg is 1.1 long, so it ends at height 0.
    zs::GameObject* legL = Node(e, "LegL", model, zs::Vec3(-0.45f, 1.1f, 0));
    zs::GameObject* legR = Node(e, "LegR", model, zs::Vec3(0.45f, 1.1f, 0));
    for (zs::GameObject* l : {legL, legR}) {
        Part(e, "Leg", l, zs::Shape::Box, zs::Vec3(0, -0.55f, 0), zs::Vec3(0.5f, 1.1f, 0.5f), kBark);
        Part(e, "Foot", l, zs::Shape::Box, zs::Vec3(0, -1.05f, 0.15f), zs::Vec3(0.6f, 0.2f, 0.8f), kBark);
    }
    auto* shadow = Part(e, "Shadow", model, zs::Shape::BlobShadow, zs::Vec3(0, 0.02f, 0), zs::Vec3(1.8f, 1, 1.4f),
                        zs::Color(0, 0, 0, 0.35f));
    (void)shadow;

    auto* c = root->AddComponent<EnemyController>();
    c->body = body;
    c->head = head;
    c->armL = armL;
    c->armR = armR;
    c->legL = legL;
    c->legR = legR;
    // Comes after the model is built, as Show switches the root's children. The root itself is not
    // switched off, so the controller can still step while the model is hidden.
    c->Show(false);
    return c;
}
