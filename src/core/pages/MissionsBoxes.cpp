/*
 * Runs the menu's two offer boxes and the pop-up that shows a granted reward. OfferBox holds the
 * shared flow: StartShowMessage puts the box in its empty state, then shows the accepted text or
 * starts a fetch, whose answer comes back through ShowFetched. The two controllers supply the
 * saved record, the fetch and the reading of their own text format. The box keeps no flag for an
 * accepted offer: the button's label decides whether a tap cancels. BuildMissionsMenu creates the
 * boxes and connects them to the menu's buttons.
 */
#include "core/pages/MissionsBoxes.h"

#include "core/state/Modules.h"
#include "core/pages/PageMainGame.h"
#include "core/pages/PageMissions.h"
#include "core/pages/PageWords.h"
#include "util/DataReader.h"
#include "util/UiFactory.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "missions/MissionsSystem.h"
#include "missions/OfferFetch.h"
#include "platform/PluginManager.h"

using missions::MissionsSystem;

namespace {
const zs::Color kPanel = zs::Color::Hex(0x2b2350, 0.96f);
const zs::Color kGold = zs::Color::Hex(0xffc83d);
// Indexed by reward code. The pop-up's icon list is filled from this table in the same order, so a
// change of order here changes which icon a code shows in both places.
const char* const kRewardIcons[missions::kRewardKinds] = {"coin", "key", "hoverboard", "headStart", "scoreBooster"};

// Read at each use and not kept, so a text set after a language change uses the new language.
size_t Lang() { return static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage)); }

void PlayButton() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

zs::UiText* TextIn(zs::GameObject* parent, const std::string& name, zs::Vec2 pos, zs::Vec2 size, float font,
                   zs::Color color = zs::Color::White()) {
    return ui::Text(parent, name, "", pos, size, font, color)->GetComponent<zs::UiText>();
}
} // namespace

// ================================================================= both boxes

void OfferBox::ShowApply() {
    // The label is state as well as text: LabelIsCancel compares it to decide what the next tap
    // does, so it must only be changed together with the meaning of the button.
    if (textApplyCancel) textApplyCancel->text = AllLanguages::menuApply[Lang()];
    if (imageButApplyCancel) imageButApplyCancel->color = colorApply;
}

void OfferBox::ShowCancel() {
    if (textApplyCancel) textApplyCancel->text = AllLanguages::menuCancel[Lang()];
    if (imageButApplyCancel) imageButApplyCancel->color = colorCancel;
}

void OfferBox::ShowContent() {
    if (textNoContent) textNoContent->gameObject()->SetActive(false);
    if (parentContent) parentContent->SetActive(true);
}

// Used as the starting state before a fetch as well as for an empty result. With the notice up and
// the label on Apply, ButtonApplyCancelClick finds EmptyShown true and closes the box.
void OfferBox::HandleFailLoad() {
    ShowApply();
    if (textNoContent) textNoContent->gameObject()->SetActive(true);
    if (parentContent) parentContent->SetActive(false);
}

bool OfferBox::EmptyShown() const { return textNoContent && textNoContent->gameObject()->activeSelf(); }

// Compares with the cancel word of every language, so a label written before a language change is
// still recognised.
bool OfferBox::LabelIsCancel() const {
    if (!textApplyCancel) return false;
    for (const std::string& t : AllLanguages::menuCancel)
        if (t == textApplyCancel->text) return true;
    return false;
}

// Looks each key up by name in the localization table. A key that isn't found leaves the old text
// and changes only the font. The button's label is written again too, from `accepted`, so the
// switch of language keeps its meaning.
void OfferBox::Texts(const char* title, const char* info, const char* note, const char* none, bool accepted) {
    const size_t lang = Lang();
    auto set = [lang](zs::UiText* t, const char* key, zs::FontSlot slot) {
        if (!t) return;
        for (const auto& k : AllLanguages::keys)
            if (k.name == key && k.texts) t->text = (*k.texts)[lang];
        t->font = slot;
    };
    set(textTitle, title, zs::FontSlot::A);
    set(textInfo, info, zs::FontSlot::B);
    set(textNote, note, zs::FontSlot::B);
    set(textNoContent, none, zs::FontSlot::A);
    if (accepted) ShowCancel();
    else ShowApply();
}

