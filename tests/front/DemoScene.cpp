/*
 * Builds a self-running scene from primitive shapes, particles and UI widgets, all under a single
 * root object. BuildDemoScene sets up camera, light, track, runner and canvas, and small
 * components attached on the way animate them from their Update calls. The runner never moves
 * forward: the track segments stream past it and wrap round, so eight pieces make an endless line.
 * Layout and colours are worked out from indices, not random numbers, so the track comes out the
 * same in each build; the button's language and the music come from Modules.
 */
#include "front/DemoScene.h"

#include <cmath>
#include <string>

#include "core/state/Modules.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Ui.h"

namespace zs::render {
namespace {
constexpr float kSegmentLength = 24.0f;
constexpr int kSegments = 8;
constexpr float kSpeed = 20.0f; // units a second the track streams toward the hero

// Adds one more renderer on each call, so many parts can share one object, set apart by their
// offsets. Parts that move on their own need an object of their own.
MeshRenderer* Mesh(GameObject* o, Shape s, Color c, Vec3 offset, Vec3 size, Vec3 euler = Vec3(0)) {
    auto* m = o->AddComponent<MeshRenderer>();
    m->shape = s;
    m->color = c;
    m->offset = offset;
    m->size = size;
    m->euler = euler;
    return m;
}

GameObject* Child(Engine& e, GameObject* parent, const char* name, Vec3 pos = Vec3(0)) {
    GameObject* o = e.CreateObject(name, parent);
    o->localPosition = pos;
    return o;
}

// Moves track pieces toward the hero and wraps them to the far end.
struct DemoTrack : Component {
    std::vector<GameObject*> segments;
    void Update(float dt) override {
        for (GameObject* s : segments) {
            s->localPosition.z -= kSpeed * dt;
            // The loop is 8 * 24 = 192 units long and takes 9.6 s. A segment past -36 has its far
            // edge at -24, behind the camera at -13, so it leaves unseen. Adding the loop length
            // instead of setting a fixed z keeps the overshoot: -36.2 becomes 155.8, exactly 24
            // behind the piece before it, with no gap.
            if (s->localPosition.z < -kSegmentLength * 1.5f) s->localPosition.z += kSegmentLength * kSegments;
        }
    }
};

struct UiSpin : Component {
    void Update(float dt) override { gameObject()->localEulerAngles.z -= 90.0f * dt; }
};

// Turns about the object's y axis, a full circle every 2 s at the default speed.
struct Spin : Component {
    float speed = 180.0f;
    void Update(float dt) override { gameObject()->localEulerAngles.y += speed * dt; }
};

// A little run cycle: the body bobs and the legs swing.
struct DemoRunner : Component {
    std::vector<GameObject*> legs;
    float t = 0;
    void Update(float dt) override {
        t += dt;
        // Writes the height outright, so the object has to rest at y 0. The absolute value gives
        // two hops of up to 0.15 for each full swing of the legs.
        gameObject()->localPosition.y = 0.15f * std::abs(std::sin(t * 9.0f));
        // The phases of legs 0 to 3 are 0, pi, pi and 2 pi, so 0 moves with 3 and 1 with 2:
        // diagonal pairs, as in a trot. This relies on the order in which BuildUnicorn adds the
        // legs.
        for (size_t i = 0; i < legs.size(); ++i)
            legs[i]->localEulerAngles.x = 35.0f * std::sin(t * 9.0f + (i % 2 ? 3.14159f : 0.0f) + (i / 2) * 3.14159f);
    }
};

// Gently swings the world bend so the track curves as in a run.
struct DemoBend : Component {
    Camera* cam = nullptr;
    float t = 0;
    void Update(float dt) override {
        t += dt;
        // The two waves have periods of about 18 s and 27 s, so the bends drift in and out of
        // step. The vertical bend stays between 0.0004 and 0.0020 and never changes sign, while
        // the horizontal one goes both ways.
        cam->bend.horizontal = 0.0018f * std::sin(t * 0.35f);
        cam->bend.vertical = 0.0012f + 0.0008f * std::sin(t * 0.23f);
    }
};

// Replays a burst by hand; the timer starts at 0, so the first one comes after 1.2 s and not when
// the scene opens.
struct DemoSparkle : Component {
    ParticleEmitter* emitter = nullptr;
    float t = 0;
    void Update(float dt) override {
        t += dt;
        if (t > 1.2f) {
            t = 0;
            emitter->Play();
        }
    }
};

// Scenery goes straight onto the segment, obstacles and coins onto child objects, so all of it
// moves when DemoTrack shifts the segment.
void BuildSegment(Engine& e, GameObject* seg, int index) {
    const Color rail = Color::Hex(0x8d6e63), gravel = Color::Hex(0x9e9e9e), sleeper = Color::Hex(0x6d4c41);
    Mesh(seg, Shape::Box, Color::Hex(0x7cc35a), Vec3(-19, -0.6f, 0), Vec3(24, 1, kSegmentLength));
    Mesh(seg, Shape::Box, Color::Hex(0x74bb52), Vec3(19, -0.6f, 0), Vec3(24, 1, kSegmentLength));
    // The gravel lies 0.05 higher than the grass, because the strips overlap between 7 and 7.5
    // units from the middle and would flicker there at equal heights.
    Mesh(seg, Shape::Box, gravel, Vec3(0, -0.55f, 0), Vec3(15, 1, kSegmentLength));
    for (int lane = -1; lane <= 1; ++lane) {
        Mesh(seg, Shape::Box, rail, Vec3(lane * 5.0f - 1.1f, 0.05f, 0), Vec3(0.25f, 0.2f, kSegmentLength));
        Mesh(seg, Shape::Box, rail, Vec3(lane * 5.0f + 1.1f, 0.05f, 0), Vec3(0.25f, 0.2f, kSegmentLength));
        // Eight sleepers 3 units apart run from -10.5 to 10.5; the next segment's first lies at
        // 13.5, so the spacing holds across the seam.
        for (int k = 0; k < 8; ++k)
            Mesh(seg, Shape::Box, sleeper, Vec3(lane * 5.0f, -0.02f, -kSegmentLength / 2 + 1.5f + k * 3.0f), Vec3(3.2f, 0.12f, 0.6f));
    }
    // Houses either side: bright boxes with cone roofs.
    const unsigned wall[] = {0xff8a65, 0x4fc3f7, 0xffd54f, 0xba68c8, 0x81c784, 0xf06292};
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 3; ++k) {
            const unsigned c = wall[(index * 3 + k + (side > 0 ? 2 : 0)) % 6];
            // The remainder picks one of four steps, giving heights from 4 to 8.5. C++ keeps the
            // sign of a negative remainder, so the first house on the left of segment 0 gets -1
            // and a height of 2.5.
            const float h = 4.0f + static_cast<float>((index * 7 + k * 3 + side) % 4) * 1.5f;
            const float z = -kSegmentLength / 2 + 4 + k * 8.0f;
            Mesh(seg, Shape::Box, Color::Hex(c), Vec3(side * 13.0f, h / 2 - 0.1f, z), Vec3(6, h, 6));
            Mesh(seg, Shape::Cone, Color::Hex(0xd84315), Vec3(side * 13.0f, h + 1.4f, z), Vec3(7.5f, 3, 7.5f));
            Mesh(seg, Shape::Box, Color::Hex(0xfff9c4), Vec3(side * 9.95f, h * 0.6f, z), Vec3(0.1f, 1.2f, 1.4f));
            Mesh(seg, Shape::Cylinder, Color::Hex(0x6d4c41), Vec3(side * 17.5f, 1.2f, z + 4), Vec3(0.6f, 2.4f, 0.6f));
            Mesh(seg, Shape::Sphere, Color::Hex(0x388e3c), Vec3(side * 17.5f, 3.3f, z + 4), Vec3(3.2f, 3.2f, 3.2f));
        }
    // Segment 0 gets no coins either, as they are built further down.
    if (index == 0) return; // keep the start clear
    const int lane = (index * 2) % 3 - 1;
    // Segments 1 and 5 get the barrier, 2 and 6 the wagon, and 3, 4 and 7 fall to the cones. The
    // obstacle lane steps through 1, 0, -1 as the index grows.
    switch (index % 4) {
    case 1: { // striped barrier
        GameObject* b = Child(e, seg, "Barrier", Vec3(lane * 5.0f, 0, 4));
        Mesh(b, Shape::Box, Color::Hex(0xffffff), Vec3(0, 1.4f, 0), Vec3(3.6f, 0.5f, 0.3f));
        Mesh(b, Shape::Box, Color::Hex(0xe53935), Vec3(0, 2.0f, 0), Vec3(3.6f, 0.5f, 0.3f));
        Mesh(b, Shape::Box, Color::Hex(0x455a64), Vec3(-1.6f, 0.9f, 0), Vec3(0.25f, 1.8f, 0.25f));
        Mesh(b, Shape::Box, Color::Hex(0x455a64), Vec3(1.6f, 0.9f, 0), Vec3(0.25f, 1.8f, 0.25f));
        break;
    }
    case 2: { // a wagon with a ramp in front of it
        GameObject* t = Child(e, seg, "Wagon", Vec3(lane * 5.0f, 0, 2));
        Mesh(t, Shape::Box, Color::Hex(0x1e88e5), Vec3(0, 2.1f, 4), Vec3(3.8f, 3.8f, 12));
        Mesh(t, Shape::Box, Color::Hex(0xfdd835), Vec3(0, 2.8f, 4), Vec3(3.9f, 0.5f, 12.1f));
        // The ramp covers z -9 to -2 and the wagon starts at -2, both topping out at 4, so the
        // slope runs onto the roof without a step.
        Mesh(t, Shape::Ramp, Color::Hex(0xa1887f), Vec3(0, 2.0f, -5.5f), Vec3(3.6f, 4.0f, 7));
        break;
    }
    default: { // traffic cones across a lane
        GameObject* c = Child(e, seg, "Cones", Vec3(lane * 5.0f, 0, 6));
        for (int k = -1; k <= 1; ++k) {
            Mesh(c, Shape::Cone, Color::Hex(0xff6d00), Vec3(k * 1.2f, 0.6f, 0), Vec3(0.9f, 1.2f, 0.9f));
            Mesh(c, Shape::Cylinder, Color::Hex(0xffffff), Vec3(k * 1.2f, 0.55f, 0), Vec3(0.62f, 0.15f, 0.62f));
        }
        break;
    }
    }
    // A line of coins in another lane.
    const int coinLane = (lane + 2) % 3 - 1;
    // coinLane is the obstacle's lane moved round by one: 1 goes to -1, 0 to 1 and -1 to 0, so the
    // coins never share a lane with this segment's obstacle.
    for (int k = 0; k < 5; ++k) {
        GameObject* coin = Child(e, seg, "Coin", Vec3(coinLane * 5.0f, 1.2f, -8 + k * 3.5f));
        // The mesh itself is tipped by 90 degrees, so the coin stands on edge while Spin turns its
        // object about y.
        Mesh(coin, Shape::Cylinder, Color::Hex(0xffc400), Vec3(0), Vec3(1.1f, 0.18f, 1.1f), Vec3(90, 0, 0));
        Mesh(coin, Shape::Cylinder, Color::Hex(0xffe57f), Vec3(0, 0, -0.01f), Vec3(0.7f, 0.2f, 0.7f), Vec3(90, 0, 0));
        coin->AddComponent<Spin>();
    }
}

GameObject* BuildUnicorn(Engine& e, GameObject* parent) {
    GameObject* u = Child(e, parent, "Unicorn", Vec3(0, 0, 0));
    GameObject* body = Child(e, u, "Body");
    const Color white = Color::Hex(0xfdf6ff), pink = Color::Hex(0xf8bbd0);
    Mesh(body, Shape::Box, white, Vec3(0, 1.6f, 0), Vec3(1.3f, 1.1f, 2.2f));
    Mesh(body, Shape::Box, white, Vec3(0, 2.5f, 1.1f), Vec3(0.8f, 1.4f, 0.8f), Vec3(-25, 0, 0));
    Mesh(body, Shape::Box, white, Vec3(0, 3.1f, 1.65f), Vec3(0.8f, 0.75f, 1.1f));
    Mesh(body, Shape::Box, pink, Vec3(0, 2.95f, 2.2f), Vec3(0.6f, 0.45f, 0.2f));
    Mesh(body, Shape::Cone, Color::Hex(0xffd600), Vec3(0, 3.8f, 1.9f), Vec3(0.22f, 0.9f, 0.22f), Vec3(30, 0, 0));
    const unsigned mane[] = {0xff5252, 0xffab40, 0xffee58, 0x69f0ae, 0x40c4ff, 0xb388ff};
    for (int i = 0; i < 6; ++i)
        Mesh(body, Shape::Box, Color::Hex(mane[i]), Vec3(0, 3.35f - i * 0.28f, 1.25f - i * 0.2f), Vec3(0.3f, 0.3f, 0.35f));
    for (int i = 0; i < 4; ++i)
        Mesh(body, Shape::Box, Color::Hex(mane[(i + 2) % 6]), Vec3(0, 1.9f - i * 0.3f, -1.2f - i * 0.12f), Vec3(0.28f, 0.35f, 0.3f));
    auto* runner = u->AddComponent<DemoRunner>();
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2) ? 0.4f : -0.4f, z = (i / 2) ? 0.75f : -0.75f;
        // The object sits at the hip and its meshes hang below it, so turning it about x swings
        // the leg from the top.
        GameObject* leg = Child(e, u, "Leg", Vec3(x, 1.2f, z));
        Mesh(leg, Shape::Cylinder, white, Vec3(0, -0.55f, 0), Vec3(0.32f, 1.1f, 0.32f));
        Mesh(leg, Shape::Cylinder, Color::Hex(0xb39ddb), Vec3(0, -1.1f, 0), Vec3(0.36f, 0.18f, 0.36f));
        runner->legs.push_back(leg);
    }
    // A child of parent and not of the unicorn, so it stays on the ground while the animal bobs.
    GameObject* shadow = Child(e, parent, "Shadow", Vec3(0, 0.02f, 0));
    Mesh(shadow, Shape::BlobShadow, Color(0, 0, 0, 0.45f), Vec3(0), Vec3(2.4f, 1, 3.2f));
    return u;
}

