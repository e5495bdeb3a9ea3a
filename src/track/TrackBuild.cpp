// Building the loaded track: one hidden template object per block (ground, walls, side
// decoration, obstacles, coins and pick-ups with their colliders and data), and the hand-over
// of templates, scenes and tuning to the pool and the generator. Reads no file.
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/physics/Physics.h"
#include "runner/BarrierController.h"
#include "runner/BarrierInformation.h"
#include "runner/BonusRoadDown.h"
#include "runner/ColourVision.h"
#include "runner/ItemInformation.h"
#include "track/CreatePoolTerrains.h"
#include "track/Scenery.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"
#include "track/TrackContent.h"

using zs::Color;
using zs::GameObject;
using zs::Shape;
using zs::Vec3;

namespace {
constexpr float kLaneSpacing = 5.0f; // lanes at x = -5, 0, 5
constexpr float kTrackHalfWidth = 7.5f;
// Underside of tunnel roofs and bridge decks above the road.
constexpr float kRoofUnderside = 15.0f;
// How far ahead of the hero's centre its body meets a tunnel marker at most: half the
// hero's length, half the marker's depth and a frame's run at top speed.
constexpr float kMarkerReach = 1.8f;
// Highest riser between two of a ramp's stepped colliders. The hero stands still while
// the track runs into it, so a riser it cannot step onto holds it back with the ground
// until it is carried off the world's end; the physics lets a body step up this far
// onto the ground layer.
constexpr float kRampRise = 0.5f;

struct Builder {
    zs::Engine& engine;
    const std::map<std::string, Color>& palette;

