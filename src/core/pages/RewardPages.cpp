/*
 * Builds the reward pages on one canvas, namely the prize wheel, the seven-day calendar, the
 * free-reward list and the beginner's gift, together with the menu and shop buttons that lead to
 * them. Each builder lays out its controls, stores them in the fields of a controller component
 * and leaves the page hidden; activating the page later is what opens it. Fixed words come from
 * the language table through PageWords or DailyBonusTexts. The pages have to be built before the
 * buttons, whose handlers capture page pointers. RewardMenuShown then matches the menu's buttons
 * to the saved state and can be called again later.
 */
#include "core/pages/RewardPages.h"

#include "core/pages/PageWords.h"

#include <array>
#include <functional>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/pages/MessageDialogs.h"
#include "core/pages/PageConstructHero.h"
#include "core/pages/PageShopItems.h"
#include "core/state/Modules.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "localization/Counting.h"
#include "persistence/GameData.h"
#include "rewards/BeginnersPack.h"
#include "rewards/DailyBonusManager.h"
#include "rewards/DailySpinHandler.h"
#include "rewards/FreeStuffController.h"
#include "rewards/RandomGiftTimer.h"
#include "rewards/RewardContent.h"
#include "util/EventManager.h"
#include "util/UiFactory.h"

namespace {
constexpr int kRewardSortOrder = 30; // over the menu, its free boxes and the result pages
const zs::Color kSectorA = zs::Color::Hex(0xff8a3d), kSectorB = zs::Color::Hex(0x5b8def);
const zs::Color kShadeSector{0.05f, 0.05f, 0.12f, 0.72f};
const zs::Color kGlow = zs::Color::Hex(0xffe066, 0.9f);

// The menu's reward buttons as they are now (looked up by name: a scene may be rebuilt).
zs::GameObject* MenuObject(const char* name) {
    // Returns null when there is no engine, no main canvas or no object of that name; the local
    // SetActive accepts that.
    zs::Engine* e = zs::Engine::TryGet();
    zs::GameObject* main = e ? e->FindRoot("CanvasMainGame") : nullptr;
    return main ? main->FindDeep(name) : nullptr;
}

// The common start of a page: a full-screen root with the shade as its first child, returned
// hidden. Controls added afterwards lie over the shade and get their touches first.
zs::GameObject* Page(zs::GameObject* canvas, const char* name) {
    zs::GameObject* page = ui::Stretch(canvas, name);
    // The shade takes every touch that misses the page's own controls.
    zs::GameObject* shade = ui::Button(page, "Shade", "", {0, 0}, {dialog::kCoverW, dialog::kCoverH}, dialog::kShade, [] {});
    shade->GetComponent<zs::UiImage>()->cornerRadius = 0;
    // Hidden before its behaviour is added: a page shows (and reads its saves) when opened.
    page->SetActive(false);
    return page;
}

// An outlined text, returned as its text component and not as the object, ready for PageWords::Add
// or a controller's field.
zs::UiText* Label(zs::GameObject* parent, const char* name, const std::string& s, zs::Vec2 pos, zs::Vec2 size,
                  float font, zs::Color c = zs::Color::White()) {
    zs::GameObject* o = ui::Text(parent, name, s, pos, size, font, c);
    auto* t = o->GetComponent<zs::UiText>();
    t->outline = true;
    return t;
}

void SetActive(zs::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// A wedge of the wheel: a disc filled by a clock sweep of one eighth, turned to sector k
// (sector k lies 45·k degrees round from the pointer, against the wheel's turn).
zs::GameObject* Wedge(zs::GameObject* wheel, const std::string& name, int k, float radius, zs::Color c) {
    zs::GameObject* w = ui::Image(wheel, name, "", {0, 0}, {radius * 2, radius * 2}, c);
    auto* img = w->GetComponent<zs::UiImage>();
    // A corner radius of half the side turns the square image into a disc.
    img->cornerRadius = radius;
    img->fill = zs::FillMethod::Radial360;
    img->fillAmount = 0.125f;
    // A negative angle turns clockwise. Sector 2 is turned by -90, so it covers 90 to 135 degrees
    // clockwise from the top, which is where BuildSpinPage puts prize 2, at 112.5.
    w->localEulerAngles = zs::Vec3(0.0f, 0.0f, -45.0f * static_cast<float>(k));
    return w;
}

// ---------------------------------------------------------------- spin wheel
zs::GameObject* BuildSpinPage(zs::Engine& e, zs::GameObject* canvas) {
    zs::GameObject* page = Page(canvas, "SpinWheelPage");
    auto* h = page->AddComponent<DailySpinHandler>();
    auto* words = page->AddComponent<PageWords>();
    const RewardContent& content = RewardContent::Get();
    ui::Panel(page, "Box", {0, 40}, {460, 740}, dialog::kBox, 24);
    words->Add(Label(page, "Title", "Daily Spin", {0, 360}, {320, 60}, 40, dialog::kGold), AllLanguages::rewardSpinTitle);
    constexpr float R = 175.0f;
    // A disc 12 units wider all round than the wheel and drawn under it, so only its edge shows.
    zs::GameObject* rim = ui::Image(page, "WheelRim", "", {0, 60}, {2 * R + 24, 2 * R + 24}, dialog::kGold);
    rim->GetComponent<zs::UiImage>()->cornerRadius = R + 12;
    // Sectors, icons and masks are children of this rect and turn with it. The rim, hub and
    // pointer hang on the page and stand still.
    zs::GameObject* wheel = ui::Rect(page, "SpinWheel", {0, 60}, {2 * R, 2 * R});
    h->mSpinWheel = wheel;
    // Sectors come first, then icons, then masks: later children are drawn over earlier ones, so a
    // mask dims the prize icon along with its sector.
    for (int k = 0; k < 8; ++k) Wedge(wheel, "Sector" + std::to_string(k), k, R, k % 2 ? kSectorB : kSectorA);
    for (int k = 0; k < 8; ++k) {
        // The prize icon in the middle of its sector, upright toward the rim.
        const float mid = 45.0f * static_cast<float>(k) + 22.5f;
        // The angle runs clockwise from the top, hence sine for x and cosine for y. Sector 0 has
        // its middle at 22.5 degrees; at 0.64 of R, which is 112, its icon lands about 43 right
        // and 103 up.
        const float rad = mid * 3.14159265f / 180.0f;
        zs::GameObject* icon = ui::Image(wheel, "Prize" + std::to_string(k), content.sectors[static_cast<size_t>(k)].icon,
                                         {std::sin(rad) * R * 0.64f, std::cos(rad) * R * 0.64f}, {54, 54});
        // Turned by the same angle as its place on the wheel, so an icon stands straight when the
        // middle of its sector is under the pointer.
        icon->localEulerAngles = zs::Vec3(0.0f, 0.0f, -mid);
    }
    for (int k = 0; k < 8; ++k) {
        zs::GameObject* m = Wedge(wheel, "BlurMask" + std::to_string(k), k, R, kShadeSector);
        m->SetActive(false);
        // Index k means the same sector in the masks, the pop-up icons and content.sectors, so one
        // number is enough to find all three.
        h->mBlurMasks[static_cast<size_t>(k)] = m;
    }
    zs::GameObject* hub = ui::Image(page, "Hub", "", {0, 60}, {56, 56}, dialog::kGold);
    hub->GetComponent<zs::UiImage>()->cornerRadius = 28;
    // The pointer stands over the top of the wheel and reads the sector there.
    zs::GameObject* pointer = ui::Image(page, "Pointer", "", {0, 60 + R + 4}, {34, 34}, zs::Color::Hex(0xe53935));
    // Turned by 45 degrees the square becomes a diamond. Its centre is at 239 and its half
    // diagonal about 24, so the lower tip reaches about 215, some 20 units inside the wheel's top
    // edge at 235.
    pointer->localEulerAngles = zs::Vec3(0.0f, 0.0f, 45.0f);
    pointer->GetComponent<zs::UiImage>()->cornerRadius = 4;

    // This button and ButtonFreeSpin share the place (0, -200) and would overlap if both were
    // active.
    h->mBtnSpin = ui::Button(page, "ButtonSpin", "SPIN", {0, -200}, {220, 70}, dialog::kGreen, [h] { h->ButtonSpinClick(); }, 34);
    words->Add(ui::TextOf(h->mBtnSpin), AllLanguages::rewardSpin);
    h->mTextSpin = ui::Text(page, "TextSpin", "Free spin ready!", {0, -255}, {360, 36}, 24);
    words->Add(ui::TextOf(h->mTextSpin), AllLanguages::rewardSpinReady);
    h->mBtnFreeSpin = ui::Button(page, "ButtonFreeSpin", "Spin for a video", {0, -200}, {300, 70}, dialog::kOrange,
                                 [h] { h->ButtonFreeSpinClick(); }, 28);
    words->Add(ui::TextOf(h->mBtnFreeSpin), AllLanguages::rewardSpinVideo);
    // A bare parent for the caption and the timer: hiding it hides both, while the timer's text
    // can change on its own.
    h->mTextFreeSpin = ui::Rect(page, "TextFreeSpin", {0, -258}, {360, 40});
    words->Add(Label(h->mTextFreeSpin, "Caption", "Next free spin in", {-60, 0}, {220, 36}, 22), AllLanguages::rewardSpinNext);
    h->mTextFreeSpinTimer = Label(h->mTextFreeSpin, "Timer", "00:00:00", {105, 0}, {130, 36}, 24, dialog::kGold);
    h->mBtnClose = ui::Button(page, "ButtonSpinClose", "", {195, 370}, {56, 56}, dialog::kGrey, [h] { h->ButtonCloseClick(); });
    ui::Image(h->mBtnClose, "Icon", "close", {0, 0}, {34, 34});

    // The prize pop-up.
    zs::GameObject* pop = ui::Stretch(page, "SpinRewardPopUp");
    // A second shade, over the page's own controls, so the spin and close buttons get no touches
    // while the prize shows. A tap beside the box does nothing.
    zs::GameObject* popShade = ui::Button(pop, "Shade", "", {0, 0}, {dialog::kCoverW, dialog::kCoverH}, dialog::kShade, [] {});
    popShade->GetComponent<zs::UiImage>()->cornerRadius = 0;
    zs::GameObject* box = ui::Panel(pop, "Box", {0, 40}, {360, 330}, dialog::kBox, 24);
    zs::GameObject* title = ui::Text(box, "Title", "You won!", {0, 120}, {320, 50}, 36, dialog::kGold);
    words->Add(ui::TextOf(title), AllLanguages::rewardYouWon);
    zs::GameObject* icons = ui::Rect(box, "Icons", {0, 30}, {120, 120});
    // All eight icons are stacked on one spot in sector order, so which prize is seen depends on
    // which icon is active.
    for (int k = 0; k < 8; ++k)
        h->mAllRewardIcons[static_cast<size_t>(k)] =
            ui::Image(icons, "Icon" + std::to_string(k), content.sectors[static_cast<size_t>(k)].icon, {0, 0}, {110, 110});
    // Starts empty and is not given to PageWords, because the text depends on the prize won.
    zs::GameObject* text = ui::Text(box, "RewardText", "", {0, -55}, {320, 44}, 32);
    h->mTextReward = text->GetComponent<zs::UiText>();
    zs::GameObject* claim = ui::Button(box, "ButtonSpinCollect", "Claim", {0, -120}, {200, 60}, dialog::kGreen, [h] { h->GiveReward(); }, 30);
    words->Add(ui::TextOf(claim), AllLanguages::rewardClaim);
    h->mRewardPopUp = pop;
    h->mRewardPopUpUI = {title, icons, text, claim};
    pop->SetActive(false);

    zs::GameObject* sound = e.CreateObject("SpinWheelSound", page);
    h->mSpinSound = sound->AddComponent<zs::SoundPlayer>();
    // The clip is taken from Modules at this moment, so audioCable has to be set before the page
    // is built.
    h->mSpinSound->clip = Modules::audioCable;
    h->mSpinSound->loop = true;
    page->SetActive(false);
    return page;
}

// ---------------------------------------------------------------- daily bonus
// The calendar's words in the language in use, filled each time the page shows (the table
// has them; the content's reward texts stay the rewards' names).
class DailyBonusTexts : public zs::Component {
public:
    zs::UiText *title = nullptr, *claim = nullptr, *twice = nullptr, *bigPrize = nullptr, *popTitle = nullptr,
               *collect = nullptr;
    // Indexed from 0, so days[0] and amounts[0] belong to day 1.
    std::array<zs::UiText*, 7> days{}, amounts{};
    void OnEnable() override { Fill(); }
    // Reads the language afresh on each call, so a change made while the page was hidden is picked
    // up when it next shows.
    void Fill() {
        const size_t lang = static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage));
        const RewardContent& content = RewardContent::Get();
        Set(title, AllLanguages::rewardDailyTitle[lang]);
        Set(claim, AllLanguages::rewardClaim[lang]);
        Set(twice, AllLanguages::rewardDoubleVideo[lang]);
        Set(bigPrize, AllLanguages::rewardBigPrize[lang]);
        Set(popTitle, AllLanguages::rewardToday[lang]);
        Set(collect, AllLanguages::rewardCollect[lang]);
        for (size_t d = 0; d < days.size(); ++d) {
            std::string day = AllLanguages::rewardDay[lang];
            // Replaces the first {n} with the day counted from 1: a text "Day {n}" at d = 2
            // becomes "Day 3". A text without the mark stays as it is.
            if (const size_t at = day.find("{n}"); at != std::string::npos) day.replace(at, 3, std::to_string(d + 1));
            Set(days[d], day);
            const BonusDay& bd = content.days[d];
            // A scratch-card day shows the card's name, the others the label of their normal
            // grant.
            Set(amounts[d], bd.scratchCard ? AllLanguages::rewardScratchCard[lang] : GrantLabel(bd.normal, Modules::indexLanguage));
        }
    }

private:
    static void Set(zs::UiText* t, const std::string& s) {
        if (t) t->text = s;
    }
};

