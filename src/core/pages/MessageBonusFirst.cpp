/*
 * Builds the bonus dialog once, hidden, and later shows it through the shared pointer
 * Modules::bonusFirstBox, so ShowBox does nothing until Build has run. The claim button hides the
 * dialog and then hands control to Modules::HandleGameOver.
 */
#include "core/pages/MessageBonusFirst.h"

#include "core/pages/MessageDialogs.h"
#include "core/pages/MessageTexts.h"
#include "core/state/Modules.h"
#include "util/UiFactory.h"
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
    zs::GameObject* box = ShadeAndBox(root, {0, 0}, {400, 500});
    me->textTitle = ui::TextOf(ui::Text(box, "TextTitle", "", {0, 200}, {370, 56}, 34, kGold));
    me->textTitle->outline = true;
    ui::Image(box, "IconCoins", "coin", {-70, 115}, {70, 70});
    // The amount is a fixed text, not read from a total, and UpdateLanguages leaves it alone.
    ui::Text(box, "TextCoins", "5000", {40, 115}, {140, 60}, 40)->GetComponent<zs::UiText>()->outline = true;
    ui::Image(box, "IconBoard", "hoverboard", {0, 40}, {140, 60});
    me->textContent = ui::TextOf(ui::Text(box, "TextContent", "", {0, -70}, {360, 140}, 21));
    me->textContent->rich = true;
    zs::GameObject* claim = ui::Button(box, "ButtonClaim", "", {0, -200}, {240, 62}, kGreen, [me] { me->ButtonCloseBox(); });
    me->textButton = ui::TextOf(ui::Text(claim, "Text", "", {0, 0}, {220, 60}, 28));
    me->textButton->outline = true;

    me->UpdateLanguages(); // the texts' room made now, not in the frame the box opens
    root->SetActive(false);
    // ShowBox finds the dialog here, so a second Build would replace the one it shows.
    Modules::bonusFirstBox = root;
    return root;
}

void MessageBonusFirst::ShowBox() {
    zs::GameObject* box = Modules::bonusFirstBox;
    if (!box) return;
    dialog::Open(box);
    if (auto* me = box->GetComponent<MessageBonusFirst>()) me->UpdateLanguages();
    // The ad calls come last and are skipped when there is no SDKManager; the dialog is open by
    // then either way.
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
    // Hidden directly, without the close animation, so activeSelf() is false at once. The check
    // above relies on that, so this stays ahead of HandleGameOver.
    gameObject()->SetActive(false);
    Modules::HandleGameOver();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    MarkReachedPage("Bonus_Page_Claim_Button");
}

// Answers the event that AddOpenClose places at the end of the "Close" animation; other method
// names return false.
bool MessageBonusFirst::Call(std::string_view method) {
    if (method == "HideMessage") {
        gameObject()->SetActive(false);
        return true;
    }
    return false;
}