    GameObject* Obj(GameObject* parent, const std::string& name, Vec3 pos, int layer = zs::Layers::Default) {
        GameObject* o = engine.CreateObject(name, parent);
        o->localPosition = pos;
        o->layer = layer;
        return o;
    }
    // A coloured primitive on `o`; a palette role paints it per scene, else `fixed` stays.
    zs::MeshRenderer* Look(GameObject* o, Shape shape, Vec3 offset, Vec3 size, const std::string& role,
                           Color fixed = Color::White()) {
        auto* m = o->AddComponent<zs::MeshRenderer>();
        m->shape = shape;
        m->offset = offset;
        m->size = size;
        if (!role.empty()) {
            o->tag = role;
            auto it = palette.find(role);
            m->color = it != palette.end() ? it->second : fixed;
            if (Color safe; WarningColour(role, safe)) SetColours(m, m->color, safe);
        } else {
            m->color = fixed;
        }
        return m;
    }
    // A mark seen only in the colour-safe look.
    void Mark(GameObject* o, Vec3 size, Color c) {
        zs::MeshRenderer* m = Look(o, Shape::Box, Vec3(0.0f), size, "", c);
        m->unlit = true;
        auto* swap = o->AddComponent<ColourSwap>();
        swap->markOnly = true;
        swap->Apply();
    }
    zs::BoxCollider* Box(GameObject* o, Vec3 center, Vec3 size, bool trigger = false) {
        auto* c = o->AddComponent<zs::BoxCollider>();
        c->center = center;
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    // A box seen and hit alike: its look and its collider have the same centre and size.
    void Solid(GameObject* o, Vec3 center, Vec3 size, const std::string& role) {
        Look(o, Shape::Box, center, size, role);
        Box(o, center, size);
    }
};

Color ItemColor(TypeItems t) {
    switch (t) {
    case TypeItems::coin: return Color::Hex(0xffc61a);
    case TypeItems::key: return Color::Hex(0x2ad4ff);
    case TypeItems::sneaker: return Color::Hex(0x66ff66);
    case TypeItems::magnet: return Color::Hex(0xff3344);
    case TypeItems::jetpack: return Color::Hex(0xff8800);
    case TypeItems::trampoline: return Color::Hex(0x33cc99);
    case TypeItems::xpoint: return Color::Hex(0xcc44ff);
    case TypeItems::hoverboard: return Color::Hex(0x3366ff);
    case TypeItems::hoverbike: return Color::Hex(0x00aaaa);
    case TypeItems::mysteryBox: return Color::Hex(0x8844cc);
    case TypeItems::boxBonus: return Color::Hex(0xffe066);
    case TypeItems::roadBonus: return Color::Hex(0xff66cc);
    case TypeItems::balloon: return Color::Hex(0xff5599);
    default: return Color::Hex(0xeeeeee);
    }
}

Shape ItemShape(TypeItems t) {
    switch (t) {
    case TypeItems::coin: return Shape::Cylinder;
    case TypeItems::key: return Shape::Cone;
    case TypeItems::mysteryBox: case TypeItems::boxBonus: return Shape::Box;
    case TypeItems::roadBonus: return Shape::Ramp;
    default: return Shape::Sphere;
    }
}

GameObject* MakeItem(Builder& b, GameObject* parent, TypeItems kind, Vec3 pos, int percentShow) {
    GameObject* o = b.Obj(parent, kind == TypeItems::coin ? "Coin" : std::string("Item_") + TypeItemsName(kind), pos);
    auto* info = o->AddComponent<ItemInformation>();
    info->typeItem = kind;
    info->percentShow = percentShow;
    auto* col = o->AddComponent<zs::SphereCollider>();
    col->isTrigger = true;
    col->radius = kind == TypeItems::coin ? 0.7f : 1.0f;
    GameObject* mesh = b.Obj(o, "Mesh", Vec3(0.0f));
    const Vec3 size = kind == TypeItems::coin ? Vec3(1.0f, 0.2f, 1.0f) : Vec3(1.3f);
    auto* m = b.Look(mesh, ItemShape(kind), Vec3(0.0f), size, "", ItemColor(kind));
    if (kind == TypeItems::coin) m->euler = Vec3(90.0f, 0.0f, 0.0f);
    info->meshShow = mesh;
    return o;
}

// A static ramp or deck: walkable ground that obstacle clearing never takes.
GameObject* MakeGroundPiece(Builder& b, GameObject* parent, const std::string& kind, Vec3 pos, float len, float h) {
    GameObject* o = b.Obj(parent, kind == "ramp" ? "Ramp" : "Deck", pos, zs::Layers::Terrain);
    auto* bi = o->AddComponent<BarrierInformation>();
    bi->neverDestroy = true;
    bi->typeBarrier = TypeBarrier::neverFall;
    if (kind == "ramp") {
        // Rises toward +z from 0 to h; stepped colliders follow the slope.
        b.Look(o, Shape::Ramp, Vec3(0, h * 0.5f, 0), Vec3(4, h, len), "ramp");
        const int steps = std::max({2, static_cast<int>(std::ceil(len / 2.0f)), static_cast<int>(std::ceil(h / kRampRise))});
        for (int i = 0; i < steps; ++i) {
            const float sh = h * static_cast<float>(i + 1) / static_cast<float>(steps);
            const float sl = len / static_cast<float>(steps);
            b.Box(o, Vec3(0, sh * 0.5f, -len * 0.5f + sl * (static_cast<float>(i) + 0.5f)), Vec3(4, sh, sl));
        }
    } else {
        b.Solid(o, Vec3(0, h * 0.5f, 0), Vec3(4, h, len), "deck");
    }
    return o;
}

// Three chevrons across the face of a bar, at height y and depth z, each of two strokes
// leaning `tilt` degrees: which way they point says what to do without the colour.
void Chevrons(Builder& b, GameObject* o, float y, float z, float tilt, float stroke, Color c) {
    for (float x : {-1.2f, 0.0f, 1.2f})
        for (float side : {-1.0f, 1.0f}) {
            GameObject* mark = b.Obj(o, "Mark", Vec3(x + side * 0.18f, y, z));
            mark->localEulerAngles.z = side * tilt;
            b.Mark(mark, Vec3(0.12f, stroke, 0.04f), c);
        }
}

GameObject* MakeBarrier(Builder& b, GameObject* parent, const TrackPiece& p, Vec3 pos) {
    const int show = static_cast<int>(p.Num("show", 100));
    GameObject* o = nullptr;
    auto* bc = static_cast<BarrierController*>(nullptr);
    auto slot = [&](const char* name, float length) {
        o = b.Obj(parent, name, pos, zs::Layers::Barrier);
        bc = o->AddComponent<BarrierController>();
        bc->lengthBarrier = length;
        bc->percentShow = show;
        return o->AddComponent<BarrierInformation>();
    };
    if (p.kind == "low") {
        slot("Low", 0.8f);
        b.Solid(o, Vec3(0, 0.6f, 0), Vec3(4, 1.2f, 0.8f), "low");
        // Colour-safe marks: dark upward chevrons, "jump it" without the colour.
        Chevrons(b, o, 0.6f, -0.42f, 35.0f, 0.7f, Color::Hex(0x1a1a1a));
    } else if (p.kind == "high") {
        slot("High", 0.6f);
        b.Solid(o, Vec3(0, 2.7f, 0), Vec3(4, 1.6f, 0.6f), "high");
        // Colour-safe marks: light downward chevrons, "roll under it" without the colour.
        Chevrons(b, o, 2.7f, -0.32f, -35.0f, 0.9f, Color::Hex(0xf4f4f4));
        for (float side : {-2.2f, 2.2f}) {
            GameObject* post = b.Obj(o, "Post", Vec3(side, 0, 0));
            b.Look(post, Shape::Cylinder, Vec3(0, 1.75f, 0), Vec3(0.3f, 3.5f, 0.3f), "high");
        }
    } else if (p.kind == "full") {
        const float len = p.Num("len", 3);
        auto* bi = slot("Full", len);
        bi->typeFalling = TypeFalling::front;
        b.Solid(o, Vec3(0, 3, 0), Vec3(4, 6, len), "full");
    } else if (p.kind == "train") {
        const float len = p.Num("len", 20);
        auto* bi = slot("Train", len);
        bi->supportSkis = p.Num("skis", 0) != 0;
        bi->typeFalling = TypeFalling::front;
        bc->speedMove = p.Num("speed", 0);
        bc->farMoreHide = p.Num("far", 0);
        b.Solid(o, Vec3(0, 2.5f, 0), Vec3(4, 5, len), "train");
        GameObject* roof = b.Obj(o, "Roof", Vec3(0.0f));
        b.Look(roof, Shape::Box, Vec3(0, 5.05f, 0), Vec3(3.6f, 0.1f, len - 0.4f), "trainRoof");
        if (bc->speedMove != 0.0f) {
            GameObject* lights = b.Obj(o, "Lights", Vec3(0, 3.5f, -len * 0.5f - 0.1f));
            b.Look(lights, Shape::Sphere, Vec3(0.0f), Vec3(0.8f), "", Color::Hex(0xfff2a8))->unlit = true;
            bc->listLights = lights;
        }
        if (p.Num("ramp", 0) != 0) MakeGroundPiece(b, o, "ramp", Vec3(0, 0, -len * 0.5f - 5.0f), 10.0f, 5.0f);
    } else { // slow
        const float len = p.Num("len", 4);
        auto* bi = slot("Slow", len);
        bi->typeBarrier = TypeBarrier::slowSpeed;
        b.Solid(o, Vec3(0, 0.1f, 0), Vec3(4, 0.2f, len), "slow");
    }
    return o;
}

} // namespace

std::vector<Vec3> CoinLayout(const TrackPiece& p) {
    const int n = static_cast<int>(p.Num("n", 1));
    const float step = p.Num("step", 4);
    const auto it = p.attr.find("shape");
    const std::string shape = it == p.attr.end() ? "line" : it->second;
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i) {
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
        float y = 1.0f; // a running hero's middle
        // An arc follows a jump over what lies under its middle: the hero spends most of a
        // jump near its top (a fast rise, a hang, a pushed fall), and the faster the run the
        // longer the stretch it covers up there. So the arc's ends sit where the hero still
        // is (or already is) high in the rise and fall at every speed of a run, and its
        // middle under the hang. The content test jumps the real hero over every arc at
        // the slowest and the fastest speed.
        if (shape == "arc") y = kArcEnds + (kArcTop - kArcEnds) * std::sin(3.14159265f * t);
        if (shape == "roof") y = 6.0f;
        out.emplace_back(0.0f, y, static_cast<float>(i) * step);
    }
    return out;
}