// The work is split between two components: the manager gets the glows, ticks, buttons and pop-up,
// and DailyBonusTexts the labels to translate. Those labels start empty or as "-" because Fill
// writes them when the page shows.
zs::GameObject* BuildDailyBonusPage(zs::GameObject* canvas) {
    zs::GameObject* page = Page(canvas, "DailyBonusPage");
    auto* m = page->AddComponent<DailyBonusManager>();
    auto* words = page->AddComponent<DailyBonusTexts>();
    const RewardContent& content = RewardContent::Get();
    zs::GameObject* box = ui::Panel(page, "Box", {0, 20}, {440, 620}, dialog::kBox, 24);
    words->title = Label(box, "Title", "", {0, 265}, {400, 56}, 38, dialog::kGold);
    for (int i = 0; i < 7; ++i) {
        const size_t d = static_cast<size_t>(i);
        const bool last = i == 6;
        // Days 1 to 6 stand in two rows of three: i = 4 is column 1 of row 1, so x = -135 + 135 =
        // 0 and y = 160 - 140 = 20. Day 7 has a wide cell of its own below them.
        const zs::Vec2 pos = last ? zs::Vec2(0, -150) : zs::Vec2(-135 + 135 * (i % 3), 160 - 140 * (i / 3));
        const zs::Vec2 size = last ? zs::Vec2(390, 110) : zs::Vec2(120, 125);
        // Seven units larger than the cell on each side and added before it, so only a glowing
        // border shows.
        zs::GameObject* glow = ui::Panel(box, "Glow" + std::to_string(i + 1), pos, size + zs::Vec2(14, 14), kGlow, 18);
        m->allGlowImages[d] = glow;
        zs::GameObject* cell = ui::Panel(box, "Day" + std::to_string(i + 1), pos, size, dialog::kBlue, 14);
        // "Day 3" is one text ("3日目", "第3天"): the number's own label stays empty.
        m->allDayTexts[d] = words->days[d] =
            Label(cell, "DayText", "", {last ? -120.0f : -8.0f, size.y * 0.5f - 18}, {last ? 130.0f : 92.0f, 30}, 20);
        m->allDayTextsNum[d] = Label(cell, "DayNum", "", {last ? -45.0f : 43.0f, size.y * 0.5f - 18}, {10, 30}, 22);
        const BonusDay& bd = content.days[d];
        ui::Image(cell, "Icon", bd.icon, {0, -2}, {56, 56});
        words->amounts[d] = Label(cell, "Amount", "", {0, -size.y * 0.5f + 18}, {size.x - 6, 28}, 18);
        // Placed from the cell's own size, so it sits in the top right corner of the small cells
        // and of the wide one.
        zs::GameObject* tick = ui::Image(cell, "Tick", "check", {size.x * 0.5f - 20, size.y * 0.5f - 20}, {32, 32}, dialog::kGreen);
        m->allTickMarks[d] = tick;
        // Day 7 alone has this label. The manager and the words share the same text component.
        if (last) m->lastDayExtraText = words->bigPrize = Label(cell, "Extra", "", {120, 20}, {140, 30}, 20, dialog::kGold);
    }
    m->mButtonClaim = ui::Button(box, "ButtonClaim", "-", {-95, -255}, {180, 62}, dialog::kGreen, [m] { m->OnClaimBtnClick(); }, 30);
    m->mButton2X = ui::Button(box, "Button2X", "-", {95, -255}, {180, 62}, dialog::kOrange, [m] { m->Button2XClick(); }, 28);
    words->claim = ui::TextOf(m->mButtonClaim);
    words->twice = ui::TextOf(m->mButton2X);

    zs::GameObject* pop = ui::Stretch(page, "DailyRewardPopUp");
    zs::GameObject* popShade = ui::Button(pop, "Shade", "", {0, 0}, {dialog::kCoverW, dialog::kCoverH}, dialog::kShade, [] {});
    popShade->GetComponent<zs::UiImage>()->cornerRadius = 0;
    zs::GameObject* pbox = ui::Panel(pop, "Box", {0, 20}, {360, 320}, dialog::kBox, 24);
    words->popTitle = Label(pbox, "Title", "", {0, 115}, {320, 50}, 32, dialog::kGold);
    // Stacked on one spot like the wheel's prizes, here with the day as the index.
    for (int i = 0; i < 7; ++i)
        m->mRewardPopUpIcons[static_cast<size_t>(i)] =
            ui::Image(pbox, "Icon" + std::to_string(i + 1), content.days[static_cast<size_t>(i)].icon, {0, 25}, {110, 110});
    // Not handed to DailyBonusTexts, so Fill does not overwrite what the manager puts here.
    m->mRewardPopUpText = Label(pbox, "RewardText", "", {0, -55}, {330, 44}, 30);
    words->collect = ui::TextOf(ui::Button(pbox, "ButtonCollect", "-", {0, -115}, {200, 60}, dialog::kGreen,
                                           [m] { m->RewardPopUpCollectClick(); }, 30));
    m->mRewardPopUp = pop;
    pop->SetActive(false);
    page->SetActive(false);
    return page;
}

