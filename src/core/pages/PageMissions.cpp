/*
 * Draws the missions page and the mid-run toast from the mission list held by MissionsSystem, and
 * hands taps back to that list. A row stands for one mission kind for good; the page shows the
 * active kinds and stacks them from the top. After a tap the list decides first, and the rows, bar
 * and pop-up are then read from it again, so the widgets hold no rules of their own. The toast
 * takes finished missions from the list's queue one at a time, sliding in, waiting and sliding out
 * before the next.
 */
#include "core/pages/PageMissions.h"

#include "core/state/Modules.h"
#include "util/UiFactory.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "missions/MissionsSystem.h"
#include "persistence/GameData.h"
#include "platform/SDKManager.h"

using missions::MissionsSystem;
using missions::RowLook;

namespace {
const zs::Color kPanel = zs::Color::Hex(0x2b2350, 0.92f);
const zs::Color kRow = zs::Color::Hex(0x3b3270, 0.95f);
const zs::Color kGold = zs::Color::Hex(0xffc83d);
const zs::Color kGreen = zs::Color::Hex(0x35c46a);
const zs::Color kVideo = zs::Color::Hex(0x3f8cff);
const zs::Color kGrey = zs::Color::Hex(0x6b6688);

// Creates the text object empty and returns its text component, which the rows keep so they can
// refill it later.
zs::UiText* TextIn(zs::GameObject* parent, const std::string& name, zs::Vec2 pos, zs::Vec2 size, float font,
                   zs::Color color = zs::Color::White(), zs::TextAlign align = zs::TextAlign::Center) {
    return ui::Text(parent, name, "", pos, size, font, color, align)->GetComponent<zs::UiText>();
}
} // namespace

// ================================================================= a row

void MissionData::SetTextDescription() {
    MissionsSystem* m = MissionsSystem::Instance();
    if (!m) return;
    const GameData& g = m->list().record();
    // The record's arrays are parallel and indexed by kind, so this one index serves reward,
    // target, progress and type.
    const size_t k = static_cast<size_t>(mCurrentMissions);
    const std::string reward = std::to_string(g.MissionsRewards[k]);
    if (mTextLockedReward) mTextLockedReward->text = reward;
    if (mTextClaimReward) mTextClaimReward->text = reward;
    // An achieved single-run mission has lost its run's count: it shows the target reached.
    const int progress = g.MissionAchievedStatus[k] >= 1 ? g.MissionsTargets[k]
                                                         : std::min(g.MissionsCollectingData[k], g.MissionsTargets[k]);
    // With a target of 50, a count of 37 shows 37 and a count of 63 shows 50. An achieved mission
    // shows 50 even if its count is back at 0.
    if (mTextTargetCollected) mTextTargetCollected->text = std::to_string(progress);
    if (mTextTarget) mTextTarget->text = " / " + std::to_string(g.MissionsTargets[k]);
    if (mTextDescription)
        mTextDescription->text = missions::Description(m->Kind(mCurrentMissions), mCurrentMissions, g.MissionsTargets[k],
                                                     g.MissionsType[k] == 1, Modules::indexLanguage);
    if (icon) icon->icon = m->Kind(mCurrentMissions).icon;
}

void MissionData::CheckButtonStatus() {
    // Everything is hidden first and the switch then shows what the look needs, so nothing of the
    // previous look remains. With no missions system the row is left without a button.
    for (zs::GameObject* o : {mLocked, mClaim, mSkip, mClaimMask, mCompletedStamp})
        if (o) o->SetActive(false);
    MissionsSystem* m = MissionsSystem::Instance();
    if (!m) return;
    const RowLook look = m->list().CheckButtonStatus(mCurrentMissions);
    auto show = [](zs::GameObject* o) { if (o) o->SetActive(true); };
    switch (look) {
    case RowLook::Claimed:
        show(mClaim);
        show(mCompletedStamp);
        // The stamp says it is paid: the button no longer answers.
        if (auto* b = ui::ButtonOf(mClaim)) b->interactable = false;
        break;
    case RowLook::Claim:
        show(mClaim);
        show(mClaimMask);
        // Has to be switched back on, because the same button object may have been disabled while
        // the row had the Claimed look.
        if (auto* b = ui::ButtonOf(mClaim)) b->interactable = true;
        break;
    case RowLook::Skip: show(mSkip); break;
    case RowLook::Locked: show(mLocked); break;
    case RowLook::Hidden: break;
    }
}

void MissionData::ButtonClaimClick() {
    MissionsSystem* m = MissionsSystem::Instance();
    if (!m) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // The list may refuse the claim; then nothing has changed and the page is not redrawn.
    if (!m->list().ButtonClaimClick(mCurrentMissions)) return;
    if (MissionsControllerUG* page = MissionsControllerUG::Instance()) {
        // The whole page is refreshed, not just this row: a claim can affect which kinds are
        // active, the bar and the pending pop-up.
        page->ShowMissions();
        page->CheckBarFill();
        page->CheckReward();
    }
}

