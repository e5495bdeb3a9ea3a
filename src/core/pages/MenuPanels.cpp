/*
 * Fills the menu with its two columns of icon buttons and builds the panels that open over it.
 * Handlers forward to the page component, and the panels and texts it has to reach later are
 * stored in its fields, so the page must outlive these objects. Most words come from language
 * tables: PageWords serves the simple panels, and MenuIconLabels refills the button labels by
 * object name. Renaming a button or one of the "Box", "Body" or "Label" children therefore breaks
 * a lookup here.
 */
#include "core/pages/MenuPanels.h"

#include <string>

#include "core/pages/ExitPage.h"
#include "core/pages/IntroPage.h"
#include "core/pages/MessageDialogs.h"
#include "core/pages/MessageScreens.h"
#include "core/pages/MessageSetting.h"
#include "core/pages/MessageTexts.h"
#include "core/pages/PageMainGame.h"
#include "core/pages/MenuRules.h"
#include "core/pages/PageWords.h"
#include "localization/Counting.h"
#include "core/pages/StackManager.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Ui.h"
#include "util/UiFactory.h"

namespace {
using namespace dialog;

// The label passed in is only the first text; for buttons listed in MenuIconLabels it is replaced
// by the translated one. The child has to keep the name "Label", which is how it is found again.
zs::GameObject* IconButton(zs::GameObject* parent, const std::string& name, const std::string& icon,
                           const std::string& label, zs::Vec2 pos, zs::Color color, std::function<void()> click) {
    zs::GameObject* b = ui::Button(parent, name, "", pos, {70, 52}, color, std::move(click));
    ui::Image(b, "Icon", icon, {0, 7}, {30, 30});
    zs::UiText* t = ui::TextOf(ui::Text(b, "Label", label, {0, -17}, {70, 18}, 13));
    t->outline = true;
    return b;
}

// A full-screen panel with a title, a body text and one button back.
// Title, body (none: the page fills it) and button label come from the language table.
zs::GameObject* SimplePanel(zs::GameObject* parent, const std::string& name, const AllLanguages::Texts& title,
                            const AllLanguages::Texts* body, const std::string& buttonName,
                            const AllLanguages::Texts& buttonLabel, std::function<void()> close,
                            zs::UiText** bodyText = nullptr) {
    zs::GameObject* root = ui::Stretch(parent, name);
    zs::GameObject* box = ShadeAndBox(root, {0, 0}, {420, 460});
    PageWords* words = WordsOf(root);
    words->Add(ui::Text(box, "Title", "", {0, 190}, {380, 50}, 30, kGold), title);
    // Made even when no body words are given, because callers fill it themselves, through bodyText
    // or by finding "Body" in the box.
    zs::UiText* t = ui::TextOf(ui::Text(box, "Body", "", {0, 20}, {380, 260}, 22));
    if (body) words->Add(t, *body);
    if (bodyText) *bodyText = t;
    words->Add(ui::TextOf(ui::Button(box, buttonName, " ", {0, -180}, {200, 60}, kGreen, std::move(close), 24)), buttonLabel);
    // Hidden until its opener shows it. Components that callers add afterwards fill their text in
    // OnEnable, so it is fresh at each showing.
    root->SetActive(false);
    return root;
}

// The achievements the results page reported, kept in the saves.
class AchievementsList : public zs::Component {
public:
    zs::UiText* text = nullptr;
    void OnEnable() override {
        if (!text) return;
        // Read from the store each time the page shows, so results saved since the last visit
        // appear without a notification.
        const std::string saved = zs::Engine::Get().store().GetString("SaveAchievements", "");
        text->text = saved.empty() ? Tr(AllLanguages::pageNoAchievements) : saved;
    }
};
// The small labels under the menu's icon buttons, in the language in use: filled each time
// the menu shows and when the language changes (the buttons are found by name, so the
// reward pages' and the promo codes' buttons, made elsewhere, are labelled too).
class MenuIconLabels : public zs::Component {
public:
    LanguageSubscription languageSubscription;
    // Subscribed once for the life of the component, not on each enabling, so a language picked
    // while the menu is hidden also reaches the labels.
    void Awake() override {
        languageSubscription.Subscribe([this] { Fill(); });
    }
    void OnEnable() override { Fill(); }
    void Start() override { Fill(); } // the buttons other pages add are there by then
    void Fill() {
        struct Label {
            const char* button;
            size_t item; // of menuIconLabel
        };
        // Pairs a button's object name with an entry of the label table. Several buttons may share
        // one: the three free-reward buttons all use 4. The highest index is 11, so the table
        // needs at least 12 entries. A new menu button needs a row here, or it keeps the text it
        // was built with.
        static constexpr Label kLabels[] = {
            {"ButtonSetting", 0}, {"ButtonRanking", 1},  {"ButtonAchievement", 2},   {"ButtonProfile", 3},
            {"ButtonFreeCoins", 4}, {"ButtonFreeKeyVideo", 4}, {"ButtonFreeStuff", 4}, {"ButtonOnline", 5},
            {"ButtonWobblroz", 6}, {"ButtonShareFacebook", 7}, {"FacebookBtn", 8},  {"ButtonMenuSpin", 9},
            {"ButtonMenuGift", 10}, {"ButtonPromoCodes", 11}};
        for (const Label& l : kLabels) {
            // A button that isn't in the menu is skipped, so the table may name buttons of pages
            // that were not built.
            zs::GameObject* b = gameObject()->FindDeep(l.button);
            zs::GameObject* text = b ? b->Find("Label") : nullptr;
            // Buttons made by IconButton carry a "Label" child; for others the "Text" child is
            // tried instead.
            if (!text && b) text = b->Find("Text");
            if (auto* t = text ? text->GetComponent<zs::UiText>() : nullptr) t->text = Tr(AllLanguages::menuIconLabel[l.item]);
        }
    }
};
} // namespace

