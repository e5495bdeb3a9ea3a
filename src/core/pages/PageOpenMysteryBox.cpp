/*
 * Builds the mystery-box page and drives one box at a time from tap to payout. CallStart readies a
 * box, a tap goes through TapScene to TapToNext, and a timed CreateItemBonus draws and shows the
 * reward; a claim then leads through AddGiftReward back to TapToNext and on to MoveOn. The phase
 * held in turn decides which step may run, so late timers and repeated presses fall through.
 * Modules::totalMysteryBox holds the boxes left, and Modules::nextPageOpenBox names the page that
 * follows. The opener activates the root first and then calls CallStart.
 */
#include "core/pages/PageOpenMysteryBox.h"

#include <algorithm>
#include <cmath>

#include "core/pages/MessageDialogs.h"
#include "core/pages/MessageHooks.h"
#include "core/state/Modules.h"
#include "core/pages/PageAchievement.h"
#include "core/pages/PageShopItems.h"
#include "util/UiFactory.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "localization/Counting.h"
#include "meta/ShopContent.h"
#include "platform/PluginManager.h"
#include "platform/SDKManager.h"

namespace {
const char* const kStatusTapToOpen = "点击打开!";
// Indexed by reward kind. The order must agree with SetGiftReward, which treats kinds 0 and 1
// (coin, key) differently from 2 and up.
const char* const kIcons[meta::kBoxRewardKinds] = {"coin", "key", "hoverboard", "headStart", "scoreBooster"};
void Show(zs::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Passes null through, so Update can run while no reward image exists.
zs::UiRect* RectOf(zs::GameObject* o) { return o ? o->GetComponent<zs::UiRect>() : nullptr; }
} // namespace

zs::GameObject* PageOpenMysteryBox::Build(zs::Engine& engine) {
    zs::GameObject* root = ui::Canvas(engine, "PageOpenMysteryBox", 20);
    zs::GameObject* cam = ui::Stretch(root, "MainCamera");
    auto* me = cam->AddComponent<PageOpenMysteryBox>();
    // The clock replaces the fixed seed the member starts with; with that one the rewards would
    // come in the same order after every launch.
    me->random.Seed(static_cast<uint64_t>(engine.clock().UnixTime()) ^ 0x6d7973u);
    me->languageSubscription.Subscribe([me] { me->ChangeAllLanguage(); });
    // Entry i must describe kind i, because CreateItemBonus looks it up by the drawn kind.
    for (int i = 0; i < meta::kBoxRewardKinds; ++i) me->listItemBonus[static_cast<size_t>(i)] = {i, i, kIcons[i]};

    ui::Panel(root, "Background", {0, 0}, {dialog::kCoverW, dialog::kCoverH}, zs::Color::Hex(0x1b1440), 0);
    // The whole page is the tap area; the claim buttons lie on top of it.
    zs::GameObject* tap = ui::Button(root, "TapArea", "", {0, 0}, {480, 800}, zs::Color::Clear(), [me] { me->TapScene(); });
    tap->GetComponent<zs::UiRect>()->stretch = true;
    me->textBox = ui::TextOf(ui::Text(root, "TextBox", "0", {150, 340}, {160, 50}, 30, dialog::kGold));
    ui::Image(root, "IconBox", "mysteryBox", {80, 340}, {44, 44});
    me->effectAura = ui::Image(root, "EffectAura", "star", {0, 60}, {360, 360}, zs::Color(1.0f, 0.85f, 0.3f, 0.45f));
    me->mysteryBox = ui::Image(root, "MysteryBox", "mysteryBox", {0, 60}, {200, 200});
    me->effectExplosion = ui::Image(root, "EffectExplosion", "star", {0, 60}, {60, 60}, zs::Color(1, 1, 1, 0.9f));
    me->containItemBonus = ui::Rect(root, "ContainItemBonus", {0, 60}, {200, 200});
    me->textStatus = ui::TextOf(ui::Text(root, "TextStatus", kStatusTapToOpen, {0, -130}, {440, 60}, 36));
    me->textStatus->outline = true;
    me->textTitleItem = ui::TextOf(ui::Text(root, "TextTitleItem", "", {0, -110}, {440, 60}, 40, dialog::kGold));
    me->textTitleItem->outline = true;
    me->textNoteItem = ui::TextOf(ui::Text(root, "TextNoteItem", "", {0, -165}, {420, 60}, 22));
    me->buttonClaim = ui::Button(root, "ButtonClaim", "OK", {-100, -280}, {170, 70}, zs::Color::Hex(0x35c46a),
                                 [me] { me->ButtonClaimClick(); });
    me->button2XClaim = ui::Button(root, "Button2XClaim", "x2", {100, -280}, {170, 70}, zs::Color::Hex(0xff8a1c),
                                   [me] { me->Button2XClaimClick(); });
    ui::Image(me->button2XClaim, "IconVideo", "video", {-55, 0}, {40, 40});

    me->ChangeAllLanguage();
    // Hidden first and published last: until containOpenBox names this root, OnEnable returns
    // early and no ads are asked for during the build.
    root->SetActive(false);
    Modules::containOpenBox = root;
    return root;
}

// The component sits on the MainCamera child, not on the root, hence the lookup by name. The
// result is null before Build has run, so callers test it.
PageOpenMysteryBox* PageOpenMysteryBox::Find() {
    if (!Modules::containOpenBox) return nullptr;
    zs::GameObject* cam = Modules::containOpenBox->Find("MainCamera");
    return cam ? cam->GetComponent<PageOpenMysteryBox>() : nullptr;
}

void PageOpenMysteryBox::OnEnable() {
    if (!Modules::containOpenBox || gameObject()->parent() != Modules::containOpenBox) return; // being built
    // Reached when the root is switched on, not for each box: MoveOn starts further boxes through
    // CallStart while the page stays active.
    if (auto* sdk = SDKManager::Instance()) {
        sdk->ShowBanner("0");
        sdk->ShowInters();
    }
}

// These names must match the ones given to Invoke; a timer under a new name has to be added here
// or it outlives its box.
void PageOpenMysteryBox::CancelPending() {
    CancelInvoke("CreateItemBonus");
    CancelInvoke("RemoveBox");
    CancelInvoke("TapToNext");
}

void PageOpenMysteryBox::CallStart() {
    CancelPending();
    // Counts up and is not reset, so a video callback holding an older number can be told apart
    // from the box now shown.
    ++box_;
    ZS_LOG_INFO("mystery box page: box %d, %d more after this run", box_, Modules::totalMysteryBox);
    openDone = false;
    allowTap = true;
    turn.Next();
    if (textBox) textBox->text = std::to_string(Modules::totalMysteryBox);
    // A fresh box and glow; the last reward goes.
    Show(mysteryBox, true);
    // The burst left the box swollen to 280, so its size has to be set back.
    if (auto* r = RectOf(mysteryBox)) r->size = {200, 200};
    Show(effectAura, true);
    Show(effectExplosion, false);
    if (itemBonus) engine().Destroy(itemBonus);
    // Update reads this pointer each frame and must not find the destroyed image.
    itemBonus = nullptr;
    Show(textTitleItem ? textTitleItem->gameObject() : nullptr, false);
    Show(textNoteItem ? textNoteItem->gameObject() : nullptr, false);
    Show(textStatus ? textStatus->gameObject() : nullptr, true);
    if (textStatus) textStatus->text = kStatusTapToOpen;
    Show(buttonClaim, false);
    Show(button2XClaim, false);
    openTime_ = -1;
}

// Only screen taps are held back by allowTap. The claim buttons and the timer call TapToNext
// directly, which is why the plain claim works while allowTap is still false.
void PageOpenMysteryBox::TapScene() {
    if (!allowTap) return;
    TapToNext();
}

// Does one of two things by openDone: before the reveal it bursts the box and sets the timers,
// after it it moves on, provided the reward was claimed.
void PageOpenMysteryBox::TapToNext() {
    if (!openDone) {
        if (!turn.Open()) return;
        allowTap = false;
        Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
        openTime_ = 0;
        // 0.4 s is also the swell time in Update, so the box vanishes just as it reaches full
        // size. Change both together.
        Invoke("RemoveBox", 0.4f, [this] { Show(mysteryBox, false); });
        Show(effectExplosion, true);
        Invoke("CreateItemBonus", timeCreateItem, [this] { CreateItemBonus(); });
        return;
    }
    // Moving on skips nothing: a reward not yet claimed keeps the page.
    if (turn.phase() != meta::BoxTurn::Phase::Claimed) return;
    MoveOn();
}

// Goes to the next box or closes the page. With 2 boxes, the first reveal leaves 1 and CallStart
// runs again; the second leaves 0 and the page hands over.
void PageOpenMysteryBox::MoveOn() {
    // After a doubled claim a TapToNext may still be waiting; left alone, it could fire after a
    // tap has already moved on.
    CancelPending();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (Modules::totalMysteryBox > 0) {
        CallStart();
        return;
    }
    // The target root is activated before its CallStart. With any other name the page just closes.
    if (Modules::nextPageOpenBox == "ShowAchievement") {
        Modules::showingFreeHoverboard = true;
        Modules::achievementPageOpenedCount += 1;
        if (Modules::containAchievement) Modules::containAchievement->SetActive(true);
        if (auto* results = PageAchievement::Find()) results->CallStart();
        if (auto* p = PluginManager::Instance()) p->ShowLevelFailedInterstitialAd();
    } else if (Modules::nextPageOpenBox == "ShopItems") {
        Modules::shopPageOpenedCount += 1;
        if (Modules::containShopItem) Modules::containShopItem->SetActive(true);
        if (auto* shop = PageShopItems::Find()) shop->CallStart();
    }
    if (auto* sdk = SDKManager::Instance()) sdk->HidenBanner();
    if (Modules::containOpenBox) Modules::containOpenBox->SetActive(false);
}

// Ends the burst: draws the reward, fills the texts, takes one box off the count and offers the
// claim buttons. Nothing is paid here; that waits for AddGiftReward.
void PageOpenMysteryBox::CreateItemBonus() {
    if (turn.phase() != meta::BoxTurn::Phase::Opening) return;
    // Restarts the clock that Update also uses for the reward's pop-in.
    glowTime_ = 0;
    Show(effectExplosion, false);
    const meta::BoxReward reward = meta::DrawBoxReward(random, meta::ShopContent::Get().box);
    indexRan = reward.kind;
    valueRan = reward.amount;
    const ItemBonusInformation& info = listItemBonus[static_cast<size_t>(indexRan)];
    if (itemBonus) engine().Destroy(itemBonus);
    itemBonus = ui::Image(containItemBonus, "ItemBonus", info.icon, {0, 0}, {40, 40});
    turn.Reveal(reward);
    // Must come before the title is built, since the title's form depends on textValue.
    SetGiftReward();
    const size_t lang = static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage));
    const size_t index = static_cast<size_t>(std::clamp(info.indexInfo, 0, 4));
    if (textTitleItem)
        // "3x Hoverboards" with the mark; otherwise the amount in its count form ("1 Key").
        textTitleItem->text = textValue.empty()
                                  ? Localization::CountText(AllLanguages::rewardItemCount[index][lang], static_cast<int>(lang), valueRan)
                                  : std::to_string(valueRan) + textValue + " " + AllLanguages::otherNameItemBonus[index][lang];
    if (textNoteItem) textNoteItem->text = AllLanguages::otherInfoItemBonus[index][lang];
    Show(textTitleItem ? textTitleItem->gameObject() : nullptr, true);
    Show(textNoteItem ? textNoteItem->gameObject() : nullptr, true);
    // The box is used up at the reveal, not at the claim. A count already at 0 stays there.
    Modules::totalMysteryBox = std::max(0, Modules::totalMysteryBox - 1);
    if (textBox) textBox->text = std::to_string(Modules::totalMysteryBox);
    Show(textStatus ? textStatus->gameObject() : nullptr, false);
    Show(buttonClaim, true);
    Show(button2XClaim, true);
    openDone = true;
}

