#include "core/pages/MessageSaveMe.h"
#include "core/pages/OfferPages.h"

#include "core/pages/MessageDialogs.h"
#include "core/pages/MessageTexts.h"
#include "core/state/Modules.h"
#include "util/UiFactory.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "platform/PluginManager.h"
#include "platform/Purchases.h"
#include "platform/SDKManager.h"
#include "runner/HeroController.h"

MessageSaveMe* MessageSaveMe::Instance = nullptr;

namespace {
constexpr int kKeyPackProduct = 17;
}

zs::GameObject* MessageSaveMe::Build(zs::GameObject* parent) {
    using namespace dialog;
    zs::GameObject* root = ui::Stretch(parent, "MessageSaveMe");
    auto* me = root->AddComponent<MessageSaveMe>();
    Instance = me;
    me->languageSubscription.Subscribe([me] {
        if (me->textSaveMe) me->textSaveMe->text = Tr(AllLanguages::playSaveMe);
        if (me->textButUpVideo) me->textButUpVideo->text = Tr(AllLanguages::menuUpVideo);
    });
    AddOpenClose(root, "HideMessage");

    // A tap on the shade around the box declines.
    zs::GameObject* shade = ui::Button(root, "PanelOutside", "", {0, 0}, {kCoverW, kCoverH}, kShade, [] {
        if (Instance) Instance->PanelOutsideClick();
    });
    shade->GetComponent<zs::UiImage>()->cornerRadius = 0;

    zs::GameObject* box = ui::Panel(root, "Box", {0, 20}, {380, 470}, kBox, 24);
    me->textSaveMe = ui::TextOf(ui::Text(box, "TextSaveMe", Tr(AllLanguages::playSaveMe), {0, 190}, {340, 50}, 38, kGold));
    me->textSaveMe->outline = true;

    ui::Image(box, "RingBack", "", {0, 70}, {170, 170}, {1, 1, 1, 0.18f})->GetComponent<zs::UiImage>()->cornerRadius = 85;
    zs::GameObject* ring = ui::Image(box, "IconCooldown", "", {0, 70}, {170, 170}, kGreen);
    me->iconCooldown = ring->GetComponent<zs::UiImage>();
    me->iconCooldown->fill = zs::FillMethod::Radial360;
    me->iconCooldown->cornerRadius = 85;
    ui::Image(box, "Hole", "", {0, 70}, {130, 130}, kBox)->GetComponent<zs::UiImage>()->cornerRadius = 65;
    ui::Image(box, "IconKey", "key", {0, 70}, {86, 86});

    // Pay with keys: the key icon and this revive's price.
    zs::GameObject* useKey = ui::Button(box, "ButtonSaveMe", "", {0, -70}, {300, 70}, kGreen, [] {
        if (Instance) Instance->ButtonSaveMeClick();
    });
    ui::Image(useKey, "IconKey", "key", {-40, 0}, {44, 44});
    me->textKey = ui::TextOf(ui::Text(useKey, "TextKey", "1", {30, 0}, {120, 60}, 38));
    me->textKey->outline = true;

    me->butShareVideo = ui::Button(box, "ButShareVideo", "", {0, -150}, {300, 70}, kOrange, [] {
        if (Instance) Instance->ButtonReviveVideoClick();
    });
    ui::Image(me->butShareVideo, "IconVideo", "video", {-110, 0}, {44, 44});
    me->textButUpVideo = ui::TextOf(ui::Text(me->butShareVideo, "Text", Tr(AllLanguages::menuUpVideo), {20, 0}, {220, 60}, 26));
    me->textButUpVideo->outline = true;

    zs::GameObject* pack = ui::Button(root, "KeysPackBuy", "", {0, -300}, {300, 64}, kBlue, [] {
        if (Instance) Instance->KeysPackBuyBtnClick();
    });
    ui::Image(pack, "IconKeys", "key", {-110, 0}, {40, 40});
    ui::Text(pack, "Count", "x25", {-50, 0}, {70, 50}, 26);
    me->keysPackCost = ui::TextOf(ui::Text(pack, "KeysPackCost", "", {60, 0}, {140, 50}, 26));

    root->SetActive(false);
    Modules::mesSaveMeBox = root;
    return root;
}

void MessageSaveMe::ShowBoxSaveMe() {
    if (Modules::statusGame == StatusGame::stop || Modules::startViewOnline) return;
    if (Modules::statusGame != StatusGame::over) return;
    // The run was banked already (a water crash, a fall out of the world): no offer then.
    if (Modules::showScorePlay) return;
    for (zs::GameObject* page : {Modules::containHighScore, Modules::containAchievement, Modules::containOpenBox})
        if (page && page->activeSelf()) return;
    if (!Modules::mesSaveMeBox) return;
    dialog::Open(Modules::mesSaveMeBox);
    if (auto* me = Modules::mesSaveMeBox->GetComponent<MessageSaveMe>()) me->StartShowMessage();
}

void MessageSaveMe::HideForReset() {
    if (!Instance) return;
    Instance->mesShow = false;
    Instance->videoRequested_ = false;
    Instance->Hide();
}