namespace {
GameObject* MakeCoins(Builder& b, GameObject* parent, const TrackPiece& p, float laneX, float z0, float baseY) {
    GameObject* group = b.Obj(parent, "Coins", Vec3(laneX, 0, z0));
    for (const Vec3& at : CoinLayout(p)) MakeItem(b, group, TypeItems::coin, Vec3(0, baseY + at.y, at.z), 100);
    return group;
}

// Scenery beside a block with houses: a traffic light at the fence and a turning prop (a
// windmill, a fan or a turning sign), each on some blocks only (`every` from the content),
// picked by the block's code so every copy of a block looks the same.
void AddSideScenery(Builder& b, GameObject* two, const TrackBlock& blk, const SceneryContent& sc, unsigned h) {
    const float L = blk.length;
    if (h % static_cast<unsigned>(sc.fenceEvery) == 0) {
        const float side = (h >> 3) & 1 ? 1.0f : -1.0f;
        GameObject* post = b.Obj(two, "TrafficLight", Vec3(side * (kTrackHalfWidth + 1.2f), 0, -L * 0.25f));
        b.Look(post, Shape::Box, Vec3(0, 2.0f, 0), Vec3(0.3f, 4.0f, 0.3f), "", Color::Hex(0x3a3a3a));
        GameObject* housing = b.Obj(post, "Housing", Vec3(0, 4.4f, 0));
        b.Look(housing, Shape::Box, Vec3(0.0f), Vec3(0.9f, 1.6f, 0.7f), "", Color::Hex(0x222222));
        GameObject* lamp = b.Obj(post, "Lamp", Vec3(0, 4.4f, -0.4f));
        auto* m = b.Look(lamp, Shape::Sphere, Vec3(0.0f), Vec3(0.7f), "", Color::Hex(0xff2a2a));
        m->unlit = true;
        auto* light = lamp->AddComponent<ChangeLightFence>();
        light->myMesh = m;
        light->lightRed = Color::Hex(0xff2a2a);
        light->lightGreen = Color::Hex(0x2aff5a);
        light->lightYellow = Color::Hex(0xffd21a);
        light->hasYellow = sc.fenceYellow;
        light->timeChange = sc.fenceTime;
    }
    if ((h >> 5) % static_cast<unsigned>(sc.propEvery) == 0) {
        const float side = (h >> 9) & 1 ? 1.0f : -1.0f;
        const int kind = static_cast<int>((h >> 11) % 3); // windmill, fan, sign
        GameObject* prop = b.Obj(two, kind == 0 ? "Windmill" : kind == 1 ? "Fan" : "TurningSign",
                                 Vec3(side * (kTrackHalfWidth + 3.5f), 0, L * 0.2f));
        const float mast = kind == 0 ? 9.0f : kind == 1 ? 5.0f : 4.0f;
        b.Look(prop, kind == 0 ? Shape::Cylinder : Shape::Box, Vec3(0, mast * 0.5f, 0), Vec3(0.5f, mast, 0.5f), "wall");
        if (kind == 2) {
            GameObject* board = b.Obj(prop, "Board", Vec3(0, mast + 1.0f, 0));
            b.Look(board, Shape::Box, Vec3(0.0f), Vec3(3.0f, 1.6f, 0.2f), "", Color::Hex(0xffd166));
            board->AddComponent<Rotate>(); // a sign turns about the vertical
        } else {
            GameObject* hub = b.Obj(prop, "Blades", Vec3(0, mast, -0.5f));
            const float blade = kind == 0 ? 3.5f : 1.6f;
            for (int k = 0; k < (kind == 0 ? 4 : 3); ++k) {
                GameObject* bl = b.Obj(hub, "Blade", Vec3(0.0f));
                bl->localEulerAngles.z = static_cast<float>(k) * (kind == 0 ? 90.0f : 120.0f);
                b.Look(bl, Shape::Box, Vec3(0, blade * 0.5f, 0), Vec3(0.5f, blade, 0.1f), "", Color::Hex(0xf4f4f4));
            }
            hub->AddComponent<RotateQuads>()->speedRotate = kind == 0 ? sc.propTurnSpeed : sc.propTurnSpeed * 3.0f;
        }
    }
}

GameObject* BuildBlock(zs::Engine& engine, const TrackBlock& blk, const std::map<std::string, Color>& palette,
                       const SceneryContent& sc, GameObject* parent) {
    Builder b{engine, palette};
    engine.physics().stepLayers |= zs::Layers::Bit(zs::Layers::Terrain);
    engine.physics().stepHeight = kRampRise;
    GameObject* root = b.Obj(parent, blk.code, Vec3(0.0f));
    root->SetActive(false);
    auto* info = root->AddComponent<TerrainInformation>();
    info->codeTerrain = blk.code;
    info->lengthTerrain = blk.length;
    info->listTerrainRan = blk.alternatives;
    info->percentRan = blk.percentRan;
    info->supportMenu = blk.supportMenu;
    const float L = blk.length;
    auto localZ = [L](float z) { return z - L * 0.5f; };

    // Ground: the floor with gaps where water lies, lane rails, and the two side walls that
    // turn an outer-lane swipe into a side hit.
    std::vector<std::pair<float, float>> gaps;
    for (const auto& p : blk.pieces)
        if (p.kind == "water") gaps.emplace_back(p.Num("z", 0) - p.Num("len", 0) * 0.5f, p.Num("z", 0) + p.Num("len", 0) * 0.5f);
    std::sort(gaps.begin(), gaps.end());
    GameObject* displays = b.Obj(root, "Displays", Vec3(0.0f));
    if (blk.floor == "plain") {
        float from = 0.0f;
        auto floorPiece = [&](float a, float c) {
            if (c - a < 0.01f) return;
            GameObject* f = b.Obj(root, "Floor", Vec3(0, -0.5f, localZ((a + c) * 0.5f)), zs::Layers::Terrain);
            b.Solid(f, Vec3(0.0f), Vec3(kTrackHalfWidth * 2, 1, c - a), "ground");
            // Lane markings between the lanes.
            for (float side : {-0.5f, 0.5f}) {
                GameObject* rail = b.Obj(f, "Rail", Vec3(side * kLaneSpacing, 0.51f, 0));
                b.Look(rail, Shape::Box, Vec3(0.0f), Vec3(0.25f, 0.02f, c - a), "rail");
            }
        };
        for (const auto& [a, c] : gaps) {
            floorPiece(from, a);
            from = std::max(from, c);
        }
        floorPiece(from, L);
    } else if (blk.floor == "segments") {
        // Bonus road: every lane laid in 10-unit segments that fall away under the hero.
        const int count = std::max(1, static_cast<int>(std::round(L / 10.0f)));
        const float seg = L / static_cast<float>(count);
        for (int lane = -1; lane <= 1; ++lane)
            for (int i = 0; i < count; ++i) {
                GameObject* s = b.Obj(displays, "BonusRoadDown",
                                      Vec3(lane * kLaneSpacing, -0.5f, localZ(seg * (static_cast<float>(i) + 0.5f))),
                                      zs::Layers::Terrain);
                b.Solid(s, Vec3(0.0f), Vec3(4.8f, 1, seg - 0.3f), "segment");
                auto* trap = s->AddComponent<BonusRoadDown>();
                trap->restLocal = s->localPosition;
                trap->hasRest = true;
                trap->timeFall = sc.segmentPause;
                trap->timeDownStart = sc.segmentDip.x;
                trap->speedDownStart = sc.segmentDip.y;
                trap->timeDownEnd = sc.segmentRebound.x;
                trap->speedDownEnd = sc.segmentRebound.y;
                trap->timeDownTrap = sc.segmentFall.x;
                trap->speedDownTrap = sc.segmentFall.y;
                trap->percentPlay = sc.segmentChance;
            }
    }
    for (float side : {-1.0f, 1.0f}) {
        GameObject* w = b.Obj(root, side < 0 ? "WallLeft" : "WallRight", Vec3(side * (kTrackHalfWidth + 0.25f), 0, 0),
                              zs::Layers::Barrier);
        auto* bi = w->AddComponent<BarrierInformation>();
        bi->isWallLeft = side < 0;
        bi->isWallRight = side > 0;
        bi->neverDestroy = true;
        b.Look(w, Shape::Box, Vec3(0, 1.0f, 0), Vec3(0.5f, 2.0f, L), "wall");
        b.Box(w, Vec3(0, 1.5f, 0), Vec3(0.5f, 3.0f, L));
    }
    if (blk.sides) {
        GameObject* two = b.Obj(root, "TwoSide", Vec3(0.0f));
        info->objectTwoSide = two;
        unsigned h = 2166136261u;
        for (char ch : blk.code) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
        const int slots = std::max(1, static_cast<int>(L / 10.0f));
        for (int i = 0; i < slots; ++i)
            for (float side : {-1.0f, 1.0f}) {
                h = h * 1103515245u + 12345u;
                const float width = 4.0f + static_cast<float>((h >> 8) % 5);
                const float height = 4.0f + static_cast<float>((h >> 12) % 13);
                const float z = localZ(5.0f + 10.0f * static_cast<float>(i));
                const bool tree = ((h >> 20) & 3) == 0;
                GameObject* d = b.Obj(two, tree ? "Tree" : "House", Vec3(side * (11.0f + width * 0.5f), 0, z));
                if (tree) b.Look(d, Shape::Cone, Vec3(0, 3.0f, 0), Vec3(3, 6, 3), "sideB");
                else b.Look(d, Shape::Box, Vec3(0, height * 0.5f, 0), Vec3(width, height, 8), "sideA");
            }
        AddSideScenery(b, two, blk, sc, h);
    }

    GameObject* insteads = b.Obj(root, "Insteads", Vec3(0.0f));
    GameObject* coinDisplays = b.Obj(root, "CoinDisplays", Vec3(0.0f));
    GameObject* coinInsteads = b.Obj(root, "CoinInsteads", Vec3(0.0f));
    GameObject* items = b.Obj(root, "Items", Vec3(0.0f));
    info->containDisplays = displays;
    info->containInsteads = insteads;
    info->coinDisplays = coinDisplays;
    info->coinInsteads = coinInsteads;
    info->listObjectChilds.push_back(items);

    std::vector<GameObject*> built(blk.pieces.size(), nullptr);
    for (size_t i = 0; i < blk.pieces.size(); ++i) {
        const TrackPiece& p = blk.pieces[i];
        const float x = p.attr.count("lane") ? static_cast<float>(p.Lane()) * kLaneSpacing : 0.0f;
        const float z = localZ(p.Num("z", 0));
        const float hgt = p.Num("h", 0);
        GameObject* o = nullptr;
        if (p.kind == "low" || p.kind == "high" || p.kind == "full" || p.kind == "train" || p.kind == "slow") {
            o = MakeBarrier(b, p.alternative ? insteads : displays, p, Vec3(x, 0, z));
        } else if (p.kind == "coins") {
            o = MakeCoins(b, p.alternative ? coinInsteads : coinDisplays, p, x, z, hgt);
        } else if (p.kind == "item" || p.kind == "box") {
            const TypeItems kind = p.kind == "box" ? TypeItems::boxBonus : static_cast<TypeItems>(p.itemType);
            o = MakeItem(b, p.alternative ? insteads : items, kind, Vec3(x, hgt + 1.2f, z),
                         static_cast<int>(p.Num("show", 100)));
        } else if (p.kind == "ramp" || p.kind == "deck") {
            const float len = p.Num("len", 10);
            o = MakeGroundPiece(b, root, p.kind, Vec3(x, 0, z), len, hgt);
        } else if (p.kind == "tunnel" || p.kind == "bridge") {
            // Over the whole track: a closed tunnel or a deck bridge on end pillars. Both are
            // tall enough that the run camera, which rides about ten units above the hero and
            // climbs 0.6 of a jump while a roof is overhead, stays under the roof all the way
            // through: a lower roof puts the camera above or inside it, and the screen shows
            // the roof instead of the hero. The roof's collider is a trigger on the roof
            // layer, so rays cast upward find it (the head start stays locked underneath)
            // while nothing runs into it and no ground search lands on it.
            const float len = p.Num("len", 10);
            const bool tunnel = p.kind == "tunnel";
            const float width = kTrackHalfWidth * 2 + 3;
            GameObject* t = b.Obj(root, tunnel ? "Tunnel" : "Bridge", Vec3(0, 0, z));
            GameObject* roof = b.Obj(t, "Roof", Vec3(0, kRoofUnderside, 0), zs::Layers::Roof);
            // The hero meets a marker with the front of its body, up to kMarkerReach before
            // the marker is overhead; the collider is moved that far toward the hero, so the
            // ceiling check finds the roof from the start marker to the end marker and never
            // undoes what a marker just set.
            const float thick = tunnel ? 1.0f : 1.4f;
            b.Box(roof, Vec3(0, thick * 0.5f, -kMarkerReach), Vec3(width, thick, len), true);
            if (tunnel) {
                b.Look(roof, Shape::Box, Vec3(0, 0.5f, 0), Vec3(width, 1, len), "tunnel");
            } else {
                // The deck, with cross girders under it and a rail along each side.
                b.Look(roof, Shape::Box, Vec3(0, 1.0f, 0), Vec3(width, 0.8f, len), "tunnel");
                const int beams = std::max(2, static_cast<int>(len / 6.0f));
                for (int k = 0; k < beams; ++k) {
                    const float bz = -len * 0.5f + len * (static_cast<float>(k) + 0.5f) / static_cast<float>(beams);
                    GameObject* beam = b.Obj(roof, "Beam", Vec3(0, 0.3f, bz));
                    b.Look(beam, Shape::Box, Vec3(0.0f), Vec3(width, 0.6f, 0.8f), "tunnel");
                }
                for (float side : {-1.0f, 1.0f}) {
                    GameObject* rail = b.Obj(roof, "Rail", Vec3(side * (kTrackHalfWidth + 1.0f), 1.4f, 0));
                    b.Look(rail, Shape::Box, Vec3(0, 0.5f, 0), Vec3(0.4f, 1.0f, len), "tunnel");
                }
            }
            for (float side : {-1.0f, 1.0f}) {
                const float px = side * (kTrackHalfWidth + 1.0f);
                if (tunnel) {
                    GameObject* wall = b.Obj(t, "Wall", Vec3(px, 0, 0));
                    b.Look(wall, Shape::Box, Vec3(0, kRoofUnderside * 0.5f, 0), Vec3(1.0f, kRoofUnderside, len), "tunnel");
                } else {
                    for (float end : {-1.0f, 1.0f}) {
                        GameObject* pillar = b.Obj(t, "Pillar", Vec3(px, 0, end * (len * 0.5f - 0.5f)));
                        b.Look(pillar, Shape::Box, Vec3(0, kRoofUnderside * 0.5f, 0), Vec3(1.0f, kRoofUnderside, 1.0f),
                               "tunnel");
                    }
                }
            }
            for (int end = 0; end < 2; ++end) {
                GameObject* m = b.Obj(root, end ? "TunnelEnd" : "TunnelStart",
                                      Vec3(0, 3.0f, z + (end ? 0.5f : -0.5f) * len));
                auto* it = m->AddComponent<ItemInformation>();
                it->typeItem = end ? TypeItems::endTunner : TypeItems::startTunner;
                b.Box(m, Vec3(0.0f), Vec3(kTrackHalfWidth * 2, 6.0f, 0.5f), true);
                info->listObjectChilds.push_back(m);
            }
            o = t;
        } else if (p.kind == "water") {
            const float len = p.Num("len", 6);
            GameObject* w = b.Obj(root, "Water", Vec3(0, 0, z), zs::Layers::Barrier);
            auto* bi = w->AddComponent<BarrierInformation>();
            bi->isWater = true;
            bi->typeBarrier = TypeBarrier::alwaysFall;
            bi->typeFalling = TypeFalling::front;
            bi->neverDestroy = true; // a gap must never lose its water
            b.Look(w, Shape::Box, Vec3(0, -1.2f, 0), Vec3(kTrackHalfWidth * 2, 0.4f, len), "water");
            b.Box(w, Vec3(0, -1.5f, 0), Vec3(kTrackHalfWidth * 2, 1.0f, len));
            o = w;
        }
        built[i] = o;
        if (p.alternative && p.otherOf >= 0 && built[static_cast<size_t>(p.otherOf)]) {
            GameObject* owner = built[static_cast<size_t>(p.otherOf)];
            if (auto* bc = owner->GetComponent<BarrierController>()) bc->objectOther = o;
            else if (auto* it = owner->GetComponent<ItemInformation>()) it->objectOther = o;
        }
    }
    return root;
}

void Paint(GameObject* o, const std::map<std::string, Color>& palette) {
    if (!o->tag.empty()) {
        auto it = palette.find(o->tag);
        if (it != palette.end())
            if (auto* m = o->GetComponent<zs::MeshRenderer>()) {
                m->color = it->second;
                if (Color safe; WarningColour(o->tag, safe)) SetColours(m, it->second, safe);
            }
    }
    for (auto* ch : o->children()) Paint(ch, palette);
}
} // namespace

