/*
 * Runs the gift page and its video milestones from values kept in the key-value store and the save
 * data. A milestone holds no state of its own: PackItem::state() works it out from the claimed
 * mark and the video count at each call, and OnInit paints the result. The gift goes from
 * ButtonBuyClick through a rewarded video to BuySuccess, which pays, hides the page and sends an
 * event. BuySuccess does not count the gift for the day; that happens in OnGiftTaken.
 */
#include "rewards/BeginnersPack.h"

#include <cstdlib>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "persistence/SaveLoadData.h"
#include "platform/SDKManager.h"
#include "rewards/RewardCommon.h"
#include "util/EventManager.h"

namespace {
zs::IKeyValueStore& Store() { return zs::Engine::Get().store(); }
std::string ItemKey(int id) { return "PackItem" + std::to_string(id); }
size_t Lang() { return static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage)); }
const Milestone* MilestoneOf(int id) {
    for (const Milestone& m : RewardContent::Get().milestones)
        if (m.id == id) return &m;
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------- milestones
PackItem::State PackItem::state() const {
    // The claimed mark is asked first, so a claimed milestone stays claimed whatever the video
    // count says later.
    if (Store().GetInt(ItemKey(Id), 0) == 1) return State::Claimed;
    return BeginnersPack::VideoCount() < Max ? State::Locked : State::Claimable;
}

void PackItem::OnInit() {
    const State s = state();
    const int videos = BeginnersPack::VideoCount();
    if (TxtCount) TxtCount->gameObject()->SetActive(s == State::Locked);
    if (s == State::Claimed) {
        if (ObjBtnText) ObjBtnText->text = AllLanguages::rewardClaimed[Lang()];
        if (BtnClaim) BtnClaim->interactable = false;
    } else if (s == State::Locked) {
        if (TxtCount) TxtCount->text = std::to_string(videos) + "/" + std::to_string(Max);
        if (ObjBtnText) ObjBtnText->text = AllLanguages::rewardClaim[Lang()];
        if (BtnClaim) BtnClaim->interactable = false;
    } else {
        if (TxtCount) TxtCount->text = std::to_string(Max) + "/" + std::to_string(Max);
        if (ObjBtnText) ObjBtnText->text = AllLanguages::rewardClaim[Lang()];
        if (BtnClaim) BtnClaim->interactable = true;
    }
}

void PackItem::OnClickbtn() {
    if (state() != State::Claimable) return; // claimed once, for good
    // Marked before the grant, so that the flush inside Give writes both together.
    Store().SetInt(ItemKey(Id), 1);
    if (const Milestone* m = MilestoneOf(Id)) {
        rewards::Give(m->grant); // one flush with the claimed mark
        rewards::Toast(GrantToast(m->grant, Modules::indexLanguage));
    } else {
        // With no milestone for this Id there is no grant to flush the mark, so it is flushed
        // here.
        Store().Flush();
    }
    OnInit();
}

// ---------------------------------------------------------------- the gift
std::string BeginnersPack::TodayGiftKey() {
    // Month and day are not padded: 5 March 2026 gives "Gift2026_3_5". A new day means a new key,
    // so the count starts at 0 without any reset.
    const DateTime t = rewards::Now();
    return "Gift" + std::to_string(t.year) + "_" + std::to_string(t.month) + "_" + std::to_string(t.day);
}
int BeginnersPack::GiftsToday() { return Store().GetInt(TodayGiftKey(), 0); }
void BeginnersPack::SetGetGiftOneDay() {
    // The key is built once, so the read and the write hit the same day even across midnight.
    const std::string key = TodayGiftKey();
    Store().SetInt(key, Store().GetInt(key, 0) + 1);
    Store().Flush();
}
void BeginnersPack::OnGiftTaken() {
    CanShowGiftBtn = false;
    SetGetGiftOneDay();
}
int BeginnersPack::VideoCount() { return std::atoi(SaveLoadData::LoadData("GetVideoCount", true).c_str()); }

void BeginnersPack::OnDestroy() {
    // Another page may have taken Instance in its Awake; that one must stay.
    if (Instance == this) Instance = nullptr;
}

void BeginnersPack::OnEnable() {
    RefreshItems();
    if (auto* sdk = SDKManager::Instance()) {
        sdk->ShowBigNative();
        sdk->ShowInters();
    }
}
void BeginnersPack::OnDisable() {
    if (auto* sdk = SDKManager::Instance()) sdk->HidenBigNative();
}

void BeginnersPack::RefreshItems() {
    for (PackItem* i : items)
        if (i) i->OnInit();
}

void BeginnersPack::ButtonBuyClick() {
    auto* sdk = SDKManager::Instance();
    if (!sdk || videoWaiting_ || !GiftButtonShown()) return;
    // Raised before the call, because BuySuccess pays only while it is set, even if the callback
    // runs inside ShowReward2.
    videoWaiting_ = true;
    sdk->ShowReward2([this] { BuySuccess(); }, [this] { videoWaiting_ = false; });
    // When no video came up, the flag is lowered so that the button can be pressed again.
    if (!sdk->VideoShowing()) videoWaiting_ = false;
}

void BeginnersPack::BuySuccess() {
    // The flag is used up before paying, so a repeated callback for one video pays nothing.
    if (!videoWaiting_) return;
    videoWaiting_ = false;
    rewards::Give(kGift); // one flush for the three counters
    rewards::Toast(GrantToast(kGift, Modules::indexLanguage));
    gameObject()->SetActive(false);
    KestrelTools::EventManager::Instance().DispatchClientEvent(
        KestrelTools::ClientEventType::HidenButFreeGiftBeginnersPack);
}

void BeginnersPack::ButtonCloseClick() {
    rewards::TapSound();
    gameObject()->SetActive(false);
}