void OfferBox::ButtonCloseClick() {
    // Saved before the test of messageBox, so the accepted record is stored even when there is no
    // box to hide.
    SaveAccepted();
    PlayButton();
    if (!messageBox) return;
    // With an Animator the trigger starts the closing; without one the box is switched off at
    // once.
    if (auto* anim = messageBox->GetComponent<zs::Animator>()) anim->SetTrigger("TriClose");
    else messageBox->SetActive(false);
}

void OfferBox::StartShowMessage(bool updateLanguages) {
    if (updateLanguages) UpdateLanguage();
    // Clears what an earlier opening left. Until the fetch answers, a tap on the button then
    // closes the box instead of taking an old offer.
    HandleFailLoad();
    if (!AcceptedText().empty()) {
        ShowContent();
        SetValueContent(AcceptedText());
        ShowCancel();
        ResumeAccepted();
        return;
    }
    FetchOffer();
}

// May run long after the box was opened, when the fetch answers. For an accepted offer `offered`
// is ignored and the box's own record is shown, so the player sees what was taken and not a newer
// offer.
void OfferBox::ShowFetched(missions::BoxState state, const std::string& offered) {
    switch (state) {
    case missions::BoxState::Empty: HandleFailLoad(); break;
    case missions::BoxState::Offered:
        ShowContent();
        SetValueContent(offered);
        ShowApply();
        break;
    case missions::BoxState::Accepted:
        ShowContent();
        SetValueContent(AcceptedText());
        ShowCancel();
        break;
    }
}

void OfferBox::ButtonApplyCancelClick() {
    PlayButton();
    // Cancel is tested before the empty state. The box is emptied before the fetch starts and not
    // after it, because a fetch that answers at once would otherwise have its new offer hidden
    // again.
    if (LabelIsCancel()) {
        ShowApply();
        CancelOffer();
        HandleFailLoad();
        FetchOffer();
    } else if (EmptyShown()) {
        ButtonCloseClick();
    } else {
        AcceptOffer();
    }
}

// ================================================================= mission of the day

void MissionsController::UpdateLanguage() {
    Texts("menuMissions", "menuTitleMissions", "menuNoteMissions", "menuNoMissions", !Modules::dataMissionsUse.empty());
}

const std::string& MissionsController::AcceptedText() const { return Modules::dataMissionsUse; }

// An accepted mission needs no automatic fetch, so that is switched off before the mission's state
// is reset.
void MissionsController::ResumeAccepted() {
    Modules::autoGetMissions = false;
    Modules::ResetMissions();
}

void MissionsController::GetValueMissions() {
    MissionsSystem* m = MissionsSystem::Instance();
    if (!m) return;
    // The answer can come after the box is gone. The callback therefore holds a handle and looks
    // the component up again, and drops the answer if either is missing. It shows the text that
    // Modules holds at that moment, not the offer passed to it.
    zs::ObjectHandle self = gameObject();
    m->FetchMission([self](missions::BoxState state, const missions::MissionOffer&) {
        zs::GameObject* o = self.Get();
        if (auto* box = o ? o->GetComponent<MissionsController>() : nullptr) box->ShowFetched(state, Modules::dataMissionsNew);
    });
}

void MissionsController::SetValueContent(const std::string& text) {
    // Needs exactly six fields; any other count leaves the old contents. Field 2 is the index of
    // the required item, 3 its count, 4 the reward code and 5 the amount. For example
    // "a;b;1;30;0;500" shows the icon of listMissions[1] with x30, and the coin with x500.
    const auto f = zs::SplitList(text, ';');
    if (f.size() != 6) return;
    const int item = Modules::IntParseFast(f[2]);
    const int reward = Modules::IntParseFast(f[4]);
    if (iconRequire && item >= 0 && item < static_cast<int>(Modules::listMissions.size()))
        iconRequire->icon = Modules::listMissions[static_cast<size_t>(item)].icon;
    if (numRequire) numRequire->text = "x" + f[3];
    // A code outside the table leaves the icon as it was, while the amount is still written.
    if (iconResult && reward >= 0 && reward < missions::kRewardKinds) iconResult->icon = kRewardIcons[reward];
    if (numResult) numResult->text = "x" + f[5];
}