std::vector<GameObject*> BuildTrackTemplates(zs::Engine& engine, const TrackContent& content, GameObject* parent) {
    std::vector<GameObject*> out;
    static const std::map<std::string, Color> none;
    const auto& palette = content.palettes.empty() ? none : content.palettes.begin()->second;
    for (const auto& blk : content.blocks) out.push_back(BuildBlock(engine, blk, palette, content.scenery, parent));
    return out;
}

void ConfigurePool(CreatePoolTerrains& pool, const TrackContent& content, std::vector<GameObject*> templates) {
    pool.listTypeTerrain = std::move(templates);
    pool.listSceneTerrain.clear();
    std::vector<std::map<std::string, Color>> palettes;
    for (const auto& s : content.scenes) {
        pool.listSceneTerrain.push_back(ListCodeTerrain{s.codes});
        palettes.push_back(content.palettes.at(s.palette));
    }
    pool.onInstanceMade = [palettes](GameObject* instance, int scene) {
        if (scene >= 0 && scene < static_cast<int>(palettes.size())) Paint(instance, palettes[static_cast<size_t>(scene)]);
    };
}

void ConfigureController(TerrainController& c, const TrackContent& content) {
    const TrackTuning& t = content.tuning;
    c.maxShowTerrainFront = t.maxShowTerrainFront;
    c.maxShowTerrainBack = t.maxShowTerrainBack;
    c.numEditSpeed = t.numEditSpeed;
    c.pointBySpeed = t.pointBySpeed;
    c.timeChangeSpeed = t.timeChangeSpeed;
    c.stepSpeedMove = t.stepSpeedMove;
    c.destanShowMore = t.destanShowMore;
    c.listIndexScenesNormal = content.NormalScenes();
    c.listIndexScenesBonus = content.BonusScenes();
}