void PageOpenMysteryBox::SetGiftReward() {
    // The draw already put coins on hundreds; the mark goes between amount and name.
    textValue = indexRan >= 2 ? "x" : "";
}

// Both claims end here. Claim makes the grant and fills the toast text; when it refuses, the
// buttons and the count stay untouched.
void PageOpenMysteryBox::AddGiftReward(bool add2XReward) {
    std::string toast;
    if (!turn.Claim(add2XReward, &toast)) return; // one grant per box
    if (auto* p = PluginManager::Instance()) p->ShowToast(toast);
    Show(buttonClaim, false);
    Show(button2XClaim, false);
    if (textBox) textBox->text = std::to_string(Modules::totalMysteryBox);
}

void PageOpenMysteryBox::ButtonClaimClick() {
    if (turn.phase() != meta::BoxTurn::Phase::Revealed) return;
    AddGiftReward(false);
    // The phase is now Claimed and openDone is true, so this call goes straight to MoveOn. In the
    // other order it would return and the page would stay.
    TapToNext();
    if (auto* sdk = SDKManager::Instance()) sdk->ShowHidenVideo([] {});
}

void PageOpenMysteryBox::Button2XClaimClick() {
    if (turn.phase() != meta::BoxTurn::Phase::Revealed) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // Copied now, because box_ may have changed by the time the video ends. Without an SDK no
    // callback comes, and the plain claim is still on offer.
    const int box = box_;
    if (auto* sdk = SDKManager::Instance())
        sdk->ShowReward("GiftOpenDoubleReward", [this, box] { Button2XClaimSuccess(box); });
    MarkReachedPage("MysteryBox_DoubleReward_Button");
}

