// The unicorn model (boxes, spheres, cylinders and a cone) and its pose library: one small
// keyframe function per clip name. No GL here: only node transforms and shape colours.
#include "runner/HeroLook.h"

#include <cmath>
#include <functional>
#include <unordered_map>

#include "core/state/Modules.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"

namespace {
constexpr float kTau = 6.2831853f;
constexpr float kPivotY = 1.1f; // body centre above the feet: the pose root turns about it
// The offset is a fraction of a full turn and is not multiplied by cycles. Wave(0.25) is sin(90°)
// = 1, and Wave(p, 1, 0.25) starts at its peak. With a whole number of cycles the value at phase 1
// equals the value at phase 0, so a looping clip closes without a jump.
float Wave(float phase, float cycles = 1.0f, float offset = 0.0f) { return std::sin(kTau * (phase * cycles + offset)); }
// Smooth 0→1→0 over the clip.
float Bump(float phase) { return std::sin(3.1415927f * std::clamp(phase, 0.0f, 1.0f)); }
// Eases 0→1 over [a, b] of the clip.
float Ramp(float phase, float a, float b) {
    // The span is a divisor, so a and b must differ; callers pass a < b. Outside the span the
    // clamp holds the result at 0 before a and at 1 after b, which lets a pose wait, move and then
    // hold.
    const float t = std::clamp((phase - a) / (b - a), 0.0f, 1.0f);
    // This cubic has zero slope at both ends, so a movement starts and stops softly. A quarter of
    // the way through the span it gives 0.0625 * 2.5 = 0.156, and halfway it gives 0.5.
    return t * t * (3.0f - 2.0f * t);
}

// Hind legs take the opposite sign to front legs, so the pairs open and close against each other,
// and the small offsets keep the two legs of a pair from moving as one. The phase may run past 1,
// as "prance" does with p * 3, because the sines simply repeat for more strides.
HeroPose Gallop(float p, float stride = 38.0f) {
    HeroPose o;
    o.legFL = stride * Wave(p);
    o.legFR = stride * Wave(p, 1.0f, 0.12f);
    o.legBL = -stride * Wave(p, 1.0f, 0.05f);
    o.legBR = -stride * Wave(p, 1.0f, 0.17f);
    // The absolute value gives two bounces per stride, peaking at 0.14 for phases 0.25 and 0.75,
    // and keeps the body from dipping below its rest height.
    o.bodyY = 0.14f * std::fabs(Wave(p));
    o.bodyPitch = 5.0f * Wave(p, 1.0f, 0.25f);
    // The neck hangs under the pitched model, so it turns the other way to steady the head. At
    // phase 0 the body pitches 5 and the neck -6, which leaves a net tilt of just -1 degree.
    o.neck = -6.0f * Wave(p, 1.0f, 0.25f);
    o.tail = 20.0f + 10.0f * Wave(p);
    return o;
}
// Quiet base pose for the menu and balloon clips. It leaves the legs at their defaults, so a clip
// built on it can set them without first undoing a stride.
HeroPose Stand(float p) {
    HeroPose o;
    o.bodyY = 0.03f * Wave(p);
    o.neck = 4.0f * Wave(p);
    o.tail = 5.0f;
    o.tailYaw = 18.0f * Wave(p, 2.0f);
    return o;
}
HeroPose Lean(float p, float side) { // side -1 left, +1 right
    // The legs cover 0.6 of a stride in the clip, so they do not end where they began. The lean
    // itself goes through Bump and is back at zero at both ends. For side -1 at phase 0.5 the roll
    // is +18, the body yaw -12 and the head yaw -10.
    HeroPose o = Gallop(p * 0.6f);
    o.bodyRoll = -side * 18.0f * Bump(p);
    o.bodyYaw = side * 12.0f * Bump(p);
    o.headYaw = side * 10.0f * Bump(p);
    return o;
}
HeroPose Tuck(float p, bool kick) {
    HeroPose o;
    const float up = Bump(p);
    o.legFL = o.legFR = 70.0f * up;
    o.legBL = o.legBR = (kick ? -80.0f : -55.0f) * up;
    // The rise uses Bump and fades out by the end, but the Ramp term stays: the clip finishes at 0
    // - 8 = -8, nose slightly down. At phase 0.5 the ramp has not begun, so the pitch is the full
    // 14; "jumpFlutter" freezes the tuck there and moves just the front legs.
    o.bodyPitch = 14.0f * up - 8.0f * Ramp(p, 0.6f, 1.0f);
    o.neck = -10.0f * up;
    o.tail = 35.0f * up;
    return o;
}
HeroPose Roll(float p) {
    HeroPose o;
    // The turn runs from phase 0.05 to 0.85 and is half done, upside down, at 0.45. Ending on
    // exactly -360 matters: it looks the same as 0, so the hero is upright again when the next
    // clip takes over.
    o.bodyPitch = -360.0f * Ramp(p, 0.05f, 0.85f); // a full forward roll
    // A product of two ramps: the first lowers the body by phase 0.15, the second lets it up from
    // 0.85. The body therefore stays low until the turn is complete.
    o.bodyY = -0.45f * Ramp(p, 0.0f, 0.15f) * (1.0f - Ramp(p, 0.85f, 1.0f)); // curled up near the ground
    o.legFL = o.legFR = 80.0f;
    o.legBL = o.legBR = -80.0f;
    o.neck = -25.0f;
    o.tail = 60.0f;
    return o;
}
// Three flaps per clip. The half-turn offset flips the sign of the hind legs' wave, so diagonal
// legs do not match. At phase 1/12 the wave is 1: front left 45, front right 15, hind left -30,
// hind right -10.
HeroPose Fall(float p) {
    HeroPose o;
    o.legFL = 30.0f + 15.0f * Wave(p, 3.0f);
    o.legFR = 30.0f - 15.0f * Wave(p, 3.0f);
    o.legBL = -20.0f + 10.0f * Wave(p, 3.0f, 0.5f);
    o.legBR = -20.0f - 10.0f * Wave(p, 3.0f, 0.5f);
    o.bodyPitch = -10.0f;
    o.neck = 15.0f;
    o.tail = 50.0f;
    return o;
}
HeroPose Ride(float p) { // standing on a board, bobbing
    HeroPose o;
    // The bob keeps the body between 0.30 and 0.40 above its rest height. Clips that assign bodyY
    // afterwards, such as "boardDuck", drop both the lift and the bob.
    o.bodyY = 0.35f + 0.05f * Wave(p);
    o.legFL = o.legFR = 8.0f;
    o.legBL = o.legBR = -8.0f;
    o.bodyYaw = 6.0f * Wave(p);
    o.tail = 30.0f + 8.0f * Wave(p, 2.0f);
    return o;
}
HeroPose Fly(float p, float lift) { // jetpack, hoverbike, wings
    HeroPose o;
    // The lift is the height the bob swings about: with 0.5 the body moves between 0.4 and 0.6,
    // and with 0 it dips to -0.1.
    o.bodyY = lift + 0.1f * Wave(p);
    o.bodyPitch = -8.0f;
    o.legFL = o.legFR = 45.0f;
    o.legBL = o.legBR = -50.0f;
    o.tail = 10.0f + 10.0f * Wave(p, 2.0f);
    o.neck = 10.0f;
    return o;
}
HeroPose Die(float p, float pitch, float roll, float slide) {
    HeroPose o;
    // The ramp finishes at half the clip and then stays at 1, so the second half holds the fallen
    // pose. The pitch, roll and slide arguments are therefore the final values.
    const float k = Ramp(p, 0.0f, 0.5f);
    o.bodyPitch = pitch * k;
    o.bodyRoll = roll * k;
    o.bodyX = slide * k;
    // A hop followed by a drop, squeezed into the first half. At phase 0.25 the height is 0.4 -
    // 0.15 = 0.25; from 0.5 on the hop is over and the body rests at -0.3. The min keeps the hop
    // from being replayed.
    o.bodyY = 0.4f * Bump(std::min(p * 2.0f, 1.0f)) - 0.3f * k;
    o.legFL = o.legFR = 50.0f * k;
    o.legBL = o.legBR = -40.0f * k;
    o.neck = -20.0f * k;
    o.tail = -10.0f * k;
    return o;
}
// The pose comes in by value and the lean is added to it, so a roll or shift it already has is
// kept. For side -1 at phase 0.5 this adds +16 of roll and -0.2 of sideways shift. Yaw is left
// alone, which is why the swerve clips set it themselves.
HeroPose WithSide(HeroPose o, float side, float p) {
    o.bodyRoll += -side * 16.0f * Bump(p);
    o.bodyX += side * 0.2f * Bump(p);
    return o;
}

using PoseFn = std::function<HeroPose(float)>;
const std::unordered_map<std::string, PoseFn>& Library() {
    // Built once, on the first call, and shared from then on. The keys must match the clip names
    // exactly. In the entries that adjust a base pose the order counts: "=" discards what the base
    // put in that field, while "+=" builds on it, as "bonusRun" does to raise a gallop without
    // losing its bounce.
    static const std::unordered_map<std::string, PoseFn> lib{
        {"gallop", [](float p) { return Gallop(p); }},
        {"bonusRun", [](float p) { HeroPose o = Gallop(p, 45.0f); o.bodyY += 0.1f; o.tail = 45.0f; return o; }},
        {"leanLeft", [](float p) { return Lean(p, -1.0f); }},
        {"leanRight", [](float p) { return Lean(p, 1.0f); }},
        {"jumpTuck", [](float p) { return Tuck(p, false); }},
        {"jumpKick", [](float p) { return Tuck(p, true); }},
        {"jumpFlutter", [](float p) { HeroPose o = Tuck(0.5f, false); o.legFL += 20.0f * Wave(p, 2.0f); o.legFR -= 20.0f * Wave(p, 2.0f); return o; }},
        {"rollTuck", [](float p) { return Roll(p); }},
        {"fallFlail", [](float p) { return Fall(p); }},
        {"lookBackLeft", [](float p) { HeroPose o = Gallop(p * 2.0f); o.headYaw = 150.0f * Bump(p) * -1.0f; o.neck = 10.0f; return o; }},
        {"lookBackRight", [](float p) { HeroPose o = Gallop(p * 2.0f); o.headYaw = 150.0f * Bump(p); o.neck = 10.0f; return o; }},
        {"boardRide", [](float p) { return Ride(p); }},
        {"boardLeanLeft", [](float p) { return WithSide(Ride(p), -1.0f, p); }},
        {"boardLeanRight", [](float p) { return WithSide(Ride(p), 1.0f, p); }},
        {"boardOllie", [](float p) { HeroPose o = Ride(p); o.bodyPitch = 20.0f * Bump(p); o.bodyRoll = 25.0f * Wave(p); return o; }},
        {"boardDuck", [](float p) { HeroPose o = Ride(p); o.bodyY = 0.1f; o.neck = -35.0f * Bump(p); o.legFL = o.legFR = 60.0f * Bump(p); o.legBL = o.legBR = -60.0f * Bump(p); return o; }},
        {"boardFall", [](float p) { HeroPose o = Fall(p); o.bodyY = 0.35f; return o; }},
        {"boardWallLeft", [](float p) { HeroPose o = Ride(p); o.bodyRoll = 40.0f * Bump(p); return o; }},
        {"boardWallRight", [](float p) { HeroPose o = Ride(p); o.bodyRoll = -40.0f * Bump(p); return o; }},
        {"summonBoard", [](float p) { HeroPose o = Tuck(p, false); o.bodyY = 0.6f * Bump(p); return o; }},
        {"jetFly", [](float p) { return Fly(p, 0.2f); }},
        {"jetLeanLeft", [](float p) { return WithSide(Fly(p, 0.2f), -1.0f, p); }},
        {"jetLeanRight", [](float p) { return WithSide(Fly(p, 0.2f), 1.0f, p); }},
        {"jetFall", [](float p) { HeroPose o = Fall(p); o.bodyPitch = -20.0f; return o; }},
        {"bikeRide", [](float p) { HeroPose o = Fly(p, 0.5f); o.legFL = o.legFR = 20.0f; return o; }},
        {"bikeLeanLeft", [](float p) { HeroPose o = Fly(p, 0.5f); return WithSide(o, -1.0f, p); }},
        {"bikeLeanRight", [](float p) { HeroPose o = Fly(p, 0.5f); return WithSide(o, 1.0f, p); }},
        {"bikeSwerveLeft", [](float p) { HeroPose o = WithSide(Fly(p, 0.5f), -1.0f, p); o.bodyYaw = -25.0f * Bump(p); return o; }},
        {"bikeSwerveRight", [](float p) { HeroPose o = WithSide(Fly(p, 0.5f), 1.0f, p); o.bodyYaw = 25.0f * Bump(p); return o; }},
        {"bikeFall", [](float p) { HeroPose o = Fall(p); o.bodyY = 0.3f; return o; }},
        {"wingGlide", [](float p) { HeroPose o = Fly(p, 0.0f); o.bodyPitch = 5.0f; o.bodyRoll = 8.0f * Wave(p); return o; }},
        {"wingFall", [](float p) { return Fall(p); }},
        {"balloonUp", [](float p) { HeroPose o = Stand(p); o.bodyY = 0.8f * Ramp(p, 0.0f, 1.0f); o.legFL = o.legFR = -15.0f; o.legBL = o.legBR = 15.0f; o.neck = 25.0f; return o; }},
        {"balloonDown", [](float p) { HeroPose o = Stand(p); o.bodyY = 0.8f * (1.0f - Ramp(p, 0.0f, 1.0f)); o.neck = -10.0f; return o; }},
        {"balloonDriver", [](float p) { HeroPose o = Stand(p); o.bodyY = 0.8f + 0.1f * Wave(p); o.legFL = 10.0f * Wave(p); o.legFR = -10.0f * Wave(p); o.neck = 20.0f; return o; }},
        {"dieFront", [](float p) { return Die(p, 70.0f, 0.0f, 0.0f); }},
        {"dieBack", [](float p) { return Die(p, -80.0f, 0.0f, 0.0f); }},
        {"dieBackScene", [](float p) { return Die(p, -40.0f, 75.0f, 0.6f); }},
        {"dieCatch", [](float p) { HeroPose o = Die(p, 0.0f, 85.0f, -0.4f); o.headYaw = -60.0f * Ramp(p, 0.0f, 0.3f); return o; }},
        {"idleMenu", [](float p) { return Stand(p); }},
        {"rearUp", [](float p) { HeroPose o = Stand(p); const float b = Bump(p); o.bodyPitch = 40.0f * b; o.bodyY = 0.4f * b; o.legFL = 60.0f * b + 25.0f * Wave(p, 3.0f) * b; o.legFR = 60.0f * b - 25.0f * Wave(p, 3.0f) * b; o.legBL = o.legBR = -35.0f * b; o.neck = 25.0f * b; return o; }},
        {"headToss", [](float p) { HeroPose o = Stand(p); o.neck = 35.0f * Wave(p, 2.0f) * Bump(p); o.headYaw = 20.0f * Wave(p); return o; }},
        {"prance", [](float p) { HeroPose o = Gallop(p * 3.0f, 25.0f); o.bodyY += 0.15f * Bump(p); return o; }},
        {"spin", [](float p) { HeroPose o = Stand(p); o.bodyYaw = 360.0f * Ramp(p, 0.1f, 0.9f); o.bodyY = 0.35f * Bump(p); o.tail = 50.0f * Bump(p); return o; }},
        {"ohNo", [](float p) { HeroPose o = Stand(p); const float k = Ramp(p, 0.0f, 0.3f); o.neck = -30.0f * k; o.head = -20.0f * k; o.headYaw = 25.0f * Wave(p, 2.0f) * k; o.tail = -20.0f * k; o.bodyY = -0.1f * k; return o; }},
        {"upgradeIdle", [](float p) { HeroPose o = Stand(p); o.legFL = 20.0f * std::max(0.0f, Wave(p, 2.0f)); o.tailYaw = 30.0f * Wave(p, 3.0f); return o; }},
    };
    return lib;
}

zs::GameObject* Part(zs::Engine& e, const char* name, zs::GameObject* parent, zs::Vec3 pos, zs::Shape shape,
                     zs::Vec3 size, zs::Color color, zs::Vec3 offset = zs::Vec3(0.0f), zs::Vec3 euler = zs::Vec3(0.0f)) {
    // The position goes on the node while size, offset and tilt go on the renderer. The node stays
    // unscaled and unrotated, so children are placed in plain model units and a pose turns the
    // part about its joint, not about the middle of its shape.
    zs::GameObject* o = e.CreateObject(name, parent);
    o->localPosition = pos;
    auto* r = o->AddComponent<zs::MeshRenderer>();
    r->shape = shape;
    r->size = size;
    r->color = color;
    r->offset = offset;
    r->euler = euler;
    return o;
}
// A node with a transform and no renderer: a joint to turn or a named point to hang things on that
// moves with its parent.
zs::GameObject* Node(zs::Engine& e, const char* name, zs::GameObject* parent, zs::Vec3 pos) {
    zs::GameObject* o = e.CreateObject(name, parent);
    o->localPosition = pos;
    return o;
}
} // namespace

