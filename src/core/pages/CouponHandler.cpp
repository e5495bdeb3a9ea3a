/*
 * Runs the scratch card, from rubbing to reward. Build lays out the hidden page, OnEnable resets
 * it for a new card, and Update turns pointer contact with the cover into stamps that hide nearby
 * tiles. Once enough stamps are placed, RevealPromoCode draws a coin prize and pays it, and
 * ClaimDelay shows the claim button half a second later. ClaimBtnClick files the coupon code when
 * online, then uses the flags in Modules to choose where the player returns. The couponRevealed
 * and claimed flags stop a second payment or claim on the same card.
 */
#include "core/pages/CouponHandler.h"

#include "core/pages/PageWords.h"

#include <string>

#include "core/pages/MessageDialogs.h"
#include "core/pages/PageAchievement.h"
#include "core/pages/PageConstructHero.h"
#include "core/state/Modules.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "platform/PluginManager.h"
#include "platform/SDKManager.h"
#include "rewards/PromoCodes.h"
#include "rewards/WobbleroozHandler.h"
#include "runner/HeroController.h"
#include "util/UiFactory.h"

namespace {
constexpr int kSortOrder = 40; // above the pages, under the platform's
constexpr zs::Color kCard{0.98f, 0.95f, 0.86f, 1.0f};
constexpr zs::Color kSilver{0.70f, 0.72f, 0.76f, 1.0f};
// RevealPromoCode draws an index with a literal bound of 5, so a change in the number of prizes
// needs a change there too.
constexpr int kPrizes[] = {100, 150, 200, 250, 300};
const std::string kOffline = "Internet is not Available"; // made once, not at each card

// A null object is skipped, so a page that was not built needs no check at the call.
void Show(zs::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
HeroController* RunHero() {
    return Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
}
} // namespace

void ResumeRunAfterCard() {
    if (auto* hero = RunHero()) hero->ResetCollectablesPosition();
    Show(Modules::containMainGame, true);
    // The held status returns only if the card's own status is still set; a status set by
    // something else in the meantime is kept.
    if (Modules::statusGame == StatusGame::promoCode) Modules::statusGame = PromoCodes::heldStatus;
    PromoCodes::runCard = false;
}

CouponHandler* CouponHandler::Find() {
    return Modules::containScratchCard ? Modules::containScratchCard->GetComponent<CouponHandler>() : nullptr;
}

zs::GameObject* CouponHandler::Build(zs::Engine& e) {
    using namespace dialog;
    zs::GameObject* root = ui::Canvas(e, "PageScratchCard", kSortOrder);
    // The page stays hidden while it is built: OnEnable uses the stamps without a null check, so
    // they must exist before the first show.
    root->SetActive(false);
    ui::Panel(root, "Shade", {0, 0}, {kCoverW * 4, kCoverH * 12}, {0.05f, 0.06f, 0.12f, 0.92f}, 0);
    PageWords* words = WordsOf(root);
    words->Add(ui::Text(root, "Title", "", {0, 300}, {440, 60}, 40, kGold), AllLanguages::rewardScratchCard);
    words->Add(ui::Text(root, "Hint", "", {0, 250}, {440, 40}, 22), AllLanguages::cardHint);
    zs::GameObject* card = ui::Panel(root, "Card", {0, 40}, {CouponHandler::kCoverW + 40, CouponHandler::kCoverH + 120}, kCard, 18);
    // Update accepts a hit only on the object named CouponCover, so the card, the glow, the tiles
    // and the stamps are kept from taking the pointer.
    card->GetComponent<zs::UiImage>()->raycastTarget = false;

    // The spinning picture and the text under the cover.
    zs::GameObject* anim = ui::Image(card, "ScratchCardAnim", "coin", {0, 20}, {110, 110});
    zs::UiText* text = ui::TextOf(ui::Text(card, "CouponText", "", {0, -70}, {340, 50}, 34, {0.35f, 0.2f, 0.05f, 1.0f}));
    zs::GameObject* blast = ui::Panel(card, "BlastEffect", {0, 20}, {220, 220}, {1.0f, 0.85f, 0.3f, 0.45f}, 110);
    blast->GetComponent<zs::UiImage>()->raycastTarget = false;
    blast->SetActive(false);

    // The cover: its own rect takes the pointer; the tiles draw it and go as they are rubbed.
    zs::GameObject* cover = ui::Panel(card, "CouponCover", {0, -10}, {CouponHandler::kCoverW, CouponHandler::kCoverH},
                                      {0, 0, 0, 0}, 0);
    auto* page = root->AddComponent<CouponHandler>();
    const float tw = CouponHandler::kCoverW / kTileCols, th = CouponHandler::kCoverH / kTileRows;
    page->tiles.reserve(kTileCols * kTileRows);
    for (int r = 0; r < kTileRows; ++r)
        for (int c = 0; c < kTileCols; ++c) {
            // Tile centres are measured from the cover's centre. On a cover 300 wide with 10
            // columns a tile is 30 wide, so column 0 sits at -150 + 15 = -135. Stamp repeats this
            // formula and must stay in step with it.
            const float x = -CouponHandler::kCoverW * 0.5f + tw * (c + 0.5f);
            const float y = -CouponHandler::kCoverH * 0.5f + th * (r + 0.5f);
            const float shade = ((r + c) % 2) ? 0.0f : 0.05f;
            // Half a unit of extra size makes neighbours overlap, so no seam shows between them.
            zs::GameObject* t = ui::Panel(cover, "Tile", {x, y}, {tw + 0.5f, th + 0.5f},
                                          {kSilver.r + shade, kSilver.g + shade, kSilver.b + shade, 1.0f}, 0);
            t->GetComponent<zs::UiImage>()->raycastTarget = false;
            page->tiles.push_back(t);
        }
    words->Add(ui::Text(cover, "CoverText", "", {0, 0}, {300, 50}, 30, {0.35f, 0.36f, 0.40f, 1.0f}), AllLanguages::cardCover);

    // The mask container and its pool of stamps (small marks where the finger was).
    zs::GameObject* masks = ui::Rect(card, "ScratchCard", {0, -10}, {CouponHandler::kCoverW, CouponHandler::kCoverH});
    zs::GameObject* stampTemplate = ui::Panel(masks, "MaskImage", {0, 0}, {10, 10}, {1, 1, 1, 0.25f}, 5);
    stampTemplate->GetComponent<zs::UiImage>()->raycastTarget = false;
    stampTemplate->SetActive(false);
    // One stamp for each mark the reveal needs, made up front, so rubbing creates no objects.
    for (int i = 0; i < kStampsToReveal; ++i) {
        zs::GameObject* s = e.Instantiate(stampTemplate, masks);
        s->SetActive(false);
        page->stamps[static_cast<size_t>(i)] = s;
    }

    page->claimBtn = ui::Button(root, "ClaimBtn", "Claim", {0, -220}, {240, 70}, kGreen, [] {
        if (auto* p = Find()) p->ClaimBtnClick();
    });
    words->Add(ui::TextOf(page->claimBtn), AllLanguages::rewardClaim);
    page->maskImage = stampTemplate;
    page->scratchCard = masks;
    page->scratchCardCover = cover;
    page->couponText = text;
    page->scratchCardAnimImage = anim;
    page->scratchCardBlastEffect = blast;
    page->scratchCardSource = root->AddComponent<zs::SoundPlayer>();
    // The clip is read once, here, so Modules::audioScratchCard should be set before Build;
    // without a clip the card plays silently.
    page->scratchCardSource->clip = Modules::audioScratchCard;
    page->scratchCardSource->loop = true;
    Modules::containScratchCard = root;
    return root;
}

int CouponHandler::tilesLeft() const {
    int n = 0;
    for (auto* t : tiles) n += t->activeSelf();
    return n;
}

void CouponHandler::OnEnable() {
    if (auto* sdk = SDKManager::Instance()) sdk->ShowBigNative();
    if (auto* p = PluginManager::Instance()) p->RequestInterstitial();
    couponRevealed = canPlayScratchSound = scratchSoundInLoop = false;
    claimed = false;
    prize = 0;
    // Allows the claim to file a code; ClaimBtnClick takes this back when it is done.
    Modules::addPromoCode = true;
    // A fresh mask: the stamps of the last card went back at its reveal.
    scratchCardCount = 0;
    spriteMask = nullptr;
    for (auto* s : stamps) s->SetActive(false);
    Show(scratchCard, true);
    Modules::scratchCard = scratchCard;
    for (auto* t : tiles) t->SetActive(true);
    Show(claimBtn, false);
    Show(scratchCardCover, true);
    Show(scratchCardBlastEffect, false);
    if (scratchCardAnimImage) {
        // A spin still running from the last reveal would keep turning the picture after the reset
        // below, so it is cancelled first.
        zs::Engine::Get().tweens().Cancel(scratchCardAnimImage);
        scratchCardAnimImage->localScale = zs::Vec3(1.0f);
        scratchCardAnimImage->localEulerAngles = zs::Vec3(0.0f);
    }
    if (couponText) {
        // The coupon's code lies under the cover until the reveal replaces it with the prize.
        // Without a coupon the text is emptied, so the last card's prize does not show.
        auto* w = WobbleroozHandler::Instance();
        // Assigned into the text's own room (a card in the middle of a run takes no heap).
        if (w && w->coupon) couponText->text.assign(w->coupon->coupon_code);
        else couponText->text.clear();
    }
    MarkReachedPage("Scratch_Card_Page");
}

// Takes an offset from the cover's centre in canvas units. The stamp count is also the index of
// the next unused stamp, which is why a full count must return before the lookup.
void CouponHandler::Stamp(zs::Vec2 at) {
    if (couponRevealed || scratchCardCount >= kStampsToReveal) return;
    zs::GameObject* s = stamps[static_cast<size_t>(scratchCardCount)];
    s->GetComponent<zs::UiRect>()->anchoredPosition = at;
    s->SetActive(true);
    spriteMask = s;
    mousePos = zs::Vec3(at.x, at.y, 0.0f);
    ++scratchCardCount;
    // The tiles under the finger are rubbed away.
    const float tw = kCoverW / kTileCols, th = kCoverH / kTileRows;
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Tiles were added row by row, so with 10 columns tile 23 is row 2, column 3.
        const int r = static_cast<int>(i) / kTileCols, c = static_cast<int>(i) % kTileCols;
        const float x = -kCoverW * 0.5f + tw * (c + 0.5f), y = -kCoverH * 0.5f + th * (r + 0.5f);
        const float dx = x - at.x, dy = y - at.y;
        // A tile goes when its centre is within the radius, compared in squares to spare the root.
        // With a radius of 20, offsets of 12 and 16 give 144 + 256 = 400, which just counts.
        if (dx * dx + dy * dy <= kStampRadius * kStampRadius) tiles[i]->SetActive(false);
    }
}