// ---------------------------------------------------------------- free rewards
zs::GameObject* BuildFreeStuffPage(zs::GameObject* canvas) {
    zs::GameObject* page = Page(canvas, "FreeStuffPage");
    // Words first: the controller's counts, filled when the page shows, go over them.
    auto* words = page->AddComponent<PageWords>();
    auto* f = page->AddComponent<FreeStuffController>();
    zs::GameObject* box = ui::Panel(page, "Box", {0, 20}, {440, 640}, dialog::kBox, 24);
    // The title keeps clear of the close button in the box's corner.
    words->Add(Label(box, "Title", "Free Rewards", {0, 280}, {300, 56}, 38, dialog::kGold), AllLanguages::rewardFreeTitle);
    // One icon for each row of FreeStuffController::kRows, in the same order; a change to one
    // needs the same change in the other.
    const char* icons[6] = {"key", "coin", "hoverboard", "headStart", "key", "coin"};
    zs::UiText* notes[6] = {};
    for (int i = 0; i < 6; ++i) {
        // Rows are 72 high and 82 apart, which leaves gaps of 10; they run from 190 for row 0 down
        // to -220 for row 5.
        const float y = 190.0f - 82.0f * static_cast<float>(i);
        zs::GameObject* row = ui::Panel(box, "Row" + std::to_string(i), {0, y}, {400, 72}, dialog::kBlue, 14);
        ui::Image(row, "Icon", icons[i], {-165, 0}, {50, 50});
        // A copy, because the lambda below keeps it and runs again at each fill, long after this
        // loop has ended.
        const Grant grant = FreeStuffController::kRows[i];
        words->Add(Label(row, "What", "", {-55, 10}, {170, 30}, 24), [grant](int language) { return GrantLabel(grant, language); });
        notes[i] = Label(row, "Note", "", {-55, -18}, {170, 26}, 18, dialog::kGold);
        zs::GameObject* get = ui::Button(row, "FreeStuffGet" + std::to_string(i), "Watch", {130, 0}, {120, 54},
                                         dialog::kGreen, [f, i] { f->ButtonGetClick(i); }, 24);
        words->Add(ui::TextOf(get), AllLanguages::rewardWatch);
    }
    // Rows 0 and 1 have a fixed note from the language table. The notes of rows 2 to 5 belong to
    // the controller and stay out of words, so a refill after a language change leaves its counts
    // alone.
    words->Add(notes[0], AllLanguages::rewardPerVideo);
    words->Add(notes[1], AllLanguages::rewardPerVideo);
    f->mTextItemsHoverboards = notes[2];
    f->mTextItemsWings = notes[3];
    f->mTextVideosKeys = notes[4];
    f->mTextVideosCoins = notes[5];
    // Closing only hides this page; a shop that the menu's button opened along with it stays open.
    zs::GameObject* close = ui::Button(box, "FreeStuffClose", "", {190, 290}, {52, 52}, dialog::kGrey, [page] {
        Modules::PlayAudioClipFree(Modules::audioButton, false);
        page->SetActive(false);
    });
    ui::Image(close, "Icon", "close", {0, 0}, {30, 30});
    page->SetActive(false);
    return page;
}

