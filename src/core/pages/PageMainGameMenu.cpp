// The menu panel's operations of the main page: the buttons that open other pages and
// dialogs, the two rewarded-video offers, the 72-hour character offer, the social buttons
// and the animated totals.
#include <random>

#include "core/pages/ExitPage.h"
#include "core/pages/IntroPage.h"
#include "core/pages/LoginHandler.h"
#include "core/pages/MenuRules.h"
#include "core/pages/MessageDialogs.h"
#include "core/pages/MessageSetting.h"
#include "core/pages/OfferPages.h"
#include "core/pages/PageAchievement.h"
#include "core/pages/PageConstructHero.h"
#include "core/pages/PageMainGame.h"
#include "core/pages/PageShopItems.h"
#include "core/pages/StackManager.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ui.h"
#include "persistence/DateTimeText.h"
#include "platform/PluginManager.h"
#include "platform/Purchases.h"
#include "platform/SDKManager.h"
#include "platform/ToastMgr.h"
#include "rewards/RewardContent.h"

namespace {
// The second argument is false for both clips in this file, so the two helpers differ only in the
// clip they play.
void ButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }
void TapSound() { Modules::PlayAudioClipFree(Modules::audioTapPlay, false); }
// Accepts null, so callers can pass page members that may be unset without testing them first.
void Show(zs::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void Toast(const std::string& s) {
    if (auto* p = PluginManager::Instance()) p->ShowToast(s);
}
// Either source counts as owned: the unlock flag or the code "005" in the hero list. SetupMenu and
// CheckMenuOfferButton both ask here, so the offer button stays hidden whichever of the two was
// set.
bool OwnsOfferHero() {
    if (Modules::Unicorn5Unlocked) return true;
    for (const std::string& c : Modules::listHeroUnlock)
        if (c == "005") return true;
    return false;
}
// The stored offer start is local time as well and goes through the same ToUnix, so subtracting
// the two gives the elapsed time. Moving one side alone to UTC would shift the offer by the zone's
// offset.
int64_t Now() { return zs::datetime::ToUnix(zs::datetime::NowLocal()); }
// Cosmetic choices (which of two rewards) stay off the simulation's random stream.
std::mt19937& Cosmetic() {
    // The seed is fixed, so every program run draws the same sequence. The static keeps the
    // generator's state between calls, so successive draws move along it instead of repeating the
    // first one.
    static std::mt19937 rng(20261224u);
    return rng;
}
} // namespace

// Maps names to methods for the timers: the strings match those given to InvokeRepeating and
// Invoke in EffectAddSkisKeys and SetupMenu. Another method scheduled by name alone needs a line
// here, as an unlisted name returns false. HideKeyAnim carries its own lambda and so has no entry.
bool PageMainGame::CallMenu(std::string_view m) {
    if (m == "EffectAddSkisKeys") { EffectAddSkisKeys(); return true; }
    if (m == "UpdateNewTotalSkis") { UpdateNewTotalSkis(); return true; }
    if (m == "UpdateNewTotalKey") { UpdateNewTotalKey(); return true; }
    return false;
}

// Fills the offer state in Modules that CheckMenuOfferButton later steps: the start time and the
// shown flag have to be set here before that method's first useful call.
void PageMainGame::SetupMenu() {
    InvokeRepeating("EffectAddSkisKeys", 2.0f, 2.0f);
    // The offer: its saved start, or now for the first time.
    DateTime start{};
    if (!Modules::LoadDateTimeText(Modules::MenuOfferTimer, start)) {
        // With no saved start the elapsed time below is about zero. Saving at once lets a later
        // launch continue the same period rather than begin a new one.
        start = zs::datetime::NowLocal();
        Modules::SaveDateTimeText(Modules::MenuOfferTimer, start);
    }
    Modules::menuOfferStartTime = start;
    Modules::menuOfferButton = menuOfferButton;
    Modules::menuOfferTimerText = menuOfferTimerText;
    // The button counts as not shown at this point, so false is passed; CheckMenuOfferButton
    // passes the remembered flag instead.
    const menu::OfferStep s = menu::StepOffer(Now() - zs::datetime::ToUnix(start), false, true);
    if (s.restart) {
        Modules::menuOfferStartTime = zs::datetime::NowLocal();
        Modules::SaveDateTimeText(Modules::MenuOfferTimer, Modules::menuOfferStartTime);
    }
    // The flag keeps the timer's result alone. Ownership affects just the visible button, so an
    // owner may have the flag true and the button hidden.
    Modules::showMenuOfferBtn = s.show;
    Show(menuOfferButton, s.show && !OwnsOfferHero());
    if (menuOfferTimerText) menuOfferTimerText->text = s.timer;
}

