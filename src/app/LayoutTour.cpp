#include "app/LayoutTour.h"

#include <png.h>

#include <cstdio>
#include <fstream>

#include "core/pages/MessageSetting.h"
#include "core/state/Modules.h"
#include "rewards/DailySpinHandler.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "render/GlRenderer.h"
#include "render/UiPainter.h"

namespace {
constexpr int kTextSizes[] = {100, 125, 150};
constexpr long long kStepFrames = 60 * 120; // a screen not reached in two minutes of play is missed
constexpr long long kDailyFrames = 60 * 20;  // the calendar shows at the start or not at all
const char* const kStepNames[] = {"daily", "menu", "settings", "spin", "free", "gift", "hud", "hud_resized", "results", "menu_resized"};

bool Shown(const zs::GameObject* o) { return o && o->activeInHierarchy(); }

// The bot goes through the pages and starts runs, and never steers.
Autoplay::Options NoSteering() {
    Autoplay::Options o;
    o.steer = false;
    return o;
}

zs::GameObject* Find(zs::Engine& e, const char* canvas, const char* name) {
    zs::GameObject* root = e.FindRoot(canvas);
    return root ? root->FindDeep(name) : nullptr;
}

const zs::UiCanvas* CanvasOf(const zs::GameObject* o) {
    for (; o; o = o->parent())
        if (auto* c = o->GetComponent<zs::UiCanvas>()) return c;
    return nullptr;
}

bool Under(const zs::GameObject* o, const zs::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// The menu with nothing over it: the middle of the screen reaches the main page.
bool MenuOnTop(zs::Engine& e) {
    zs::GameObject* menu = Find(e, "CanvasMainGame", "ContainUIMenu");
    if (!Shown(menu)) return false;
    const zs::Vec2 mid(e.ui().screenWidth() * 0.5f, e.ui().screenHeight() * 0.5f);
    zs::GameObject* hit = e.ui().HitTest(mid, e.roots());
    return hit && Under(hit, e.FindRoot("CanvasMainGame"));
}

// A button's rectangle in screen pixels.
zs::Vec4 ScreenRect(zs::Engine& e, const zs::GameObject* o) {
    const auto* r = o->GetComponent<zs::UiRect>();
    const zs::UiCanvas* c = CanvasOf(o);
    if (!r || !c) return zs::Vec4(0);
    const zs::Vec4 cr = r->CanvasRect();
    const zs::Vec2 a = e.ui().CanvasToScreen(*c, zs::Vec2(cr.x, cr.y));
    const float s = e.ui().CanvasScale(*c);
    return zs::Vec4(a.x, a.y, cr.z * s, cr.w * s);
}

void Buttons(zs::GameObject* o, std::vector<zs::GameObject*>& out) {
    if (!o->activeInHierarchy()) return;
    if (auto* b = o->GetComponent<zs::UiButton>(); b && b->enabled() && o->GetComponent<zs::UiRect>()) {
        if (o->GetComponent<zs::UiRect>()->EffectiveAlpha() > 0.05f) out.push_back(o);
    }
    for (zs::GameObject* c : o->children()) Buttons(c, out);
}

// The tour writes dozens of pictures at up to 1920 x 1920: compressed, they take a tenth.
bool WriteCompressedPng(const std::string& path, const zs::render::Image& img) {
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() != static_cast<size_t>(img.width) * img.height * 4) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(img.width);
    image.height = static_cast<png_uint_32>(img.height);
    image.format = PNG_FORMAT_RGB; // the frame is opaque
    std::vector<uint8_t> rgb(static_cast<size_t>(img.width) * img.height * 3);
    for (size_t i = 0, j = 0; i < img.rgba.size(); i += 4, j += 3) {
        rgb[j] = img.rgba[i];
        rgb[j + 1] = img.rgba[i + 1];
        rgb[j + 2] = img.rgba[i + 2];
    }
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), img.width * 3, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

std::string Name(const zs::GameObject* o) {
    std::string n = o->name.empty() ? "?" : o->name;
    for (char& ch : n)
        if (ch == ' ' || ch == '\t') ch = '_';
    return n;
}
} // namespace

LayoutTour::LayoutTour(zs::Engine& engine, zs::render::GlRenderer& renderer, std::string dir, int resizeWidth,
                       int resizeHeight)
    : engine_(engine), renderer_(renderer), dir_(std::move(dir)), resizeW_(resizeWidth), resizeH_(resizeHeight),
      bot_(engine, NoSteering()) {
    // Without the tutorial (which waits for the swipes it teaches) a run the bot does not
    // steer ends at the first obstacle, and the results page comes soon.
    Modules::gameGuide = "NO";
}

bool LayoutTour::TakeResize(int& width, int& height) {
    if (!resizePending_) return false;
    resizePending_ = false;
    width = resizeW_;
    height = resizeH_;
    return true;
}

void LayoutTour::Next() {
    ++step_;
    settled_ = 0;
    frames_ = 0;
}