void CouponHandler::Update(float /*dt*/) {
    if (couponRevealed) return;
    zs::Engine& e = zs::Engine::Get();
    const zs::Input& in = e.input();
    // A held pointer over the cover places a stamp on every frame, even without moving, so the
    // reveal depends on frames of contact and not on how many tiles are gone.
    if (in.pointerDown()) {
        canPlayScratchSound = true;
        const zs::Vec2 p = in.pointerPosition();
        zs::GameObject* hit = e.ui().HitTest(p, e.roots());
        if (hit && hit->name == "CouponCover") {
            const auto* canvas = gameObject()->GetComponent<zs::UiCanvas>();
            // Both points are brought into canvas space before subtracting, which gives the offset
            // Stamp expects at any screen size.
            const zs::Vec2 at = e.ui().ScreenToCanvas(*canvas, p) - e.ui().ScreenToCanvas(*canvas, e.ui().ScreenCenter(hit));
            Stamp(at);
        }
    }
    // Checked in the same frame as the last stamp. The early return keeps the sound code below
    // from starting the loop again after the reveal has stopped it.
    if (scratchCardCount >= kStampsToReveal) {
        scratchCardCount = 0;
        RevealPromoCode();
        return;
    }
    if (in.pointerReleasedThisFrame() && !in.pointerDown()) {
        canPlayScratchSound = false;
        StopScratchSound();
    }
    if (canPlayScratchSound && !scratchSoundInLoop) PlayScratchCardSound();
}