const std::vector<std::string>& HeroPoseNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        // The names come out in the hash map's order, which is unspecified, so callers must not
        // depend on the sequence. The list is filled once and later calls return the same vector.
        for (const auto& [k, fn] : Library()) v.push_back(k);
        return v;
    }();
    return names;
}

// The output is written in both cases: an unknown name gives the neutral pose along with false, so
// a caller may apply the result without checking first.
bool HeroPoseFor(const std::string& clip, float phase, HeroPose& out) {
    const auto& lib = Library();
    auto it = lib.find(clip);
    if (it == lib.end()) {
        out = HeroPose{};
        return false;
    }
    // Clamping means a phase of 1.3 shows the last frame and does not wrap to 0.3. A looping clip
    // has to arrive with its phase already wrapped.
    out = it->second(std::clamp(phase, 0.0f, 1.0f));
    return true;
}

// Creates the node tree under the owner and stores the joints that Apply turns. It does not look
// for an existing model, so it is meant to run once per hero. An unknown horn, mane or tail name
// gets the plain form in the final else; an unknown marking or accessory adds nothing.
void HeroLook::Build(const HeroLookStyle& s) {
    (void)Library(); // the table of poses made with the models, not in the first frame that poses one
    zs::Engine& e = engine();
    zs::GameObject* hero = gameObject();
    // The pose root sits at the body's centre so rolls and tumbles turn about it.
    model = Node(e, "Model", hero, zs::Vec3(0.0f, kPivotY, 0.0f));
    model->localScale = zs::Vec3(s.size);
    // Heights below are written as height above the feet minus kPivotY, because the model node
    // sits at the body's centre. This one cancels the pivot: at size 1 in the neutral pose it
    // lands on the hero's own origin.
    Node(e, "Bone_Root", model, zs::Vec3(0.0f, -kPivotY, 0.0f));
    // Body: an egg-shaped barrel, the saddle line at 1.4.
    zs::GameObject* body = Part(e, "Body", model, zs::Vec3(0, 1.1f - kPivotY, 0), zs::Shape::Sphere, zs::Vec3(0.9f, 0.8f, 1.7f), s.body);
    Node(e, "Bone_Spine", body, zs::Vec3(0, 0.1f, 0));
    Node(e, "Bone_Back", body, zs::Vec3(0, 0.42f, -0.1f));
    // Neck rises forward from the chest; the head hangs on its top.
    neck = Part(e, "Neck", model, zs::Vec3(0, 1.3f - kPivotY, 0.6f), zs::Shape::Cylinder, zs::Vec3(0.34f, 0.8f, 0.34f), s.body,
                zs::Vec3(0, 0.35f, 0.12f), zs::Vec3(20, 0, 0));
    Node(e, "Bone_Neck", neck, zs::Vec3(0, 0.4f, 0.1f));
    // The head is a child of the neck, so neck turns carry it along with the eyes, ears, horn and
    // headgear, and its own rotation is added on top.
    head = Part(e, "Head", neck, zs::Vec3(0, 0.75f, 0.25f), zs::Shape::Box, zs::Vec3(0.42f, 0.42f, 0.72f), s.body,
                zs::Vec3(0, 0, 0.12f));
    Node(e, "Bone_Head", head, zs::Vec3(0, 0.2f, 0));
    Node(e, "Bone_Mouth", head, zs::Vec3(0, -0.12f, 0.48f));
    Part(e, "Muzzle", head, zs::Vec3(0, -0.06f, 0.45f), zs::Shape::Sphere, zs::Vec3(0.36f, 0.3f, 0.3f), s.body);
    Part(e, "EyeL", head, zs::Vec3(-0.2f, 0.08f, 0.18f), zs::Shape::Sphere, zs::Vec3(0.1f), s.eye);
    Part(e, "EyeR", head, zs::Vec3(0.2f, 0.08f, 0.18f), zs::Shape::Sphere, zs::Vec3(0.1f), s.eye);
    Part(e, "EarL", head, zs::Vec3(-0.13f, 0.28f, -0.12f), zs::Shape::Cone, zs::Vec3(0.1f, 0.2f, 0.1f), s.body);
    Part(e, "EarR", head, zs::Vec3(0.13f, 0.28f, -0.12f), zs::Shape::Cone, zs::Vec3(0.1f, 0.2f, 0.1f), s.body);
    // Horn: its shape is one of the character's traits.
    using V = zs::Vec3;
    zs::GameObject* horn = nullptr;
    if (s.horn == "long") {
        horn = Part(e, "Horn", head, V(0, 0.25f, 0.12f), zs::Shape::Cone, V(0.1f, 0.85f, 0.1f), s.hornColor,
                    V(0, 0.38f, 0.08f), V(35, 0, 0));
    } else if (s.horn == "spiral") {
        horn = Part(e, "Horn", head, V(0, 0.25f, 0.12f), zs::Shape::Cone, V(0.14f, 0.6f, 0.14f), s.hornColor,
                    V(0, 0.26f, 0.06f), V(25, 0, 0));
        // The rings climb and narrow with the cone: the first is at height 0.1 with width 0.17,
        // the last at 0.38 with width 0.09. They are children of the horn and so follow it.
        for (int i = 0; i < 3; ++i)
            Part(e, "HornRing", horn, V(0, 0.1f + 0.14f * static_cast<float>(i), 0.02f + 0.05f * static_cast<float>(i)),
                 zs::Shape::Cylinder, V(0.17f - 0.04f * static_cast<float>(i), 0.04f, 0.17f - 0.04f * static_cast<float>(i)),
                 s.accent, V(0.0f), V(25, 0, 0));
    } else if (s.horn == "twin") {
        horn = Part(e, "Horn", head, V(-0.1f, 0.25f, 0.1f), zs::Shape::Cone, V(0.1f, 0.45f, 0.1f), s.hornColor,
                    V(0, 0.2f, 0.04f), V(25, 0, -15));
        Part(e, "HornB", head, V(0.1f, 0.25f, 0.1f), zs::Shape::Cone, V(0.1f, 0.45f, 0.1f), s.hornColor,
             V(0, 0.2f, 0.04f), V(25, 0, 15));
    } else if (s.horn == "star") {
        horn = Part(e, "Horn", head, V(0, 0.25f, 0.12f), zs::Shape::Cone, V(0.1f, 0.45f, 0.1f), s.hornColor,
                    V(0, 0.2f, 0.05f), V(25, 0, 0));
        Part(e, "HornStar", horn, V(0, 0.5f, 0.2f), zs::Shape::Sphere, V(0.22f), s.accent);
    } else {
        horn = Part(e, "Horn", head, V(0, 0.25f, 0.12f), zs::Shape::Cone, V(0.12f, 0.5f, 0.12f), s.hornColor,
                    V(0, 0.22f, 0.05f), V(25, 0, 0));
    }
    // Needs a horn from whichever branch ran, so a new horn style must assign the variable too.
    // With "twin" the point belongs to the horn at x = -0.1. Its offset is the same for all
    // styles, whatever the horn's length.
    Node(e, "Bone_Horn", horn, V(0, 0.45f, 0.1f));
    // Mane down the back of the neck.
    zs::GameObject* mane = Node(e, "Mane", neck, V(0, 0, -0.1f));
    if (s.mane == "spiky") {
        for (int i = 0; i < 4; ++i)
            Part(e, "ManeSpike", mane, V(0, 0.8f - 0.2f * static_cast<float>(i), -0.06f * static_cast<float>(i)),
                 zs::Shape::Cone, V(0.12f, 0.35f, 0.12f), s.maneColor, V(0.0f), V(-50, 0, 0));
    } else if (s.mane == "flowing") {
        Part(e, "ManeFlow", mane, V(0, 0.45f, -0.12f), zs::Shape::Box, V(0.1f, 0.95f, 0.3f), s.maneColor, V(0.0f),
             V(-12, 0, 0));
        Part(e, "ManeFringe", mane, V(0, 0.88f, 0.2f), zs::Shape::Box, V(0.28f, 0.16f, 0.2f), s.maneColor);
    } else if (s.mane == "curly") {
        // Odd and even curls sit on opposite sides of the neck's midline, at x = 0.06 and -0.06,
        // stepping down from height 0.85 to 0.17.
        for (int i = 0; i < 5; ++i)
            Part(e, "ManeCurl", mane,
                 V((i % 2 ? 0.06f : -0.06f), 0.85f - 0.17f * static_cast<float>(i), -0.04f * static_cast<float>(i)),
                 zs::Shape::Sphere, V(0.22f), s.maneColor);
    } else if (s.mane == "mohawk") {
        Part(e, "ManeCrest", mane, V(0, 0.6f, -0.02f), zs::Shape::Box, V(0.06f, 0.7f, 0.42f), s.maneColor);
    } else {
        for (int i = 0; i < 3; ++i) {
            const float k = static_cast<float>(i);
            Part(e, i == 0 ? "ManeA" : i == 1 ? "ManeB" : "ManeC", mane, V(0, 0.75f - 0.25f * k, -0.05f * k),
                 zs::Shape::Box, V(0.12f, 0.3f, 0.22f), s.maneColor);
        }
    }
    // Tail: the node turns with the poses; its look hangs under it.
    tail = Node(e, "Tail", model, V(0, 1.3f - kPivotY, -0.8f));
    if (s.tail == "plume") {
        Part(e, "TailPlume", tail, V(0.0f), zs::Shape::Sphere, V(0.4f, 0.4f, 0.9f), s.tailColor, V(0, 0.05f, -0.45f));
    } else if (s.tail == "curl") {
        Part(e, "TailBase", tail, V(0.0f), zs::Shape::Cylinder, V(0.16f, 0.45f, 0.16f), s.tailColor, V(0, 0, -0.2f),
             V(-110, 0, 0));
        Part(e, "TailCurl", tail, V(0, 0.2f, -0.45f), zs::Shape::Sphere, V(0.34f), s.tailColor);
    } else if (s.tail == "fan") {
        // The index runs from -1 to 1 so that it doubles as the spread: the three blades share one
        // root and are tilted by -25, 0 and 25 degrees.
        for (int i = -1; i <= 1; ++i)
            Part(e, "TailFan", tail, V(0.0f), zs::Shape::Box, V(0.08f, 0.7f, 0.22f), s.tailColor, V(0, -0.25f, -0.25f),
                 V(-140, 0, 25.0f * static_cast<float>(i)));
    } else if (s.tail == "ribbons") {
        for (int i = 0; i < 3; ++i)
            Part(e, "TailRibbon", tail, V(-0.1f + 0.1f * static_cast<float>(i), 0, 0), zs::Shape::Box,
                 V(0.06f, 0.9f, 0.06f), i == 1 ? s.accent : s.tailColor, V(0, -0.3f, -0.25f), V(-140, 0, 0));
    } else {
        Part(e, "TailCone", tail, V(0.0f), zs::Shape::Cone, V(0.28f, 0.9f, 0.28f), s.tailColor, V(0, -0.3f, -0.25f),
             V(-140, 0, 0));
    }
    Node(e, "Bone_Tail", tail, V(0, 0, -0.3f));
    // Markings on the coat.
    if (s.markings == "spots") {
        const V at[] = {{0.4f, 0.15f, 0.3f}, {-0.42f, 0.05f, -0.2f}, {0.38f, -0.05f, -0.45f}, {-0.3f, 0.25f, 0.45f}};
        for (const V& p : at) Part(e, "Spot", body, p, zs::Shape::Sphere, V(0.2f, 0.2f, 0.2f), s.accent);
    } else if (s.markings == "stripes") {
        for (int i = 0; i < 3; ++i)
            Part(e, "Stripe", body, V(0, 0, -0.45f + 0.4f * static_cast<float>(i)), zs::Shape::Cylinder,
                 V(0.94f, 0.08f, 0.84f), s.accent, V(0.0f), V(90, 0, 90));
    } else if (s.markings == "star") {
        Part(e, "Blaze", head, V(0, 0.22f, 0.28f), zs::Shape::Sphere, V(0.18f, 0.05f, 0.18f), s.accent);
        Part(e, "FlankStar", body, V(0.45f, 0.1f, -0.3f), zs::Shape::Sphere, V(0.05f, 0.3f, 0.3f), s.accent);
        Part(e, "FlankStarB", body, V(-0.45f, 0.1f, -0.3f), zs::Shape::Sphere, V(0.05f, 0.3f, 0.3f), s.accent);
    }
    // An accessory.
    const std::string& a = s.accessory;
    if (a == "crown") {
        zs::GameObject* c = Part(e, "Crown", head, V(0, 0.26f, -0.12f), zs::Shape::Cylinder, V(0.34f, 0.14f, 0.34f), s.accent);
        // The two tests pick the signs of x and z separately, which puts one point on each corner:
        // 0 is (-, +), 1 is (+, +), 2 is (-, -) and 3 is (+, -).
        for (int i = 0; i < 4; ++i)
            Part(e, "CrownPoint", c, V(0.12f * (i % 2 ? 1.0f : -1.0f), 0.12f, 0.12f * (i < 2 ? 1.0f : -1.0f)),
                 zs::Shape::Cone, V(0.07f, 0.14f, 0.07f), s.accent);
    } else if (a == "bow") {
        Part(e, "BowL", head, V(-0.12f, 0.26f, -0.22f), zs::Shape::Cone, V(0.18f, 0.22f, 0.12f), s.accent, V(0.0f), V(0, 0, 90));
        Part(e, "BowR", head, V(0.12f, 0.26f, -0.22f), zs::Shape::Cone, V(0.18f, 0.22f, 0.12f), s.accent, V(0.0f), V(0, 0, -90));
    } else if (a == "saddle") {
        Part(e, "Saddle", body, V(0, 0.38f, -0.05f), zs::Shape::Box, V(0.8f, 0.12f, 0.6f), s.accent);
        Part(e, "SaddleHorn", body, V(0, 0.5f, 0.2f), zs::Shape::Cylinder, V(0.1f, 0.16f, 0.1f), s.accent);
    } else if (a == "wings") {
        Part(e, "WingDecoL", body, V(-0.45f, 0.35f, 0.1f), zs::Shape::Box, V(0.7f, 0.05f, 0.35f), s.accent, V(-0.25f, 0, 0), V(0, 0, 25));
        Part(e, "WingDecoR", body, V(0.45f, 0.35f, 0.1f), zs::Shape::Box, V(0.7f, 0.05f, 0.35f), s.accent, V(0.25f, 0, 0), V(0, 0, -25));
    } else if (a == "glasses") {
        Part(e, "GlassL", head, V(-0.2f, 0.08f, 0.22f), zs::Shape::Cylinder, V(0.2f, 0.04f, 0.2f), s.accent, V(0.0f), V(0, 0, 90));
        Part(e, "GlassR", head, V(0.2f, 0.08f, 0.22f), zs::Shape::Cylinder, V(0.2f, 0.04f, 0.2f), s.accent, V(0.0f), V(0, 0, 90));
        Part(e, "GlassBridge", head, V(0, 0.1f, 0.32f), zs::Shape::Box, V(0.3f, 0.04f, 0.04f), s.accent);
    } else if (a == "flower") {
        Part(e, "Flower", head, V(0.18f, 0.26f, 0.0f), zs::Shape::Sphere, V(0.2f, 0.2f, 0.1f), s.accent);
        Part(e, "FlowerHeart", head, V(0.18f, 0.26f, 0.05f), zs::Shape::Sphere, V(0.08f), zs::Color::Hex(0xffe14d));
    } else if (a == "cape") {
        Part(e, "Cape", body, V(0, 0.3f, -0.35f), zs::Shape::Box, V(0.95f, 0.05f, 1.0f), s.accent, V(0.0f), V(-15, 0, 0));
    } else if (a == "halo") {
        Part(e, "Halo", head, V(0, 0.55f, -0.05f), zs::Shape::Cylinder, V(0.45f, 0.04f, 0.45f), s.accent);
    } else if (a == "moon") {
        Part(e, "Moon", body, V(0.46f, 0.15f, 0.0f), zs::Shape::Sphere, V(0.06f, 0.36f, 0.36f), s.accent);
        // The crescent is made by covering: this smaller sphere in the coat colour sits 0.02
        // further out and off centre, hiding part of the disc. It has to keep the same colour as
        // the body or it shows as a second spot.
        Part(e, "MoonCut", body, V(0.48f, 0.2f, 0.08f), zs::Shape::Sphere, V(0.06f, 0.3f, 0.3f), s.body);
    } else if (a == "sun") {
        zs::GameObject* sun = Part(e, "Sun", body, V(0.46f, 0.1f, -0.1f), zs::Shape::Sphere, V(0.08f, 0.3f, 0.3f), s.accent);
        // Each bar passes through the sun's centre and sticks out on both sides, so four bars at
        // 0, 45, 90 and 135 degrees make eight rays.
        for (int i = 0; i < 4; ++i)
            Part(e, "SunRay", sun, V(0.0f), zs::Shape::Box, V(0.05f, 0.48f, 0.06f), s.accent, V(0.0f),
                 V(45.0f * static_cast<float>(i), 0, 0));
    } else if (a == "bubbles") {
        const V at[] = {{0.5f, 0.5f, 0.2f}, {-0.45f, 0.7f, -0.1f}, {0.3f, 0.9f, -0.5f}};
        for (const V& p : at) Part(e, "Bubble", body, p, zs::Shape::Sphere, V(0.2f), s.accent);
    }
    // Legs pivot at the hips and shoulders; the hoof and the shoe point at the tip.
    struct LegDef {
        const char* name;
        const char* hoof;
        const char* bone;
        zs::Vec3 at;
        // The address of the member that receives the finished leg. This lets one loop build the
        // four legs and still fill four separate fields for Apply.
        zs::GameObject** slot;
    };
    // 0.85 above the feet becomes -0.25 from the body's centre. The hoof at -0.78 below the hip
    // then has its centre 0.07 above the feet.
    const float hip = 0.85f - kPivotY;
    const LegDef legs[] = {{"LegFL", "HoofFL", "Bone_FootFL", {-0.25f, hip, 0.5f}, &legFL},
                           {"LegFR", "HoofFR", "Bone_FootFR", {0.25f, hip, 0.5f}, &legFR},
                           {"LegBL", "HoofBL", "Bone_FootBL", {-0.25f, hip, -0.5f}, &legBL},
                           {"LegBR", "HoofBR", "Bone_FootBR", {0.25f, hip, -0.5f}, &legBR}};
    for (const auto& l : legs) {
        // The shape is shifted down by about half its 0.75 length, so its top end is at the node
        // and the leg swings from the hip.
        zs::GameObject* leg = Part(e, l.name, model, l.at, zs::Shape::Cylinder, zs::Vec3(0.2f, 0.75f, 0.2f), s.body,
                                   zs::Vec3(0, -0.37f, 0));
        Part(e, l.hoof, leg, zs::Vec3(0, -0.78f, 0), zs::Shape::Cylinder, zs::Vec3(0.24f, 0.12f, 0.24f), s.hoof);
        // This marking is handled here and not with the others above because it needs the leg node
        // as its parent; that way the sock swings with the leg.
        if (s.markings == "socks")
            Part(e, "Sock", leg, zs::Vec3(0, -0.6f, 0), zs::Shape::Cylinder, zs::Vec3(0.23f, 0.25f, 0.23f), s.accent);
        Node(e, l.bone, leg, zs::Vec3(0, -0.75f, 0));
        *l.slot = leg;
    }
}