void MissionData::ButtonSkipClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    Modules::MissionData = gameObject();
    SDKManager* sdk = SDKManager::Instance();
    if (!sdk) return; // no facade: no video, nothing granted
    // The video ends later, when the row may already be destroyed. The handle is looked up again
    // in the callback, and a missing object or component means that nothing is done.
    zs::ObjectHandle self = gameObject();
    sdk->ShowReward("SkipMissions", [self] {
        if (zs::GameObject* o = self.Get())
            if (auto* row = o->GetComponent<MissionData>()) row->SkipMissionSuccess();
    });
}

void MissionData::SkipMissionSuccess() {
    MissionsSystem* m = MissionsSystem::Instance();
    // The list decides whether the skip counts. Only this row is redrawn, as the skip handler
    // touches neither the bar nor the pop-up.
    if (!m || !m->list().SkipMissionSuccess(mCurrentMissions)) return;
    SetTextDescription();
    CheckButtonStatus();
}

// ================================================================= the page

void MissionsControllerUG::Awake() { instance_ = this; }
void MissionsControllerUG::OnDestroy() {
    // The test keeps a page that is destroyed late from clearing the pointer of a newer one.
    if (instance_ == this) instance_ = nullptr;
}

void MissionsControllerUG::OnEnable() {
    // CheckMissions lets the list bring itself up to date and redraws the rows; the bar and the
    // pop-up are read after that.
    CheckMissions();
    CheckBarFill();
    CheckReward();
}

void MissionsControllerUG::CheckMissions() {
    if (MissionsSystem* m = MissionsSystem::Instance()) m->list().CheckMissions();
    ShowMissions();
}

void MissionsControllerUG::ShowMissions() {
    MissionsSystem* m = MissionsSystem::Instance();
    int shown = 0;
    for (MissionData* row : mAllMissions) {
        // Without a missions system no kind is active, so all rows are hidden.
        const bool active = m && m->list().IsActive(row->mCurrentMissions);
        row->gameObject()->SetActive(active);
        if (!active) continue;
        row->currentMissionIndex = shown;
        // Rows are 130 apart from the top: the first three lie at 190, 60 and -70. Since rows are
        // 118 high, a gap of 12 remains. Counting shown rows instead of kinds leaves no holes for
        // inactive ones.
        if (auto* r = row->gameObject()->GetComponent<zs::UiRect>()) r->anchoredPosition = {0, 190.0f - shown * 130.0f};
        ++shown;
        row->SetTextDescription();
        row->CheckButtonStatus();
    }
}

void MissionsControllerUG::CheckBarFill() {
    MissionsSystem* m = MissionsSystem::Instance();
    if (!m) return;
    mValue = static_cast<float>(m->list().BarValue());
    if (mProgressBar) mProgressBar->fillAmount = m->list().BarFill();
    // With 12 claims and a bar size of 30 the text reads "12 / 30".
    if (mTextBar) mTextBar->text = std::to_string(m->list().BarValue()) + " / " + std::to_string(missions::kBarSize);
}

void MissionsControllerUG::CheckReward() {
    MissionsSystem* m = MissionsSystem::Instance();
    // The pending state lives in the list, so a pop-up left unclaimed is shown again when the page
    // is next enabled.
    if (mRewardPopUp) mRewardPopUp->SetActive(m && m->list().RewardPopUpPending());
}

void MissionsControllerUG::RewardPopUpClaimClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (MissionsSystem* m = MissionsSystem::Instance()) m->list().RewardPopUpClaimClick();
    // Hidden directly, without asking the list again; a reward still pending would appear at the
    // next CheckReward.
    if (mRewardPopUp) mRewardPopUp->SetActive(false);
}

void MissionsControllerUG::ButtonResetMissionclick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (MissionsSystem* m = MissionsSystem::Instance()) m->list().ButtonResetMissionclick();
    ShowMissions();
}

void MissionsControllerUG::ButtonCloseClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // The page is only hidden, not destroyed. Its rows stay built, and OnEnable refreshes them at
    // the next showing.
    gameObject()->SetActive(false);
    if (menu) menu->SetActive(true);
}

// ================================================================= the toast

void MissionCompleteToast::Slide(float y, zs::Ease ease, std::function<void()> done) {
    zs::TweenOptions o;
    o.ease = ease;
    o.onComplete = std::move(done);
    zs::ObjectHandle h = gameObject();
    auto* rect = gameObject()->GetComponent<zs::UiRect>();
    engine().tweens().Value(rect->anchoredPosition.y, y, 0.5f, [h](float v) {
        if (zs::GameObject* g = h.Get())
            if (auto* r = g->GetComponent<zs::UiRect>()) r->anchoredPosition.y = v;
    }, o);
}