void BuildMenuPanels(PageMainGame* page, zs::GameObject* menu, zs::GameObject* canvas) {
    // Added before the buttons exist. A fill at this point finds few of them, and the later ones
    // in OnEnable and Start complete the labels.
    menu->AddComponent<MenuIconLabels>();
    // Left column, under the timed gift: settings, rankings, achievements, profile, free
    // coins, free key.
    float y = 20;
    // Each call places a button and moves y down by 54, leaving 2 between buttons 52 high. The six
    // land at 20, -34, -88, -142, -196 and -250, so the order of the calls is the order on screen.
    auto left = [&](const char* name, const char* icon, const char* label, zs::Color c, std::function<void()> f) {
        IconButton(menu, name, icon, label, {-200, y}, c, std::move(f));
        y -= 54;
    };
    left("ButtonSetting", "settings", "Settings", kGrey, [page] { page->ButtonSettingClick(); });
    left("ButtonRanking", "leaderboard", "Ranking", kBlue, [page] { page->ButtonLeaderboardsClick(); });
    left("ButtonAchievement", "trophy", "Trophies", kBlue, [page] { page->ButtonAchievementClick(); });
    left("ButtonProfile", "avatar", "Profile", kBlue, [page] { page->OnProfileBtnClick(); });
    left("ButtonFreeCoins", "coin", "Free", kOrange, [page] { page->ButtonFreeCoinsClick(); });
    left("ButtonFreeKeyVideo", "key", "Free", kOrange, [page] { page->ButtonFreeKeyVideoClick(); });
    // Right column: the offer, find opponents, partner, share, social sign-in; the pages of
    // other parts only when they are in the game.
    // Right column, under the reward buttons.
    y = -80;
    // Shares y with the left column, which is why y is set anew just above. The five buttons land
    // at -80, -134, -188, -242 and -296. Unlike the left helper it returns the button, because the
    // offer button is kept by the page.
    auto right = [&](const char* name, const char* icon, const char* label, zs::Color c, std::function<void()> f) {
        zs::GameObject* b = IconButton(menu, name, icon, label, {200, y}, c, std::move(f));
        y -= 54;
        return b;
    };
    page->menuOfferButton = right("MenuOfferButton", "unicorn", "", kGold, [page] { page->MenuOfferButtonClick(); });
    // The offer button's label serves as its timer text. The button is missing from the
    // MenuIconLabels table on purpose of function: a fill would overwrite the time.
    page->menuOfferTimerText = ui::TextOf(page->menuOfferButton->Find("Label"));
    // The characters and the shop have their buttons beside the language flag; the spin,
    // the gift and the free rewards theirs beside the reward pages.
    right("ButtonOnline", "play", "Online", kBlue, [page] { page->ButtonOnlineClick(); });
    right("ButtonWobblroz", "star", "Partner", kBlue, [page] { page->ButtonWobblrozClick(); });
    right("ButtonShareFacebook", "check", "Share", kBlue, [page] { page->ButtonShareFacebook(); });
    right("FacebookBtn", "avatar", "Sign in", kBlue, [page] { page->FacebookBtnClick(); });

    // The "+n" anchors beside the counters.
    if (zs::GameObject* totals = menu->FindDeep("Totals")) {
        page->parentSkis = totals->Find("Boards");
        page->parentKey = totals->Find("Keys");
        if (zs::GameObject* coins = totals->Find("Coins")) page->textCoinMenu = ui::TextOf(coins->Find("Number"));
    }

    // Panels over the menu.
    zs::GameObject* freeCoins = SimplePanel(canvas, "FreeCoinsPopup", AllLanguages::pageFreeCoins,
                                            &AllLanguages::pageFreeCoinsNote, "FreeCoinsWatch", AllLanguages::rewardWatch,
                                            [page] { page->FreeCoinsPopupWatchClick(); });
    page->mFreeCoinsPopup = freeCoins;
    // Added beside the translated note as a text of its own, so the page can change the reward
    // without touching the words PageWords manages.
    page->mFreeCoinsPopupRewardText =
        ui::TextOf(ui::Text(freeCoins->Find("Box"), "Reward", "", {0, -60}, {300, 60}, 40, kGold));
    ui::Button(freeCoins->Find("Box"), "FreeCoinsClose", "X", {180, 200}, {52, 52}, kOrange,
               [page] { page->FreeCoinsPopupCloseClick(); });

    // No body table is passed because the note contains a number; the words are added just below
    // as a function of the language.
    page->menuOfferPopup = SimplePanel(canvas, "MenuOfferPopup", AllLanguages::pageSpecialOffer, nullptr, "MenuOfferBuy",
                                       AllLanguages::shopButtonBuy, [page] { page->MenuOfferPopupBuyClick(); });
    // Worked out for the given language, since the wording around a count can differ by number and
    // by language. The hours come from menu::kOfferHours, so the text follows the rule when that
    // constant changes.
    WordsOf(page->menuOfferPopup)->Add(ui::TextOf(page->menuOfferPopup->Find("Box")->Find("Body")), [](int language) {
        return Localization::CountText(AllLanguages::pageOfferNote[static_cast<size_t>(language)], language, menu::kOfferHours);
    });
    page->menuOfferPopupCostText =
        ui::TextOf(ui::Text(page->menuOfferPopup->Find("Box"), "Cost", "", {0, -110}, {300, 44}, 28, kGold));
    ui::Button(page->menuOfferPopup->Find("Box"), "MenuOfferClose", "X", {180, 200}, {52, 52}, kOrange,
               [page] { page->MenuOfferPopupCloseClick(); });

    // Uses entry 3 of the icon labels as its title, the same words as under the profile button.
    page->containProfileItem = SimplePanel(canvas, "ContainProfileItem", AllLanguages::menuIconLabel[3], nullptr, "ProfileHome",
                                           AllLanguages::pageHome,
                                           [page] { page->OnProfilePageHomeBtnClick(); });
    zs::UiText* profileText = ui::TextOf(page->containProfileItem->Find("Box")->Find("Body"));
    struct ProfileText : zs::Component {
        zs::UiText* t = nullptr;
        // Rebuilds the text from the current totals at each showing. Each FillField call works on
        // the result of the one before, so the four values end up in one string.
        void OnEnable() override {
            if (!t) return;
            std::string text = Tr(AllLanguages::pageProfileBody);
            // Cast to a whole number so that the score prints without decimals.
            text = Localization::FillField(text, "score", std::to_string(static_cast<long long>(Modules::totalScore)));
            text = Localization::FillField(text, "coins", std::to_string(Modules::totalCoin));
            text = Localization::FillField(text, "keys", std::to_string(Modules::totalKey));
            t->text = Localization::FillField(text, "boards", std::to_string(Modules::totalSkis));
        }
    };
    page->containProfileItem->AddComponent<ProfileText>()->t = profileText;

    page->containWobblroz = SimplePanel(canvas, "ContainWobblroz", AllLanguages::pageFriendsTitle,
                                        &AllLanguages::pageMoreGames, "WobblrozGotIt", AllLanguages::pageGotIt,
                                        [page] { page->Wobblroz_GotIt_Click(); });
    // This panel and the share panel close through StackManager::Back, not a page method, so the
    // code that opens them has to push their entry first.
    page->findOpponentsBox = SimplePanel(canvas, "FindOpponentsBox", AllLanguages::pageOpponentsTitle,
                                         &AllLanguages::pageOpponentsNote, "FindOpponentsClose", AllLanguages::pageOK,
                                         [] { StackManager::Get().Back(); });
    page->shareFBBox = SimplePanel(canvas, "ShareFBBox", AllLanguages::menuButtonShare, &AllLanguages::pageShareNote,
                                   "ShareClose", AllLanguages::pageOK, [] { StackManager::Get().Back(); });
    zs::UiText* achText = nullptr;
    // The handler reads page->containAchievements when clicked, not now: the field is only
    // assigned once SimplePanel returns.
    page->containAchievements = SimplePanel(canvas, "ContainAchievements", AllLanguages::pageAchievements, nullptr,
                                            "AchievementsHome", AllLanguages::pageHome, [page] { page->CloseMenuPanel(page->containAchievements, "Achievements"); },
                                            &achText);
    page->containAchievements->AddComponent<AchievementsList>()->text = achText;

    page->freePromoCodePage = SimplePanel(canvas, "FreePromoCodePage", AllLanguages::pageGiftTitle,
                                          &AllLanguages::pageGiftNote, "FreePromoCodeClaim", AllLanguages::rewardClaim,
                                          [page] { page->ButtonFreePromoCodeClaimBtn(); });

    // A child of the menu, so it is hidden along with it; it starts switched off.
    page->mKeyAnimImage = ui::Image(menu, "KeyAnim", "key", {0, 0}, {120, 120});
    page->mKeyAnimImage->SetActive(false);

    page->exitPage = ExitPage::Build(canvas);
    page->exitPage->sideMenu = menu;
    // The settings open from the menu and over the paused run: above the run's dialogs.
    page->mesSetting = MessageSetting::Build(ui::Canvas(zs::Engine::Get(), "CanvasSettings", kRunDialogSortOrder + 1));
    page->introPage = IntroPage::Build(canvas);
    // Shows the gift page when the intro ends and pushes it on the stack, so the back action can
    // close it. The inner callback removes the entry and then hides the page, and hiding without
    // removing would leave an entry for a closed page.
    page->introPage->onFinished = [page] {
        if (!page->freePromoCodePage) return;
        page->freePromoCodePage->SetActive(true);
        StackManager::Get().Push("FreePromoCode", page->freePromoCodePage, [page] {
            StackManager::Get().Remove("FreePromoCode");
            page->freePromoCodePage->SetActive(false);
        });
    };
}
