/*
 * Writes a Modules total into the object's text and holds a subscription while enabled; a token_
 * of 0 means not subscribed, so a repeated enable or disable changes nothing.
 */
#include "core/pages/UpdateData.h"

#include "core/state/Modules.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

void UpdateData::OnEnable() {
    if (!token_) token_ = Modules::SubscribeDataUpdater([this] { Refresh(); });
    // Changes made while hidden were not heard, so the total is read again here.
    Refresh();
}

void UpdateData::OnDisable() {
    if (token_) Modules::UnsubscribeDataUpdater(token_);
    token_ = 0;
}

void UpdateData::OnDestroy() { OnDisable(); }

void UpdateData::Refresh() {
    if (auto* t = gameObject()->GetComponent<zs::UiText>())
        t->text = std::to_string(kind == Kind::Coins ? Modules::totalCoin : Modules::totalKey);
}
