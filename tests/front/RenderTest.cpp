// Renderer checks in this process with a real GL context: the test re-runs itself under a
// private Xvfb with Mesa's software renderer, so it needs no display of its own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "front/DemoScene.h"
#include "localization/LanguageLook.h"
#include "render/GlRenderer.h"
#include "render/Png.h"
#include "render/UiPainter.h"

using namespace zs;
using namespace zs::render;

namespace {
constexpr int kW = 270, kH = 480;

// In the parent: runs this one test again under Xvfb and reports its result; true then.
bool RanUnderXvfb() {
    if (std::getenv("ZS_RENDER_TEST_CHILD")) return false;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string cmd = "xvfb-run -a -n " + std::to_string(300 + getpid() % 600) +
                            " -s '-screen 0 640x640x24' env ZS_RENDER_TEST_CHILD=1 LIBGL_ALWAYS_SOFTWARE=1 "
                            "/proc/" + std::to_string(getpid()) + "/exe --gtest_filter=" + info->test_suite_name() +
                            "." + info->name() + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    const int status = p ? pclose(p) : -1;
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    return true;
}

struct Gl {
    SDL_Window* window = nullptr;
    SDL_GLContext ctx = nullptr;
    Gl() {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) ctx = SDL_GL_CreateContext(window);
    }
    ~Gl() {
        if (ctx) SDL_GL_DeleteContext(ctx);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

struct Scene {
    SimClock clock;
    Engine engine{&clock};
    GlRenderer renderer;
    bool ok = false;
    Scene() {
        ok = renderer.Init(ZANTHOR_DATA_DIR);
        renderer.SetViewport(kW, kH);
        renderer.SetKeepFrames(true);
        engine.ui().SetScreenSize(kW, kH);
        engine.input().SetScreenSize(kW, kH);
        engine.renderLook() = Localization::GameRenderLook(); // the game's fonts and flags
    }
    // Draws without stepping the game, so what a test set on the camera holds.
    Image Draw() {
        renderer.Render(engine);
        const std::string path = "/tmp/zs_render_" + std::to_string(getpid()) + ".png";
        Image img;
        EXPECT_TRUE(renderer.Screenshot(path));
        EXPECT_TRUE(ReadStoredPng(path, img));
        std::remove(path.c_str());
        return img;
    }
};

const uint8_t* Px(const Image& img, int x, int yUp) { // y from the bottom, as the screen's
    return &img.rgba[(size_t(img.height - 1 - yUp) * img.width + x) * 4];
}

bool Near(const uint8_t* p, unsigned rgb, int tol = 12) {
    return std::abs(p[0] - int(rgb >> 16 & 255)) <= tol && std::abs(p[1] - int(rgb >> 8 & 255)) <= tol &&
           std::abs(p[2] - int(rgb & 255)) <= tol;
}

// A canvas of the test picture's size over a black backdrop.
GameObject* BlackCanvas(Scene& s) {
    GameObject* canvasObj = s.engine.CreateObject("Canvas");
    canvasObj->AddComponent<UiCanvas>()->referenceSize = Vec2(kW, kH);
    GameObject* backdrop = s.engine.CreateObject("Backdrop", canvasObj);
    backdrop->AddComponent<UiRect>()->stretch = true;
    backdrop->AddComponent<UiImage>()->color = Color::Black();
    return canvasObj;
}

Camera* FindCamera(GameObject* o) {
    if (auto* c = o->GetComponent<Camera>()) return c;
    for (auto* ch : o->children())
        if (auto* c = FindCamera(ch)) return c;
    return nullptr;
}
} // namespace

int Differing(const Image& a, const Image& b, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < a.width; ++x) n += std::memcmp(Px(a, x, y), Px(b, x, y), 3) != 0;
    return n;
}

