/*
 * Runs the menu's timed claim boxes and pays out what they give. BuildFreeBoxes makes both through
 * BuildBox, hidden until a counter's plus button opens one. While a box is open, UpdateTime
 * compares the saved claim moment with the clock and sets the bar, the status and allowClick. A
 * claim saves the new moment first and then asks for a video; the callback either pays through
 * Modules::RewardKeysSkis or restores the old moment. The subclasses supply the save key, item
 * name, texts and total.
 */
#include "runner/CooldownBoxes.h"

#include "platform/SDKManager.h"

#include <cmath>

#include "core/state/Modules.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "util/UiFactory.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "persistence/DateTimeText.h"

namespace {
const std::string& Text(const AllLanguages::Texts& t) {
    return t[static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage))];
}
} // namespace

void CooldownBox::ShowMessageBox() {
    // Title and status in the language's first face, the explanation in its second.
    for (zs::UiText* t : {textTitle, textStatus})
        if (t) t->font = zs::FontSlot::A;
    if (textInfo) textInfo->font = zs::FontSlot::B;
    if (textTitle) textTitle->text = TitleText();
    if (textInfo) textInfo->text = InfoText();
    const bool full = runProgress && runProgress->fillAmount >= 1.0f;
    if (textStatus) textStatus->text = Text(full ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait);
    // Registered under a name because ButtonCloseClick cancels the repeat by that same name.
    InvokeRepeating("UpdateTime", 0.0f, 1.0f, [this] { UpdateTime(); });
    UpdateTime();
}

// Works the wait out from the saved moment instead of counting ticks, so time spent with the box
// closed counts too. With a cooldown of 15, 6 seconds since the claim give 0.4 and a locked box;
// 15 or more give a full bar and set allowClick.
void CooldownBox::UpdateTime() {
    DateTime last;
    const DateTime now = zs::datetime::NowLocal();
    if (!Modules::LoadOldDateTime(SavedMoment(), last)) last = now;
    int64_t elapsed = zs::datetime::ToUnix(now) - zs::datetime::ToUnix(last);
    if (elapsed < 0) {
        // The saved claim lies in the future: the clock was set back (a time zone to the west
        // will do it). The wait starts again from now; what the player owns stays theirs.
        Modules::SaveNewDateTime(SavedMoment(), now);
        elapsed = 0;
    }
    // The divisor is at least 1, so a cooldown of zero or less acts as one second and cannot
    // divide by zero.
    const float progress = static_cast<float>(elapsed) / static_cast<float>(std::max(1, secondsCooldown));
    allowClick = progress >= 1.0f;
    if (textStatus) textStatus->text = Text(allowClick ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait);
    if (runProgress) runProgress->fillAmount = allowClick ? 1.0f : progress;
}

// Stops the one-second repeat, then lets the closing animation run before the box is switched off.
// The 0.25 delay equals the length of the Close state in BuildBox, so change the two together.
void CooldownBox::ButtonCloseClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    CancelInvoke("UpdateTime");
    if (messageBox)
        if (auto* a = messageBox->GetComponent<zs::Animator>()) a->SetTrigger("TriClose");
    if (messageBox) Invoke("HideBox", 0.25f, [this] { HideBox(); });
}

