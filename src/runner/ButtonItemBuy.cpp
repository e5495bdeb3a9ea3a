/*
 * Builds an in-run button for a consumable and spends one unit on each accepted tap. Create
 * assembles the children, the click listener and the animator; ClickButton lowers and saves the
 * shared count in Modules, rewrites the number and has the hero run the item. When the count
 * reaches zero the button plays its closing state and deactivates itself. The count label is found
 * by its name, so "Number" must stay the same in both methods.
 */
#include "runner/ButtonItemBuy.h"

#include "core/state/Modules.h"
#include "util/UiFactory.h"
#include "engine/Animation.h"
#include "engine/Recycled.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "runner/HeroController.h"
#include "runner/HeroSkis.h"
#include "runner/WingsController.h"

void ButtonItemBuy::WarmRoom() {
    constexpr std::size_t kButtons = 2; // head start and score booster
    // Create adds three states, so room for four is the largest size reached; a fifth state would
    // need a larger size listed here.
    for (std::size_t states : {1, 2, 4}) zs::Recycled::Warm(states * sizeof(zs::AnimatorState), kButtons);
}

zs::GameObject* ButtonItemBuy::Create(zs::GameObject* parent, const std::string& codeItem, const std::string& icon,
                                      int count, float y) {
    if (!parent) return nullptr;
    zs::GameObject* b = ui::Button(parent, "ButtonItemBuy", "", {0, y}, {80, 80}, zs::Color::Hex(0x2b2350, 0.9f), nullptr);
    // Stacked from the bottom of the column, as the layout reads (y grows upward).
    b->GetComponent<zs::UiRect>()->anchor = {0.5f, 0.0f};
    ui::Image(b, "Icon", icon, {0, 6}, {56, 56});
    ui::Text(b, "Number", std::to_string(count), {24, -26}, {40, 28}, 22)->GetComponent<zs::UiText>()->outline = true;
    if (codeItem == "headStart") {
        ui::Image(b, "IconLock", "lock", {0, 0}, {40, 40});
        // The lock follows the flag from the start: setting an unchanged flag later does nothing.
        ApplyHeadStartLock(b, Modules::allowUseHoverbike);
    }
    auto* c = b->AddComponent<ButtonItemBuy>();
    c->codeItem = codeItem;
    // The listener holds a raw pointer to the component, which works because both sit on the same
    // button object.
    b->GetComponent<zs::UiButton>()->AddListener([c] { c->ClickButton(); });
    auto* anim = b->AddComponent<zs::Animator>();
    anim->AddState({"Idle", 0.0f, "", {}});
    // Open passes on to Idle after 0.25 s, while Close names no next state and so holds until the
    // object is hidden.
    anim->AddState({"Open", 0.25f, "Idle", {}});
    anim->AddState({"Close", 0.3f, "", {}});
    // An empty source state lets the trigger act from whichever state is current, so Close can cut
    // in while Open is playing.
    anim->AddTransition({"", "TriOpen", "Open"});
    anim->AddTransition({"", "TriClose", "Close"});
    anim->SetDefaultState("Idle");
    anim->SetTrigger("TriOpen");
    return b;
}

namespace {
// Null when there is no main character or it carries no HeroController, so callers check the
// result.
HeroController* RunHero() {
    return Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
}
} // namespace

void ButtonItemBuy::ClickButton() {
    if (Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES") return;
    HeroController* hero = RunHero();
    int* total = nullptr;
    if (codeItem == "headStart") {
        // Tested before anything changes: a refused tap leaves the wings, the count and the saved
        // value as they were.
        if (!Modules::allowUseHoverbike || Modules::totalHeadStart < 1) return;
        OnHeroWings();
        Modules::totalHeadStart -= 1;
        Modules::SaveHeadStart();
        // Points at the counter just spent, so one zero check below serves both items.
        total = &Modules::totalHeadStart;
        ui::SetText(gameObject()->Find("Number"), std::to_string(*total));
        if (hero) hero->RunFunctionItem(TypeItems::hoverbike, hero->Position().x, true);
    } else if (codeItem == "scoreBooster") {
        if (Modules::totalScoreBooster < 1) return;
        Modules::totalScoreBooster -= 1;
        Modules::SaveScoreBooster();
        total = &Modules::totalScoreBooster;
        ui::SetText(gameObject()->Find("Number"), std::to_string(*total));
        if (hero) hero->RunFunctionItem(TypeItems::scoreBooster, hero->Position().x, true);
    } else {
        // An unknown code must leave here, since total is still null and is dereferenced below.
        return;
    }
    // Spending the last unit takes the count from 1 to 0: the label shows 0, the item still runs,
    // and then the button closes.
    if (*total <= 0) {
        *total = 0;
        if (auto* anim = gameObject()->GetComponent<zs::Animator>()) anim->SetTrigger("TriClose");
        // The closed button leaves the column once its closing has played.
        Invoke("HideButton", 0.3f, [this] { gameObject()->SetActive(false); });
    }
}

void ButtonItemBuy::OnHeroWings() {
    if (HeroController* hero = RunHero()) hero->OnHeroWings();
}

// Each link is checked in turn, so a missing hero, wings object or WingsController makes this do
// nothing.
void ButtonItemBuy::CallWingsFlyAni() {
    if (HeroController* hero = RunHero())
        if (hero->myWings)
            if (auto* w = hero->myWings->GetComponent<WingsController>()) w->PlayFly();
}