// Anchors run from (0, 0) at the bottom left to (1, 1) at the top right with y upwards, so anchor
// (0, 1) with position (40, -36) means 40 in and 36 down from the top left corner.
UiRect* Rect(GameObject* o, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot = Vec2(0.5f)) {
    auto* r = o->AddComponent<UiRect>();
    r->anchor = anchor;
    r->anchoredPosition = pos;
    r->size = size;
    r->pivot = pivot;
    return r;
}

UiText* Text(Engine& e, GameObject* parent, const char* name, const std::string& s, float size, Vec2 anchor, Vec2 pos,
             Vec2 box, FontSlot slot = FontSlot::A) {
    GameObject* o = e.CreateObject(name, parent);
    Rect(o, anchor, pos, box);
    auto* t = o->AddComponent<UiText>();
    t->text = s;
    t->fontSize = size;
    t->font = slot;
    return t;
}

UiImage* Image(Engine& e, GameObject* parent, const char* name, const std::string& icon, Vec2 anchor, Vec2 pos, Vec2 size,
               Color c = Color::White(), float radius = 0) {
    GameObject* o = e.CreateObject(name, parent);
    Rect(o, anchor, pos, size);
    auto* img = o->AddComponent<UiImage>();
    img->icon = icon;
    img->color = c;
    img->cornerRadius = radius;
    return img;
}