// Sets absolute positions and angles, so nothing builds up from frame to frame, and any other
// change to these joints' rotations lasts only until the next call. The pose is stored even when
// there is no model yet.
void HeroLook::Apply(const HeroPose& p) {
    pose = p;
    if (!model) return;
    // Positive X rotation tips +z downward: a forward leg swing and a raised nose are negative.
    model->localPosition = zs::Vec3(p.bodyX, kPivotY + p.bodyY, 0.0f);
    // Pitch changes sign here while yaw and roll pass through as they are. A pose's pitch of 14
    // becomes an X rotation of -14, which lifts the nose; the roll's -360 becomes +360, nose
    // first.
    model->localEulerAngles = zs::Vec3(-p.bodyPitch, p.bodyYaw, p.bodyRoll);
    if (neck) neck->localEulerAngles = zs::Vec3(-p.neck, 0.0f, 0.0f);
    if (head) head->localEulerAngles = zs::Vec3(-p.head, p.headYaw, 0.0f);
    if (tail) tail->localEulerAngles = zs::Vec3(-p.tail, p.tailYaw, 0.0f);
    if (legFL) legFL->localEulerAngles = zs::Vec3(-p.legFL, 0, 0);
    if (legFR) legFR->localEulerAngles = zs::Vec3(-p.legFR, 0, 0);
    if (legBL) legBL->localEulerAngles = zs::Vec3(-p.legBL, 0, 0);
    if (legBR) legBR->localEulerAngles = zs::Vec3(-p.legBR, 0, 0);
}

