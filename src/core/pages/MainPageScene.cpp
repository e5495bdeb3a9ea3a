/*
 * Creates the objects of the main page and ties them together: world root, light, camera, in-run
 * interface, menu and target panel on one canvas. Much of the in-run interface is published
 * through Modules, while the menu and target objects go into the fields of the page component on
 * the run camera. Creation order matters, since later siblings lie over earlier ones, and the page
 * can only be wired once its buttons and texts exist. BuildCharacterModels separately fills the
 * list of hero models.
 */
#include "core/pages/MainPageScene.h"
#include "core/pages/OfferPages.h"
#include "core/pages/CreatePromoCodes.h"

#include <cstdio>
#include <filesystem>

#include "localization/GuideText.h"
#include "core/state/Modules.h"
#include "core/pages/MenuPanels.h"
#include "core/pages/PageConstructHero.h"
#include "core/pages/PageMainGame.h"
#include "core/pages/PageShopItems.h"
#include "util/UiFactory.h"
#include "core/pages/UpdateData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "localization/LanguageSettings.h"
#include "localization/MessageListLanguage.h"
#include "runner/CameraController.h"
#include "runner/CharacterData.h"
#include "runner/HeroBuild.h"
#include "runner/HeroController.h"

namespace {
const zs::Color kPanel = zs::Color::Hex(0x2b2350, 0.85f);
const zs::Color kGold = zs::Color::Hex(0xffc83d);
const zs::Color kPlay = zs::Color::Hex(0x35c46a);

// The main page's own texts in the current language, refreshed when the player picks
// another one (the renderer takes the font of the language).
class MainPageTexts : public zs::Component {
public:
    zs::UiText* tapToPlay = nullptr;
    zs::UiText* tapToContinue = nullptr;
    zs::UiImage* languageFlag = nullptr;
    void OnEnable() override {
        // The token guards against a second subscription when the component is enabled again.
        if (!token_) token_ = Localization::LanguageChanged::Subscribe([this] { Refresh(); });
        // The language may have changed while the component was disabled and not listening, so the
        // texts are brought up to date here as well.
        Refresh();
    }
    void OnDisable() override {
        if (token_) Localization::LanguageChanged::Unsubscribe(token_);
        token_ = 0;
    }
    // OnDisable clears the token, so running it a second time on destruction does nothing.
    void OnDestroy() override { OnDisable(); }
    void Refresh() {
        // The same checked index picks both texts and the flag, so the three agree on one
        // language.
        const size_t lang = static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage));
        if (tapToPlay) tapToPlay->text = AllLanguages::menuTapToPlay[lang];
        if (tapToContinue) tapToContinue->text = AllLanguages::otherTapContinue[lang];
        if (languageFlag) languageFlag->icon = Localization::FlagIconName(static_cast<int>(lang));
    }

private:
    int token_ = 0;
};

// Builds an icon with a number beside it and hands the number's text back through the pointer,
// when one is given. The child names are relied on elsewhere: BuildMenuPanels looks up "Coins" and
// then its "Number".
zs::GameObject* Counter(zs::GameObject* parent, const std::string& name, const std::string& icon, zs::Vec2 pos,
                        zs::UiText** text) {
    zs::GameObject* box = ui::Panel(parent, name, pos, {120, 44}, kPanel, 22);
    ui::Image(box, "Icon", icon, {-38, 0}, {36, 36});
    zs::GameObject* t = ui::Text(box, "Number", "0", {16, 0}, {80, 40}, 24, zs::Color::White(), zs::TextAlign::Left);
    if (text) *text = t->GetComponent<zs::UiText>();
    return box;
}

// Positions count from the anchor, which is the centre of the parent unless given: {0.5, 1} is its
// top edge and {0.5, 0} its bottom edge. A title at y -120 with the top anchor therefore keeps its
// distance from the top on screens of different heights.
zs::UiText* AddText(zs::GameObject* parent, const std::string& name, const std::string& s, zs::Vec2 pos,
                    zs::Vec2 size, float font, zs::Vec2 anchor = {0.5f, 0.5f}) {
    zs::GameObject* o = ui::Text(parent, name, s, pos, size, font);
    o->GetComponent<zs::UiRect>()->anchor = anchor;
    auto* t = o->GetComponent<zs::UiText>();
    t->outline = true;
    return t;
}
} // namespace