TEST(Render, BendMovesTheFarTrackAndFogHidesIt) {
    if (RanUnderXvfb()) return;
    Gl gl;
    ASSERT_TRUE(gl.ctx) << SDL_GetError();
    Scene s;
    ASSERT_TRUE(s.ok);
    GameObject* root = BuildDemoScene(s.engine);
    s.engine.Frame(1.0 / 60.0);
    root->FindDeep("DemoCanvas")->SetActive(false); // the 3D only
    Camera* cam = FindCamera(root);
    ASSERT_NE(cam, nullptr);

    cam->bend.enabled = false;
    const Image straight = s.Draw();
    cam->bend.enabled = true;
    cam->bend.horizontal = 0.004f;
    cam->bend.vertical = 0.0f;
    cam->bend.bias = 0.0f;
    const Image bent = s.Draw();
    cam->bend.horizontal = 0.0f;
    const Image zero = s.Draw();
    // The far half of the screen moves; the bend grows with distance, so the rows nearest
    // the camera hardly change. A zero bend is the straight picture.
    EXPECT_GT(Differing(straight, bent, kH / 2, kH), kW * kH / 20);
    EXPECT_LT(Differing(straight, bent, 0, 20), Differing(straight, bent, kH / 2, kH / 2 + 20));
    EXPECT_EQ(Differing(straight, zero, 0, kH), 0);

    // Fog that starts at the camera and is total a unit later: everything is fog colour.
    cam->fogStart = 0.0f;
    cam->fogEnd = 0.01f;
    cam->fogColor = Color::Hex(0xff00ff);
    cam->clearColor = Color::Hex(0xff00ff);
    const Image fogged = s.Draw();
    int magenta = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) magenta += Near(Px(fogged, x, y), 0xff00ff, 3);
    EXPECT_GT(magenta, kW * kH * 95 / 100); // all but the particles
    cam->fog = false;
    const Image clear = s.Draw();
    EXPECT_NE(Px(clear, kW / 2, 20)[1], 0); // the ground near the camera shows again
}

// Opaque closed shapes are drawn with the faces turned away from the camera culled: each
// shows its lit front, as it is and mirrored by a negative scale (the same picture, the
// shapes being symmetric), never its unlit back.
TEST(Render, ShapesShowTheirFrontsAsTheyAreAndMirrored) {
    if (RanUnderXvfb()) return;
    Gl gl;
    ASSERT_TRUE(gl.ctx) << SDL_GetError();
    Scene s;
    ASSERT_TRUE(s.ok);
    GameObject* cam = s.engine.CreateObject("Camera");
    cam->localPosition = Vec3(0, 0, -9);
    cam->AddComponent<Camera>()->fog = false;
    auto* light = cam->AddComponent<Light>();
    light->direction = Vec3(0, 0, 1); // from the camera onto the fronts
    light->ambient = 0.2f;
    const Shape shapes[] = {Shape::Box, Shape::Ramp, Shape::Cylinder, Shape::Sphere, Shape::Cone};
    std::vector<MeshRenderer*> meshes;
    for (int i = 0; i < 5; ++i) {
        GameObject* o = s.engine.CreateObject("Shape");
        o->localPosition = Vec3(-2.4f + 1.2f * i, 0, 0);
        auto* m = o->AddComponent<MeshRenderer>();
        m->shape = shapes[i];
        m->color = Color::White();
        meshes.push_back(m);
    }
    s.engine.Frame(1.0 / 60.0);
    const Image plain = s.Draw();
    for (MeshRenderer* m : meshes) m->size.x = -1.0f;
    const Image mirrored = s.Draw();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const int x = kW / 2 + static_cast<int>((-2.4f + 1.2f * i) / 9.0f / std::tan(glm::radians(30.0f)) * kH / 2);
        const int y = kH / 2 - 5; // a little low: the ramp's slope faces the camera there
        EXPECT_GT(Px(plain, x, y)[0], 150);
        EXPECT_GT(Px(mirrored, x, y)[0], 150);
    }
    int off = 0;
    for (size_t i = 0; i < plain.rgba.size(); ++i) off += std::abs(int(plain.rgba[i]) - int(mirrored.rgba[i])) > 2;
    EXPECT_EQ(off, 0);
}