void CooldownBox::ButtonViewAdsClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (!allowClick) return;
    // The cooldown restarts with the claim; a claim that gets no watched video (none to
    // show, skipped, failed) gives the previous moment back, so the box stays claimable.
    DateTime before;
    // With no saved moment, one a full cooldown back is made up: restoring it with a cooldown of
    // 15 gives 15 elapsed seconds and an open claim.
    if (!Modules::LoadOldDateTime(SavedMoment(), before))
        before = zs::datetime::AddSeconds(zs::datetime::NowLocal(), -secondsCooldown);
    Modules::SaveNewDateTime(SavedMoment(), zs::datetime::NowLocal());
    // Must be set before the video starts, as RewardKeysSkis reads this name to choose the payout.
    Modules::itemBonusViewAds = ClaimedItem();
    allowClick = false;
    // The video can end after the box is gone; the handle lets the callback notice that and leave
    // before it touches a member.
    zs::ObjectHandle self = gameObject();
    auto done = [this, self, before](bool watched) {
        if (!self.Get()) return;
        if (!watched) {
            Modules::SaveNewDateTime(SavedMoment(), before);
            UpdateTime();
        }
        CallReward(watched);
    };
    const std::string placement = std::string("Menu_Free") + ClaimedItem();
    if (rewardRoute) {
        rewardRoute(placement, done);
    } else if (SDKManager* sdk = SDKManager::Instance()) {
        // The menu's free boxes are claimed through the same rewarded video as every grant.
        sdk->ShowReward(placement, [done] { done(true); }, [done] { done(false); });
    }
    // Reads back whichever moment is saved by now: the new one empties the bar, while the old one,
    // if the callback has already reported a failure, leaves the box claimable.
    UpdateTime();
}

// The payout goes first: Total() refers to the Modules counter that RewardKeysSkis raises, so the
// menu then shows the new number.
void CooldownBox::CallReward(bool obj) {
    if (!obj) return;
    Modules::RewardKeysSkis();
    if (textNumMenu) textNumMenu->text = std::to_string(Total());
}

// Runs a method by name and tells whether the name was known; the comma expression calls the void
// method and yields true.
bool CooldownBox::Call(std::string_view method) {
    if (method == "UpdateTime") return UpdateTime(), true;
    if (method == "ButtonCloseClick") return ButtonCloseClick(), true;
    return false;
}

int& CooldownSkis::Total() const { return Modules::totalSkis; }
void CooldownSkis::SaveTotal() const { Modules::SaveSkis(); }
const std::string& CooldownSkis::TitleText() const { return Text(AllLanguages::menuGetHoverboard); }
const std::string& CooldownSkis::InfoText() const { return Text(AllLanguages::menuNoteHoverboard); }

int& CooldownKey::Total() const { return Modules::totalKey; }
void CooldownKey::SaveTotal() const { Modules::SaveKey(); }
const std::string& CooldownKey::TitleText() const { return Text(AllLanguages::menuGetKeys); }
const std::string& CooldownKey::InfoText() const { return Text(AllLanguages::menuNoteKeys); }

// Pays what itemBonusViewAds names and saves that counter at once; a name other than Skis or Key
// pays nothing. Boards stop at maxHoverboard, so one below the limit an award of 2 adds 1. Keys
// have no limit here.
void Modules::RewardKeysSkis() {
    zs::Engine& e = zs::Engine::Get();
    if (itemBonusViewAds == "Skis") {
        // The bounds are rounded to the nearest whole number, so 1.6 becomes 2. If the upper is
        // not above the lower, the lower is the award and no random number is drawn.
        const int lo = static_cast<int>(std::lround(numberSkisBonus.first));
        const int hi = static_cast<int>(std::lround(numberSkisBonus.second));
        const int add = hi > lo ? e.random.Range(lo, hi) : lo;
        totalSkis = std::min(totalSkis + add, maxHoverboard);
        SaveSkis();
    } else if (itemBonusViewAds == "Key") {
        const int lo = static_cast<int>(std::lround(numberKeyBonus.first));
        const int hi = static_cast<int>(std::lround(numberKeyBonus.second));
        const int add = hi > lo ? e.random.Range(lo, hi) : lo;
        totalKey += add;
        SaveKey();
    }
}