void PageMainGame::CheckMenuOfferButton() {
    if (Modules::statusGame != StatusGame::menu || !menuOfferButton) return;
    if (OwnsOfferHero()) {
        Show(menuOfferButton, false);
        return;
    }
    const menu::OfferStep s =
        menu::StepOffer(Now() - zs::datetime::ToUnix(Modules::menuOfferStartTime), Modules::showMenuOfferBtn, false);
    // A restart moves the start to now and saves it, so the next step measures from there. Without
    // this each call would go on measuring from the old start.
    if (s.restart) {
        Modules::menuOfferStartTime = zs::datetime::NowLocal();
        Modules::SaveDateTimeText(Modules::MenuOfferTimer, Modules::menuOfferStartTime);
    }
    Modules::showMenuOfferBtn = s.show;
    // The button is touched only when the state flips, while the timer text is rewritten on each
    // call during which the offer shows.
    if (s.changed) Show(menuOfferButton, s.show);
    if (s.show && menuOfferTimerText) menuOfferTimerText->text = s.timer;
}

// ------------------------------------------------------------------ animated totals
void PageMainGame::EffectAddSkisKeys() {
    // Code that changes a total need not announce it: the repeating timer finds the difference
    // here. Outside the menu nothing is compared, so changes made there add up and appear as one
    // sum on return.
    if (Modules::statusGame != StatusGame::menu) return;
    // With oldValueSkis 10 and totalSkis 14, n is 4: the effect shows 4 and the label turns to 14
    // after 0.3 seconds. A lowered total gives a negative n.
    if (Modules::totalSkis != oldValueSkis) {
        const int n = Modules::totalSkis - oldValueSkis;
        if (parentSkis) Modules::ShowPanelEffectAddPoint(n, parentSkis->position(), parentSkis, 0.3f);
        Invoke("UpdateNewTotalSkis", 0.3f);
        // Recorded now, not when the label changes, so the next tick does not announce the same
        // difference again.
        oldValueSkis = Modules::totalSkis;
    }
    if (Modules::totalKey != oldValueKeys) {
        const int n = Modules::totalKey - oldValueKeys;
        if (parentKey) Modules::ShowPanelEffectAddPoint(n, parentKey->position(), parentKey, 0.3f);
        Invoke("UpdateNewTotalKey", 0.3f);
        oldValueKeys = Modules::totalKey;
    }
}
void PageMainGame::UpdateNewTotalSkis() {
    // Reads the total when the delay ends, so a change made meanwhile is already in the label,
    // although its effect comes with a later tick.
    if (textTotalSkis) textTotalSkis->text = std::to_string(Modules::totalSkis);
}
void PageMainGame::UpdateNewTotalKey() {
    if (textTotalKeys) textTotalKeys->text = std::to_string(Modules::totalKey);
}

// ------------------------------------------------------------------ pages
void PageMainGame::ButtonHeroClick() {
    // Checked before anything else: hiding the main page without a page to replace it would leave
    // the player with neither.
    if (!Modules::containHeroConstruct) return;
    Modules::inUpgradePage = true;
    Modules::upgradePageOpenedCount += 1;
    ButtonSound();
    Show(Modules::containMainGame, false);
    Show(Modules::containHeroConstruct, true);
    // CallStart comes after the container is shown, so the page starts up while it is active.
    if (auto* p = PageConstructHero::Find()) p->CallStart();
    MarkReachedPage("MenuPage_Upgrade_Button");
}

void PageMainGame::ButtonShopClick() {
    if (!Modules::containShopItem) return;
    Modules::shopPageOpenedCount += 1;
    ButtonSound();
    Show(Modules::containMainGame, false);
    Show(Modules::containShopItem, true);
    if (auto* p = PageShopItems::Find()) p->CallStart();
    Modules::shopPagePlacement = ShopPagePlacement::Menu;
    MarkReachedPage("MenuPage_Store_Button");
}

void PageMainGame::ButtonFreeStuffClick() {
    // Raised before the shop is opened, so it is already true when ButtonShopClick runs the shop
    // page's CallStart.
    Modules::mOpenFreeStuff = true;
    ButtonShopClick();
}

