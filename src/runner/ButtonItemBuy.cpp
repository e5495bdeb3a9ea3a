#include "runner/ButtonItemBuy.h"

#include "core/Modules.h"
#include "core/UiFactory.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

zs::GameObject* ButtonItemBuy::Create(zs::GameObject* parent, const std::string& codeItem, const std::string& icon,
                                      int count, float y) {
    if (!parent) return nullptr;
    zs::GameObject* b = ui::Button(parent, "ButtonItemBuy", "", {0, y}, {80, 80}, zs::Color::Hex(0x2b2350, 0.9f), nullptr);
    // Stacked from the bottom of the column, as the Part's positions read (y grows upward).
    b->GetComponent<zs::UiRect>()->anchor = {0.5f, 0.0f};
    ui::Image(b, "Icon", icon, {0, 6}, {56, 56});
    ui::Text(b, "Number", std::to_string(count), {24, -26}, {40, 28}, 22)->GetComponent<zs::UiText>()->outline = true;
    if (codeItem == "headStart") {
        zs::GameObject* lock = ui::Image(b, "IconLock", "lock", {0, 0}, {40, 40});
        lock->SetActive(!Modules::allowUseHoverbike);
    }
    auto* c = b->AddComponent<ButtonItemBuy>();
    c->codeItem = codeItem;
    b->GetComponent<zs::UiButton>()->AddListener([c] { c->ClickButton(); });
    auto* anim = b->AddComponent<zs::Animator>();
    anim->AddState({"Idle", 0.0f, "", {}});
    anim->AddState({"Open", 0.25f, "Idle", {}});
    anim->AddTransition({"", "TriOpen", "Open"});
    anim->SetDefaultState("Idle");
    anim->SetTrigger("TriOpen");
    return b;
}
