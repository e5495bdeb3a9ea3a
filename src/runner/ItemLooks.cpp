/*
 * Assembles pick-up models from primitive shapes parented to the item's visual, so they move and
 * spin with it. BuildItemLook picks the parts by kind: Part makes a child with fixed colours,
 * while Main makes one and then registers a normal and a colour-safe colour on its renderer.
 * Offsets are local to the visual and sizes are full extents, so a part centred at y with height h
 * spans y - h/2 to y + h/2. The visual's own renderer is hidden last, and only for kinds that got
 * a model.
 */
#include "runner/ItemLooks.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "runner/ColourVision.h"

namespace {
using zs::Color;
using zs::Shape;
using zs::Vec3;

// Position, angles in degrees and size are all relative to the parent. The size goes to the
// renderer and not to the object's scale.
void Part(zs::GameObject* parent, Shape shape, Vec3 at, Vec3 size, Color c, Vec3 euler = Vec3(0.0f)) {
    zs::GameObject* o = parent->engine().CreateObject("Part", parent);
    o->localPosition = at;
    o->localEulerAngles = euler;
    auto* m = o->AddComponent<zs::MeshRenderer>();
    m->shape = shape;
    m->size = size;
    m->color = c;
}
// A part in the kind's main colour, which the colour-safe look swaps.
void Main(zs::GameObject* parent, TypeItems kind, Shape shape, Vec3 at, Vec3 size, Vec3 euler = Vec3(0.0f)) {
    Part(parent, shape, at, size, ItemMainColour(kind, false), euler);
    // Part returns nothing, so the new part is fetched as the parent's last child. Nothing may add
    // another child between these two lines.
    auto* m = parent->children().back()->GetComponent<zs::MeshRenderer>();
    SetColours(m, ItemMainColour(kind, false), ItemMainColour(kind, true));
}
} // namespace