void PageMainGame::ButtonRankingClick() {
    if (!Modules::containAchievement) return;
    Modules::topRunClicked = true;
    ButtonSound();
    Show(Modules::containMainGame, false);
    Show(Modules::containAchievement, true);
    if (auto* page = Modules::containAchievement->GetComponent<PageAchievement>()) page->CallStart();
    MarkReachedPage("MenuPage_TopRun_Button");
}

void PageMainGame::ButtonSettingClick() {
    ButtonSound();
    if (mesSetting) mesSetting->Open();
    MarkReachedPage("MenuPage_Settings_Button");
}

// No games service on the desktop: the leaderboard is the game's own, the achievements a
// page of ours.
void PageMainGame::ButtonLeaderboardsClick() {
    TapSound();
    MarkReachedPage("MenuPage_Leaderboards_Button");
    // Adds its own sound and its TopRun mark, so one tap here records two reached pages when the
    // achievement container exists.
    ButtonRankingClick();
}

void PageMainGame::ButtonAchievementClick() {
    TapSound();
    OpenMenuPanel(containAchievements, "Achievements");
    MarkReachedPage("MenuPage_Achievements_Button");
}

void PageMainGame::MoreGamesClick() {
    if (auto* p = PluginManager::Instance()) p->MoreGames();
    MarkReachedPage("MenuPage_MoreGames_Button");
}

void PageMainGame::ButtonOnlineClick() {
    ButtonSound();
    if (!findOpponentsBox) return;
    dialog::Open(findOpponentsBox);
    // The callback holds the box pointer rather than this. It takes its own entry off the stack
    // before closing, so no entry remains for a closed dialog.
    StackManager::Get().Push("FindOpponents", findOpponentsBox, [box = findOpponentsBox] {
        StackManager::Get().Remove("FindOpponents");
        dialog::Close(box);
    });
}

// Swaps the menu for one panel. The callback keeps id as a bare pointer, so the text must live as
// long as the stack entry; the callers pass string literals, which do. CloseMenuPanel needs the
// same id to find the entry.
void PageMainGame::OpenMenuPanel(zs::GameObject* panel, const char* id) {
    if (!panel) return;
    Show(containUIMenu, false);
    Show(panel, true);
    StackManager::Get().Push(id, panel, [this, panel, id] { CloseMenuPanel(panel, id); });
}

// Reached from a panel's own button or from its stack entry. Both ways remove the entry, so
// closing by button leaves nothing behind that would close the panel again.
void PageMainGame::CloseMenuPanel(zs::GameObject* panel, const char* id) {
    StackManager::Get().Remove(id);
    Show(panel, false);
    Show(containUIMenu, true);
}

void PageMainGame::ButtonWobblrozClick() {
    TapSound();
    OpenMenuPanel(containWobblroz, "Wobblroz");
    MarkReachedPage("MenuPage_Wobblrooz_Button");
}
void PageMainGame::Wobblroz_GotIt_Click() {
    TapSound();
    CloseMenuPanel(containWobblroz, "Wobblroz");
    MarkReachedPage("WobblroozPage_GotIt_Button");
}
void PageMainGame::OnProfileBtnClick() {
    TapSound();
    OpenMenuPanel(containProfileItem, "Profile");
    MarkReachedPage("MenuPage_Profile_Button");
}
void PageMainGame::OnProfilePageHomeBtnClick() {
    TapSound();
    CloseMenuPanel(containProfileItem, "Profile");
    MarkReachedPage("ProfilePage_Home_Button");
}

void PageMainGame::ButtonShareFacebook() {
    ButtonSound();
    // An owner of the reward hero goes straight to sharing; the box is opened for the others.
    bool owned = false;
    for (const std::string& c : Modules::listHeroUnlock) owned = owned || c == Modules::codeHeroReward;
    if (owned) {
        if (auto* p = PluginManager::Instance()) p->NativeShare(ShareTarget::FACEBOOK);
        return;
    }
    if (!shareFBBox) return;
    dialog::Open(shareFBBox);
    StackManager::Get().Push("ShareFB", shareFBBox, [box = shareFBBox] {
        StackManager::Get().Remove("ShareFB");
        dialog::Close(box);
    });
}