// The label turns to Cancel first, so the next tap drops the mission instead of accepting it
// twice.
void MissionsController::GetNewMissions() {
    ShowCancel();
    missions::AcceptMission();
}

void MissionsController::CancelOffer() { missions::CancelMission(); }

void MissionsController::SaveAccepted() { Modules::SaveDataMissions(); }

// ================================================================= daily challenge

void ChallengeController::UpdateLanguage() {
    Texts("menuChallenge", "menuTitleChallenge", "menuNoteChallenge", "menuNoChallenge",
          !Modules::dataChallengeUse.empty());
}

const std::string& ChallengeController::AcceptedText() const { return Modules::dataChallengeUse; }

void ChallengeController::ResumeAccepted() {
    Modules::autoGetChallenge = false;
    Modules::ResetChallenge();
}

void ChallengeController::GetValueChallenge() {
    MissionsSystem* m = MissionsSystem::Instance();
    if (!m) return;
    // The same handle pattern as in the mission's fetch: an answer for a box that has been
    // destroyed is dropped.
    zs::ObjectHandle self = gameObject();
    m->FetchChallenge([self](missions::BoxState state, const missions::ChallengeOffer&) {
        zs::GameObject* o = self.Get();
        if (auto* box = o ? o->GetComponent<ChallengeController>() : nullptr) box->ShowFetched(state, Modules::dataChallengeNew);
    });
}

void ChallengeController::SetValueContent(const std::string& text) {
    // A challenge has five fields where a mission has six; field 2 is the text to show. The reward
    // icon comes from a full parse against the content's limits, so if that parse fails the text
    // is shown and the icon stays as it was.
    const auto f = zs::SplitList(text, ';');
    if (f.size() != 5) return;
    if (textValueText) textValueText->text = f[2];
    if (iconResult) {
        MissionsSystem* m = MissionsSystem::Instance();
        missions::ChallengeOffer offer;
        std::string reason;
        if (m && missions::ParseChallengeText(text, *m, m->content().limits, offer, reason))
            iconResult->icon = kRewardIcons[offer.reward];
    }
}

void ChallengeController::GetNewChallenge() {
    ShowCancel();
    if (MissionsSystem* m = MissionsSystem::Instance()) missions::AcceptChallenge(m->random());
}

void ChallengeController::CancelOffer() { missions::CancelChallenge(); }

void ChallengeController::SaveAccepted() { Modules::SaveDataChallenge(); }

// ================================================================= reward pop-up

void DailyChallengePopup::Show(int kind, int amount) {
    // Only the granted kind's icon shows (hidden, not only shrunk: an icon's own label
    // would still be drawn).
    value = kind;
    // Both the scale and the active flag are written for each icon, so the same pop-up can be
    // shown again with another kind. Kind 2 leaves only the hoverboard icon on, at scale 1. A kind
    // outside the list shows no icon, only the amount.
    for (size_t i = 0; i < allRewardIcons.size(); ++i) {
        const bool shown = static_cast<int>(i) == kind;
        allRewardIcons[i]->localScale = zs::Vec3(shown ? 1.0f : 0.0f);
        allRewardIcons[i]->SetActive(shown);
    }
    if (rewardText) rewardText->text = "X " + std::to_string(amount);
    gameObject()->SetActive(true);
}

// Gives no reward itself: it lifts the hold, hides the pop-up and records the tap.
void DailyChallengePopup::ClaimClick() {
    // Only the challenge's hold is lifted here: a bonus box's grant leaves the bonus road be.
    if (Modules::statusGame == StatusGame::ChallengeEffect) Modules::statusGame = StatusGame::play;
    gameObject()->SetActive(false);
    if (PluginManager* p = PluginManager::Instance()) p->SetReachedPage("DailyChallenge_Claim_Button");
}

// ================================================================= the menu's challenge button

void PageMainGame::ButtonChallengeClick() {
    PlayButton();
    ChallengeController* box = ChallengeController::Instance();
    if (!box) return;
    // The texts are set before the box is switched on, so it doesn't appear in the previous
    // language.
    box->UpdateLanguage();
    box->messageBox->SetActive(true);
    if (auto* anim = box->messageBox->GetComponent<zs::Animator>()) anim->SetTrigger("TriOpen");
}

// ================================================================= building