// Call this before code that uses the Modules references bound here. The buttons that need the
// page are created without a click handler and get one near the end, because the page component is
// made after them.
MainPageScene BuildMainPageScene(zs::Engine& e) {
    MainPageScene s;
    s.world = e.CreateObject("ContainMainGame");
    Modules::containMainGame = s.world;

    zs::GameObject* light = e.CreateObject("Light");
    light->AddComponent<zs::Light>();

    s.cameraRig = e.CreateObject("CameraRig");
    s.mainCamera = CameraController::CreateMainCamera(e, s.cameraRig, CameraTuning::Load(CameraTuning::DefaultPath()));

    // --- the page's interface
    s.canvas = ui::Canvas(e, "CanvasMainGame", 0);
    zs::GameObject* canvas = s.canvas;

    // In-run interface first: its touch area lies under every button drawn after it.
    zs::GameObject* play = ui::Stretch(canvas, "ContainUIPlay");
    s.touchArea = ui::TouchArea(play, "TouchArea");
    zs::GameObject* top = ui::Rect(play, "TopBar", {0, -40}, {480, 80}, {0.5f, 1.0f});
    zs::GameObject* pause = ui::Button(top, "ButtonPause", "", {-200, 0}, {56, 56}, kPanel, nullptr);
    ui::Image(pause, "Icon", "pause", {0, 0}, {36, 36});
    // These texts are shared through Modules, so run code can update them without holding the page
    // or the scene struct.
    Modules::textScorePlay = AddText(top, "TextScore", "0000000", {150, 12}, {170, 40}, 30);
    Modules::textCoinPlay = AddText(top, "TextCoin", "0", {150, -24}, {170, 28}, 24);
    ui::Image(top, "IconCoin", "coin", {70, -22}, {26, 26});
    Modules::textXPointPlay = AddText(top, "TextXPoint", "x1", {40, 12}, {70, 36}, 26);
    Modules::containMesItems = ui::Rect(play, "ContainMesItems", {-170, 120}, {120, 300});
    Modules::containButtonBuy = ui::Rect(play, "ContainButtonBuy", {190, -300}, {90, 300});
    Modules::containEffectAddPoint = ui::Rect(play, "ContainEffectAddPoint", {0, 200}, {300, 60});
    Modules::panelHighScoreNow = ui::Panel(play, "PanelHighScoreNow", {0, 250}, {260, 50}, kPanel, 20);
    // The score to beat: the opponent's avatar and name, and the points still missing.
    ui::Image(Modules::panelHighScoreNow, "Avatar", Modules::iconAvatarNull, {-105, 0}, {40, 40});
    AddText(Modules::panelHighScoreNow, "TextHighScore", "", {20, 11}, {200, 24}, 18);
    Modules::textHighScore = AddText(Modules::panelHighScoreNow, "Text", "", {20, -12}, {200, 24}, 20);
    // The panels for high score, guide, missions and challenge are created hidden; showing them is
    // left to other code.
    Modules::panelHighScoreNow->SetActive(false);
    Modules::panelGameGuide = ui::Rect(play, "PanelGameGuide", {0, -120}, {300, 200});
    AddText(Modules::panelGameGuide, "TextGuide", Localization::GuideText(0, Modules::indexLanguage), {0, 60}, {300, 50}, 34);
    ui::Image(Modules::panelGameGuide, "ArrowGuide", "arrow", {0, -20}, {90, 90}, kGold);
    ui::Image(Modules::panelGameGuide, "IconItemBuy", "headStart", {0, -90}, {50, 50});
    AddText(Modules::panelGameGuide, "TextKeyHint", "", {0, -135}, {280, 32}, 24);
    Modules::panelGameGuide->SetActive(false);
    Modules::panelMissions = ui::Panel(play, "PanelMissions", {0, 160}, {300, 50}, kPanel, 20);
    Modules::panelMissions->SetActive(false);
    Modules::panelChallenge = ui::Panel(play, "PanelChallenge", {0, 100}, {300, 50}, kPanel, 20);
    Modules::panelChallenge->SetActive(false);

    // Menu panel.
    zs::GameObject* menu = ui::Stretch(canvas, "ContainUIMenu");
    // An invisible button, 480 by 560, that spans y -320 to 240 around the menu's centre. It is
    // the menu's first child, so the buttons added later lie over it and take their own taps;
    // moved further down, it would cover them.
    zs::GameObject* playArea = ui::Button(menu, "PlayArea", "", {0, -40}, {480, 560}, zs::Color::Clear(), nullptr);
    s.playArea = playArea;
    AddText(menu, "TextTitle", "Zanthor Squad Run", {0, -120}, {460, 70}, 44, {0.5f, 1.0f})->color = kGold;
    zs::UiText* tapToPlay = AddText(menu, "TextTapToPlay", "", {0, 120}, {320, 50}, 34, {0.5f, 0.0f}); // between the button columns
    // The language list, opened from the flag in the lower corner.
    MessageListLanguage* languages = BuildLanguageListPage(canvas);
    // The list is built before this button because the handler captures its pointer. The list is a
    // child of the canvas and not of the menu, so it lies over the menu.
    zs::GameObject* flag = ui::Button(menu, "ButtonLanguage", "", {-190, 50}, {64, 44}, kPanel, [languages] {
        Modules::PlayAudioClipFree(Modules::audioButton, false);
        languages->gameObject()->SetActive(true);
        languages->StartShowMessage();
    });
    flag->GetComponent<zs::UiRect>()->anchor = {0.5f, 0.0f};
    // Characters and shop: plain buttons in the other lower corner.
    auto openPage = [](bool shop) {
        // One handler serves both pages, and the flag decides which state is set, which root is
        // shown and which page is started. It captures nothing, so each button can keep its own
        // copy.
        Modules::PlayAudioClipFree(Modules::audioButton, false);
        if (shop) {
            Modules::shopPagePlacement = ShopPagePlacement::Menu;
            Modules::shopPageOpenedCount += 1;
        } else {
            Modules::inUpgradePage = true;
            Modules::upgradePageOpenedCount += 1;
        }
        // The roots are read at the time of the click and not while building, so the two pages may
        // be created after the menu.
        zs::GameObject* root = shop ? Modules::containShopItem : Modules::containHeroConstruct;
        if (!root) return;
        // The world is hidden while a full page is open.
        if (Modules::containMainGame) Modules::containMainGame->SetActive(false);
        root->SetActive(true);
        if (shop) {
            // The root is activated first, and then the page on it is found and started.
            if (auto* page = PageShopItems::Find()) page->CallStart();
        } else if (auto* page = PageConstructHero::Find()) {
            page->CallStart();
        }
        ShowPageOffers(shop);
    };
    zs::GameObject* heroes = ui::Button(menu, "ButtonCharacters", "", {120, 50}, {64, 44}, kPanel, [openPage] { openPage(false); });
    heroes->GetComponent<zs::UiRect>()->anchor = {0.5f, 0.0f};
    ui::Image(heroes, "Icon", "heroes", {0, 0}, {36, 36});
    zs::GameObject* shop = ui::Button(menu, "ButtonShop", "", {190, 50}, {64, 44}, kPanel, [openPage] { openPage(true); });
    // The promo codes the scratch cards filed.
    ui::Button(menu, "ButtonPromoCodes", "Codes", {50, 50}, {64, 44}, kPanel, [] {
        Modules::PlayAudioClipFree(Modules::audioButton, false);
        if (auto* list = CreatePromoCodes::Find()) list->gameObject()->SetActive(true);
    }, 16);
    shop->GetComponent<zs::UiRect>()->anchor = {0.5f, 0.0f};
    ui::Image(shop, "Icon", "shop", {0, 0}, {36, 36});
    // Left without an icon here; MainPageTexts::Refresh sets the flag of the current language.
    zs::UiImage* flagIcon = ui::Image(flag, "Flag", "", {0, 0}, {48, 32})->GetComponent<zs::UiImage>();
    zs::GameObject* totals = ui::Rect(menu, "Totals", {0, -40}, {480, 50}, {0.5f, 1.0f});
    zs::UiText* coins = nullptr;
    // Keys and boards carry a "+" that reaches 88 to the right of their centre; the row keeps
    // 10 between groups and stays inside the narrowest (portrait) width.
    Counter(totals, "Coins", "coin", {-170, 0}, &coins);
    zs::UiText* keys = nullptr;
    // With boxes 120 wide, coins end at -110 and keys start at -100. Keys reach 48 with their "+"
    // (-40 + 88) and boards start at 58, so each gap is 10. Boards end at 206, inside the half
    // width of 240. Moving one group means checking these sums again.
    Counter(totals, "Keys", "key", {-40, 0}, &keys);
    zs::UiText* boards = nullptr;
    Counter(totals, "Boards", "hoverboard", {118, 0}, &boards);
    zs::GameObject* best = ui::Rect(menu, "Best", {0, -190}, {300, 40}, {0.5f, 1.0f});
    AddText(best, "TextBest", "", {0, 0}, {300, 40}, 24);

    // Target panel: the collectable targets, dismissed by a tap or after 3 s.
    zs::GameObject* target = ui::Stretch(canvas, "ContainUITarget");
    // Panel and hint start away from their resting place: the hint spans x 300 to 700, beyond the
    // 240 at the right edge of the 480-wide layout. Nothing here moves them in; the page gets both
    // pointers below.
    zs::GameObject* targetBG = ui::Button(target, "TargetBG", "", {0, 1000}, {420, 360}, kPanel, nullptr);
    zs::GameObject* tap = ui::Text(target, "TapToContinue", "", {500, -300}, {400, 40}, 26);
    tap->GetComponent<zs::UiText>()->outline = true;
    auto* texts = canvas->AddComponent<MainPageTexts>();
    texts->tapToPlay = tapToPlay;
    texts->tapToContinue = tap->GetComponent<zs::UiText>();
    texts->languageFlag = flagIcon;
    // Called by hand because the fields are set after AddComponent: a refresh that ran on enabling
    // would have found them null and skipped them.
    texts->Refresh();
    // The order is a contract: the page's collected and header fields are bound by index below, so
    // 0 must stay hearts and 4 carrots. A reordered list would show counts beside the wrong icon.
    const char* icons[5] = {"hearts", "campanians", "crown", "magicStick", "carrots"};
    zs::UiText* collected[5] = {};
    zs::UiText* headers[5] = {};
    for (int i = 0; i < 5; ++i) {
        // Rows are 62 apart from the top: 120, 58, -4, -66, -128. The last 48-high icon ends at
        // -152, inside the panel's lower edge at -180; a sixth row at -190 would not fit.
        const float y = 120.0f - i * 62.0f;
        ui::Image(targetBG, std::string("Icon") + icons[i], icons[i], {-150, y}, {48, 48});
        collected[i] = AddText(targetBG, std::string("Collected") + icons[i], "0 / 0", {0, y}, {200, 44}, 26);
        headers[i] = AddText(targetBG, std::string("Target") + icons[i], "0", {150, y}, {80, 44}, 26);
    }
    target->SetActive(false);

    // --- the page component sits on the run camera
    auto* page = s.mainCamera->AddComponent<PageMainGame>();
    s.page = page;
    page->containUIMenu = menu;
    page->containUIPlay = play;
    page->containUITarget = target;
    page->buttonPause = pause;
    page->targetBG = targetBG;
    page->targetBGButton = targetBG->GetComponent<zs::UiButton>();
    page->targetTapTocontinue = tap;
    page->targetHeartText = collected[0];
    page->targetCampaniansText = collected[1];
    page->targetCrownText = collected[2];
    page->targetMagicStickText = collected[3];
    page->targetCarrotsText = collected[4];
    page->targetHeaderHeartText = headers[0];
    page->targetHeaderCampaniansText = headers[1];
    page->targetHeaderCrownText = headers[2];
    page->targetHeaderMagicStickText = headers[3];
    page->targetHeaderCarrotsText = headers[4];
    page->textTotalKeys = keys;
    page->textTotalSkis = boards;
    page->parentCam = s.cameraRig;
    // Coins and keys get an UpdateData component of their kind. The boards number gets none and is
    // handed to the page as textTotalSkis.
    coins->gameObject()->AddComponent<UpdateData>()->kind = UpdateData::Kind::Coins;
    keys->gameObject()->AddComponent<UpdateData>()->kind = UpdateData::Kind::Keys;

    // These handlers capture the page pointer, so they can only be added now that the component
    // exists.
    page->targetBGButton->AddListener([page] { page->ButtonGoClick(); });
    playArea->GetComponent<zs::UiButton>()->AddListener([page] { page->ClickPlayGame(true); });
    pause->GetComponent<zs::UiButton>()->AddListener([page] { page->ButtonPauseGameClick(); });
    // Needs the "Totals" row to be in the menu already, because it finds the counters there by
    // name.
    BuildMenuPanels(page, menu, canvas);
    // Comes last, so the page is set up with its fields, panels and click handlers in place.
    page->SetupPage(s.touchArea->GetComponent<zs::UiTouchArea>());
    return s;
}

// The returned count can be below 13, since characters without a data file or without a model are
// skipped.
int BuildCharacterModels(zs::Engine& e) {
    zs::GameObject* holder = e.CreateObject("ListHeroUse");
    // The holder is switched off before heroes are put under it, so the models don't appear in the
    // scene.
    holder->SetActive(false);
    // Cleared first, so a second call doesn't list models twice.
    Modules::listHeroUse.clear();
    // Every shipped character; one that fails to load is left out with a log line.
    for (int i = 1; i <= 13; ++i) {
        char code[8];
        // Pads the number to three digits: 1 gives "001" and 13 gives "013", which is also the
        // name of the data file.
        std::snprintf(code, sizeof code, "%03d", i);
        if (!std::filesystem::exists(CharacterDataDir() + "/" + code + ".txt")) continue;
        CharacterData data = LoadCharacter(code);
        // Only models that were made are added, so a position in the list is not the character
        // number. If 005 is left out, 006 sits at index 4 and not 5; look a hero up by its data
        // and not by its number.
        if (HeroController* h = CreateHero(e, data, holder)) Modules::listHeroUse.push_back(h->gameObject());
    }
    return static_cast<int>(Modules::listHeroUse.size());
}
