/*
 * Connects three kinds of language page to LanguageHandler, which holds the current index. A press
 * is passed to the handler first, and the highlight or tick is then set from the index read back,
 * so the grid and the list show what the handler holds, not what was pressed. The drop-down reads
 * the index once at start and hands back a caption.
 */
#include "localization/LanguagePages.h"

#include "core/state/Modules.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "localization/LanguageHandler.h"

namespace {
// -1 without a handler equals no button or row position, so nothing is marked as current.
int CurrentIndex() { return LanguageHandler::Instance ? LanguageHandler::Instance->currentLanguageIndex() : -1; }
} // namespace

void LanguageSelection::OnEnable() {
    Highlight();
    // The callback keeps a bare pointer to this page, so the page must outlive it.
    if (pushBack) pushBack([this] { Close(); });
}

void LanguageSelection::OnLanguageSelect(int index) {
    if (LanguageHandler::Instance) LanguageHandler::Instance->SetLanguageIndex(index);
    Highlight();
    if (refreshSignInState) refreshSignInState();
}

void LanguageSelection::Highlight() {
    const int current = CurrentIndex();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->icon = static_cast<int>(i) == current ? highlightIcon : normalIcon;
}

void LanguageSelection::Close() { gameObject()->SetActive(false); }

void MultiLangugaePageOpen::OnEnable() { ShowTick(); }

void MultiLangugaePageOpen::SelectBtn_Click(int index) {
    if (LanguageHandler::Instance) LanguageHandler::Instance->SetLanguageIndex(index);
    ShowTick();
}

void MultiLangugaePageOpen::Close_Click() {
    gameObject()->SetActive(false);
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (!settingsPage) return;
    settingsPage->SetActive(true);
    if (auto* animator = settingsPage->GetComponent<zs::Animator>()) animator->SetTrigger("TriOpen");
}

void MultiLangugaePageOpen::ShowTick() {
    const int current = CurrentIndex();
    for (size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i]) ticks[i]->SetActive(static_cast<int>(i) == current);
}

void SelectLanguageHandler::Start() {
    const int current = CurrentIndex();
    // An index with no caption leaves the shown option as it was.
    if (current >= 0 && current < static_cast<int>(options.size())) value = current;
}

void SelectLanguageHandler::SelectLanguage() {
    // Passes the caption text, not its position.
    if (LanguageHandler::Instance && value >= 0 && value < static_cast<int>(options.size()))
        LanguageHandler::Instance->SetLanguageIndex(options[static_cast<size_t>(value)]);
}