void PageMainGame::FacebookBtnClick() {
    ButtonSound();
    MarkReachedPage("MenuPage_Facebook_Login_Button");
    LoginHandler& login = LoginHandler::Get();
    // The button works as a toggle: a player already logged in this way is logged out, and no
    // listener is added.
    if (login.loginType() == LoginType::FACEBOOK) {
        login.Logout();
        return;
    }
    // One answer: whichever notification comes first removes both listeners.
    auto tokens = std::make_shared<std::pair<int, int>>(0, 0);
    // This lambda is copied into both listeners before the tokens are known. The shared pair lets
    // those copies see the values that the Subscribe calls fill in below.
    auto done = [tokens](bool ok) {
        LoginHandler::Get().Unsubscribe(tokens->first);
        LoginHandler::Get().Unsubscribe(tokens->second);
        if (!ok) Toast("Authentication Failed");
    };
    tokens->first = login.Subscribe(LoginHandler::Note::Authenticated, [done](const std::string&) { done(true); });
    tokens->second = login.Subscribe(LoginHandler::Note::AuthenticationFailed, [done](const std::string&) { done(false); });
    // Comes last, so an answer given during the call itself finds both listeners and both tokens
    // in place.
    login.Login(LoginType::FACEBOOK);
}

void PageMainGame::ButtonFreePromoCodeClaimBtn() {
    ButtonSound();
    Modules::earnedScratchCardFromFreePromoCode = true;
    Modules::freePromoCode = true;
    StackManager::Get().Remove("FreePromoCode");
    Show(freePromoCodePage, false);
    // The scratch card replaces the main page only when both its opener and its container exist.
    // Otherwise the main page stays visible, with the two flags above already set.
    if (auto& open = Services::Get().rewards.openPromoCodePage; open && Modules::containScratchCard) {
        Show(Modules::containMainGame, false);
        Show(Modules::containScratchCard, true);
        open();
    }
}

// ------------------------------------------------------------------ free coins, free key
void PageMainGame::SetFreeCoinsReward() {
    // The remainder is 0 or 1. The chosen amount is stored as well as displayed, because
    // FreeCoinsSuccess pays the stored value and the two must agree.
    const int pick = static_cast<int>(Cosmetic()() % 2u);
    mFreeCoinsCurrentReward =
        menu::FreeCoinsReward(Modules::MenuFreeCoinsWatchedCount(), pick, mFreeCoinsReward[0], mFreeCoinsReward[1]);
    if (mFreeCoinsPopupRewardText) mFreeCoinsPopupRewardText->text = std::to_string(mFreeCoinsCurrentReward);
}

void PageMainGame::ButtonFreeCoinsClick() {
    if (!mFreeCoinsPopup) return;
    // A new amount is chosen for each opening, before the dialog appears.
    SetFreeCoinsReward();
    dialog::Open(mFreeCoinsPopup);
    StackManager::Get().Push("FreeCoinsPopup", mFreeCoinsPopup, [this] { FreeCoinsPopupCloseClick(); });
    MarkReachedPage("MenuPage_FreeCoins_Button");
}

void PageMainGame::FreeCoinsPopupWatchClick() {
    MarkReachedPage("MenuPage_FreeCoinsPopup_WatchVideo_Button");
    // Closed by hand rather than through FreeCoinsPopupCloseClick, which would also mark the Close
    // button as reached.
    StackManager::Get().Remove("FreeCoinsPopup");
    Show(mFreeCoinsPopup, false);
    if (!PluginManager::Instance()) return;
    // Raised before the video is requested, because FreeCoinsSuccess pays nothing while it is
    // false.
    freeCoinsVideo_ = true;
    PluginManager::Instance()->ShowRewardedVideoAd(RewardType_QuillMark::MenuFreeCoins);
}

void PageMainGame::FreeCoinsPopupCloseClick() {
    StackManager::Get().Remove("FreeCoinsPopup");
    Show(mFreeCoinsPopup, false);
    MarkReachedPage("MenuPage_FreeCoinsPopup_Close_Button");
}

