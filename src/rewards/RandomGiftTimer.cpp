/*
 * Runs the timed gift on the menu as a cycle of two states, waiting and claimable. Show loads the
 * state from the game record and the stored due moment, Update turns waiting into claimable once
 * that moment has come, and ButtonClaimClick pays out, stores the next kind and moment, and calls
 * Show to begin the wait again. The member flag mirrors the record's, so both are changed
 * together.
 */
#include "rewards/RandomGiftTimer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "persistence/GameData.h"
#include "core/state/Modules.h"
#include "rewards/RewardCommon.h"
#include "rewards/RewardContent.h"

namespace {
void SetActive(zs::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// The gift kinds: 1 hoverboard, 100 coins, 1 head start; the toast names the gift.
const Grant kKinds[3] = {{0, 0, 1, 0}, {100, 0, 0, 0}, {0, 0, 0, 1}};
} // namespace

int RandomGiftTimer::GiftKind() {
    const int k = GameDataHandler::Instance().GameData.RandomGift;
    if (k >= 0 && k <= 2) return k;
    ZS_LOG_WARN("timed gift: stored kind %d is not 0..2; reading it as 0", k);
    return 0;
}

void RandomGiftTimer::Show() {
    const int kind = GiftKind();
    for (size_t i = 0; i < mRandomGiftIcons.size(); ++i) SetActive(mRandomGiftIcons[i], static_cast<int>(i) == kind);
    mGiftTime = rewards::DueMoment("RandomGiftTime", kGiftPeriod, "timed gift");
    randomGiftAvailable = GameDataHandler::Instance().GameData.RandomGiftAvailable;
    SetActive(mButtonClaim, randomGiftAvailable);
    SetActive(mTimerSet, !randomGiftAvailable);
}

void RandomGiftTimer::Update(float) {
    if (randomGiftAvailable) return;
    const DateTime now = rewards::Now();
    mDiffTime = rewards::SecondsBetween(now, mGiftTime);
    if (mDiffTime > kGiftPeriod) { // the clock went back while the menu was up
        // DueMoment judges the stored moment afresh and replaces it with now plus a period if it
        // is still too far ahead.
        mGiftTime = rewards::DueMoment("RandomGiftTime", kGiftPeriod, "timed gift");
        mDiffTime = rewards::SecondsBetween(now, mGiftTime);
    }
    if (mDiffTime <= 0) {
        auto& h = GameDataHandler::Instance();
        // Saved before the button shows, so a restart finds the gift claimable without another
        // wait.
        h.GameData.RandomGiftAvailable = true;
        h.Save();
        randomGiftAvailable = true;
        SetActive(mTimerSet, false);
        SetActive(mButtonClaim, true);
    } else if (mTextTimer) {
        mTextTimer->text = rewards::Countdown(mDiffTime);
    }
}

void RandomGiftTimer::ButtonClaimClick() {
    auto& h = GameDataHandler::Instance();
    if (!randomGiftAvailable || !h.GameData.RandomGiftAvailable) return;
    // Read before the next kind is drawn below; the reference points into the constant table, so
    // the redraw does not change what is paid.
    const Grant& gift = kKinds[GiftKind()];
    rewards::Give(gift);
    rewards::Toast(GrantToast(gift, Modules::indexLanguage));
    h.GameData.RandomGiftAvailable = false;
    h.GameData.RandomGift = engine().random.Range(0, 3);
    // The claim is written with the counters: a restart cannot offer the same gift again.
    Modules::SaveDateTimeText("RandomGiftTime", rewards::Plus(rewards::Now(), kGiftPeriod));
    h.Save();
    randomGiftAvailable = false;
    Show();
}