// Indexed by Modules::indexLanguage, so the order is fixed; 3, for instance, is German. An added
// entry also needs the bound of 11 in BuildCanvas raised.
const char* const kTapToPlay[] = {"Tap to play", "Побежали!", "Touchez pour jouer", "Tippen zum Spielen",
                                  "Toca para jugar", "Toque para jogar", "انقر للعب", "タップしてスタート",
                                  "탭해서 시작", "点击开始", "Chạm để chơi"};

void BuildCanvas(Engine& e, GameObject* root) {
    GameObject* canvasObj = e.CreateObject("DemoCanvas", root);
    canvasObj->AddComponent<UiCanvas>()->referenceSize = Vec2(480, 800);
    auto* full = canvasObj->AddComponent<UiRect>();
    full->stretch = true;

    // Top bar: coins and keys.
    Image(e, canvasObj, "CoinPanel", "", Vec2(0, 1), Vec2(90, -36), Vec2(150, 44), Color(0.1f, 0.12f, 0.3f, 0.55f), 22);
    Image(e, canvasObj, "CoinIcon", "coin", Vec2(0, 1), Vec2(40, -36), Vec2(40, 40));
    auto* coins = Text(e, canvasObj, "CoinText", "12 480", 26, Vec2(0, 1), Vec2(110, -36), Vec2(110, 40));
    coins->align = TextAlign::Left;
    Image(e, canvasObj, "KeyPanel", "", Vec2(1, 1), Vec2(-90, -36), Vec2(150, 44), Color(0.1f, 0.12f, 0.3f, 0.55f), 22);
    Image(e, canvasObj, "KeyIcon", "key", Vec2(1, 1), Vec2(-140, -36), Vec2(40, 40));
    auto* keys = Text(e, canvasObj, "KeyText", "35", 26, Vec2(1, 1), Vec2(-70, -36), Vec2(90, 40));
    keys->align = TextAlign::Left;

    auto* title = Text(e, canvasObj, "Title", "ZANTHOR\nSQUAD RUN", 54, Vec2(0.5f, 1), Vec2(0, -150), Vec2(440, 150));
    title->outline = true;
    title->color = Color::Hex(0xffe14d);
    title->outlineColor = Color::Hex(0x6a1b9a);

    // Play button.
    GameObject* play = e.CreateObject("ButtonPlay", canvasObj);
    Rect(play, Vec2(0.5f, 0), Vec2(0, 190), Vec2(300, 78));
    auto* pimg = play->AddComponent<UiImage>();
    pimg->color = Color::Hex(0x43a047);
    // Half the height of 78, which rounds the ends completely; the panels and bars follow the same
    // rule, with 22 for 44 and 8 for 16.
    pimg->cornerRadius = 39;
    play->AddComponent<UiButton>();
    // An index outside 0 to 10 falls back to 0, the English text, so the table is never read out
    // of bounds.
    const int lang = Modules::indexLanguage >= 0 && Modules::indexLanguage < 11 ? Modules::indexLanguage : 0;
    auto* ptext = Text(e, play, "Text", kTapToPlay[lang], 32, Vec2(0.5f), Vec2(0), Vec2(270, 60));
    ptext->outline = true;
    ptext->outlineColor = Color::Hex(0x1b5e20);

    // Power-up row and a timer bar, as in a run.
    const char* icons[] = {"magnet", "sneaker", "jetpack", "hoverboard", "multiplier", "mysteryBox"};
    for (int i = 0; i < 6; ++i)
        Image(e, canvasObj, "Icon", icons[i], Vec2(0.5f, 0), Vec2(-175 + i * 70.0f, 95), Vec2(56, 56));
    Image(e, canvasObj, "BarBack", "", Vec2(0.5f, 0), Vec2(0, 50), Vec2(300, 16), Color(0, 0, 0, 0.35f), 8);
    // Has the same place and size as BarBack; a fill of 0.65 covers 195 of the 300 units.
    auto* bar = Image(e, canvasObj, "BarFill", "", Vec2(0.5f, 0), Vec2(0, 50), Vec2(300, 16), Color::Hex(0xffca28), 8);
    bar->fill = FillMethod::Horizontal;
    bar->fillAmount = 0.65f;
    const char* collect[] = {"hearts", "crown", "campanians", "magicStick", "carrots"};
    for (int i = 0; i < 5; ++i)
        Image(e, canvasObj, "Collectable", collect[i], Vec2(0, 1), Vec2(34, -100 - i * 52.0f), Vec2(44, 44));
    Image(e, canvasObj, "Pause", "pause", Vec2(1, 1), Vec2(-36, -100), Vec2(44, 44));
    auto* timer = Image(e, canvasObj, "Timer", "", Vec2(1, 1), Vec2(-36, -160), Vec2(44, 44), Color::Hex(0x29b6f6), 22);
    timer->fill = FillMethod::Radial360;
    timer->fillAmount = 0.7f;
    // A turning badge with a label on it: rotation carries the children along.
    auto* badge = Image(e, canvasObj, "Badge", "star", Vec2(0.5f, 1), Vec2(170, -245), Vec2(70, 70));
    badge->gameObject()->AddComponent<UiSpin>();
    auto* badgeText = Text(e, badge->gameObject(), "Text", "NEW", 16, Vec2(0.5f), Vec2(0, -2), Vec2(50, 24));
    badgeText->outline = true;
    badgeText->outlineColor = Color::Hex(0xbf360c);
}
} // namespace