void MissionCompleteToast::ShowMissionCompletedToast() {
    MissionsSystem* m = MissionsSystem::Instance();
    // While a toast is on its way the queue is left alone, so the waiting mission is not lost:
    // ResetToast picks it up afterwards.
    if (showing_ || !m || !m->list().HasQueuedToast()) return;
    showing_ = true;
    gameObject()->SetActive(true);
    SetMissionText(m->list().PopQueuedToast());
    Slide(kShownY, zs::Ease::OutBack, nullptr);
    // The three seconds include the half-second slide in, so the toast rests for about 2.5 seconds
    // and is gone after about 3.5. The name is resolved in Call.
    Invoke("CloseToast", 3.0f);
}

void MissionCompleteToast::SetMissionText(int kind) {
    MissionsSystem* m = MissionsSystem::Instance();
    // A negative kind must stop here: converted to size_t it would become a huge index. The
    // previous text then stays.
    if (!m || !mTextCurrentMission || kind < 0) return;
    // Writes into the label's existing string instead of building a new one, which uses the room
    // reserved in BuildMissionToast.
    missions::ToastTextInto(m->Kind(kind), kind, m->list().record().MissionsTargets[static_cast<size_t>(kind)],
                            Modules::indexLanguage, mTextCurrentMission->text);
}

// ResetToast runs as the slide's completion, so the toast is off its shown place before it is
// refilled or switched off.
void MissionCompleteToast::CloseToast() { Slide(kHiddenY, zs::Ease::InBack, [this] { ResetToast(); }); }

void MissionCompleteToast::ResetToast() {
    // Cleared first, because ShowMissionCompletedToast returns at once while it is set and a
    // queued mission would not follow.
    showing_ = false;
    MissionsSystem* m = MissionsSystem::Instance();
    if (m && m->list().HasQueuedToast()) ShowMissionCompletedToast();
    else gameObject()->SetActive(false);
}

// Answers the name scheduled by ShowMissionCompletedToast. The string must stay equal to the one
// given to Invoke, or the toast would not be closed.
bool MissionCompleteToast::Call(std::string_view method) {
    if (method == "CloseToast") {
        CloseToast();
        return true;
    }
    return false;
}

// ================================================================= building