// Adds parts without looking for earlier ones, so a second call on the same visual would stack a
// second model. ItemInformation::BuildLook guards against that with its flag and its child count.
bool BuildItemLook(zs::GameObject* v, TypeItems kind) {
    if (!v) return false;
    const Color gold = Color::Hex(0xffc61a), metal = Color::Hex(0xb8c0cc), red = Color::Hex(0xe83a3a),
                white = Color::Hex(0xf4f4f4);
    switch (kind) {
    case TypeItems::key:
        // Turned 90 degrees about x, so the flat round side of the disc faces along z instead of
        // up.
        Main(v, TypeItems::key, Shape::Cylinder, Vec3(0, 0.35f, 0), Vec3(0.55f, 0.12f, 0.55f), Vec3(90, 0, 0));
        Main(v, TypeItems::key, Shape::Box, Vec3(0, -0.2f, 0), Vec3(0.14f, 0.8f, 0.14f));
        Main(v, TypeItems::key, Shape::Box, Vec3(0.14f, -0.45f, 0), Vec3(0.22f, 0.1f, 0.12f));
        Main(v, TypeItems::key, Shape::Box, Vec3(0.12f, -0.25f, 0), Vec3(0.16f, 0.1f, 0.12f));
        break;
    case TypeItems::sneaker:
        Part(v, Shape::Box, Vec3(0, -0.25f, 0.05f), Vec3(0.5f, 0.15f, 0.9f), white);
        Main(v, TypeItems::sneaker, Shape::Box, Vec3(0, 0.0f, -0.1f), Vec3(0.45f, 0.4f, 0.55f));
        Main(v, TypeItems::sneaker, Shape::Box, Vec3(0, 0.05f, 0.3f), Vec3(0.4f, 0.2f, 0.3f));
        break;
    case TypeItems::magnet:
        Main(v, TypeItems::magnet, Shape::Box, Vec3(0, -0.3f, 0), Vec3(0.9f, 0.25f, 0.3f));
        // The arms start at 0.1 - 0.3 = -0.2 and the crossbar ends at -0.3 + 0.125 = -0.175, a
        // small overlap that leaves no gap at the corners.
        Main(v, TypeItems::magnet, Shape::Box, Vec3(-0.33f, 0.1f, 0), Vec3(0.25f, 0.6f, 0.3f));
        Main(v, TypeItems::magnet, Shape::Box, Vec3(0.33f, 0.1f, 0), Vec3(0.25f, 0.6f, 0.3f));
        Part(v, Shape::Box, Vec3(-0.33f, 0.47f, 0), Vec3(0.25f, 0.16f, 0.3f), metal);
        Part(v, Shape::Box, Vec3(0.33f, 0.47f, 0), Vec3(0.25f, 0.16f, 0.3f), metal);
        break;
    case TypeItems::jetpack:
        Main(v, TypeItems::jetpack, Shape::Cylinder, Vec3(-0.22f, 0.05f, 0), Vec3(0.35f, 0.8f, 0.35f));
        Main(v, TypeItems::jetpack, Shape::Cylinder, Vec3(0.22f, 0.05f, 0), Vec3(0.35f, 0.8f, 0.35f));
        // The tanks end at 0.05 + 0.4 = 0.45, which is where these cones begin (0.6 - 0.15). The
        // yellow cones below meet the tanks at -0.35 and are turned over to point down.
        Part(v, Shape::Cone, Vec3(-0.22f, 0.6f, 0), Vec3(0.35f, 0.3f, 0.35f), metal);
        Part(v, Shape::Cone, Vec3(0.22f, 0.6f, 0), Vec3(0.35f, 0.3f, 0.35f), metal);
        Part(v, Shape::Cone, Vec3(-0.22f, -0.5f, 0), Vec3(0.25f, 0.3f, 0.25f), Color::Hex(0xffe066), Vec3(180, 0, 0));
        Part(v, Shape::Cone, Vec3(0.22f, -0.5f, 0), Vec3(0.25f, 0.3f, 0.25f), Color::Hex(0xffe066), Vec3(180, 0, 0));
        break;
    case TypeItems::trampoline:
        Part(v, Shape::Cylinder, Vec3(0, -0.6f, 0), Vec3(2.6f, 0.15f, 2.6f), Color::Hex(0x33cc99));
        // Reaches up to -0.47 while the wider disc ends at -0.525, so the dark surface stays
        // visible on top.
        Part(v, Shape::Cylinder, Vec3(0, -0.5f, 0), Vec3(2.2f, 0.06f, 2.2f), Color::Hex(0x1d2b3a));
        break;
    case TypeItems::xpoint:
        // Two equal bars tilted 45 degrees each way cross in an X, and the ball covers the
        // crossing.
        Main(v, TypeItems::xpoint, Shape::Box, Vec3(0, 0, 0), Vec3(0.2f, 1.0f, 0.2f), Vec3(0, 0, 45));
        Main(v, TypeItems::xpoint, Shape::Box, Vec3(0, 0, 0), Vec3(0.2f, 1.0f, 0.2f), Vec3(0, 0, -45));
        Part(v, Shape::Sphere, Vec3(0, 0, 0), Vec3(0.35f), white);
        break;
    case TypeItems::hoverboard:
        Main(v, TypeItems::hoverboard, Shape::Box, Vec3(0, 0, 0), Vec3(0.5f, 0.1f, 1.4f), Vec3(0, 0, 30));
        // Each part turns about its own centre, so the strip needs the same 30 degrees as the deck
        // to stay parallel to it.
        Part(v, Shape::Box, Vec3(0, -0.07f, 0), Vec3(0.4f, 0.04f, 1.1f), Color::Hex(0xfff27a), Vec3(0, 0, 30));
        break;
    case TypeItems::scoreBooster:
        Part(v, Shape::Sphere, Vec3(0, 0, 0), Vec3(0.55f), Color::Hex(0xffa0e0));
        // Five cones share one centre and turn in steps of 72 degrees (0, 72, 144, 216, 288),
        // which spreads the points evenly over 360.
        for (int i = 0; i < 5; ++i)
            Part(v, Shape::Cone, Vec3(0, 0, 0), Vec3(0.25f, 0.9f, 0.25f), Color::Hex(0xffa0e0),
                 Vec3(0, 0, static_cast<float>(i) * 72.0f));
        break;
    case TypeItems::headStart:
        Part(v, Shape::Box, Vec3(-0.35f, 0.1f, 0), Vec3(0.6f, 0.08f, 0.35f), white, Vec3(0, 0, 25));
        Part(v, Shape::Box, Vec3(0.35f, 0.1f, 0), Vec3(0.6f, 0.08f, 0.35f), white, Vec3(0, 0, -25));
        Part(v, Shape::Sphere, Vec3(0, 0, 0), Vec3(0.3f), gold);
        break;
    case TypeItems::mysteryBox:
        Main(v, TypeItems::mysteryBox, Shape::Box, Vec3(0, 0, 0), Vec3(1.0f));
        // The bands are 1.04 wide against the box's 1.0, so they stand out 0.02 on each side. At
        // equal size the faces would coincide and flicker.
        Part(v, Shape::Box, Vec3(0, 0, 0), Vec3(1.04f, 1.04f, 0.2f), gold);
        Part(v, Shape::Box, Vec3(0, 0, 0), Vec3(0.2f, 1.04f, 1.04f), gold);
        break;
    case TypeItems::hoverbike:
        Part(v, Shape::Box, Vec3(0, 0, 0), Vec3(0.6f, 0.25f, 1.3f), Color::Hex(0x00aaaa));
        Part(v, Shape::Box, Vec3(0, 0.3f, 0.45f), Vec3(0.6f, 0.06f, 0.06f), metal);
        Part(v, Shape::Box, Vec3(0, -0.17f, 0), Vec3(0.45f, 0.04f, 1.0f), Color::Hex(0x36c6ff));
        break;
    case TypeItems::balloon:
        Part(v, Shape::Sphere, Vec3(0, 0.3f, 0), Vec3(0.9f, 1.1f, 0.9f), Color::Hex(0xff5599));
        // The string's top at -0.2 lies inside the balloon, whose bottom is at -0.25, so the two
        // look joined.
        Part(v, Shape::Cylinder, Vec3(0, -0.5f, 0), Vec3(0.03f, 0.6f, 0.03f), white);
        break;
    case TypeItems::missions:
        Part(v, Shape::Box, Vec3(0, 0, 0), Vec3(0.8f, 1.0f, 0.1f), white);
        // The sheet's front is at z 0.05 and the lines span 0.05 to 0.07, so they show on the +z
        // side only.
        Part(v, Shape::Box, Vec3(0, 0.1f, 0.06f), Vec3(0.5f, 0.08f, 0.02f), Color::Hex(0x2b2350));
        Part(v, Shape::Box, Vec3(0, -0.1f, 0.06f), Vec3(0.5f, 0.08f, 0.02f), Color::Hex(0x2b2350));
        break;
    case TypeItems::challenge:
        Part(v, Shape::Box, Vec3(0, 0, 0), Vec3(0.9f, 0.9f, 0.15f), Color::Hex(0xffe066));
        Part(v, Shape::Box, Vec3(0, 0, 0.09f), Vec3(0.55f, 0.55f, 0.02f), Color::Hex(0x2b2350));
        break;
    case TypeItems::boxBonus:
        Part(v, Shape::Box, Vec3(0, 0, 0), Vec3(1.1f), gold);
        Part(v, Shape::Box, Vec3(0, 0.58f, 0), Vec3(1.15f, 0.15f, 1.15f), Color::Hex(0xff66cc));
        break;
    case TypeItems::hearts:
        Part(v, Shape::Sphere, Vec3(-0.22f, 0.15f, 0), Vec3(0.55f), red);
        Part(v, Shape::Sphere, Vec3(0.22f, 0.15f, 0), Vec3(0.55f), red);
        // Turned over so that its wide end meets the two spheres and its point is at the bottom.
        Part(v, Shape::Cone, Vec3(0, -0.3f, 0), Vec3(0.9f, 0.6f, 0.5f), red, Vec3(180, 0, 0));
        break;
    case TypeItems::magicStick:
        Part(v, Shape::Cylinder, Vec3(0, -0.2f, 0), Vec3(0.1f, 1.0f, 0.1f), Color::Hex(0x6b3fa0), Vec3(0, 0, 20));
        Part(v, Shape::Sphere, Vec3(0.12f, 0.38f, 0), Vec3(0.35f), Color::Hex(0xfff27a));
        break;
    case TypeItems::crown:
        Part(v, Shape::Cylinder, Vec3(0, -0.2f, 0), Vec3(0.9f, 0.35f, 0.9f), gold);
        for (int i = 0; i < 5; ++i) {
            // 1.2566 radians is 72 degrees, a fifth of a turn. For i = 1 the spike stands at x
            // 0.36, z 0.12; the circle of 0.38 keeps the spikes within the band's radius of 0.45.
            const float a = static_cast<float>(i) * 1.2566f;
            Part(v, Shape::Cone, Vec3(0.38f * std::sin(a), 0.15f, 0.38f * std::cos(a)), Vec3(0.2f, 0.35f, 0.2f), gold);
        }
        break;
    case TypeItems::campanians:
        Part(v, Shape::Cone, Vec3(0, 0.05f, 0), Vec3(0.8f, 0.8f, 0.8f), gold);
        // Spans -0.5 to -0.3 while the cone's base is at -0.35, so the ball shows below the rim.
        Part(v, Shape::Sphere, Vec3(0, -0.4f, 0), Vec3(0.2f), metal);
        break;
    case TypeItems::carrots:
        Part(v, Shape::Cone, Vec3(0, -0.1f, 0), Vec3(0.4f, 1.0f, 0.4f), Color::Hex(0xff8a1f), Vec3(180, 0, 0));
        // Begins at 0.3, a little inside the orange cone, whose wide end is at 0.4 once turned
        // over.
        Part(v, Shape::Cone, Vec3(0, 0.5f, 0), Vec3(0.3f, 0.4f, 0.3f), Color::Hex(0x3fbf3f));
        break;
    default: return false;
    }
    // Only the renderer is switched off. Deactivating the object would hide the new parts with it.
    if (auto* own = v->GetComponent<zs::MeshRenderer>()) own->visible = false;
    return true;
}