void CouponHandler::PlayScratchCardSound() {
    if (scratchCardSource && scratchCardSource->clip) scratchCardSource->Play();
    // Set even when there is no clip, so Update does not try again on each frame.
    scratchSoundInLoop = true;
}

void CouponHandler::StopScratchSound() {
    if (scratchCardSource) scratchCardSource->Stop();
    scratchSoundInLoop = false;
}

void CouponHandler::RevealPromoCode() {
    if (couponRevealed) return; // once a card
    prize = kPrizes[PromoCodes::random().Range(0, 5)];
    if (couponText) couponText->text.assign(std::to_string(prize));
    // The coins are paid and saved at the reveal, not at the claim, so leaving before the button
    // is pressed does not lose them.
    Modules::totalCoin += prize;
    Modules::SaveCoin();
    StopScratchSound();
    canPlayScratchSound = false;
    couponRevealed = true;
    for (auto* s : stamps) s->SetActive(false);
    Show(scratchCard, false);
    Modules::scratchCard = nullptr;
    Show(scratchCardCover, false);
    auto& tw = zs::Engine::Get().tweens();
    if (scratchCardAnimImage) {
        // Three full turns in half a second, ending as ClaimDelay is due.
        tw.RotateLocal(scratchCardAnimImage, zs::Vec3(0, 0, -1080.0f), 0.5f);
        tw.Scale(scratchCardAnimImage, zs::Vec3(1.25f), 0.5f);
    }
    Show(scratchCardBlastEffect, true);
    // The delayed call goes by name through Call, so this string must match the one tested there.
    Invoke("ClaimDelay", 0.5f);
    // A free card uses up its own flag and leaves the met targets alone; otherwise they are reset
    // if an unlock status is set.
    if (Modules::freePromoCode) Modules::freePromoCode = false;
    else if (Modules::promoCodeUnlockStatus != PromoCodeUnlockStatus::None) PromoCodes::ResetMetTargets();
    auto* plugin = PluginManager::Instance();
    // Being offline only brings a message, since the prize is already paid. The code itself is
    // filed at the claim, which checks the connection again.
    if (!plugin || !plugin->IsOnline()) {
        if (plugin) plugin->ShowToast(kOffline);
    }
}

