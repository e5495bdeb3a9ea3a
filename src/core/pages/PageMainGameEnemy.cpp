// The run's score-to-beat panel: a second after the run begins the page looks for the
// opponents the leaderboard left (retrying every second, a few times), then shows the next
// one to beat, or the player's own best when there is none. The track counts down to it.
#include <algorithm>

#include "core/pages/MessageTexts.h"
#include "core/pages/PageMainGame.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "online/Leaderboard.h"

namespace {
zs::UiImage* PanelAvatar() {
    zs::GameObject* a = Modules::panelHighScoreNow ? Modules::panelHighScoreNow->Find("Avatar") : nullptr;
    return a ? a->GetComponent<zs::UiImage>() : nullptr;
}
zs::UiText* PanelName() {
    zs::GameObject* t = Modules::panelHighScoreNow ? Modules::panelHighScoreNow->Find("TextHighScore") : nullptr;
    return t ? t->GetComponent<zs::UiText>() : nullptr;
}
} // namespace

void PageMainGame::CheckAvatarEnemy() {
    if (Modules::fbHighScore.empty() && Runtime < maxTime) {
        ++Runtime;
        Invoke("CheckAvatarEnemy", 1.0f);
        return;
    }
    Runtime = 0;
    UpdateAvatarEnemy();
}

void PageMainGame::UpdateAvatarEnemy() {
    zs::GameObject* panel = Modules::startViewOnline ? Modules::panelViewEnemy : Modules::panelHighScoreNow;
    if (panel) panel->SetActive(true);
    Modules::totalScoreNow = Modules::totalScore;
    zs::UiImage* avatar = PanelAvatar();
    zs::UiText* name = PanelName();
    const size_t n =
        std::min({Modules::fbHighScore.size(), Modules::fbNameEnemy.size(), Modules::fbAvatarEnemy.size()});
    if (n > 0) {
        if (avatar) avatar->icon = Modules::iconAvatarNull;
        LoadImage(Modules::fbAvatarEnemy[n - 1]);
        if (name) name->text = zs::online::AsciiUpper(Modules::fbNameEnemy[n - 1]);
        Modules::totalScoreNow = Modules::fbHighScore[n - 1];
    } else if (!Modules::fbMyAvatar.empty()) {
        if (avatar) avatar->icon = Modules::fbMyAvatar;
        if (name) name->text = zs::online::AsciiUpper(Modules::fbName);
    } else {
        if (avatar) avatar->icon = Modules::iconAvatarNull;
        if (name) name->text = Tr(AllLanguages::playHighScore);
    }
}

void PageMainGame::LoadImage(const std::string& url) {
    auto& load = Services::Get().online.loadAvatar;
    if (!load || url == "Null") return;
    load(url, [](const std::string& picture) {
        if (zs::UiImage* a = PanelAvatar()) a->icon = picture;
    });
}
