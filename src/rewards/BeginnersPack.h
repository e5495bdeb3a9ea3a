// The beginner's gift: a page with one video-paid gift (10000 coins, 2 boards, 2 keys),
// offered from the menu's gift button at most three times a calendar day, and the video
// milestones (PackItem) that unlock as rewarded videos add up.
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "rewards/RewardContent.h"

namespace zs {
class GameObject;
class UiText;
class UiButton;
} // namespace zs

// One milestone: claimable once "GetVideoCount" reaches Max, then claimed for good
// ("PackItem" + Id = 1). What it pays is content (data/rewards/milestones.txt).
class PackItem : public zs::Component {
public:
    int Id = 1;
    int Max = 1;
    zs::UiButton* BtnClaim = nullptr;
    zs::UiText* ObjBtnText = nullptr; // the button's caption
    zs::UiText* TxtCount = nullptr;   // videos / Max

    enum class State { Locked, Claimable, Claimed };
    State state() const;
    void OnInit();
    void OnClickbtn();
    void OnEnable() override { OnInit(); }
};

class BeginnersPack : public zs::Component {
public:
    inline static BeginnersPack* Instance = nullptr;
    static constexpr int kGiftsPerDay = 3;
    static constexpr Grant kGift{10000, 2, 2, 0}; // what the gift's video pays
    // The menu may show the gift button (true at start and at each tap to play).
    inline static bool CanShowGiftBtn = true;

    std::vector<PackItem*> items;

    // "Gift" + today's date ("Gift2026_12_24"), today by the clock at the moment of asking.
    static std::string TodayGiftKey();
    static int GiftsToday();
    static bool CanShowGiftBtnOneDay() { return GiftsToday() < kGiftsPerDay; }
    static void SetGetGiftOneDay();
    // The menu's rule for its gift button.
    static bool GiftButtonShown() { return CanShowGiftBtnOneDay() && CanShowGiftBtn; }
    // What the menu does when the gift was taken: no more this visit, one more today.
    static void OnGiftTaken();
    static int VideoCount(); // "GetVideoCount"

    void ButtonBuyClick();
    void ButtonCloseClick();
    void BuySuccess();
    void RefreshItems();

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool videoWaiting_ = false;
};