// Whether this step's screen is up (and which page it is); the bot plays toward it.
bool LayoutTour::Reached(zs::GameObject*& page) {
    zs::Engine& e = engine_;
    switch (step_) {
    case Daily:
        page = Find(e, "CanvasRewards", "DailyBonusPage");
        return Shown(page) && !Shown(Find(e, "CanvasRewards", "DailyRewardPopUp"));
    case Menu:
    case MenuResized:
        page = e.FindRoot("CanvasMainGame");
        return MenuOnTop(e);
    case Settings:
        page = MessageSetting::Instance ? MessageSetting::Instance->gameObject() : nullptr;
        if (page && !Shown(page) && frames_ == 1) MessageSetting::Instance->Open();
        return Shown(page);
    case Spin:
        page = DailySpinHandler::Instance ? DailySpinHandler::Instance->gameObject() : nullptr;
        if (page && !Shown(page) && frames_ == 1) DailySpinHandler::OpenPage();
        return Shown(page);
    case Free:
    case Gift:
        // Opened over the menu as its buttons open them.
        page = Find(e, "CanvasRewards", step_ == Free ? "FreeStuffPage" : "BeginnersPackPage");
        if (page && !Shown(page) && frames_ == 1) page->SetActive(true);
        return Shown(page);
    case Hud:
    case HudResized:
        page = Find(e, "CanvasMainGame", "ContainUIPlay");
        if (step_ == HudResized && e.ui().screenWidth() != resizeW_) return false;
        return Modules::statusGame == StatusGame::play && Shown(page);
    case Results:
        page = Shown(Modules::containHighScore) ? Modules::containHighScore : Modules::containAchievement;
        return Shown(page);
    default:
        return false;
    }
}

void LayoutTour::AfterFrame() {
    if (Done()) return;
    ++frames_;
    zs::GameObject* page = nullptr;
    const bool there = Reached(page);
    // The bot plays toward the screen; once it is up, nothing moves on but the game itself.
    if (!there) {
        settled_ = 0;
        // The calendar comes by itself over the menu; the bot would start a run first.
        if (step_ != Settings && step_ != Spin && step_ != Free && step_ != Gift && step_ != Daily) bot_.Step();
        if (frames_ > (step_ == Daily ? kDailyFrames : kStepFrames)) {
            if (step_ != Daily) error_ += std::string(error_.empty() ? "" : "; ") + "the " + kStepNames[step_] + " screen never came";
            Next();
        }
        return;
    }
    // A run is captured while it runs; pages once their opening animation is over.
    // The menu waits for the claim's toast to go.
    const int settle = step_ == Hud ? 90 : step_ == HudResized ? 20 : step_ == Menu ? 240 : 45;
    if (step_ == Hud || step_ == HudResized) bot_.Step();
    if (++settled_ < settle) return;
    Capture(kStepNames[step_], page);
    if (step_ == Settings) MessageSetting::Instance->HideMessage();
    if (step_ == Spin || step_ == Free || step_ == Gift) page->SetActive(false);
    if (step_ == Hud && !resizeAsked_) resizeAsked_ = resizePending_ = true;
    Next();
}

void LayoutTour::Capture(const char* name, zs::GameObject* page) {
    const int kept = Modules::textSize;
    std::vector<zs::render::DrawnText> texts;
    std::vector<zs::GameObject*> buttons;
    for (zs::GameObject* root : engine_.roots())
        if (root->GetComponent<zs::UiCanvas>()) Buttons(root, buttons);
    const int w = engine_.ui().screenWidth(), h = engine_.ui().screenHeight();
    renderer_.SetKeepFrames(true);
    renderer_.ui().RecordTexts(&texts);
    for (int size : kTextSizes) {
        Modules::textSize = size;
        renderer_.Render(engine_);
        const std::string base = dir_ + "/" + name + "_" + std::to_string(size);
        if (!WriteCompressedPng(base + ".png", renderer_.lastFrame())) error_ += std::string(error_.empty() ? "" : "; ") + base + ".png not written";
        std::ofstream out(base + ".txt");
        out << "screen " << w << " " << h << "\n";
        for (zs::GameObject* b : buttons) {
            const zs::Vec4 r = ScreenRect(engine_, b);
            zs::GameObject* hit = engine_.ui().HitTest(zs::Vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f), engine_.roots());
            const auto* rect = b->GetComponent<zs::UiRect>();
            const zs::UiCanvas* c = CanvasOf(b);
            // Tap areas (a dialog's shade, the menu's play area) span the page's width.
            const bool cover = rect->stretch || (c && rect->size.x >= c->referenceSize.x);
            out << "button " << Name(b) << " " << r.x << " " << r.y << " " << r.z << " " << r.w << " "
                << (Under(hit, b) ? 1 : 0) << " " << (cover ? 1 : 0) << "\n";
        }
        for (const zs::render::DrawnText& t : texts) {
            const zs::GameObject* owner = nullptr;
            for (const zs::GameObject* o = t.object; o && !owner; o = o->parent())
                if (o->GetComponent<zs::UiButton>() && o->GetComponent<zs::UiRect>() && !o->GetComponent<zs::UiRect>()->stretch)
                    owner = o;
            out << "text " << Name(t.object) << " " << (Under(t.object, page) ? 1 : 0) << " " << t.box.x << " " << t.box.y
                << " " << t.box.z << " " << t.box.w << " " << t.letters.x << " " << t.letters.y << " " << t.letters.z << " "
                << t.letters.w;
            if (owner) {
                const zs::Vec4 r = ScreenRect(engine_, owner);
                out << " " << Name(owner) << " " << r.x << " " << r.y << " " << r.z << " " << r.w;
            }
            out << "\n";
        }
        if (!out) error_ += std::string(error_.empty() ? "" : "; ") + base + ".txt not written";
    }
    renderer_.ui().RecordTexts(nullptr);
    renderer_.SetKeepFrames(false);
    Modules::textSize = kept;
}