// ---------------------------------------------------------------- beginner's gift
zs::GameObject* BuildGiftPage(zs::GameObject* canvas) {
    zs::GameObject* page = Page(canvas, "BeginnersPackPage");
    // Words first: the milestones' own states, filled when the page shows, go over them.
    auto* words = page->AddComponent<PageWords>();
    auto* g = page->AddComponent<BeginnersPack>();
    // Also published through Modules, for code that does not hold the RewardPages value.
    Modules::mBeginnersPack = page;
    zs::GameObject* box = ui::Panel(page, "Box", {0, 20}, {440, 620}, dialog::kBox, 24);
    words->Add(Label(box, "Title", "Beginner's Gift", {0, 265}, {300, 56}, 38, dialog::kGold), AllLanguages::rewardGiftTitle);
    ui::Image(box, "Icon", "gift", {0, 170}, {110, 110});
    words->Add(Label(box, "What", "", {0, 90}, {420, 36}, 24),
               [](int language) { return GrantLabel(BeginnersPack::kGift, language); });
    zs::GameObject* buy =
        ui::Button(box, "GiftBuy", "Watch a video", {0, 35}, {260, 62}, dialog::kGreen, [g] { g->ButtonBuyClick(); }, 28);
    words->Add(ui::TextOf(buy), AllLanguages::rewardWatchVideo);
    words->Add(Label(box, "Milestones", "Video milestones", {0, -25}, {400, 36}, 26, dialog::kGold), AllLanguages::rewardMilestones);
    const auto& ms = RewardContent::Get().milestones;
    // Four rows are all the box can hold: they run from -80 down to -266 and the box ends 310
    // below its centre, so a fifth at -328 would fall outside.
    for (size_t i = 0; i < ms.size() && i < 4; ++i) {
        const float y = -80.0f - 62.0f * static_cast<float>(i);
        // The name carries the milestone's id and not its index, so a row is found by id whatever
        // the order of the content.
        zs::GameObject* row = ui::Panel(box, "Milestone" + std::to_string(ms[i].id), {0, y}, {400, 54}, dialog::kBlue, 12);
        ui::Image(row, "Icon", ms[i].icon, {-170, 0}, {40, 40});
        auto* item = row->AddComponent<PackItem>();
        item->Id = ms[i].id;
        item->Max = ms[i].max;
        // The target is copied into the lambda, which recounts it in each language, since the form
        // of the word depends on both the number and the language.
        words->Add(Label(row, "What", "", {-75, 0}, {140, 30}, 20), [max = ms[i].max](int language) {
            return Localization::CountText(AllLanguages::rewardVideos[static_cast<size_t>(language)], language, max);
        });
        item->TxtCount = Label(row, "Text (1)", "", {30, 0}, {80, 30}, 20, dialog::kGold);
        zs::GameObject* btn = ui::Button(row, "MilestoneClaim" + std::to_string(ms[i].id), "", {135, 0}, {120, 44},
                                         dialog::kGreen, [item] { item->OnClickbtn(); });
        item->BtnClaim = btn->GetComponent<zs::UiButton>();
        // The button is built without a caption and gets this label instead. The item owns the
        // text and changes it with the milestone's state, so it is kept out of words.
        item->ObjBtnText = Label(btn, "Text", "", {0, 0}, {116, 40}, 22);
        g->items.push_back(item);
    }
    zs::GameObject* close = ui::Button(box, "GiftClose", "", {190, 280}, {52, 52}, dialog::kGrey, [g] { g->ButtonCloseClick(); });
    ui::Image(close, "Icon", "close", {0, 0}, {30, 30});
    page->SetActive(false);
    return page;
}