void PageOpenMysteryBox::Button2XClaimSuccess(int box) {
    // A video that ends after this box was claimed, or while another box shows, pays nothing.
    if (box != box_ || turn.phase() != meta::BoxTurn::Phase::Revealed) return;
    AddGiftReward(true);
    allowTap = true; // a tap may move on before the page does it itself
    // Two things stop this timer from acting on a later box: MoveOn cancels it, and the number is
    // compared again here.
    Invoke("TapToNext", 1.0f, [this, box] {
        if (box == box_) TapToNext();
    });
}

// The reward's title and note are read from the language tables at the reveal, so a switch shows
// in them only with the next reward.
void PageOpenMysteryBox::ChangeAllLanguage() {
    if (buttonClaim) ui::SetText(buttonClaim, "OK");
}

void PageOpenMysteryBox::Update(float dt) {
    glowTime_ += dt;
    // The glow breathes; the box swells as it bursts; the burst grows and fades; the reward pops in.
    if (auto* r = RectOf(effectAura)) {
        // Swings between 300 and 380 around 340.
        const float s = 340.0f + 40.0f * std::sin(glowTime_ * 2.5f);
        r->size = {s, s};
    }
    // At 0.2 s k is 0.5 and the box measures 240. Past the end k stays at 1 until CallStart sets
    // openTime_ back to -1.
    if (openTime_ >= 0) {
        openTime_ += dt;
        if (auto* r = RectOf(mysteryBox)) {
            const float k = std::min(openTime_ / 0.4f, 1.0f);
            r->size = zs::Vec2(200.0f + 80.0f * k);
        }
        if (auto* r = RectOf(effectExplosion)) {
            const float k = std::min(openTime_ / timeCreateItem, 1.0f);
            // With timeCreateItem at 0.5, after 0.25 s the burst is 280 wide at half alpha; it is
            // fully faded when the reward appears.
            r->size = zs::Vec2(60.0f + 440.0f * k);
            r->alpha = 1.0f - k;
        }
    }
    if (auto* r = RectOf(itemBonus)) {
        const float k = std::min(glowTime_ / 0.35f, 1.0f);
        // The sine term makes the start faster than a straight line: halfway, at 0.175 s, the size
        // is 90 + 30 = 120. It fades to nothing at k = 1, so the image settles at 180 without a
        // jump.
        const float pop = k < 1.0f ? 180.0f * k + 30.0f * std::sin(k * 3.14159f) : 180.0f;
        r->size = {pop, pop};
    }
}
