/*
 * Builds the shop and offer pop-ups and decides which offer each one shows. Opening a page means
 * activating it: its OnEnable resets the page, and the offer is then picked by the rules in
 * offers, at once or through a delayed Choose. Purchases go through StartBuy, whose answer comes
 * by callback, so the offer pop-ups hide first and keep their origin flags in Modules until then.
 * BuildOfferPages has to run first, as it fills g_pages and the Modules pointers through which the
 * pages are reached.
 */
#include "core/pages/OfferPages.h"

#include "core/pages/PageWords.h"
#include "localization/Counting.h"
#include "localization/TextReader.h"

#include <cstdio>

#include "core/pages/MessageDialogs.h"
#include "core/pages/MessageSaveMe.h"
#include "core/state/Modules.h"
#include "core/state/Settings.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "platform/PluginManager.h"
#include "platform/Purchases.h"
#include "platform/SDKManager.h"
#include "rewards/OfferRules.h"
#include "util/UiFactory.h"

namespace {
constexpr int kSortOrder = 35; // above the pages and the run's dialogs, under the card
// Keeps its defaults until BuildOfferPages ends. The Find functions and the results page test its
// pointers before use.
OfferPages g_pages;

// Accepts null, so optional objects can be passed without a test at each call.
void Show(zs::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void Tap() { Modules::PlayAudioClipFree(Modules::audioTapPlay, false); }
bool AllUnlocked() {
    static const std::string key = Modules::AllUnicornsUnlocked; // made once: asked at every offer
    auto* e = zs::Engine::TryGet();
    // Only the exact text "true" counts; a missing key or a missing engine gives false.
    return e && e->store().GetString(key, "") == "true";
}
// Compares the whole code, so the leading zeros matter: "005" is found, "5" is not.
bool Owns(const char* code) {
    for (const auto& c : Modules::listHeroUnlock)
        if (c == code) return true;
    return false;
}
// Writes all three flags together, so an origin left by another page can't remain beside the new
// one. Each caller here passes exactly one true.
void SetOrigin(bool menu, bool upgrade, bool results) {
    Modules::inMenu = menu;
    Modules::inUpgrade = upgrade;
    Modules::inResults = results;
}
// A null label is skipped. That lets ShowPanel treat the free hoverboard, which has no price
// label, like the other panels.
void Price(int product, zs::UiText* label) {
    if (auto* p = PluginManager::Instance(); p && label) p->SetProductText(product, label, ProductTextKind::Normal);
}
// Starts the purchase; `done(granted)` once (at once with false when the store refused).
void StartBuy(int product, std::function<void(bool)> done) {
    // With no store the player gets a toast and `done` gets false, so a caller clears up in the
    // same way as after a refused purchase.
    Purchases* store = Purchases::Instance();
    if (!store) {
        if (auto* p = PluginManager::Instance()) p->ShowToast("Purchases are unavailable");
        if (done) done(false);
        return;
    }
    // Two paths may need this function: the store's callback and the refusal branch below. Moving
    // it into the callback alone would leave the refusal branch with nothing to call.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(done));
    if (!store->Buy(product, [shared](bool granted) {
            if (*shared) (*shared)(granted);
        }))
        if (*shared) (*shared)(false);
}

// A full-screen pop-up root with a shade, under the offers canvas.
zs::GameObject* PopupRoot(zs::GameObject* canvas, const std::string& name) {
    // The root is returned inactive. The pages are opened by activating it, and their OnEnable
    // then prepares what is shown.
    zs::GameObject* root = ui::Stretch(canvas, name);
    zs::GameObject* shade = ui::Panel(root, "Shade", {0, 0}, {dialog::kCoverW, dialog::kCoverH}, dialog::kShade, 0);
    (void)shade;
    root->SetActive(false);
    return root;
}

// A product below zero means that the panel sells nothing: it gets no price label, and its button
// reads Watch instead of Buy. For a product such as 17 the label starts empty and ShowPanel fills
// in the price. The panel is returned hidden, and its place in `panels` becomes its index.
OfferPanel MakePanel(zs::GameObject* root, const std::string& name, const std::string& title, const std::string& text,
                     int product, const std::string& buyName, std::function<void()> onBuy,
                     std::function<void()> onClose) {
    using namespace dialog;
    OfferPanel p;
    p.product = product;
    p.root = ui::Panel(root, name, {0, 20}, {420, 420}, kBox, 20);
    // The offer's words are the resource texts' keys: shown in the game's language.
    WordsOf(p.root)->Add(ui::TextOf(ui::Text(p.root, "Title", title, {0, 160}, {400, 60}, 34, kGold)),
                         [title](int language) { return Localization::TextReader::Localized(title, language); });
    WordsOf(p.root)->Add(ui::TextOf(ui::Text(p.root, "Text", text, {0, 60}, {390, 120}, 24)),
                         [text](int language) { return Localization::TextReader::Localized(text, language); });
    if (product >= 0) p.price = ui::TextOf(ui::Text(p.root, "Price", "", {0, -40}, {300, 44}, 28));
    WordsOf(p.root)->Add(ui::TextOf(ui::Button(p.root, buyName, " ", {0, -120}, {220, 64}, kGreen, std::move(onBuy))),
                         product >= 0 ? AllLanguages::storeBuy : AllLanguages::rewardWatch);
    ui::Button(p.root, "OfferClose", "X", {180, 180}, {50, 50}, kGrey, std::move(onClose), 26);
    p.root->SetActive(false);
    return p;
}
} // namespace

const OfferPages& CurrentOfferPages() { return g_pages; }

// Only activates the page; whether an offer then appears is decided by that page's Choose.
void ShowPageOffers(bool shop) { Show(shop ? g_pages.shop : g_pages.character, true); }

// ---------------------------------------------------------------- common

void OfferPopupBase::ShowPanel(int i) {
    // Shows one panel and hides the rest in the same pass, so no two are visible together. An
    // index outside the list, by custom -1, hides them all. The price is requested on each
    // showing, not once at building.
    shown = i;
    if (i >= 0 && i < static_cast<int>(panels.size()))
        ZS_LOG_INFO("offer: %s (frame %llu)", panels[static_cast<size_t>(i)].root->name.c_str(),
                    static_cast<unsigned long long>(zs::Engine::Get().time.frameCount));
    for (size_t k = 0; k < panels.size(); ++k) Show(panels[k].root, static_cast<int>(k) == i);
    if (i >= 0 && i < static_cast<int>(panels.size())) Price(panels[static_cast<size_t>(i)].product, panels[static_cast<size_t>(i)].price);
}

// Clears the origin at once, because on this way out no purchase is waiting for an answer. Buy has
// to leave that to its callback.
void OfferPopupBase::Close() {
    ClearOrigin();
    ShowPanel(-1);
    Show(gameObject(), false);
}

void OfferPopupBase::Buy(int i, const std::string& mark) {
    Tap();
    // An index without a panel ends here, before anything is hidden or bought.
    if (i < 0 || i >= static_cast<int>(panels.size())) return;
    const int product = panels[static_cast<size_t>(i)].product;
    // The pop-up goes; the origin flags stay until the store answers, for the card a
    // grant of collectables may open from this page.
    ShowPanel(-1);
    Show(gameObject(), false);
    // The callback keeps `this`, so the page object has to stay alive until the store answers;
    // being inactive is fine. The mark is recorded only for a grant. While showPromoCodePage is
    // set the flags are kept, since that page still needs to know where it was opened from.
    StartBuy(product, [this, mark](bool granted) {
        if (granted) MarkReachedPage(mark);
        if (!Modules::showPromoCodePage) ClearOrigin();
    });
}

// ---------------------------------------------------------------- menu and character page

void OfferPopups::OnEnable() {
    // The menu's pop-up returns a card to the menu; the character page's to that page.
    if (onCharacterPage) SetOrigin(false, true, false);
    else SetOrigin(true, false, false);
    // Only the shade is visible for the first second. Invoke reaches Choose through Call by its
    // name, so the string here and the one in Call must stay the same.
    ShowPanel(-1);
    Invoke("Choose", 1.0f);
}

void OfferPopups::Choose() {
    // A negative pick means no offer, and the page closes. Otherwise the pick is the index of a
    // panel in the order BuildUpgradeOffers adds them: 0 all unicorns, 1 hearts and crowns, 2
    // magic sticks and campanians. kMarks and the claim handlers depend on the same order.
    const int pick = offers::ChooseUpgradeOffer(offers::Switches(), AllUnlocked(), Modules::upgradePageOpenedCount, random);
    if (pick < 0) {
        Close();
        return;
    }
    ShowPanel(pick);
    static const char* const kMarks[3] = {"UnlockAll_Offer_Page", "Heart + Crown_Offer_Page",
                                          "MagicStick + Campanians_Offer_Page"};
    // The prefix depends on the page the player came from. With inUpgradePage set, pick 1 gives
    // "UpgradePage_Heart + Crown_Offer_Page"; without it the mark begins with "ResultsPage_".
    MarkReachedPage(std::string(Modules::inUpgradePage ? "UpgradePage_" : "ResultsPage_") + kMarks[pick]);
}

// The mark is put together at the tap and copied into the callback, so a change of inUpgradePage
// before the store answers doesn't alter it.
void OfferPopups::UnlockAll_Claim_Click() {
    Buy(0, Modules::inUpgradePage ? "UpgradePage_UnlockAll_Offer_Page_Buy_Button" : "ResultPage_UnlockAll_Offer_Page_Buy_Button");
}
void OfferPopups::HeartCrown_Claim_Click() {
    Buy(1, std::string(Modules::inUpgradePage ? "UpgradePage" : "ResultsPage") + "_Heart + Crown_Offer_Page_Buy_Button");
}
void OfferPopups::MagicCampanian_Claim_Click() {
    Buy(2, std::string(Modules::inUpgradePage ? "UpgradePage" : "ResultsPage") +
               "_MagicStick + Campanians_Offer_Page_Buy_Button");
}
// The marks of Choose and the claim handlers read inUpgradePage, so it is reset when the page
// closes and not when an offer is shown.
void OfferPopups::Close() {
    Modules::inUpgradePage = false;
    OfferPopupBase::Close();
}
// Clears just the flag that this page set in OnEnable. The base class calls it from Close and from
// the purchase's callback.
void OfferPopups::ClearOrigin() {
    if (onCharacterPage) Modules::inUpgrade = false;
    else Modules::inMenu = false;
}
bool OfferPopups::Call(std::string_view method) {
    if (method != "Choose") return false;
    Choose();
    return true;
}

// ---------------------------------------------------------------- results

void OfferPopupsNew::OnEnable() {
    ZS_LOG_INFO("results offers (frame %llu)", static_cast<unsigned long long>(zs::Engine::Get().time.frameCount));
    ShowPanel(-1);
    // The free hoverboard comes before the surprise gift, and both come before a chosen offer. Its
    // flag is copied and cleared before the test, so one request shows the panel once, whatever
    // the player does with it.
    const bool board = Modules::showingFreeHoverboard;
    Modules::showingFreeHoverboard = false;
    if (board) {
        ShowPanel(FreeHoverboard);
        return;
    }
    // The gift has its own page, so this one hides and hands over. The flag isn't cleared here but
    // in ClaimClick, so a gift that wasn't claimed comes up again at the next opening.
    if (Modules::showingSurpriseGift && g_pages.surprise) {
        Show(gameObject(), false);
        Show(g_pages.surprise, true);
        return;
    }
    Check();
}

void OfferPopupsNew::Check() {
    using R = offers::ResultsOffer;
    // The rules are told whether the player has unicorn 005 and the full unlock, so what is
    // already owned can count in the choice.
    const R pick = offers::ChooseResultsOffer(offers::Switches(), Modules::levelFailOfferPopupsCount, Owns("005"),
                                              AllUnlocked(), random);
    // Only the two offers of collectables set the results origin, because their grant may open a
    // card that has to return here. The keys and the unicorns open no such card.
    switch (pick) {
        case R::None: Show(gameObject(), false); return;
        case R::Keys: ShowPanel(Keys); MarkReachedPage("ResultsPage_Keys_25_Popup_Showing"); return;
        case R::Unicorn5: ShowPanel(Unicorn5); MarkReachedPage("ResultsPage_Unicorn_5_Popup_Showing"); return;
        case R::UnlockAll: ShowPanel(UnlockAll); MarkReachedPage("ResultsPage_UnlockAll_Offer_Page"); return;
        case R::HeartCrown:
            SetOrigin(false, false, true);
            ShowPanel(HeartCrown);
            MarkReachedPage("ResultsPage_Heart + Crown_Offer_Page");
            return;
        case R::MagicCampanian:
            SetOrigin(false, false, true);
            ShowPanel(MagicCampanian);
            MarkReachedPage("ResultsPage_Magic + Campanian_Offer_Page");
            return;
    }
}

void OfferPopupsNew::Keys25PackBuyBtn() { Buy(Keys, "ResultsPage_Keys_25_Buy_Button"); }
void OfferPopupsNew::Unicorn5PackBuyBtn() { Buy(Unicorn5, "ResultsPage_Unicorn_5_Offer_Buy_Button"); }
void OfferPopupsNew::UnlockAll_Claim_Click() { Buy(UnlockAll, "ResultsPage_UnlockAll_Offer_Page_Buy_Button"); }
void OfferPopupsNew::HeartCrown_Claim_Click() { Buy(HeartCrown, "ResultsPage_Heart + Crown_Offer_Page_Buy_Button"); }
void OfferPopupsNew::MagicCampanian_Claim_Click() {
    Buy(MagicCampanian, "ResultsPage_MagicStick + Campanians_Offer_Page_Buy_Button");
}
void OfferPopupsNew::FreeHoverboardWatchClick() {
    Tap();
    // The facade's free-hoverboard placement grants one board, saved, for each watched video.
    if (auto* p = PluginManager::Instance()) p->ShowRewardedVideoAd(RewardType_QuillMark::FreeHoverboard);
    MarkReachedPage("ResultsPage_Free_Hoverboard_PopUp_WatchVideo_Button");
    // Closes without waiting for the video to end. The grant belongs to the ad's placement and
    // doesn't need this page.
    Close();
}
void OfferPopupsNew::FreeHoverboardCloseClick() {
    Tap();
    MarkReachedPage("ResultsPage_Free_Hoverboard_PopUp_Close_Button");
    Close();
}
void OfferPopupsNew::ClearOrigin() { Modules::inResults = false; }

// ---------------------------------------------------------------- shop collectables

void ShopPageOfferPopUps::OnEnable() {
    // For a card's return the shop counts as the menu, so ClearOrigin of this page resets inMenu.
    // The offer appears after half a second, against a full second on the menu's and the character
    // page's pop-ups.
    SetOrigin(true, false, false);
    ShowPanel(-1);
    Invoke("Choose", 0.5f);
}
void ShopPageOfferPopUps::Choose() {
    // The pick is an index into `panels` and into kMarks alike: 0 hearts, 1 crowns, 2 campanians,
    // 3 magic sticks. BuildOfferPages adds the panels in that order, with products 13 to 16. A
    // negative pick closes the page.
    const int pick = offers::ChooseShopOffer(offers::Switches(), random);
    if (pick < 0) {
        Close();
        return;
    }
    static const char* const kMarks[4] = {"StorePage_Hearts_Offer_Page", "StorePage_Crowns_Offer_Page",
                                          "StorePage_Campanians_Offer_Page", "StorePage_MagicSticks_Offer_Page"};
    ShowPanel(pick);
    MarkReachedPage(kMarks[pick]);
}
void ShopPageOfferPopUps::Hearts_Buy_Click() { Buy(0, "StorePage_Hearts_Offer_Page_Buy_Click"); }
void ShopPageOfferPopUps::Crowns_Buy_Click() { Buy(1, "StorePage_Crowns_Offer_Page_Buy_Click"); }
void ShopPageOfferPopUps::Campanians_Buy_Click() { Buy(2, "StorePage_Campanians_Offer_Page_Buy_Click"); }
void ShopPageOfferPopUps::MagicSticks_Buy_Click() { Buy(3, "StorePage_MagicSticks_Offer_Page_Buy_Click"); }
void ShopPageOfferPopUps::ClearOrigin() { Modules::inMenu = false; }
bool ShopPageOfferPopUps::Call(std::string_view method) {
    if (method != "Choose") return false;
    Choose();
    return true;
}

// ---------------------------------------------------------------- surprise gift

void SuprprisePopups::OnEnable() {
    // The same page object is used for each gift, so everything an earlier claim changed is put
    // back: the button and the closed gift on, the glow and the reward icons off.
    claimed = false;
    if (rewardText) rewardText->text = Tr(AllLanguages::offerSurpriseNote);
    Show(claimBtn, true);
    Show(giftIcon, true);
    Show(glow, false);
    for (auto* icon : rewardIcons) Show(icon, false);
    MarkReachedPage("Shownig_Surprise_Gift");
    ZS_LOG_INFO("surprise gift shown (frame %llu)", static_cast<unsigned long long>(zs::Engine::Get().time.frameCount));
}

void SuprprisePopups::ClaimClick() {
    // One opening gives one reward: a second tap before the button is gone ends here.
    if (claimed) return;
    claimed = true;
    Show(glow, true);
    Show(claimBtn, false);
    Show(giftIcon, false);
    // Tells the results page that the gift has been taken; otherwise its OnEnable would hand over
    // to this page again.
    Modules::showingSurpriseGift = false;
    Tap();
    // The raised value is stored, flushed and read back, so memory and store agree: from 1, 2 is
    // written and 2 is read. It is flushed before the reward is drawn, so a game closed right
    // after the tap has already counted this gift. Without an engine only the value in memory
    // rises.
    if (auto* e = zs::Engine::TryGet()) {
        e->store().SetInt(Modules::SurpriseGiftValue, Modules::surpriseGiftValue + 1);
        e->store().Flush();
        Modules::surpriseGiftValue = e->store().GetInt(Modules::SurpriseGiftValue, 1);
    } else {
        Modules::surpriseGiftValue += 1;
    }
    // This number selects the icon, the grant and the name below, so rewardIcons, GrantSurprise
    // and kWon must keep one order: 0 coins, 1 campanian, 2 heart, 3 crown, 4 magic stick, 5 key.
    // Six is assumed when there are no icons.
    lastReward = random.Range(0, static_cast<int>(rewardIcons.empty() ? 6 : rewardIcons.size()));
    const offers::SurpriseReward r = offers::GrantSurprise(lastReward);
    if (lastReward < static_cast<int>(rewardIcons.size())) {
        zs::GameObject* icon = rewardIcons[static_cast<size_t>(lastReward)];
        Show(icon, true);
        // Set small before the tween starts, so the icon grows from 0.2 to 1 in 0.35 s, going
        // slightly past full size on the way.
        icon->localScale = zs::Vec3(0.2f);
        zs::TweenOptions pop;
        pop.ease = zs::Ease::OutBack;
        zs::Engine::Get().tweens().Scale(icon, zs::Vec3(1.0f), 0.35f, pop);
    }
    // What was won, named in the game's language (the key comes without a toast).
    static const AllLanguages::Texts* const kWon[6] = {&AllLanguages::rewardItemCount[0], &AllLanguages::rewardTreasureCount[2],
                                                       &AllLanguages::rewardTreasureCount[0], &AllLanguages::rewardTreasureCount[1],
                                                       &AllLanguages::rewardTreasureCount[3], &AllLanguages::rewardItemCount[1]};
    const int language = Localization::SafeLanguageIndex(Modules::indexLanguage);
    const size_t lang = static_cast<size_t>(language);
    // The count goes to CountText so the words can fit the number: 100 for the coins, 1 for each
    // other reward. A number outside the table falls back to the grant's own text.
    const std::string won = lastReward >= 0 && lastReward < 6
                                ? Localization::CountText((*kWon[lastReward])[lang], language, lastReward == 0 ? 100 : 1)
                                : std::string(r.text);
    if (rewardText) rewardText->text = won;
    // The grant's toast text only decides whether a toast appears. The words shown are built from
    // `won`, so they match the text on the page.
    if (r.toast[0])
        if (auto* p = PluginManager::Instance())
            p->ShowToast(Localization::FillField(AllLanguages::rewardAdded[lang], "reward", won));
    // Both names are answered in Call. The text is punched half a second after the claim, and the
    // page hides itself after three seconds, since it has no close button.
    Invoke("Punch", 0.5f);
    Invoke("ClosePage", 3.0f);
    MarkReachedPage("Surprise_Gift_Claim_Button");
}

bool SuprprisePopups::Call(std::string_view method) {
    if (method == "Punch") {
        Modules::PlayAudioClipFree(Modules::audioSurprise, false);
        if (rewardText) zs::Engine::Get().tweens().PunchScale(rewardText->gameObject(), zs::Vec3(0.3f), 0.4f);
        return true;
    }
    if (method == "ClosePage") {
        Show(gameObject(), false);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- store list

void ShopPageBuyProducts::OnEnable() {
    // prices[i] belongs to button i of the list, while ShopListProduct turns that position into
    // the store's product number. The two numbers differ, so a position must not be passed to
    // Price directly.
    for (int i = 0; i < static_cast<int>(prices.size()); ++i) Price(offers::ShopListProduct(i), prices[static_cast<size_t>(i)]);
}

void ShopPageBuyProducts::OnBuyClick(int i) {
    Tap();
    const int product = offers::ShopListProduct(i);
    // -2 stands for the entry that opens the beginner's pack instead of buying. It has to be
    // tested before the general check, which drops the other negative values.
    if (product == -2) {
        Show(Modules::mBeginnersPack, true);
        return;
    }
    if (product < 0) return;
    const std::string mark = offers::ShopListMark(i);
    // Captures only a copy of the mark, so the answer doesn't depend on this page. The list stays
    // open during the purchase.
    StartBuy(product, [mark](bool granted) {
        if (granted) MarkReachedPage(mark);
    });
}

void ShopPageBuyProducts::CloseClick() {
    Tap();
    Show(gameObject(), false);
}

// ---------------------------------------------------------------- not enough keys

MessageBuyKeys* MessageBuyKeys::Find() { return g_pages.buyKeys ? g_pages.buyKeys->GetComponent<MessageBuyKeys>() : nullptr; }

void MessageBuyKeys::Open() {
    // Tested before the timer is stopped: if there were no page, nothing would start the revive
    // offer's timer again.
    if (!g_pages.buyKeys) return;
    Modules::stopSaveMeTimer = true; // the revive offer waits for this page
    Show(g_pages.buyKeys, true);
}

void MessageBuyKeys::OnEnable() {
    // Apply and Cancel set this so that only the first of them ends the page; each opening allows
    // one again.
    ended = false;
    // The products behind the three price labels, from top to bottom. KeyPackClick has the same
    // table, so both must change together or a button would sell something other than the price it
    // shows.
    static constexpr int kPacks[3] = {3, 4, 5};
    for (size_t i = 0; i < prices.size() && i < 3; ++i) Price(kPacks[i], prices[i]);
}

void MessageBuyKeys::KeyPackClick(int pack) {
    static constexpr int kPacks[3] = {3, 4, 5};
    // The 250-keys button sells product 4 (300 keys); its mark keeps its name.
    static const char* const kMarks[3] = {"Not_Enough_Keys_Store_Page_50_Keys_Buy_Button",
                                          "Not_Enough_Keys_Store_Page_250_Keys_Buy_Button",
                                          "Not_Enough_Keys_Store_Page_500_Keys_Buy_Button"};
    // Packs count from 1, as the buttons pass i + 1: pack 3 reads entry 2 and buys product 5. Once
    // the page has ended, further taps are dropped.
    if (pack < 1 || pack > 3 || ended) return;
    Tap();
    const std::string mark = kMarks[pack - 1];
    // The page stays open and `ended` stays false, so the player can buy another pack and then
    // press Apply.
    StartBuy(kPacks[pack - 1], [mark](bool granted) {
        if (granted) MarkReachedPage(mark);
    });
}

void MessageBuyKeys::ApplyClick() {
    if (ended) return;
    ended = true;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    Show(gameObject(), false);
    // Open stopped the revive offer's timer, so each way out of the page has to release it. Cancel
    // does the same.
    Modules::stopSaveMeTimer = false;
    // The revive is tried only while the run is over, because the state is tested before
    // HandleReborn is called. If it works, just the revive offer is hidden; in the other cases
    // EndRun finishes the run.
    if (Modules::statusGame == StatusGame::over && Modules::HandleReborn()) {
        MessageSaveMe::HideForReset();
    } else {
        EndRun();
    }
    MarkReachedPage("Not_Enough_Keys_Store_Page_Apply_Button");
}

void MessageBuyKeys::CancelClick() {
    if (ended) return;
    ended = true;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    Show(gameObject(), false);
    Modules::stopSaveMeTimer = false;
    EndRun();
    MarkReachedPage("Not_Enough_Keys_Store_Page_Cancel_Button");
}

void MessageBuyKeys::EndRun() {
    // The revive offer goes first, in every case. If the run isn't over there is nothing more to
    // end. Otherwise a bonusFirst of 0 or less leads to the first bonus, and a value above 0 goes
    // straight to the game over.
    MessageSaveMe::HideForReset();
    if (Modules::statusGame != StatusGame::over) return;
    if (Modules::bonusFirst <= 0) Modules::ShowBonusFirst();
    else Modules::HandleGameOver();
}

// ---------------------------------------------------------------- subscription

SubscriptionHandler* SubscriptionHandler::Find() {
    return g_pages.subscription ? g_pages.subscription->GetComponent<SubscriptionHandler>() : nullptr;
}

void SubscriptionHandler::ShowSubscriptionPage(bool show) {
    // The VIP button is hidden whatever `show` says. The plan and the prices are set before the
    // page is switched, so it opens already filled.
    Show(VIPButton, false);
    // Preselects a random plan through the same method a tap uses, so the highlight and
    // SelectedIndex agree from the start.
    OnSubcriptionClicked(random.Range(0, static_cast<int>(subscriptions.empty() ? 3 : subscriptions.size())));
    // In the order of the plan buttons: monthly, weekly, yearly. The numbers don't rise with the
    // order, so a price can't be derived from the position. SelectedProduct has to follow the same
    // order.
    static constexpr int kProducts[3] = {26, 25, 27};
    for (size_t i = 0; i < prices.size() && i < 3; ++i)
        if (auto* p = PluginManager::Instance()) p->SetProductText(kProducts[i], prices[i], ProductTextKind::Subscription);
    Show(SubscriptionPage, show);
}

// Goes through all the plans, which also undoes the previous choice: the selected one is orange at
// full size, the others blue at 0.9.
void SubscriptionHandler::OnSubcriptionClicked(int index) {
    SelectedIndex = index;
    for (size_t i = 0; i < subscriptions.size(); ++i) {
        const bool selected = static_cast<int>(i) == index;
        subscriptions[i]->localScale = zs::Vec3(selected ? 1.0f : 0.9f);
        if (auto* img = subscriptions[i]->GetComponent<zs::UiImage>())
            img->color = selected ? dialog::kOrange : dialog::kBlue;
    }
}

int SubscriptionHandler::SelectedProduct() const {
    // 0 is monthly and 1 weekly; any other index counts as yearly, so there is always a product to
    // buy.
    return SelectedIndex == 0 ? MonthlySubscriptionInappIndex
           : SelectedIndex == 1 ? WeeklySubscriptionInappIndex
                                : YearlySubscriptionInappIndex;
}

void SubscriptionHandler::StartNow() {
    const int product = SelectedProduct();
    ZS_LOG_INFO("subscription: plan %d, product %d", SelectedIndex, product);
    Show(SubscriptionPage, false);
    // StartBuy tests its callback before each call, so null is allowed. Nothing on this page waits
    // for the result, as it is already hidden.
    StartBuy(product, nullptr);
}

void SubscriptionHandler::Cancel() { Show(SubscriptionPage, false); }

// Writes the address to the log and shows it in a toast; no browser is opened from here.
// PrivacyPolicy works the same way.
void SubscriptionHandler::TermsAndConditions() {
    ZS_LOG_INFO("terms and conditions: %s", GameSettings::Get().termsUrl.c_str());
    if (auto* p = PluginManager::Instance()) p->ShowToast(GameSettings::Get().termsUrl);
}
void SubscriptionHandler::PrivacyPolicy() {
    ZS_LOG_INFO("privacy policy: %s", GameSettings::Get().privacyUrl.c_str());
    if (auto* p = PluginManager::Instance()) p->ShowToast(GameSettings::Get().privacyUrl);
}

// ---------------------------------------------------------------- building

namespace {
// Finds the component at the moment of the tap, so the buttons' functions need to keep only the
// root.
template <class T>
T* Comp(zs::GameObject* root) {
    return root->GetComponent<T>();
}

// The menu and the character page get the same three offers, with products 10, 6 and 7.
// `character` changes only which origin flag the page sets and clears. The order of the panels is
// the numbering that Choose and the claim handlers use.
zs::GameObject* BuildUpgradeOffers(zs::GameObject* canvas, const std::string& name, bool character) {
    zs::GameObject* root = PopupRoot(canvas, name);
    auto* c = root->AddComponent<OfferPopups>();
    c->onCharacterPage = character;
    auto close = [root] { if (auto* o = Comp<OfferPopups>(root)) o->Close(); };
    c->panels.push_back(MakePanel(root, "UnlockAllOffer", "All unicorns", "Unlock unicorns 001 to 010 at once", 10,
                                  "UnlockAllBuy", [root] { Comp<OfferPopups>(root)->UnlockAll_Claim_Click(); }, close));
    c->panels.push_back(MakePanel(root, "HeartCrownOffer", "Hearts and crowns", "50 hearts, 50 crowns and 10000 coins",
                                  6, "HeartCrownBuy", [root] { Comp<OfferPopups>(root)->HeartCrown_Claim_Click(); }, close));
    c->panels.push_back(MakePanel(root, "MagicCampanianOffer", "Magic sticks and campanians",
                                  "50 campanians, 50 magic sticks and 10000 coins", 7, "MagicCampanianBuy",
                                  [root] { Comp<OfferPopups>(root)->MagicCampanian_Claim_Click(); }, close));
    return root;
}
} // namespace

OfferPages BuildOfferPages(zs::Engine& e) {
    using namespace dialog;
    OfferPages p;
    zs::GameObject* canvas = ui::Canvas(e, "CanvasOffers", kSortOrder);

    p.menu = BuildUpgradeOffers(canvas, "MenuOfferPopups", false);
    p.character = BuildUpgradeOffers(canvas, "CharacterOfferPopups", true);

    // Results.
    p.results = PopupRoot(canvas, "ResultsOfferPopups");
    {
        zs::GameObject* root = p.results;
        auto* c = root->AddComponent<OfferPopupsNew>();
        auto me = [root] { return Comp<OfferPopupsNew>(root); };
        auto close = [me] { me()->Close(); };
        // ShowPanel and Buy use Keys, Unicorn5 and the page's other panel names as positions in
        // this list, so the panels must be added in the order of those values, with the free
        // hoverboard last.
        c->panels.push_back(MakePanel(root, "Keys25Offer", "25 keys", "A pack of 25 keys", 17, "Keys25Buy",
                                      [me] { me()->Keys25PackBuyBtn(); }, close));
        c->panels.push_back(MakePanel(root, "Unicorn5Offer", "Unicorn 005", "Run with unicorn 005", 18, "Unicorn5Buy",
                                      [me] { me()->Unicorn5PackBuyBtn(); }, close));
        c->panels.push_back(MakePanel(root, "UnlockAllOffer", "All unicorns", "Unlock unicorns 001 to 010 at once", 10,
                                      "UnlockAllBuy", [me] { me()->UnlockAll_Claim_Click(); }, close));
        c->panels.push_back(MakePanel(root, "HeartCrownOffer", "Hearts and crowns", "50 hearts, 50 crowns and 10000 coins",
                                      6, "HeartCrownBuy", [me] { me()->HeartCrown_Claim_Click(); }, close));
        c->panels.push_back(MakePanel(root, "MagicCampanianOffer", "Magic sticks and campanians",
                                      "50 campanians, 50 magic sticks and 10000 coins", 7, "MagicCampanianBuy",
                                      [me] { me()->MagicCampanian_Claim_Click(); }, close));
        // Product -1 makes this the panel without a price. Its close button has a handler of its
        // own, because leaving this offer is recorded while closing the others isn't.
        OfferPanel board = MakePanel(root, "FreeHoverboardPopUp", "Free hoverboard", "Watch a video for a hoverboard",
                                     -1, "FreeHoverboardWatch", [me] { me()->FreeHoverboardWatchClick(); },
                                     [me] { me()->FreeHoverboardCloseClick(); });
        // MakePanel gives each close button the same name; this one is renamed so that it can be
        // told apart when looked up by name.
        if (zs::GameObject* x = board.root->Find("OfferClose")) x->name = "FreeHoverboardClose";
        c->panels.push_back(board);
    }

    // Surprise gift.
    p.surprise = PopupRoot(canvas, "SurpriseOfferPopups");
    {
        zs::GameObject* root = p.surprise;
        auto* s = root->AddComponent<SuprprisePopups>();
        zs::GameObject* box = ui::Panel(root, "Box", {0, 20}, {420, 460}, kBox, 20);
        WordsOf(root)->Add(ui::Text(box, "Title", "", {0, 180}, {400, 60}, 36, kGold), AllLanguages::offerSurprise);
        s->glow = ui::Panel(box, "Glow", {0, 40}, {200, 200}, {1.0f, 0.9f, 0.4f, 0.35f}, 100);
        s->glow->GetComponent<zs::UiImage>()->raycastTarget = false;
        s->giftIcon = ui::Image(box, "GiftIcon", "gift", {0, 40}, {130, 130});
        // The position in this list is the number ClaimClick draws. A new reward needs an entry
        // here, in kWon and in GrantSurprise.
        static const char* const kIcons[6] = {"coin", "campanian", "heart", "crown", "magicStick", "key"};
        for (const char* icon : kIcons) {
            zs::GameObject* o = ui::Image(box, std::string("Reward_") + icon, icon, {0, 40}, {120, 120});
            o->SetActive(false);
            s->rewardIcons.push_back(o);
        }
        s->rewardText = ui::TextOf(ui::Text(box, "RewardText", "", {0, -90}, {380, 50}, 30));
        s->claimBtn = ui::Button(box, "SurpriseClaim", "Claim", {0, -170}, {220, 64}, kGreen,
                                 [root] { Comp<SuprprisePopups>(root)->ClaimClick(); });
        WordsOf(root)->Add(ui::TextOf(s->claimBtn), AllLanguages::rewardClaim);
    }

    // Shop collectables.
    p.shop = PopupRoot(canvas, "ShopOfferPopups");
    {
        zs::GameObject* root = p.shop;
        auto* c = root->AddComponent<ShopPageOfferPopUps>();
        auto me = [root] { return Comp<ShopPageOfferPopUps>(root); };
        auto close = [me] { me()->Close(); };
        c->panels.push_back(MakePanel(root, "HeartsOffer", "50 hearts", "Hearts toward your next scratch card", 13,
                                      "HeartsBuy", [me] { me()->Hearts_Buy_Click(); }, close));
        c->panels.push_back(MakePanel(root, "CrownsOffer", "50 crowns", "Crowns toward your next scratch card", 14,
                                      "CrownsBuy", [me] { me()->Crowns_Buy_Click(); }, close));
        c->panels.push_back(MakePanel(root, "CampaniansOffer", "50 campanians", "Campanians toward your next scratch card",
                                      15, "CampaniansBuy", [me] { me()->Campanians_Buy_Click(); }, close));
        c->panels.push_back(MakePanel(root, "MagicSticksOffer", "50 magic sticks",
                                      "Magic sticks toward your next scratch card", 16, "MagicSticksBuy",
                                      [me] { me()->MagicSticks_Buy_Click(); }, close));
    }

    // Store list.
    p.store = PopupRoot(canvas, "StoreProducts");
    {
        zs::GameObject* root = p.store;
        auto* c = root->AddComponent<ShopPageBuyProducts>();
        zs::GameObject* box = ui::Panel(root, "Box", {0, 0}, {460, 720}, kBox, 20);
        WordsOf(root)->Add(ui::Text(box, "Title", "", {0, 320}, {400, 50}, 36, kGold), AllLanguages::offerStore);
        // The position is what OnBuyClick passes to ShopListProduct, so these names must follow
        // the order of the products there.
        static const char* const kNames[12] = {"10000 coins", "30000 coins", "100000 coins", "50 keys",
                                               "150 keys", "300 keys", "250000 coins", "500 keys",
                                               "Unicorn pack", "Beginner's gift", "2500 coins", "5000 coins"};
        for (int i = 0; i < 12; ++i) {
            // Two columns of six: even positions go left, odd ones right, and the whole-number
            // division i / 2 gives the row. Position 7 lands at x 110 and y 240 - 100 * 3 = -60.
            const float x = i % 2 ? 110.0f : -110.0f, y = 240.0f - 100.0f * static_cast<float>(i / 2);
            char name[24];
            std::snprintf(name, sizeof name, "StoreBuy%d", i);
            zs::GameObject* b = ui::Button(box, name, "", {x, y}, {200, 86}, kBlue,
                                           [root, i] { Comp<ShopPageBuyProducts>(root)->OnBuyClick(i); });
            ui::Text(b, "Name", kNames[i], {0, 16}, {190, 36}, 20);
            // Added in the order of the buttons, as OnEnable fills prices[i] for position i.
            c->prices.push_back(ui::TextOf(ui::Text(b, "Price", "", {0, -18}, {190, 34}, 20, kGold)));
        }
        ui::Button(box, "OfferClose", "X", {200, 330}, {50, 50}, kGrey, [root] { Comp<ShopPageBuyProducts>(root)->CloseClick(); });
    }

    // Not enough keys.
    p.buyKeys = PopupRoot(canvas, "MessageBuyKeys");
    {
        zs::GameObject* root = p.buyKeys;
        auto* c = root->AddComponent<MessageBuyKeys>();
        zs::GameObject* box = ui::Panel(root, "Box", {0, 0}, {440, 560}, kBox, 20);
        WordsOf(root)->Add(ui::Text(box, "Title", "", {0, 230}, {400, 50}, 34, kGold), AllLanguages::offerNotEnoughKeys);
        static const char* const kPacks[3] = {"50 keys", "300 keys", "500 keys"};
        for (int i = 0; i < 3; ++i) {
            zs::GameObject* b = ui::Button(box, "KeyPack" + std::to_string(i + 1), "", {0, 130 - 100.0f * i}, {320, 80},
                                           kBlue, [root, i] { Comp<MessageBuyKeys>(root)->KeyPackClick(i + 1); });
            // stoi reads the leading digits and stops at the space, so "300 keys" gives 300. Only
            // the number is used from the table; the words are made again for each language, in
            // the form that fits the count.
            const int keys = std::stoi(kPacks[i]);
            WordsOf(root)->Add(ui::TextOf(ui::Text(b, "Name", "", {-60, 0}, {160, 40}, 24)), [keys](int language) {
                return Localization::CountText(AllLanguages::rewardItemCount[1][static_cast<size_t>(language)], language, keys);
            });
            c->prices.push_back(ui::TextOf(ui::Text(b, "Price", "", {80, 0}, {140, 40}, 24, kGold)));
        }
        WordsOf(root)->Add(ui::TextOf(ui::Button(box, "BuyKeysApply", " ", {-100, -210}, {170, 64}, kGreen,
                                                 [root] { Comp<MessageBuyKeys>(root)->ApplyClick(); })),
                           AllLanguages::storeBuy);
        WordsOf(root)->Add(ui::TextOf(ui::Button(box, "BuyKeysCancel", " ", {100, -210}, {170, 64}, kGrey,
                                                 [root] { Comp<MessageBuyKeys>(root)->CancelClick(); })),
                           AllLanguages::menuCancel);
    }

    // Subscription.
    p.subscription = PopupRoot(canvas, "SubscriptionPage");
    {
        zs::GameObject* root = p.subscription;
        auto* c = root->AddComponent<SubscriptionHandler>();
        // The page is the object that carries this component, so hiding the page also deactivates
        // the handler. It can still be found through g_pages.
        c->SubscriptionPage = root;
        zs::GameObject* box = ui::Panel(root, "Box", {0, 0}, {460, 640}, kBox, 20);
        ui::Text(box, "Title", "VIP", {0, 280}, {400, 56}, 40, kGold);
        ui::Text(box, "Text", "Unicorns 011, 012 and 013 while you subscribe", {0, 220}, {420, 50}, 22);
        // The position here becomes SelectedIndex and also the place of the price, so the order
        // must match kProducts and SelectedProduct.
        static const char* const kPlans[3] = {"Monthly", "Weekly", "Yearly"};
        for (int i = 0; i < 3; ++i) {
            zs::GameObject* b = ui::Button(box, std::string("Plan") + kPlans[i], "", {0, 120 - 110.0f * i}, {360, 96},
                                           kBlue, [root, i] { Comp<SubscriptionHandler>(root)->OnSubcriptionClicked(i); });
            ui::Text(b, "Name", kPlans[i], {-80, 0}, {160, 40}, 26);
            c->prices.push_back(ui::TextOf(ui::Text(b, "Price", "", {80, 0}, {160, 40}, 24, kGold)));
            c->subscriptions.push_back(b);
        }
        ui::Button(box, "SubscriptionStart", "Start now", {0, -200}, {240, 64}, kGreen,
                   [root] { Comp<SubscriptionHandler>(root)->StartNow(); });
        ui::Button(box, "Terms", "Terms", {-110, -275}, {150, 44}, kGrey,
                   [root] { Comp<SubscriptionHandler>(root)->TermsAndConditions(); }, 20);
        ui::Button(box, "Privacy", "Privacy", {110, -275}, {150, 44}, kGrey,
                   [root] { Comp<SubscriptionHandler>(root)->PrivacyPolicy(); }, 20);
        ui::Button(box, "OfferClose", "X", {200, 290}, {50, 50}, kGrey, [root] { Comp<SubscriptionHandler>(root)->Cancel(); });
    }

    // These five are reached from other code through Modules. The shop and the subscription have
    // their own ways in, ShowPageOffers and Find, which read g_pages. It is assigned last, when
    // every page is complete, so those functions don't work while the pages are being built.
    Modules::offerPopups = p.menu;
    Modules::upgradePageOfferPopups = p.character;
    Modules::resultsPageOfferPopups = p.results;
    Modules::surpriseOfferPopups = p.surprise;
    Modules::mesNotEnoughKey = p.buyKeys;
    g_pages = p;
    return p;
}