GameObject* BuildDemoScene(Engine& e) {
    GameObject* root = e.CreateObject("DemoScene");

    GameObject* camObj = Child(e, root, "Camera", Vec3(0, 9.5f, -13));
    camObj->localEulerAngles = Vec3(20, 0, 0);
    auto* cam = camObj->AddComponent<Camera>();
    cam->fogStart = 70; // the run's normal fog: clear ahead, gone by the far houses
    // A wrapped segment reappears about 157 to 181 units ahead of the camera, so fog that is full
    // at 160 hides nearly all of the jump. Changing the segment count, the length or this distance
    // affects the other two.
    cam->fogEnd = 160;
    cam->clearColor = Color::Hex(0x5fb8f5);
    cam->fogColor = Color::Hex(0xcfeaf7);
    auto* bend = camObj->AddComponent<DemoBend>();
    // Has to be set before the first frame, since DemoBend's Update writes through it.
    bend->cam = cam;
    auto* streaks = camObj->AddComponent<ParticleEmitter>();
    streaks->kind = ParticleKind::SpeedStreaks;
    streaks->looping = true;
    streaks->Play();

    GameObject* lightObj = Child(e, root, "Light");
    auto* light = lightObj->AddComponent<Light>();
    light->direction = Vec3(-0.5f, -1.0f, 0.6f);

    GameObject* track = Child(e, root, "Track");
    auto* mover = track->AddComponent<DemoTrack>();
    for (int i = 0; i < kSegments; ++i) {
        GameObject* seg = Child(e, track, "Segment", Vec3(0, 0, i * kSegmentLength));
        BuildSegment(e, seg, i);
        mover->segments.push_back(seg);
    }
    BuildUnicorn(e, root);
    // Hangs from the root and not the track, so the burst stays in the lane at x 5 while the coins
    // pass by.
    GameObject* sparkle = Child(e, root, "Sparkle", Vec3(5, 1.5f, 6));
    auto* burst = sparkle->AddComponent<ParticleEmitter>();
    burst->kind = ParticleKind::PickupBurst;
    burst->color = Color::Hex(0xffd740);
    sparkle->AddComponent<DemoSparkle>()->emitter = burst;
    BuildCanvas(e, root);
    if (Modules::audioBackgrond) { // the menu tune, so the mixer is heard too
        auto* music = root->AddComponent<SoundPlayer>();
        music->clip = Modules::audioBackgrond;
        music->loop = true;
        music->volume = 0.5f;
        music->Play();
    }
    return root;
}
} // namespace zs::render