void PageMainGame::FreeCoinsSuccess() {
    // One grant per video, of the amount the pop-up showed.
    if (!freeCoinsVideo_) return;
    // Lowered before paying. With 500 coins and a reward of 100, the first report saves 600 and a
    // repeated one returns above, leaving 600.
    freeCoinsVideo_ = false;
    Modules::totalCoin += mFreeCoinsCurrentReward;
    Modules::SaveCoin();
    if (textCoinMenu) textCoinMenu->text = std::to_string(Modules::totalCoin);
    // The count rises before SetFreeCoinsReward, so the next amount is chosen with this video
    // included. The toast must also precede that call, which overwrites the amount just paid.
    Modules::SetMenuFreeCoinsWatchedCount(Modules::MenuFreeCoinsWatchedCount() + 1);
    ++freeCoinsPaid;
    Toast(GrantToast({mFreeCoinsCurrentReward, 0, 0, 0}, Modules::indexLanguage));
    SetFreeCoinsReward();
}

void PageMainGame::ButtonFreeKeyVideoClick() {
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    // The success callback pays only while this is set, and the other callback lowers it, so a
    // success reported after that one grants no key.
    freeKeyVideo_ = true;
    PluginManager::RewardPlacement = RewardType_QuillMark::FreeKey;
    sdk->ShowReward([this] { ButtonFreeKeyVideoSuccess(); }, [this] { freeKeyVideo_ = false; });
}

void PageMainGame::ButtonFreeKeyVideoSuccess() {
    if (!freeKeyVideo_) return; // the second report of the same video
    freeKeyVideo_ = false;
    // The key label is not written here: EffectAddSkisKeys finds totalKey different from
    // oldValueKeys at its next tick on the menu and animates the gain.
    Modules::totalKey += 1;
    Modules::SaveKey();
    ++freeKeysPaid;
    if (mKeyAnimImage) {
        mKeyAnimImage->SetActive(true);
        Invoke("HideKeyAnim", 1.0f, [img = mKeyAnimImage] { img->SetActive(false); });
    }
}

// ------------------------------------------------------------------ character offer
void PageMainGame::MenuOfferButtonClick() {
    ButtonSound();
    if (!menuOfferPopup) return;
    Show(containUIMenu, false);
    Show(menuOfferPopup, true);
    // The product number must match the one given to Buy in MenuOfferPopupBuyClick, or the price
    // shown would belong to another product.
    if (auto* p = PluginManager::Instance()) p->SetProductText(18, menuOfferPopupCostText, ProductTextKind::Normal);
    StackManager::Get().Push("MenuOfferPopup", menuOfferPopup, [this] { MenuOfferPopupCloseClick(); });
    MarkReachedPage("MenuPage_Unicorn_5_Offer_Button");
}

void PageMainGame::MenuOfferPopupBuyClick() {
    TapSound();
    MarkReachedPage("MenuPage_Unicorn_5_Offer_Page_Buy_Button");
    // Through the store: only its confirmed purchase grants (RestorePurchases(18)).
    auto* store = Purchases::Instance();
    if (!store) return;
    store->Buy(18, [this](bool granted) {
        // Without a grant the pop-up stays open for another try. After one, the button goes at
        // once instead of waiting for CheckMenuOfferButton.
        if (!granted) return;
        Show(menuOfferButton, false);
        MenuOfferPopupCloseClick();
    });
}

void PageMainGame::MenuOfferPopupCloseClick() {
    // The stack entry and a granted purchase also end here, so the click sound plays for them too.
    ButtonSound();
    StackManager::Get().Remove("MenuOfferPopup");
    Show(menuOfferPopup, false);
    Show(containUIMenu, true);
}

void PageMainGame::ShowSubscriptionInMenu() {
    if (subscriptionAsked) return;
    auto* sub = SubscriptionHandler::Find();
    if (!sub) return;
    // Set only once a handler is found, so a call made too early does not use up the single
    // showing.
    subscriptionAsked = true;
    sub->ShowSubscriptionPage(false);
}

// ------------------------------------------------------------------ exit
void PageMainGame::ShowExitDialog() {
    auto* p = PluginManager::Instance();
    AlertRequest a;
    a.title = "Zanthor Squad Run";
    a.text = "Do you want to exit?";
    a.yes = "Yes";
    a.no = "No";
    // "Yes" leads to the exit page, whose own button quits.
    a.onYes = [this] {
        // The exit page has priority. The platform's quit hook serves when there is none, and with
        // neither the answer does nothing.
        if (exitPage) {
            exitPage->Show();
            return;
        }
        if (auto& quit = Services::Get().platform.requestQuit) quit();
    };
    // Without a plugin manager no dialog appears. The request is moved, so it must not be used
    // after this call.
    if (p) p->ShowAlert(std::move(a));
}
