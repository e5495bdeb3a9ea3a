#include "core/pages/MessageDialogs.h"

#include "engine/Animation.h"
#include "engine/GameObject.h"

namespace dialog {
zs::Animator* AddOpenClose(zs::GameObject* root, const std::string& closedMethod) {
    auto* a = root->AddComponent<zs::Animator>();
    a->useRealTime = true;
    a->AddState({"Idle", 0.0f, "", {}});
    a->AddState({"Open", 0.2f, "Shown", {}});
    a->AddState({"Shown", 0.0f, "", {}});
    a->AddState({"Close", 0.2f, "Idle", {{0.2f, closedMethod}}});
    a->AddTransition({"", "TriOpen", "Open"});
    a->AddTransition({"", "TriClose", "Close"});
    a->SetDefaultState("Idle");
    return a;
}

void Open(zs::GameObject* root) {
    if (!root) return;
    root->SetActive(true);
    if (auto* a = root->GetComponent<zs::Animator>()) {
        a->ResetTrigger("TriClose");
        a->SetTrigger("TriOpen");
    }
}

void Close(zs::GameObject* root) {
    if (!root) return;
    if (auto* a = root->GetComponent<zs::Animator>()) a->SetTrigger("TriClose");
    else root->SetActive(false);
}
} // namespace dialog