// ------------------------------------------------------------------ the boxes on the menu
namespace {
// Box picks the subclass. A null counter gives a box with no opening button and no menu number to
// update.
template <typename Box>
CooldownBox* BuildBox(zs::Engine& e, zs::GameObject* canvas, const char* name, const char* icon, zs::GameObject* counter) {
    zs::GameObject* root = ui::Stretch(canvas, name);
    // A shade that takes every touch while the box is open.
    zs::GameObject* shade = ui::Image(root, "Shade", "", {0, 0}, {480, 800}, zs::Color::Hex(0x000000, 0.55f));
    shade->GetComponent<zs::UiImage>()->raycastTarget = true;
    shade->GetComponent<zs::UiRect>()->stretch = true;
    zs::GameObject* box = ui::Panel(root, "MessageBox", {0, 0}, {400, 330}, zs::Color::Hex(0x2b2350, 0.97f), 18);
    ui::Image(box, "Icon", icon, {0, 95}, {70, 70});
    // The component sits on the root, not on the panel, so HideBox switches off the shade together
    // with the panel.
    auto* c = root->AddComponent<Box>();
    c->messageBox = box;
    c->textTitle = ui::Text(box, "TextTitle", "", {0, 145}, {380, 40}, 28)->template GetComponent<zs::UiText>();
    c->textInfo = ui::Text(box, "TextInfo", "", {0, 30}, {370, 60}, 20)->template GetComponent<zs::UiText>();
    ui::Panel(box, "BarBack", {0, -30}, {300, 18}, zs::Color::Hex(0x110d22, 0.9f), 9);
    zs::GameObject* bar = ui::Image(box, "RunProgress", "", {0, -30}, {300, 18}, zs::Color::Hex(0x5ee86b));
    c->runProgress = bar->template GetComponent<zs::UiImage>();
    c->runProgress->fill = zs::FillMethod::Horizontal;
    c->runProgress->fillAmount = 0.0f;
    c->textStatus = ui::Text(box, "TextStatus", "", {0, -65}, {370, 34}, 22)->template GetComponent<zs::UiText>();
    c->textNumMenu = counter ? ui::TextOf(counter->Find("Number")) : nullptr;
    ui::Button(box, "ButtonViewAds", "", {-70, -125}, {150, 56}, zs::Color::Hex(0x2fae4f), [c] { c->ButtonViewAdsClick(); });
    ui::Image(box->Find("ButtonViewAds"), "Icon", "play", {0, 0}, {40, 40});
    ui::Button(box, "ButtonClose", "", {110, -125}, {80, 56}, zs::Color::Hex(0xb83a3a), [c] { c->ButtonCloseClick(); });
    ui::Image(box->Find("ButtonClose"), "Icon", "close", {0, 0}, {36, 36});
    auto* a = box->AddComponent<zs::Animator>();
    a->AddState({"Idle", 0.0f, "", {}});
    a->AddState({"Open", 0.25f, "Idle", {}});
    a->AddState({"Close", 0.25f, "", {}});
    a->AddTransition({"", "TriOpen", "Open"});
    a->AddTransition({"", "TriClose", "Close"});
    a->SetDefaultState("Idle");
    root->SetActive(false);
    if (counter) {
        // The menu's button: sound, show the box, open it.
        zs::GameObject* plus = ui::Button(counter, "ButtonFree", "", {70, 0}, {36, 36}, zs::Color::Hex(0x2fae4f), [c, root] {
            Modules::PlayAudioClipFree(Modules::audioButton, false);
            root->SetActive(true);
            if (auto* an = c->messageBox->template GetComponent<zs::Animator>()) an->SetTrigger("TriOpen");
            c->ShowMessageBox();
        });
        ui::Image(plus, "Icon", "plus", {0, 0}, {26, 26});
    }
    (void)e;
    return c;
}
} // namespace

// An existing CanvasFreeBoxes ends the call, so calling again does not build a second pair.
void BuildFreeBoxes(zs::Engine& e) {
    zs::GameObject* main = e.FindRoot("CanvasMainGame");
    zs::GameObject* totals = main ? main->FindDeep("Totals") : nullptr;
    if (!totals || e.FindRoot("CanvasFreeBoxes")) return;
    zs::GameObject* canvas = ui::Canvas(e, "CanvasFreeBoxes", 20);
    BuildBox<CooldownSkis>(e, canvas, "BoxFreeHoverboard", "hoverboard", totals->Find("Boards"));
    BuildBox<CooldownKey>(e, canvas, "BoxFreeKeys", "key", totals->Find("Keys"));
}

void CooldownBox::HideBox() { gameObject()->SetActive(false); }
