/*
 * Builds and runs the first-win bonus dialog. Build leaves it hidden and registers it in Modules,
 * where ShowBox finds it later; its texts start empty and are filled by UpdateLanguages on a
 * language change and at each show. The claim button hides the box and then ends the run through
 * Modules::HandleGameOver.
 */
#include "core/MessageBonusFirst.h"

#include "core/MessageDialogs.h"
#include "core/MessageTexts.h"
#include "core/Modules.h"
#include "core/UiFactory.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "platform/PluginManager.h"
#include "platform/SDKManager.h"

zs::GameObject* MessageBonusFirst::Build(zs::GameObject* parent) {
    using namespace dialog;
    zs::GameObject* root = ui::Stretch(parent, "MessageBonusFirst");
    auto* me = root->AddComponent<MessageBonusFirst>();
    me->languageSubscription.Subscribe([me] { me->UpdateLanguages(); });
    AddOpenClose(root, "HideMessage");
    ui::Panel(root, "Shade", {0, 0}, {kCoverW, kCoverH}, kShade, 0);

    zs::GameObject* box = ui::Panel(root, "Box", {0, 0}, {390, 460}, kBox, 24);
    me->textTitle = ui::TextOf(ui::Text(box, "TextTitle", "", {0, 180}, {350, 56}, 36, kGold));
    me->textTitle->outline = true;
    ui::Image(box, "IconCoins", "coin", {-70, 70}, {80, 80});
    // The amount is a literal: Modules::ShowBonusFirst credits the same 5000 before opening the
    // box, so the two must change together.
    ui::Text(box, "TextCoins", "5000", {40, 70}, {140, 60}, 40)->GetComponent<zs::UiText>()->outline = true;
    ui::Image(box, "IconBoard", "hoverboard", {0, -30}, {150, 70});
    me->textContent = ui::TextOf(ui::Text(box, "TextContent", "", {0, -105}, {350, 70}, 24));
    zs::GameObject* claim = ui::Button(box, "ButtonClaim", "", {0, -180}, {240, 66}, kGreen, [me] { me->ButtonCloseBox(); });
    me->textButton = ui::TextOf(ui::Text(claim, "Text", "", {0, 0}, {220, 60}, 28));
    me->textButton->outline = true;

    root->SetActive(false);
    Modules::bonusFirstBox = root;
    return root;
}

// Does nothing before Build has registered the box. The reward is not given here; the caller has
// already stored it.
void MessageBonusFirst::ShowBox() {
    zs::GameObject* box = Modules::bonusFirstBox;
    if (!box) return;
    dialog::Open(box);
    if (auto* me = box->GetComponent<MessageBonusFirst>()) me->UpdateLanguages();
    if (auto* sdk = SDKManager::Instance()) {
        sdk->ShowBigNative();
        sdk->ShowInters();
    }
}

void MessageBonusFirst::UpdateLanguages() {
    if (textTitle) textTitle->text = Tr(AllLanguages::playBonusTitle);
    if (textContent) textContent->text = Tr(AllLanguages::playBonusContent);
    if (textButton) textButton->text = Tr(AllLanguages::playBonusButton);
}

void MessageBonusFirst::ButtonCloseBox() {
    // A second tap while the dialog closes must not end the run twice.
    if (!gameObject()->activeSelf()) return;
    // Hidden before the game over is handled, so the check above already holds while that call
    // runs.
    gameObject()->SetActive(false);
    Modules::HandleGameOver();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    MarkReachedPage("Bonus_Page_Claim_Button");
}

// HideMessage only hides the box; unlike the claim button it does not end the run.
bool MessageBonusFirst::Call(std::string_view method) {
    if (method == "HideMessage") {
        gameObject()->SetActive(false);
        return true;
    }
    return false;
}