// The frame time is ignored: the pose follows from the current clip and its normalized time alone,
// so it cannot drift from the clip player. Without a player or a clip the hero returns to the
// neutral pose and the remembered clip name is cleared.
void HeroLook::LateUpdate(float) {
    auto* player = gameObject()->GetComponent<zs::ClipPlayer>();
    if (!player || player->current().empty()) {
        posedClip.clear();
        Apply(HeroPose{});
        return;
    }
    const std::string& clip = player->current();
    HeroPose p;
    // The warning remembers just the last missing name, so a clip without a pose logs once and not
    // each frame. If two such clips alternate, each change logs again. The neutral pose is still
    // applied below.
    if (!HeroPoseFor(clip, player->normalizedTime(), p) && warned_ != clip) {
        warned_ = clip;
        ZS_LOG_WARN("hero look: no pose for clip '%s'; standing still", clip.c_str());
    }
    posedClip = clip;
    Apply(p);
}

// Swaps each stored node for its counterpart in the map, so that a copied look turns its own
// joints and not those it was copied from. A joint added to Build and Apply needs a line here as
// well.
void HeroLook::Remap(const zs::ObjectMap& map) {
    model = map.Map(model);
    neck = map.Map(neck);
    head = map.Map(head);
    tail = map.Map(tail);
    legFL = map.Map(legFL);
    legFR = map.Map(legFR);
    legBL = map.Map(legBL);
    legBR = map.Map(legBR);
}

