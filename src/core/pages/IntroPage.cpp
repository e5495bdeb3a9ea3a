/*
 * Leads a new player through hints on the menu, one highlighted spot and one text at a time.
 * ShowIntro resets the tour to the first hint, and each press of the button moves introValue on
 * until it runs past the last panel. Only then is the tour marked as done in the store and
 * onFinished called.
 */
#include "core/pages/IntroPage.h"

#include "core/pages/MessageDialogs.h"
#include "core/pages/StackManager.h"
#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Ui.h"
#include "util/UiFactory.h"

// The index ties each text to the panel of the same index in introButtons, so both must keep the
// same order and length.
const std::array<std::string, 6> IntroPage::allIntroTexts = {
    "您可以检查个人资料并观看更新的记分牌!!!\n在此处获取您的刮刮卡!!!",
    "设置您的游戏!!! ",
    "检查您在排行榜中的排名!",
    "查看您的成就!!",
    "获取更多钥匙和金币!!",
    "可以购买可爱的独角兽以及使用超酷的道具!!",
};

namespace {
void Show(zs::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

IntroPage* IntroPage::Build(zs::GameObject* parent) {
    zs::GameObject* root = ui::Stretch(parent, "IntroPage");
    auto* me = root->AddComponent<IntroPage>();
    ui::Panel(root, "Shade", {0, 0}, {dialog::kCoverW, dialog::kCoverH}, {0, 0, 0, 0.45f}, 0);
    // Each hint points at the part of the menu it speaks of.
    const zs::Vec2 spots[6] = {{-170, 250}, {-170, 150}, {-170, 50}, {-170, -50}, {0, 330}, {170, 150}};
    for (int i = 0; i < 6; ++i) {
        zs::GameObject* p = ui::Panel(root, "Hint" + std::to_string(i + 1), spots[i], {120, 90}, {1, 0.84f, 0.2f, 0.35f}, 16);
        ui::Image(p, "Arrow", "arrow", {0, 0}, {60, 60});
        p->SetActive(false);
        me->introButtons.push_back(p);
    }
    zs::GameObject* box = ui::Panel(root, "Box", {0, -210}, {440, 190}, dialog::kBox, 20);
    me->descriptionText = ui::TextOf(ui::Text(box, "Description", "", {0, 35}, {420, 100}, 22));
    ui::Button(box, "IntroContinue", "OK", {0, -60}, {160, 50}, dialog::kGreen, [me] { me->ButtonContinueClick(); });
    root->SetActive(false);
    return me;
}

// Only the exact text "false" stops the tour; a missing key reads as empty and shows it. A tour
// left halfway therefore starts again.
bool IntroPage::ShouldShow() { return zs::Engine::Get().store().GetString(Modules::ShowIntro, "") != "false"; }

void IntroPage::ShowIntro() {
    gameObject()->SetActive(true);
    // Clears whatever panel an unfinished tour left on.
    for (zs::GameObject* p : introButtons) Show(p, false);
    introValue = 0;
    shownPanels.assign(1, 0);
    if (!introButtons.empty()) Show(introButtons[0], true);
    if (descriptionText) descriptionText->text = allIntroTexts[0];
}

void IntroPage::ButtonContinueClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    const int next = introValue + 1;
    if (next >= static_cast<int>(introButtons.size())) {
        auto& store = zs::Engine::Get().store();
        store.SetString(Modules::ShowIntro, "false");
        // Written out before the callback, so the tour stays done whatever onFinished goes on to
        // do.
        store.Flush();
        gameObject()->SetActive(false);
        if (onFinished) onFinished();
        return;
    }
    // Three indices are cleared because introValue can be ahead of the visible panel: at 3 the
    // visible one is 1, and the loop hides 3, 2 and 1.
    for (int i = introValue; i >= 0 && i >= introValue - 2; --i) Show(introButtons[static_cast<size_t>(i)], false);
    Show(introButtons[static_cast<size_t>(next)], true);
    shownPanels.push_back(next);
    if (descriptionText) descriptionText->text = allIntroTexts[static_cast<size_t>(next)];
    // The first press jumps to 3, so the panels shown are 0, 1, 4 and 5, and the fourth press ends
    // the tour.
    introValue = introValue == 0 ? 3 : introValue + 1;
}
