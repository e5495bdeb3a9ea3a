/*
 * Gives the dialogs a shared animator, background and way to open and close. Open and Close only
 * set triggers; the hiding itself is left to the method named in AddOpenClose.
 */
#include "core/pages/MessageDialogs.h"

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "util/UiFactory.h"

namespace dialog {
zs::Animator* AddOpenClose(zs::GameObject* root, const std::string& closedMethod) {
    auto* a = root->AddComponent<zs::Animator>();
    a->useRealTime = true;
    a->AddState({"Idle", 0.0f, "", {}});
    a->AddState({"Open", 0.2f, "Shown", {}});
    a->AddState({"Shown", 0.0f, "", {}});
    // The event sits at 0.2, the full length of the state, so the dialog is hidden after the
    // animation and not during it.
    a->AddState({"Close", 0.2f, "Idle", {{0.2f, closedMethod}}});
    a->AddTransition({"", "TriOpen", "Open"});
    a->AddTransition({"", "TriClose", "Close"});
    a->SetDefaultState("Idle");
    return a;
}

zs::GameObject* ShadeAndBox(zs::GameObject* root, zs::Vec2 at, zs::Vec2 size, float radius) {
    ui::Panel(root, "Shade", {0, 0}, {kCoverW, kCoverH}, kShade, 0);
    return ui::Panel(root, "Box", at, size, kBox, radius);
}

void Open(zs::GameObject* root) {
    if (!root) return;
    root->SetActive(true);
    if (auto* a = root->GetComponent<zs::Animator>()) {
        // A close trigger still pending would shut the dialog just opened.
        a->ResetTrigger("TriClose");
        a->SetTrigger("TriOpen");
    }
}

void Close(zs::GameObject* root) {
    if (!root) return;
    // Without an animator the root is hidden at once and no closing method is called.
    if (auto* a = root->GetComponent<zs::Animator>()) a->SetTrigger("TriClose");
    else root->SetActive(false);
}
} // namespace dialog
