/*
 * Connects the shared Services table to the missions feature and redraws the two in-run panels
 * from the state in Modules. Progress, the challenge reset and the one-run reset look the live
 * MissionsSystem up at each call, so they can be installed before it exists and do nothing while
 * there is none. The panel functions only read Modules, and they skip a panel, child or component
 * they cannot find.
 */
#include "missions/MissionsServices.h"

#include <string>
#include <vector>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "missions/DailyOffers.h"
#include "missions/MissionsSystem.h"

namespace missions {
namespace {
// Letters of the word: collected ones yellow, the rest dark blue.
const zs::Color kLetterCollected{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const zs::Color kLetterToCollect{0.0f, 0.1568627f, 0.2745098f, 1.0f};

void Progress(::Missions kind, int value) {
    if (MissionsSystem* m = MissionsSystem::Instance()) m->list().AddingMissionsData(kind, value);
}
} // namespace

void ProvideMissionsServices(Services& services) {
    auto& m = services.missions;
    m.addingMissionsData = Progress;
    m.bonusMissionsChallenge = [](int indexBonus, const std::string&, int valueBonus, const zs::Vec3&) {
        const Granted g = GrantReward(indexBonus, valueBonus);
        // The test uses the kind GrantReward reports, not the index that was asked for. For kinds
        // 3 and 4 the buy buttons are rebuilt before the pop-up is shown.
        if (g.kind == 3 || g.kind == 4) {
            if (auto& rebuild = Services::Get().pages.rebuildItemBuyButtons) rebuild();
        }
        // The pop-up shows what was granted, after rounding and caps.
        if (auto& show = Services::Get().pages.showRewardPopup) show(g.kind, g.amount);
    };
    m.resetMissions = [] { ResetMissions(); };
    m.resetChallenge = [] {
        if (MissionsSystem* s = MissionsSystem::Instance()) ResetChallenge(s->random());
    };
    m.updateValueMissions = UpdateValueMissionsPanel;
    m.updateValueChallenge = UpdateValueChallengePanel;
    services.runEnd.resetOneRunMissionData = [] {
        if (MissionsSystem* s = MissionsSystem::Instance()) s->list().ResetOneRunMissionData();
    };
}


void UpdateValueMissionsPanel() {
    zs::GameObject* panel = Modules::panelMissions;
    if (!panel) return;
    if (zs::GameObject* icon = panel->Find("IconMissions"))
        if (auto* img = icon->GetComponent<zs::UiImage>()) {
            // An index outside listMissions, as when the list is empty, leaves the icon as it was.
            const int i = Modules::indexItemMissions;
            if (i >= 0 && i < static_cast<int>(Modules::listMissions.size()))
                img->icon = Modules::listMissions[static_cast<size_t>(i)].icon;
        }
    if (zs::GameObject* outer = panel->Find("TextMissions"))
        if (zs::GameObject* inner = outer->Find("TextMissions"))
            if (auto* t = inner->GetComponent<zs::UiText>())
                t->text = std::to_string(Modules::runItemMissions) + "/" + std::to_string(Modules::totalItemMissions);
}

void UpdateValueChallengePanel() {
    zs::GameObject* panel = Modules::panelChallenge;
    zs::GameObject* content = panel ? panel->Find("Content") : nullptr;
    zs::GameObject* tpl = content ? content->Find("Text") : nullptr;
    if (!tpl) return;
    // The letters reuse the texts of earlier words; the extra ones are hidden.
    std::vector<zs::GameObject*> texts{tpl};
    // Existing children are gathered before new ones are instantiated, so the child list does not
    // change during this loop. The template stays at index 0.
    for (zs::GameObject* c : content->children())
        if (c != tpl) texts.push_back(c);
    const size_t n = Modules::listTextRequire.size();
    while (texts.size() < n) texts.push_back(panel->engine().Instantiate(tpl, content));
    const float step = 34.0f;
    for (size_t i = 0; i < texts.size(); ++i) {
        zs::GameObject* o = texts[i];
        // Index 0 is the template that further letters are copied from, so it stays active even
        // for an empty word, where its text is cleared instead.
        o->SetActive(i < n || i == 0);
        if (i >= n) {
            if (i == 0)
                if (auto* t = o->GetComponent<zs::UiText>()) t->text.clear();
            continue;
        }
        // Centres the row on x = 0 with 34 units between letters: four letters stand at -51, -17,
        // 17 and 51.
        if (auto* r = o->GetComponent<zs::UiRect>())
            r->anchoredPosition = {(static_cast<float>(i) - (static_cast<float>(n) - 1) / 2) * step, 0};
        if (auto* t = o->GetComponent<zs::UiText>()) {
            t->text = Modules::listTextRequire[i];
            // Colour goes by position, not by comparing letters: with two entries in
            // listTextColect the first two letters are yellow.
            t->color = i < Modules::listTextColect.size() ? kLetterCollected : kLetterToCollect;
        }
    }
}

} // namespace missions
