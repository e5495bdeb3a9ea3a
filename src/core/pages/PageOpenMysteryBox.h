// The mystery-box page: a box waits for a tap, bursts open and shows one random reward, which
// the player claims plain or doubled after a rewarded video. Boxes left after a run are opened
// one after another; then the page hands over to the page named in Modules::nextPageOpenBox.
#pragma once
#include <array>
#include <string>

#include "core/pages/MessageTexts.h"
#include "engine/Component.h"
#include "engine/Random.h"
#include "meta/MysteryBoxRules.h"

namespace zs {
class Engine;
class GameObject;
class UiText;
} // namespace zs

// One reward template: its kind, the index of its localized name and description, the range.
struct ItemBonusInformation {
    int codeItem = 0;
    int indexInfo = 0;
    std::string icon;
};

class PageOpenMysteryBox : public zs::Component {
public:
    std::array<ItemBonusInformation, meta::kBoxRewardKinds> listItemBonus{};
    zs::GameObject *containItemBonus = nullptr, *mysteryBox = nullptr, *effectAura = nullptr,
                   *effectExplosion = nullptr, *itemBonus = nullptr;
    zs::UiText *textBox = nullptr, *textStatus = nullptr, *textTitleItem = nullptr, *textNoteItem = nullptr;
    zs::GameObject *buttonClaim = nullptr, *button2XClaim = nullptr;
    float timeCreateItem = 0.5f;
    bool openDone = false;
    bool allowTap = true;
    int indexRan = 0, valueRan = 0;
    std::string textValue;
    meta::BoxTurn turn;
    zs::Random random{0x5eed}; // the page's own stream: the run's draws stay as they were

    // Builds the page root (hidden) and binds Modules::containOpenBox.
    static zs::GameObject* Build(zs::Engine& engine);
    static PageOpenMysteryBox* Find();

    void CallStart();
    void TapScene();
    void TapToNext();
    void AllowClickTap() { allowTap = true; }
    void CreateItemBonus();
    void SetGiftReward();
    void AddGiftReward(bool add2XReward);
    void ButtonClaimClick();
    void Button2XClaimClick();
    void Button2XClaimSuccess(int box);
    void ChangeAllLanguage();

    void OnEnable() override;
    void Update(float dt) override;
    LanguageSubscription languageSubscription;

private:
    void MoveOn();
    void CancelPending();
    int box_ = 0;          // which box of this visit is shown; stale callbacks compare it
    float openTime_ = -1;  // seconds since the box was tapped open (the burst), -1 when idle
    float glowTime_ = 0;
};