TEST(Render, FlagsAndPanelsDrawWhereTheCanvasSays) {
    if (RanUnderXvfb()) return;
    Gl gl;
    ASSERT_TRUE(gl.ctx) << SDL_GetError();
    Scene s;
    ASSERT_TRUE(s.ok);
    GameObject* canvasObj = s.engine.CreateObject("Canvas");
    auto* canvas = canvasObj->AddComponent<UiCanvas>();
    canvas->referenceSize = Vec2(kW, kH); // one unit a pixel
    auto add = [&](const char* icon, Vec2 pos, Vec2 size, Color c = Color::White()) {
        GameObject* o = s.engine.CreateObject(icon, canvasObj);
        auto* r = o->AddComponent<UiRect>();
        r->anchor = Vec2(0, 0);
        r->pivot = Vec2(0, 0);
        r->anchoredPosition = pos;
        r->size = size;
        auto* img = o->AddComponent<UiImage>();
        img->icon = icon;
        img->color = c;
        return img;
    };
    add("", Vec2(0, 0), Vec2(kW, kH), Color::Hex(0x000000)); // a black backdrop
    add("flag_JP", Vec2(10, 10), Vec2(150, 100));            // white field, red disc in the middle
    add("flag_KR", Vec2(10, 150), Vec2(150, 100));           // red half-disc above, blue below
    add("flag_FR", Vec2(10, 300), Vec2(150, 100));           // blue, white, red bands
    auto* bar = add("", Vec2(200, 10), Vec2(60, 200), Color::Hex(0x00ff00));
    bar->fill = FillMethod::Vertical;
    bar->fillAmount = 0.5f;
    add("no-such-icon", Vec2(200, 300), Vec2(60, 60), Color::Hex(0x0000ff)); // a plain panel
    const Image img = s.Draw();
    EXPECT_TRUE(Near(Px(img, 85, 60), 0xbc002d)) << "Japan: red disc at the centre";
    EXPECT_TRUE(Near(Px(img, 15, 15), 0xffffff)) << "Japan: white field";
    EXPECT_TRUE(Near(Px(img, 85, 215), 0xcd2e3a)) << "Korea: red on top";
    EXPECT_TRUE(Near(Px(img, 85, 185), 0x0047a0)) << "Korea: blue below";
    EXPECT_TRUE(Near(Px(img, 25, 350), 0x0055a4));
    EXPECT_TRUE(Near(Px(img, 85, 350), 0xffffff));
    EXPECT_TRUE(Near(Px(img, 145, 350), 0xef4135));
    EXPECT_TRUE(Near(Px(img, 230, 50), 0x00ff00)) << "bar filled in its lower half";
    EXPECT_TRUE(Near(Px(img, 230, 170), 0x000000)) << "and empty above";
    EXPECT_TRUE(Near(Px(img, 230, 330), 0x0000ff)) << "an unknown icon is a plain panel";
    EXPECT_TRUE(Near(Px(img, 180, 60), 0x000000)) << "nothing drawn outside the flag's field";
}

// A popup's scale (its open animation) scales its texts with it, laid out as at full size.
TEST(Render, ScaledParentsScaleTheirTexts) {
    if (RanUnderXvfb()) return;
    Gl gl;
    ASSERT_TRUE(gl.ctx) << SDL_GetError();
    Scene s;
    ASSERT_TRUE(s.ok);
    GameObject* canvasObj = BlackCanvas(s);
    GameObject* popup = s.engine.CreateObject("Popup", canvasObj);
    auto* pr = popup->AddComponent<UiRect>();
    pr->size = Vec2(240, 200);
    popup->AddComponent<UiImage>()->color = Color::Black();
    GameObject* label = s.engine.CreateObject("Label", popup);
    label->AddComponent<UiRect>()->size = Vec2(220, 60);
    auto* t = label->AddComponent<UiText>();
    t->text = "Zanthor";
    t->fontSize = 40;
    auto inkWidth = [&](const Image& img) {
        int lo = kW, hi = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (Px(img, x, y)[0] > 128 && Px(img, x, y)[1] > 128) lo = std::min(lo, x), hi = std::max(hi, x);
        return hi - lo;
    };
    const int full = inkWidth(s.Draw());
    popup->localScale = Vec3(0.5f, 0.5f, 1.0f);
    const int half = inkWidth(s.Draw());
    EXPECT_GT(full, 80);
    EXPECT_NEAR(half, full / 2, 4);
}

