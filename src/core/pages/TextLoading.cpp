/*
 * Animates a loading text with a one-second repeating timer; CallStart cancels an earlier timer
 * before starting its own, so enabling the object again does not leave two running.
 */
#include "core/pages/TextLoading.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

void TextLoading::CallStart() {
    if (!textLoading) textLoading = gameObject()->GetComponent<zs::UiText>();
    numDots = 0;
    if (textLoading) textLoading->text = originText;
    CancelInvoke("UpdateText");
    InvokeRepeating("UpdateText", 1.0f, 1.0f);
}

void TextLoading::UpdateText() {
    numDots = (numDots + 1) % 4;
    if (textLoading) textLoading->text = originText + std::string(static_cast<size_t>(numDots), '.');
}

bool TextLoading::Call(std::string_view method) {
    if (method == "UpdateText") return UpdateText(), true;
    return false;
}