zs::GameObject* BuildMissionsPage(zs::Engine& e, zs::GameObject* menu) {
    zs::GameObject* canvas = ui::Canvas(e, "CanvasMissions", 20);
    zs::GameObject* root = ui::Stretch(canvas, "ContainMissions");
    root->SetActive(false); // shown by the menu's missions button
    auto* bg = ui::Stretch(root, "Background")->AddComponent<zs::UiImage>();
    bg->color = zs::Color::Hex(0x1a1538, 0.97f);
    // The backdrop takes the taps that miss a button, so they do not fall through to what lies
    // behind the page.
    bg->raycastTarget = true;
    ui::Text(root, "TextTitle", "任务", {0, 330}, {400, 60}, 40, kGold)->GetComponent<zs::UiText>()->outline = true;
    auto* page = root->AddComponent<MissionsControllerUG>();
    page->menu = menu;
    zs::GameObject* rows = ui::Rect(root, "Rows", {0, 20}, {460, 420});
    // One row is built for every kind, all at the same place; ShowMissions later picks the active
    // ones and positions them.
    for (int k = 0; k < missions::kKinds; ++k) {
        zs::GameObject* r = ui::Panel(rows, "Mission" + std::to_string(k), {0, 0}, {450, 118}, kRow, 16);
        auto* row = r->AddComponent<MissionData>();
        // Set in loop order, so a row's place in mAllMissions equals its kind.
        row->mCurrentMissions = k;
        row->icon = ui::Image(r, "Icon", "star", {-185, 10}, {56, 56})->GetComponent<zs::UiImage>();
        row->mTextDescription = TextIn(r, "TextDescription", {-20, 22}, {260, 60}, 22, zs::Color::White(),
                                       zs::TextAlign::Left);
        // The count is aligned right and the target beside it left, so the two labels read as one,
        // for example "37 / 50".
        row->mTextTargetCollected = TextIn(r, "TextTargetCollected", {-90, -30}, {110, 34}, 22, kGold,
                                           zs::TextAlign::Right);
        row->mTextTarget = TextIn(r, "TextTarget", {15, -30}, {110, 34}, 22, zs::Color::White(), zs::TextAlign::Left);
        // The lock, claim, skip and stamp parts share the spot at x 160, which is why
        // CheckButtonStatus hides them all before showing a look.
        row->mLocked = ui::Panel(r, "Locked", {160, 0}, {104, 84}, kGrey, 14);
        ui::Image(row->mLocked, "Lock", "lock", {0, 14}, {34, 34});
        row->mTextLockedReward = TextIn(row->mLocked, "TextReward", {0, -24}, {100, 30}, 20);
        // Larger than the claim button by 12 in both directions, so a rim of 6 shows on each side
        // of it.
        row->mClaimMask = ui::Panel(r, "ClaimMask", {160, 0}, {116, 96}, zs::Color::Hex(0xfff27a, 0.55f), 18);
        // The lambda keeps a plain row pointer; the button is a child of that row's object.
        row->mClaim = ui::Button(r, "ButtonClaimMission", "", {160, 0}, {104, 84}, kGreen,
                                 [row] { row->ButtonClaimClick(); });
        ui::Image(row->mClaim, "Coin", "coin", {-26, 0}, {30, 30});
        row->mTextClaimReward = TextIn(row->mClaim, "TextReward", {16, 0}, {70, 30}, 22);
        row->mCompletedStamp = ui::Image(r, "CompletedStamp", "check", {160, 0}, {70, 70}, kGold);
        row->mSkip = ui::Button(r, "ButtonSkipMission", "", {160, 0}, {104, 84}, kVideo, [row] { row->ButtonSkipClick(); });
        ui::Image(row->mSkip, "Video", "video", {0, 12}, {40, 32});
        ui::Text(row->mSkip, "TextSkip", "跳过", {0, -24}, {100, 28}, 20);
        page->mAllMissions.push_back(row);
    }
    // The bar of claims: full every 30, paying 1000 coins.
    zs::GameObject* bar = ui::Panel(root, "Bar", {0, -250}, {400, 36}, kPanel, 18);
    zs::GameObject* fill = ui::Panel(bar, "Fill", {0, 0}, {396, 32}, kGold, 16);
    page->mProgressBar = fill->GetComponent<zs::UiImage>();
    // Horizontal filling lets CheckBarFill show progress through fillAmount alone, without
    // resizing the image.
    page->mProgressBar->fill = zs::FillMethod::Horizontal;
    page->mTextBar = TextIn(bar, "TextBar", {0, 0}, {200, 32}, 22);
    page->mTextBar->outline = true;
    ui::Image(bar, "Gift", "gift", {215, 0}, {44, 44});
    ui::Button(root, "ButtonResetMission", "", {-150, -320}, {64, 56}, kPanel, [page] { page->ButtonResetMissionclick(); });
    // The button is found again by its name, so the two strings must be changed together.
    ui::Image(root->FindDeep("ButtonResetMission"), "Icon", "arrow", {0, 0}, {36, 36});
    ui::Button(root, "ButtonMissionsClose", "", {0, -320}, {160, 60}, kGreen, [page] { page->ButtonCloseClick(); });
    ui::Image(root->FindDeep("ButtonMissionsClose"), "Icon", "back", {0, 0}, {40, 40});
    // The pop-up of a full bar.
    zs::GameObject* pop = ui::Panel(root, "RewardPopUp", {0, 0}, {340, 260}, kPanel, 20);
    pop->GetComponent<zs::UiImage>()->raycastTarget = true;
    ui::Image(pop, "Coin", "coin", {-50, 40}, {70, 70});
    // A fixed text, not read from the list: a different bar reward needs a change here too.
    ui::Text(pop, "TextReward", "1000", {40, 40}, {140, 60}, 40, kGold);
    ui::Button(pop, "ButtonBarRewardClaim", "OK", {0, -70}, {160, 60}, kGreen, [page] { page->RewardPopUpClaimClick(); });
    page->mRewardPopUp = pop;
    pop->SetActive(false);
    return root;
}

MissionCompleteToast* BuildMissionToast(zs::GameObject* playUi) {
    // Built at the hidden height, because Slide starts from wherever the toast is and the first
    // one has to come in from there.
    zs::GameObject* t = ui::Panel(playUi, "MissionToast", {0, MissionCompleteToast::kHiddenY}, {400, 70},
                                  zs::Color::Hex(0x35c46a, 0.95f), 20);
    ui::Image(t, "Check", "check", {-165, 0}, {44, 44});
    auto* toast = t->AddComponent<MissionCompleteToast>();
    toast->mTextCurrentMission = TextIn(t, "TextCurrentMission", {20, 0}, {330, 60}, 24);
    toast->mTextCurrentMission->text.reserve(160); // a mission's toast is written into this room in a run
    toast->mTextCurrentMission->outline = true;
    // Inactive until ShowMissionCompletedToast finds a queued mission and switches it on.
    t->SetActive(false);
    return toast;
}