void MessageSaveMe::StartShowMessage() {
    if (textKey) textKey->text = std::to_string(Modules::ReviveKeyPrice(Modules::timeSaveMe));
    if (iconCooldown) iconCooldown->fillAmount = 1.0f;
    totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
    tunTime = 0;
    mesShow = true;
    Modules::stopSaveMeTimer = false;
    videoRequested_ = false;
    notEnoughKeysMarked = false;
    if (butShareVideo) butShareVideo->SetActive(true);
    if (auto* sdk = SDKManager::Instance()) {
        sdk->HidenNativeLucency();
        sdk->ShowBigNative();
    }
    // The price label comes from the local catalogue: no connection needed.
    if (auto* p = PluginManager::Instance()) p->SetProductText(kKeyPackProduct, keysPackCost, ProductTextKind::Normal);
}

void MessageSaveMe::ButtonSaveMeClick() {
    if (!mesShow || tunTime >= totalTime || Modules::statusGame != StatusGame::over) return;
    if (!Modules::HandleReborn()) {
        // Not enough keys: the button does nothing and the offer keeps counting. The first
        // such tap of an offer is what sends the player toward the key pack below.
        if (!notEnoughKeysMarked) {
            notEnoughKeysMarked = true;
            MarkReachedPage("Not_Enough_Keys_Store_Page");
            // The key packs, with the offer held until they are bought or declined.
            if (Modules::mesNotEnoughKey) MessageBuyKeys::Open();
        }
        return;
    }
    if (auto* sdk = SDKManager::Instance()) {
        sdk->ShowBanner("0");
        sdk->ShowNativeLucency(0.6f, 0.6f);
    }
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    dialog::Close(gameObject());
    tunTime = 0;
    mesShow = false;
    videoRequested_ = false;
    MarkReachedPage("RevivePage_UseKey_Button");
}

void MessageSaveMe::ButtonReviveVideoClick() {
    if (!mesShow || tunTime >= totalTime) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    auto* sdk = SDKManager::Instance();
    if (!sdk) return; // no video service: nothing to watch, the countdown goes on
    videoRequested_ = true;
    sdk->ShowReward(
        "Revive", [] { if (Instance) Instance->ReviveVideoWatched(); },
        [] { Modules::stopSaveMeTimer = false; });
}

void MessageSaveMe::ReviveVideoWatched() {
    Modules::stopSaveMeTimer = true;
    Modules::isRewardedVideo = false;
    ReviveSuccess();
}

void MessageSaveMe::ReviveSuccess() {
    // The success action and the facade's placement both land here for one video; a video
    // that ends after its offer was closed or reset revives nothing.
    if (!mesShow || !videoRequested_ || Modules::statusGame != StatusGame::over) return;
    if (!gameObject()->activeInHierarchy()) return;
    videoRequested_ = false;
    if (auto* sdk = SDKManager::Instance()) {
        sdk->ShowBanner("0");
        sdk->ShowNativeLucency(0.6f, 0.6f);
    }
    Modules::StartRebornGame();
    dialog::Close(gameObject());
    tunTime = 0;
    mesShow = false;
    MarkReachedPage("RevivePage_WatchVideo_Success");
}

void MessageSaveMe::PanelOutsideClick() {
    if (!mesShow) return;
    mesShow = false;
    videoRequested_ = false;
    Hide();
    EndRun();
}

void MessageSaveMe::KeysPackBuyBtnClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    MarkReachedPage("SaveMe_Keys_25_Button_Buy_Button");
    if (!mesShow || tunTime >= totalTime) return;
    // The pack goes through the store's confirmation; the offer holds its countdown until
    // the answer, and the keys it brings then pay the revive.
    auto* store = Purchases::Instance();
    if (!store) return;
    Modules::stopSaveMeTimer = true;
    const bool asked = store->Buy(kKeyPackProduct, [](bool granted) {
        Modules::stopSaveMeTimer = false;
        if (granted) MarkReachedPage("SaveMe_Keys_25_Offer_Buy_Button");
    });
    if (!asked) Modules::stopSaveMeTimer = false;
}

void MessageSaveMe::FixedUpdate(float /*dt*/) {
    if (!mesShow || Modules::stopSaveMeTimer) return;
    if (Modules::statusGame != StatusGame::over) {
        // The run left the crash state some other way (a reset): the offer is void.
        HideForReset();
        return;
    }
    if (tunTime < totalTime) {
        ++tunTime;
        if (iconCooldown) iconCooldown->fillAmount = 1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime);
        return;
    }
    mesShow = false;
    videoRequested_ = false;
    EndRun();
    Hide();
}

void MessageSaveMe::EndRun() {
    if (Modules::bonusFirst <= 0) Modules::ShowBonusFirst();
    else Modules::HandleGameOver();
}

void MessageSaveMe::Hide() {
    if (gameObject()) gameObject()->SetActive(false);
}

bool MessageSaveMe::Call(std::string_view method) {
    if (method == "HideMessage") {
        Hide();
        return true;
    }
    return false;
}

void MessageSaveMe::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
}