namespace {
// Builds what both boxes have in common and hands the content rectangle out through `content`,
// where the caller adds the offer's own icons and texts. The root is inactive before the component
// is added, so the box starts hidden. The shade and the panel take raycasts to keep taps from
// reaching the menu behind them.
template <typename Box>
Box* BuildBox(zs::Engine& e, const std::string& name, zs::GameObject** content) {
    zs::GameObject* canvas = ui::Canvas(e, "Canvas" + name, 25);
    zs::GameObject* root = ui::Stretch(canvas, name);
    root->SetActive(false);
    auto* shade = ui::Stretch(root, "Shade")->AddComponent<zs::UiImage>();
    shade->color = zs::Color::Hex(0x000000, 0.55f);
    shade->raycastTarget = true;
    zs::GameObject* panel = ui::Panel(root, "Box", {0, 20}, {420, 540}, kPanel, 22);
    panel->GetComponent<zs::UiImage>()->raycastTarget = true;
    auto* box = root->AddComponent<Box>();
    box->messageBox = root;
    box->textTitle = TextIn(panel, "TextTitle", {0, 230}, {380, 50}, 34, kGold);
    box->textTitle->outline = true;
    box->textInfo = TextIn(panel, "TextInfo", {0, 180}, {380, 36}, 22);
    box->textNoContent = TextIn(panel, "TextNoContent", {0, 60}, {380, 60}, 28);
    box->parentContent = ui::Rect(panel, "Content", {0, 60}, {380, 140});
    box->textNote = TextIn(panel, "TextNote", {0, -90}, {380, 130}, 17);
    // The buttons keep a plain pointer to the box. They are children of the box's own root, so
    // they don't outlive it in normal use.
    zs::GameObject* button = ui::Button(panel, "ButtonApplyCancel", "", {0, -200}, {200, 60}, box->colorApply,
                                        [box] { box->ButtonApplyCancelClick(); });
    box->imageButApplyCancel = button->GetComponent<zs::UiImage>();
    box->textApplyCancel = ui::TextOf(button);
    // The label has to exist, because without it LabelIsCancel is always false and an accepted
    // offer couldn't be cancelled. One is made here if the button has none.
    if (!box->textApplyCancel) box->textApplyCancel = TextIn(button, "Text", {0, 0}, {190, 50}, 26);
    ui::Button(panel, "ButtonClose", "", {185, 245}, {48, 48}, zs::Color::Hex(0xe8503a), [box] { box->ButtonCloseClick(); });
    ui::Image(panel->FindDeep("ButtonClose"), "Icon", "close", {0, 0}, {28, 28});
    *content = box->parentContent;
    return box;
}
} // namespace