// Plain interface pieces for the tests below: a panel of a colour and corner radius placed
// from its bottom-left corner, and a label filling its parent.
struct UiKit {
    Engine& engine;
    GameObject* canvas;
    // An object with a rectangle placed from its bottom-left corner.
    GameObject* Placed(const char* name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) const {
        GameObject* o = engine.CreateObject(name, parent ? parent : canvas);
        auto* r = o->AddComponent<UiRect>();
        r->anchor = r->pivot = Vec2(0, 0);
        r->anchoredPosition = pos;
        r->size = size;
        return o;
    }
    GameObject* Panel(Vec2 pos, Vec2 size, Color c, float radius, GameObject* parent = nullptr) const {
        GameObject* o = Placed("Panel", pos, size, parent);
        auto* img = o->AddComponent<UiImage>();
        img->color = c;
        img->cornerRadius = radius;
        return o;
    }
    UiText* Label(GameObject* parent, const char* text) const {
        GameObject* o = engine.CreateObject("Label", parent);
        o->AddComponent<UiRect>()->stretch = true;
        auto* t = o->AddComponent<UiText>();
        t->text = text;
        t->fontSize = 18;
        return t;
    }
};

// When the text atlas fills up it starts afresh with the frame's own texts; what earlier
// frames left in it must not show at the edge of a text drawn scaled (shrunk into a box too low for it), where the
// filtering reaches half a texel past the text's own cell.
TEST(Render, AFreshAtlasLeavesNoOldInkAlongScaledTexts) {
    if (RanUnderXvfb()) return;
    Gl gl;
    ASSERT_TRUE(gl.ctx) << SDL_GetError();
    Scene s;
    ASSERT_TRUE(s.ok);
    GameObject* canvasObj = BlackCanvas(s);
    const UiKit kit{s.engine, canvasObj};
    auto label = [&](const std::string& text, float fontSize, Vec2 pos, Vec2 size) {
        GameObject* o = kit.Placed("Label", pos, size);
        auto* t = o->AddComponent<UiText>();
        t->text = text;
        t->fontSize = fontSize;
        return o;
    };
    // First the atlas's corner is filled with solid ink, then that text goes away.
    GameObject* block = label("\u2588\u2588\u2588\u2588", 80, Vec2(0, 300), Vec2(kW, 150));
    s.Draw();
    block->SetActive(false);
    // The same text in boxes of a few heights (each a different scale, so at least one has
    // an edge falling between two pixels); below each box, inside the quad, nothing is drawn.
    const float heights[] = {25, 26.5f, 27, 28.25f};
    for (int i = 0; i < 4; ++i) label("Zanthor", 40, Vec2(20, 20 + 60.0f * i), Vec2(200, heights[i]));
    // New texts every frame until the atlas has started afresh; the texts still shown are
    // carried over into it, not rendered again.
    GameObject* filler = label("", 56, Vec2(0, 280), Vec2(kW, 80));
    int refills = 0;
    for (int frame = 0; frame < 16; ++frame) {
        filler->GetComponent<UiText>()->text = "Filler " + std::to_string(frame);
        const Image img = s.Draw();
        refills += s.renderer.stats().uiAtlasRefills;
        if (frame > 0) {
            EXPECT_EQ(s.renderer.stats().uiTextsMade, 1) << "frame " << frame;
        }
        int stray = 0;
        for (int i = 0; i < 4; ++i) {
            const int boxY = 20 + 60 * i;
            for (int y = boxY - static_cast<int>(heights[i] / 6) - 2; y < boxY; ++y)
                for (int x = 20; x < 220; ++x) stray += Px(img, x, y)[0] > 40;
        }
        EXPECT_EQ(stray, 0) << "frame " << frame;
    }
    EXPECT_GE(refills, 1);
}

// The UI's quads are drawn grouped by shader build; a quad may only move ahead of quads it
// does not touch, or the blend order (and the picture) would change.
static void AddButton(UiBatch& b, float x) { // a rect with its label on it
    b.Add(UiKind::RoundRect, Vec4(x, 100, 80, 40), Color(0.2f, 0.5f, 0.9f, 1), 8);
    b.Add(UiKind::Texture, Vec4(x + 10, 110, 60, 20), Color(1, 1, 1, 1));
}