// ---------------------------------------------------------------- on the menu
void BuildMenuButtons(zs::Engine& e, RewardPages& p) {
    zs::GameObject* main = e.FindRoot("CanvasMainGame");
    zs::GameObject* menu = main ? main->FindDeep("ContainUIMenu") : nullptr;
    // Without the menu nothing is built here, and p keeps the button pointers it came with.
    if (!menu) return;
    // Holds the three buttons in a column hung from the top middle of the menu; the y values
    // passed below are relative to this rect.
    zs::GameObject* side = ui::Rect(menu, "RewardButtons", {190, -330}, {90, 300}, {0.5f, 1.0f});
    auto button = [side](const char* name, const char* icon, const char* label, float y, std::function<void()> fn) {
        zs::GameObject* b = ui::Button(side, name, "", {0, y}, {78, 78}, zs::Color::Hex(0x2b2350, 0.85f), std::move(fn));
        ui::Image(b, "Icon", icon, {0, 8}, {46, 46});
        zs::GameObject* t = ui::Text(b, "Label", label, {0, -26}, {74, 24}, 16);
        t->GetComponent<zs::UiText>()->outline = true;
        return b;
    };
    p.menuSpinButton = button("ButtonMenuSpin", "settings", "Spin", 100, [] {
        Modules::PlayAudioClipFree(Modules::audioButton, false);
        DailySpinHandler::OpenPage();
    });
    p.menuGiftButton = button("ButtonMenuGift", "gift", "Gift", 10, [page = p.giftPage] {
        Modules::PlayAudioClipFree(Modules::audioButton, false);
        page->SetActive(true);
    });
    // The free rewards sit on the shop page: the menu's button opens the shop with them.
    p.menuFreeStuffButton = button("ButtonFreeStuff", "coin", "Free", -80, [page = p.freeStuffPage] {
        Modules::PlayAudioClipFree(Modules::audioButton, false);
        // Set before the shop is activated, so code that runs as the shop shows can already read
        // it.
        Modules::mOpenFreeStuff = true;
        // If there is no shop page, the free rewards still open, directly over the menu.
        if (Modules::containShopItem) {
            // Tells the shop that it was opened from the menu, so that back leads there.
            Modules::shopPagePlacement = ShopPagePlacement::Menu;
            Modules::shopPageOpenedCount += 1;
            SetActive(Modules::containMainGame, false);
            Modules::containShopItem->SetActive(true);
            // Called once the shop is active. The free-reward page is shown after it, whether or
            // not the shop was found.
            if (auto* shop = PageShopItems::Find()) shop->CallStart();
        }
        page->SetActive(true);
    });

    // The timed gift, on the other side: its icon and countdown, or the claim when due.
    zs::GameObject* gift = ui::Panel(menu, "TimedGift", {-185, -290}, {96, 120}, zs::Color::Hex(0x2b2350, 0.85f), 16);
    // The same top-middle anchor as the button column, so an x of -185 puts the gift on the left
    // side.
    gift->GetComponent<zs::UiRect>()->anchor = {0.5f, 1.0f};
    gift->SetActive(false); // shown once its controls are in place
    auto* t = gift->AddComponent<RandomGiftTimer>();
    const char* icons[3] = {"hoverboard", "coin", "headStart"};
    for (int k = 0; k < 3; ++k) t->mRandomGiftIcons[static_cast<size_t>(k)] = ui::Image(gift, std::string("GiftKind") + std::to_string(k), icons[k], {0, 22}, {56, 56});
    // The countdown and the claim button share the spot (0, -34) and would overlap if both were
    // active.
    t->mTimerSet = ui::Rect(gift, "Timer", {0, -34}, {96, 30});
    t->mTextTimer = Label(t->mTimerSet, "Text", "00:00:00", {0, 0}, {96, 28}, 18);
    t->mButtonClaim = ui::Button(gift, "RandomGiftClaim", "Claim", {0, -34}, {88, 36}, dialog::kGreen, [t] { t->ButtonClaimClick(); }, 20);
    gift->AddComponent<PageWords>()->Add(ui::TextOf(t->mButtonClaim), AllLanguages::rewardClaim);
    p.timedGift = gift;
    // Activation runs the OnEnable of the components, PageWords::Fill among them, so the controls
    // have to be assigned above this line.
    gift->SetActive(true);
}
} // namespace