// Builds a simple model from basic shapes under a fresh root. An unknown kind logs a warning and
// still returns that root, empty but not null, so the caller gets an object to place either way.
zs::GameObject* CreateHeroStandIn(zs::Engine& e, const std::string& kind, zs::GameObject* parent) {
    const zs::Color metal = zs::Color::Hex(0x9aa4b8), accent = zs::Color::Hex(0x36c6ff);
    zs::GameObject* root = e.CreateObject("StandIn" + kind, parent);
    if (kind == "Skis") {
        Part(e, "Deck", root, zs::Vec3(0, 0.08f, 0), zs::Shape::Box, zs::Vec3(1.0f, 0.12f, 2.4f), accent);
        Part(e, "Glow", root, zs::Vec3(0, -0.02f, 0), zs::Shape::Box, zs::Vec3(0.8f, 0.04f, 2.0f), zs::Color::Hex(0xfff27a));
    } else if (kind == "Wings") {
        Part(e, "WingL", root, zs::Vec3(-0.55f, 0, 0), zs::Shape::Box, zs::Vec3(1.0f, 0.06f, 0.5f), zs::Color::White(),
             zs::Vec3(-0.3f, 0, 0), zs::Vec3(0, 0, 20));
        Part(e, "WingR", root, zs::Vec3(0.55f, 0, 0), zs::Shape::Box, zs::Vec3(1.0f, 0.06f, 0.5f), zs::Color::White(),
             zs::Vec3(0.3f, 0, 0), zs::Vec3(0, 0, -20));
    } else if (kind == "Shoe") {
        Part(e, "Sole", root, zs::Vec3(0, -0.05f, 0.03f), zs::Shape::Box, zs::Vec3(0.3f, 0.14f, 0.36f), zs::Color::Hex(0xff4d4d));
    } else if (kind == "Magnet") {
        Part(e, "Arc", root, zs::Vec3(0, 0, 0.1f), zs::Shape::Box, zs::Vec3(0.4f, 0.12f, 0.12f), zs::Color::Hex(0xe83a3a));
        Part(e, "PoleL", root, zs::Vec3(-0.16f, 0, 0.25f), zs::Shape::Box, zs::Vec3(0.1f, 0.1f, 0.25f), metal);
        Part(e, "PoleR", root, zs::Vec3(0.16f, 0, 0.25f), zs::Shape::Box, zs::Vec3(0.1f, 0.1f, 0.25f), metal);
    } else if (kind == "Jetpack") {
        Part(e, "TankL", root, zs::Vec3(-0.2f, 0.1f, -0.1f), zs::Shape::Cylinder, zs::Vec3(0.25f, 0.6f, 0.25f), metal);
        Part(e, "TankR", root, zs::Vec3(0.2f, 0.1f, -0.1f), zs::Shape::Cylinder, zs::Vec3(0.25f, 0.6f, 0.25f), metal);
        // The half turn about X points the flame's cone downward, below the tanks.
        Part(e, "Flame", root, zs::Vec3(0, -0.35f, -0.1f), zs::Shape::Cone, zs::Vec3(0.3f, 0.4f, 0.3f),
             zs::Color::Hex(0xffa020), zs::Vec3(0.0f), zs::Vec3(180, 0, 0));
    } else if (kind == "Hoverbike") {
        Part(e, "Hull", root, zs::Vec3(0, 0.3f, 0), zs::Shape::Box, zs::Vec3(1.1f, 0.35f, 2.6f), zs::Color::Hex(0x7a4dff));
        Part(e, "Bar", root, zs::Vec3(0, 0.75f, 0.9f), zs::Shape::Box, zs::Vec3(0.9f, 0.08f, 0.08f), metal);
        Part(e, "Pad", root, zs::Vec3(0, 0.0f, 0), zs::Shape::Box, zs::Vec3(0.8f, 0.06f, 2.0f), accent);
    } else {
        ZS_LOG_WARN("hero stand-in: unknown kind '%s'", kind.c_str());
    }
    return root;
}

void CreateHeroStandInItems(zs::Engine& e) {
    zs::GameObject* shelf = e.CreateObject("HeroStandInItems");
    shelf->SetActive(false); // templates: copies are hung on the hero
    // The slot is taken by reference so the shared Modules pointer itself is filled. A slot that
    // already holds a model is left as it is, so these shapes step in just where nothing was set
    // before.
    auto fill = [&](zs::GameObject*& slot, const char* kind) {
        if (!slot) slot = CreateHeroStandIn(e, kind, shelf);
    };
    fill(Modules::itemSkis, "Skis");
    // Each shoe slot gets an object of its own, so one can be replaced without touching the other
    // three.
    fill(Modules::itemShoeLeftFront, "Shoe");
    fill(Modules::itemShoeRightFront, "Shoe");
    fill(Modules::itemShoeLeftBack, "Shoe");
    fill(Modules::itemShoeRightBack, "Shoe");
    fill(Modules::itemMagnet, "Magnet");
    // The kind must be spelled as CreateHeroStandIn tests it, which differs from the slot's name
    // here and on the next line: "Rocket" would match no branch and leave an empty template.
    fill(Modules::itemRocket, "Jetpack");
    fill(Modules::itemCable, "Hoverbike");
}