TEST(Render, UiGroupsKeepTheOrderOfQuadsThatTouch) {
    struct Case {
        const char* name;
        void (*fill)(UiBatch&);
        size_t groups;
    };
    const Case cases[] = {
        {"three buttons: their rects, then their texts",
         [](UiBatch& b) { AddButton(b, 0); AddButton(b, 100); AddButton(b, 200); }, 2},
        {"a page's dimming between two buttons is a wall",
         [](UiBatch& b) {
             AddButton(b, 0);
             b.Add(UiKind::RoundRect, Vec4(-10, -10, 400, 600), Color(0, 0, 0, 0.5f));
             AddButton(b, 100);
         },
         5},
        {"a star over a rect, a rect over the star",
         [](UiBatch& b) {
             b.Add(UiKind::RoundRect, Vec4(0, 0, 50, 50), Color(1, 0, 0, 1));
             b.Add(UiKind::Star, Vec4(20, 20, 50, 50), Color(1, 1, 0, 1), 0, 0, 0.5f);
             b.Add(UiKind::RoundRect, Vec4(40, 40, 50, 50), Color(0, 1, 0, 1));
         },
         3},
        {"a turned quad reaches past its rect",
         [](UiBatch& b) {
             b.Add(UiKind::RoundRect, Vec4(0, 0, 10, 100), Color(1, 0, 0, 1));
             b.Add(UiKind::Texture, Vec4(100, 0, 10, 100), Color(1, 1, 1, 1));
             b.Add(UiKind::RoundRect, Vec4(120, 0, 10, 100), Color(0, 1, 0, 1), 0, 1.2f); // turned onto the text
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiBatch b;
        c.fill(b);
        std::vector<UiGroup> groups;
        std::vector<Vec4> reach;
        const size_t n = GroupQuads(b.quads, 0, 300, 400, groups, reach);
        EXPECT_EQ(n, c.groups);
        std::vector<size_t> order;
        for (size_t g = 0; g < n; ++g) order.insert(order.end(), groups[g].quads.begin(), groups[g].quads.end());
        ASSERT_EQ(order.size(), b.quads.size());
        std::vector<size_t> at(b.quads.size());
        for (size_t k = 0; k < order.size(); ++k) at[order[k]] = k;
        for (size_t i = 0; i < b.quads.size(); ++i)
            for (size_t j = i + 1; j < b.quads.size(); ++j) {
                const float* p = b.quads[i].rect;
                const float* q = b.quads[j].rect;
                const bool touch = p[0] < q[0] + q[2] && q[0] < p[0] + p[2] && p[1] < q[1] + q[3] && q[1] < p[1] + p[3];
                if (touch) {
                    EXPECT_LT(at[i], at[j]) << "quads " << i << " and " << j;
                }
            }
    }
}

// Where two frames' quads may draw other pixels: the reach (a pixel of margin, or a turned
// quad's circle), old and new, of each quad that differs (lists as long) or of every quad
// between their common start and common end; overlapping reaches make one region.
TEST(Render, ChangedRegionsCoverEveryQuadThatDiffers) {
    auto quads = [](std::initializer_list<Vec4> rects) {
        UiBatch b;
        for (const Vec4& r : rects) b.Add(UiKind::RoundRect, r, Color(1, 1, 1, 1));
        return b.quads;
    };
    const Vec4 a(0, 0, 10, 10), b(100, 100, 10, 10), c(200, 0, 20, 20), d(50, 300, 10, 10);
    const Vec4 ra(-1, -1, 11, 11), rb(99, 99, 111, 111), rc(199, -1, 221, 21), rd(49, 299, 61, 311);
    std::vector<UiQuad> turned = quads({a, b, c});
    turned[1].p1[0] = 0.5f;
    const float k = 6 * std::sqrt(2.0f);
    struct Case {
        const char* name;
        std::vector<UiQuad> before, now;
        std::vector<Vec4> regions; // x0, y0, x1, y1, in any order
    };
    const Case cases[] = {
        {"the same", quads({a, b, c}), quads({a, b, c}), {}},
        {"one moved, in the middle: where it was and where it is", quads({a, b, c}), quads({a, d, c}), {rb, rd}},
        {"one put in", quads({a, c}), quads({a, b, c}), {rb}},
        {"the last taken away", quads({a, b, c}), quads({a, b}), {rc}},
        {"from nothing", {}, quads({a}), {ra}},
        {"the first and the last changed, not the one between", quads({a, b, c}), quads({d, b, a}), {ra, rd, rc}},
        {"one grown over its old place", quads({b, a, c}), quads({b, Vec4(0, 0, 30, 10), c}), {Vec4(-1, -1, 31, 11)}},
        {"turned: the circle round it", quads({a, b, c}), turned, {Vec4(105 - k, 105 - k, 105 + k, 105 + k)}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        std::vector<Vec4> regions;
        EXPECT_EQ(ChangedRegions(t.before, t.now, regions), !t.regions.empty());
        ASSERT_EQ(regions.size(), t.regions.size());
        for (const Vec4& want : t.regions) {
            bool found = false;
            for (const Vec4& r : regions) found = found || glm::all(glm::lessThan(glm::abs(r - want), Vec4(1e-3f)));
            EXPECT_TRUE(found) << want.x << " " << want.y << " " << want.z << " " << want.w;
        }
    }
    // Many scattered changes make a few regions that still cover every one.
    std::vector<UiQuad> many, moved;
    for (int i = 0; i < 20; ++i) many.push_back(quads({Vec4(30.0f * i, 15.0f * (i % 4), 8, 8)})[0]);
    moved = many;
    for (UiQuad& q : moved) q.color[0] = 0.5f;
    std::vector<Vec4> regions;
    ASSERT_TRUE(ChangedRegions(many, moved, regions));
    EXPECT_LE(regions.size(), 6u);
    for (const UiQuad& q : many) {
        bool covered = false;
        for (const Vec4& r : regions)
            covered = covered || (r.x <= q.rect[0] - 1 && r.y <= q.rect[1] - 1 && r.z >= q.rect[0] + q.rect[2] + 1 && r.w >= q.rect[1] + q.rect[3] + 1);
        EXPECT_TRUE(covered) << q.rect[0];
    }
}

// What the UI leaves out before drawing: quads that change no pixel and quads wholly under
// the solid part of a later opaque one. Everything else is drawn as laid out.
TEST(Render, PlannedQuadsLeaveOutOnlyWhatChangesNoPixel) {
    struct Case {
        const char* name;
        void (*fill)(UiBatch&);
        std::vector<UiKind> drawn; // kinds of the planned quads, in order
    };
    const Case cases[] = {
        {"a see-through quad and one off the screen",
         [](UiBatch& b) {
             b.Add(UiKind::RoundRect, Vec4(0, 0, 200, 300), Color(1, 1, 1, 0), 10);
             b.Add(UiKind::Ellipse, Vec4(400, 10, 50, 50), Color(1, 0, 0, 1));
             b.Add(UiKind::Texture, Vec4(10, -80, 50, 50), Color(1, 1, 1, 1));
             b.Add(UiKind::Ring, Vec4(10, 10, 50, 50), Color(1, 0, 0, 1), 0, 0, 3);
         },
         {UiKind::Ring}},
        {"under a later opaque panel, whatever lies between",
         [](UiBatch& b) {
             b.Add(UiKind::Star, Vec4(40, 40, 30, 30), Color(1, 1, 0, 1), 0, 0, 0.5f); // hidden
             b.Add(UiKind::Texture, Vec4(80, 80, 40, 20), Color(1, 1, 1, 0.5f));      // hidden
             b.Add(UiKind::Texture, Vec4(5, 5, 40, 20), Color(1, 1, 1, 1));            // reaches its rim: kept
             b.Add(UiKind::RoundRect, Vec4(0, 0, 60, 60), Color(0, 0, 1, 0.5f), 4);   // likewise
             b.Add(UiKind::Ellipse, Vec4(190, 30, 40, 40), Color(0, 1, 0, 1));        // under a round panel...
             b.Add(UiKind::RoundRect, Vec4(160, 0, 100, 100), Color(1, 0, 0, 1), 50); // ...whose edge is soft
             b.Add(UiKind::RoundRect, Vec4(0, 0, 150, 150), Color(1, 0, 0, 1), 10);   // the cover
         },
         {UiKind::Texture, UiKind::RoundRect, UiKind::Ellipse, UiKind::RoundRect, UiKind::RoundRect}},
        {"panels over panels, turned, filled, clipped: all drawn, but one clipped away",
         [](UiBatch& b) {
             b.Add(UiKind::RoundRect, Vec4(-10, -10, 400, 600), Color(0, 0, 0, 0.55f));    // the page's dimming
             b.Add(UiKind::RoundRect, Vec4(10.3f, 20.7f, 240.4f, 300.2f), Color(0.2f, 0.3f, 0.8f, 0.97f), 20);
             b.Add(UiKind::RoundRect, Vec4(10, 10, 200, 200), Color(1, 1, 1, 0.9f), 8, 0.3f);
             b.Add(UiKind::RoundRect, Vec4(10, 10, 200, 200), Color(1, 1, 1, 0.9f), 8).p0[2] = 1;
             UiQuad& clipped = b.Add(UiKind::RoundRect, Vec4(10, 10, 200, 200), Color(1, 1, 1, 0.9f), 8);
             clipped.clip[2] = clipped.clip[3] = 100;
             UiQuad& gone = b.Add(UiKind::RoundRect, Vec4(10, 10, 200, 200), Color(1, 1, 1, 0.9f), 8);
             gone.clip[0] = 250; // clipped away
             gone.clip[2] = gone.clip[3] = 300;
             b.Add(UiKind::RoundRect, Vec4(10, 10, 40, 40), Color(1, 1, 1, 0.9f), 8);      // small
         },
         {UiKind::RoundRect, UiKind::RoundRect, UiKind::RoundRect, UiKind::RoundRect, UiKind::RoundRect, UiKind::RoundRect}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiBatch b;
        c.fill(b);
        std::vector<UiQuad> out;
        PlanQuads(b.quads, 0, 300, 400, out);
        std::vector<UiKind> kinds;
        for (const UiQuad& q : out) kinds.push_back(static_cast<UiKind>(static_cast<int>(q.p0[1] + 0.5f)));
        EXPECT_EQ(kinds, c.drawn);
    }
}

// Largest difference of two frames in any channel, and how many channels differ by more
// than a level.
static std::pair<int, int> Difference(const Image& a, const Image& b) {
    int off = 0, worst = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        const int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        off += d > 1;
        worst = std::max(worst, d);
    }
    return {off, worst};
}

// The planned frame is the picture of every quad drawn in order: a page's dimming over a
// menu, a nearly opaque popup on fractional pixels with opaque tiles, texts and panels
// under them, a turned panel.
TEST(Render, PlannedUiDrawsThePictureOfEveryQuad) {
    if (RanUnderXvfb()) return;
    Gl gl;
    ASSERT_TRUE(gl.ctx) << SDL_GetError();
    Scene s;
    ASSERT_TRUE(s.ok);
    GameObject* canvasObj = s.engine.CreateObject("Canvas");
    canvasObj->AddComponent<UiCanvas>()->referenceSize = Vec2(kW, kH);
    const UiKit kit{s.engine, canvasObj};
    auto panel = [&](auto... a) { return kit.Panel(a...); };
    auto label = [&](GameObject* parent, const char* text) { return kit.Label(parent, text); };
    panel(Vec2(0, 0), Vec2(kW, kH), Color(1, 1, 1, 0), 40); // see-through over everything
    for (int i = 0; i < 6; ++i) label(panel(Vec2(10 + 40 * i, 20 + 60 * i), Vec2(120, 50), Color::Hex(0x3070e0 + 0x2000 * i), 12), "Menu");
    GameObject* dim = panel(Vec2(0, 0), Vec2(kW, kH), Color(0, 0, 0, 0.55f), 0);
    dim->GetComponent<UiRect>()->stretch = true;
    GameObject* popup = panel(Vec2(12.3f, 40.6f), Vec2(245.5f, 390.2f), Color(0.15f, 0.2f, 0.5f, 0.97f), 24);
    panel(Vec2(30, 60), Vec2(60, 60), Color::Hex(0xffd000), 6, popup); // under the tile below, wholly
    for (int i = 0; i < 3; ++i) label(panel(Vec2(20 + 75 * i, 50), Vec2(70, 80), Color::Hex(0x2d8cf0), 10, popup), "Day");
    panel(Vec2(60, 200), Vec2(140, 100), Color(1, 0.5f, 0, 0.8f), 16, popup)->localEulerAngles.z = 20;
    label(panel(Vec2(30, 320), Vec2(180, 60), Color(0.2f, 0.8f, 0.3f, 1), 20, popup), "Claim");
    s.engine.Frame(1.0 / 60.0);

    s.renderer.ui().SetLayer(UiPainter::LayerUse::Never); // straight onto the frame, both ways
    s.renderer.ui().SetPlanning(false);
    const Image every = s.Draw();
    s.renderer.ui().SetPlanning(true);
    const Image planned = s.Draw();
    const auto [off, worst] = Difference(every, planned);
    EXPECT_EQ(off, 0) << "largest difference " << worst;
}

// The interface kept in a layer between frames, drawn again only where quads changed, is
// the picture of drawing every quad straight onto the frame (and the same layer as one
// drawn afresh): over a 3D scene, through a still frame, a moved tile, a new text, two
// texts apart, a hidden panel, a whole-screen fade, a turn and a new screen size.
TEST(Render, TheKeptInterfaceLayerDrawsWhatEveryFrameDraws) {
    if (RanUnderXvfb()) return;
    Gl gl;
    ASSERT_TRUE(gl.ctx) << SDL_GetError();
    Scene s;
    ASSERT_TRUE(s.ok);
    GameObject* root = BuildDemoScene(s.engine);
    if (GameObject* demoUi = root->FindDeep("DemoCanvas")) demoUi->SetActive(false);
    GameObject* canvasObj = s.engine.CreateObject("Canvas");
    canvasObj->AddComponent<UiCanvas>()->referenceSize = Vec2(kW, kH);
    const UiKit kit{s.engine, canvasObj};
    auto panel = [&](auto... a) { return kit.Panel(a...); };
    auto label = [&](GameObject* parent, const char* text) { return kit.Label(parent, text); };
    std::vector<UiText*> menu;
    for (int i = 0; i < 4; ++i)
        menu.push_back(label(panel(Vec2(10 + 50 * i, 20 + 90 * i), Vec2(120, 50), Color(0.2f, 0.45f, 0.9f, 0.8f), 12), "Menu"));
    GameObject* dim = panel(Vec2(0, 0), Vec2(kW, kH), Color(0, 0, 0, 0.55f), 0);
    dim->GetComponent<UiRect>()->stretch = true;
    GameObject* popup = panel(Vec2(30.3f, 120.6f), Vec2(200.5f, 250.2f), Color(0.15f, 0.2f, 0.5f, 0.9f), 24);
    GameObject* tile = panel(Vec2(20, 30), Vec2(70, 80), Color::Hex(0x2d8cf0), 10, popup);
    UiText* day = label(tile, "Day");
    GameObject* badge = panel(Vec2(120, 40), Vec2(50, 50), Color(1, 0.8f, 0.1f, 0.7f), 25, popup);
    label(panel(Vec2(20, 170), Vec2(160, 50), Color(0.2f, 0.8f, 0.3f, 1), 20, popup), "Claim");
    s.engine.Frame(1.0 / 60.0);
    s.renderer.ui().SetLayer(UiPainter::LayerUse::Always);

    struct Step {
        const char* name;
        std::function<void()> change;
        bool redrawn; // whether the layer is drawn again in part
    };
    const Step steps[] = {
        {"the first frame", [] {}, true},
        {"a still frame", [] {}, false},
        {"a moved tile", [&] { tile->GetComponent<UiRect>()->anchoredPosition = Vec2(25.5f, 33); }, true},
        {"a new text", [&] { day->text = "Day 2"; }, true},
        {"two texts apart", [&] {
             menu[0]->text = "Play";
             menu[3]->text = "Shop";
         }, true},
        {"a hidden panel", [&] { badge->SetActive(false); }, true},
        {"the page fading", [&] { dim->GetComponent<UiImage>()->color.a = 0.3f; }, true},
        {"the popup turned", [&] { popup->localEulerAngles.z = 8; }, true},
        {"still again", [] {}, false},
        {"a smaller screen",
         [&] {
             s.renderer.SetViewport(kW - 30, kH - 40);
             s.engine.ui().SetScreenSize(kW - 30, kH - 40);
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        s.engine.Frame(1.0 / 60.0);
        const Image kept = s.Draw();
        EXPECT_EQ(s.renderer.stats().uiLayerRedraws, step.redrawn ? 1 : 0);
        s.renderer.ui().SetLayer(UiPainter::LayerUse::Never);
        const Image straight = s.Draw();
        s.renderer.ui().SetLayer(UiPainter::LayerUse::Always);
        // Drawn again from nothing, the layer is the one kept from frame to frame.
        const Image fresh = s.Draw();
        // Where the world shows through two see-through layers or more, the layer rounds
        // their sum once more than blending them one by one: a level, at a few pixels two.
        const auto [off, worst] = Difference(kept, straight);
        EXPECT_LE(worst, 2);
        EXPECT_LE(off, 20) << "of " << kept.rgba.size() << " channels";
        EXPECT_EQ(Difference(kept, fresh).second, 0);
    }
}