RewardPages BuildRewardPages(zs::Engine& e) {
    RewardPages p;
    zs::GameObject* canvas = ui::Canvas(e, "CanvasRewards", kRewardSortOrder);
    p.spinPage = BuildSpinPage(e, canvas);
    p.dailyBonusPage = BuildDailyBonusPage(canvas);
    p.freeStuffPage = BuildFreeStuffPage(canvas);
    p.giftPage = BuildGiftPage(canvas);
    BuildMenuButtons(e, p);
    // On the shop's items panel, under the packs.
    if (zs::GameObject* shop = e.FindRoot("PageShopItems"))
        if (zs::GameObject* items = shop->FindDeep("PanelBuyItem")) {
            // Shows the page alone and leaves the shop's placement as it is, because the shop is
            // already open here.
            zs::GameObject* b = ui::Button(items, "ButtonFreeStuffShop", "Free Rewards", {0, -282}, {300, 50}, dialog::kGreen,
                                           [page = p.freeStuffPage] {
                                               Modules::PlayAudioClipFree(Modules::audioButton, false);
                                               page->SetActive(true);
                                           }, 26);
            ui::Image(b, "Icon", "gift", {-120, 0}, {36, 36});
            b->AddComponent<PageWords>()->Add(ui::TextOf(b), AllLanguages::rewardFreeTitle);
        }
    auto& bus = KestrelTools::EventManager::Instance();
    // The instance is looked up when the event arrives, not captured now, and only a page on show
    // is refreshed.
    bus.RegisterClientEventListener(KestrelTools::ClientEventType::RefeshVideoCount, [](const auto&) {
        if (BeginnersPack::Instance && BeginnersPack::Instance->gameObject()->activeInHierarchy())
            BeginnersPack::Instance->RefreshItems();
    });
    // Finds the menu button by name at the time of the event, so it also works on a rebuilt menu
    // and does nothing when the button is absent.
    bus.RegisterClientEventListener(KestrelTools::ClientEventType::HidenButFreeGiftBeginnersPack, [](const auto&) {
        BeginnersPack::OnGiftTaken();
        DeviceTools::CanShowGiftBtn = false;
        SetActive(MenuObject("ButtonMenuGift"), false);
    });
    // Comes after the buttons are built, because it looks them up by name.
    RewardMenuShown();
    return p;
}

// Shows the spin button if the saves have the wheel unlocked, and the gift button if BeginnersPack
// says so, then serves a waiting request for the spin page.
void RewardMenuShown() {
    SetActive(MenuObject("ButtonMenuSpin"), GameDataHandler::Instance().GameData.mSpinWheelUnlocked);
    SetActive(MenuObject("ButtonMenuGift"), BeginnersPack::GiftButtonShown());
    if (Modules::mOpenSpin && DailySpinHandler::Instance) {
        // Cleared before the page opens, so one request opens it once. While there is no handler
        // instance the request stays set for a later call.
        Modules::mOpenSpin = false;
        DailySpinHandler::OpenPage();
    }
}