void CouponHandler::ClaimDelay() {
    Show(claimBtn, true);
    Show(scratchCardBlastEffect, false);
}

void CouponHandler::ClaimBtnClick() {
    if (!couponRevealed || claimed) return; // claimed once, after the reveal
    claimed = true;
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    auto* sdk = SDKManager::Instance();
    if (sdk) {
        sdk->HidenBigNative();
        sdk->HidenBanner();
    }
    auto* plugin = PluginManager::Instance();
    // Offline, or without a coupon, the claim still closes the card but files no code.
    if (plugin && plugin->IsOnline() && Modules::addPromoCode) {
        auto* w = WobbleroozHandler::Instance();
        // Counted only when a code is filed: the list never promises more than it holds.
        if (w && w->coupon && PromoCodes::AddPromoCode(w->coupon->coupon_code, w->coupon->expiry_date)) {
            Modules::havingPromoCodes += 1;
            Modules::SavePromoCodeCount();
        }
        if (sdk) {
            sdk->HidenBigNative();
            sdk->HidenBanner();
        }
    }
    Modules::addPromoCode = false;
    Modules::showPromoCodePage = false;
    Show(gameObject(), false);
    // The first match wins and clears just its own flag. A card from a run comes first, so with
    // runCard and inMenu both set the run resumes and inMenu stays set.
    if (PromoCodes::runCard) {
        ResumeRunAfterCard();
    } else if (Modules::inMenu) {
        Modules::inMenu = false;
        Show(Modules::containMainGame, true);
    } else if (Modules::inUpgrade) {
        Modules::inUpgrade = false;
        Show(Modules::containHeroConstruct, true);
        if (auto* page = PageConstructHero::Find()) page->CallStart();
    } else if (Modules::inResults) {
        Modules::inResults = false;
        Show(Modules::containAchievement, true);
        if (auto* page = PageAchievement::Find()) page->CallStart();
    } else {
        // No page flag was set, so both daily-bonus and free-code marks are cleared and the player
        // lands on the main page.
        Modules::earnedScratchCardFromDailyBonus = Modules::earnedScratchCardFromFreePromoCode = false;
        Show(Modules::containMainGame, true);
    }
    MarkReachedPage("Scratch_Card_Page_Claim_Button");
}

// Returns false for a name it does not handle.
bool CouponHandler::Call(std::string_view method) {
    if (method == "ClaimDelay") {
        ClaimDelay();
        return true;
    }
    return false;
}