MissionsMenu BuildMissionsMenu(zs::Engine& e, zs::GameObject* menu, zs::GameObject* playUi) {
    MissionsMenu out;
    out.missionsPage = BuildMissionsPage(e, menu);

    zs::GameObject* content = nullptr;
    MissionsController* mb = BuildBox<MissionsController>(e, "MessageMissions", &content);
    mb->iconRequire = ui::Image(content, "IconRequire", "star", {-110, 10}, {80, 80})->GetComponent<zs::UiImage>();
    mb->numRequire = TextIn(content, "NumRequire", {-110, -50}, {120, 36}, 26);
    ui::Image(content, "Arrow", "arrow", {0, 10}, {50, 50}, kGold)->localEulerAngles = zs::Vec3(0, 0, -90);
    mb->iconResult = ui::Image(content, "IconResult", "coin", {110, 10}, {80, 80})->GetComponent<zs::UiImage>();
    mb->numResult = TextIn(content, "NumResult", {110, -50}, {120, 36}, 26, kGold);
    out.missionsBox = mb;

    // This call overwrites `content`, so the mission's icons and counts must already be in place.
    ChallengeController* cb = BuildBox<ChallengeController>(e, "MessageChallenge", &content);
    cb->textValueText = TextIn(content, "TextValue", {0, 20}, {360, 70}, 54, kGold);
    cb->textValueText->outline = true;
    cb->iconResult = ui::Image(content, "IconResult", "gift", {0, -45}, {50, 50})->GetComponent<zs::UiImage>();
    out.challengeBox = cb;

    // The reward pop-up, above the run and the menus.
    zs::GameObject* pc = ui::Canvas(e, "CanvasDailyChallengePopup", 40);
    zs::GameObject* pop = ui::Panel(pc, "DailyChallengePopup", {0, 40}, {340, 300}, kPanel, 22);
    pop->GetComponent<zs::UiImage>()->raycastTarget = true;
    auto* popup = pop->AddComponent<DailyChallengePopup>();
    for (const char* icon : kRewardIcons) popup->allRewardIcons.push_back(ui::Image(pop, icon, icon, {0, 30}, {100, 100}));
    popup->rewardText = TextIn(pop, "RewardText", {0, -55}, {300, 50}, 36, kGold);
    popup->rewardText->outline = true;
    WordsOf(pop)->Add(ui::TextOf(ui::Button(pop, "ButtonChallengeClaim", " ", {0, -115}, {180, 56}, zs::Color::Hex(0x35c46a),
                                            [popup] { popup->ClaimClick(); })),
                      AllLanguages::pageOK);
    pop->SetActive(false);
    Modules::dailyChallengePopup = pop;
    out.popup = popup;

    // In-run panels: the mission's item and count, the word's letters and its caption.
    if (zs::GameObject* pm = Modules::panelMissions) {
        ui::Image(pm, "IconMissions", "star", {-110, 0}, {40, 40});
        zs::GameObject* outer = ui::Rect(pm, "TextMissions", {20, 0}, {200, 44});
        ui::Text(outer, "TextMissions", "0/0", {0, 0}, {200, 44}, 26)->GetComponent<zs::UiText>()->outline = true;
    }
    if (zs::GameObject* pch = Modules::panelChallenge) {
        if (auto* r = pch->GetComponent<zs::UiRect>()) r->size = {360, 50};
        // A light plate: the letters still to collect are dark blue.
        if (auto* img = pch->GetComponent<zs::UiImage>()) img->color = zs::Color::Hex(0xf4f0ff, 0.92f);
        zs::GameObject* c = ui::Rect(pch, "Content", {0, 0}, {360, 50});
        ui::Text(c, "Text", "", {0, 0}, {34, 46}, 34)->GetComponent<zs::UiText>()->outline = true;
        if (playUi) {
            // The caption is a child of the play screen and not of the panel, so hiding the panel
            // doesn't hide it; it has its own active flag and starts off.
            Modules::challengeText = TextIn(playUi, "ChallengeText", {0, 140}, {360, 34}, 22);
            Modules::challengeText->text = AllLanguages::menuTitleChallenge[Lang()];
            Modules::challengeText->outline = true;
            Modules::challengeText->gameObject()->SetActive(false);
        }
    }

    // The menu's plain buttons along its lower edge, clear of the play area.
    if (menu) {
        const zs::Color kButton = zs::Color::Hex(0x2b2350, 0.85f);
        zs::GameObject* page = out.missionsPage;
        // The missions page replaces the menu, which is switched off. The box buttons leave the
        // menu active and open above it.
        zs::GameObject* b = ui::Button(menu, "ButtonMissions", "", {-110, 50}, {70, 44}, kButton, [page, menu] {
            PlayButton();
            menu->SetActive(false);
            page->SetActive(true);
        });
        // Anchored to the middle of the lower edge, so the y of 50 is measured up from the bottom
        // whatever the screen's height.
        b->GetComponent<zs::UiRect>()->anchor = {0.5f, 0.0f};
        ui::Image(b, "Icon", "trophy", {0, 0}, {34, 34});
        b = ui::Button(menu, "ButtonMissionsBox", "", {-30, 50}, {70, 44}, kButton, [mb] {
            PlayButton();
            mb->messageBox->SetActive(true);
            mb->StartShowMessage(true);
        });
        b->GetComponent<zs::UiRect>()->anchor = {0.5f, 0.0f};
        ui::Image(b, "Icon", "star", {0, 0}, {34, 34});
        b = ui::Button(menu, "ButtonChallenge", "", {50, 50}, {70, 44}, kButton,
                       [] { if (PageMainGame* p = PageMainGame::Instance) p->ButtonChallengeClick(); });
        b->GetComponent<zs::UiRect>()->anchor = {0.5f, 0.0f};
        ui::Text(b, "Text", "ABC", {0, 0}, {66, 40}, 20, kGold);
    }
    return out;
}
