#include "runner/CooldownBoxes.h"

#include <cmath>

#include "core/Modules.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "persistence/DateTimeText.h"

namespace {
const std::string& Text(const AllLanguages::Texts& t) {
    return t[static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage))];
}
} // namespace

void CooldownBox::ShowMessageBox() {
    const int lang = Localization::SafeLanguageIndex(Modules::indexLanguage);
    for (zs::UiText* t : {textTitle, textStatus})
        if (t) t->fontName = Localization::FontA(lang);
    if (textInfo) textInfo->fontName = Localization::FontB(lang);
    if (textTitle) textTitle->text = TitleText();
    if (textInfo) textInfo->text = InfoText();
    const bool full = runProgress && runProgress->fillAmount >= 1.0f;
    if (textStatus) textStatus->text = Text(full ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait);
    InvokeRepeating("UpdateTime", 0.0f, 1.0f, [this] { UpdateTime(); });
    UpdateTime();
}

void CooldownBox::UpdateTime() {
    DateTime last;
    const DateTime now = zs::datetime::NowLocal();
    if (!Modules::LoadOldDateTime(SavedMoment(), last)) last = now;
    const int64_t elapsed = zs::datetime::ToUnix(now) - zs::datetime::ToUnix(last);
    if (elapsed < 0) {
        // The saved claim lies in the future: the device clock was set back.
        Total() = 0;
        SaveTotal();
        if (textNumMenu) textNumMenu->text = std::to_string(Total());
        Modules::SaveNewDateTime(SavedMoment(), now);
        ButtonCloseClick();
        return;
    }
    const float progress = static_cast<float>(elapsed) / static_cast<float>(std::max(1, secondsCooldown));
    allowClick = progress >= 1.0f;
    if (textStatus) textStatus->text = Text(allowClick ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait);
    if (runProgress) runProgress->fillAmount = allowClick ? 1.0f : progress;
}

void CooldownBox::ButtonCloseClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    CancelInvoke("UpdateTime");
    if (messageBox)
        if (auto* a = messageBox->GetComponent<zs::Animator>()) a->SetTrigger("TriClose");
}

void CooldownBox::ButtonViewAdsClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (!allowClick) return;
    Modules::SaveNewDateTime(SavedMoment(), zs::datetime::NowLocal());
    Modules::itemBonusViewAds = ClaimedItem();
    allowClick = false;
    if (rewardRoute) {
        zs::ObjectHandle self = gameObject();
        rewardRoute(std::string("Menu_Free") + ClaimedItem(), [this, self](bool watched) {
            if (self.Get()) CallReward(watched);
        });
    }
    UpdateTime();
}

void CooldownBox::CallReward(bool obj) {
    if (!obj) return;
    Modules::RewardKeysSkis();
    if (textNumMenu) textNumMenu->text = std::to_string(Total());
}

bool CooldownBox::Call(std::string_view method) {
    if (method == "UpdateTime") return UpdateTime(), true;
    if (method == "ButtonCloseClick") return ButtonCloseClick(), true;
    return false;
}

int& CooldownSkis::Total() const { return Modules::totalSkis; }
void CooldownSkis::SaveTotal() const { Modules::SaveSkis(); }
const std::string& CooldownSkis::TitleText() const { return Text(AllLanguages::menuGetHoverboard); }
const std::string& CooldownSkis::InfoText() const { return Text(AllLanguages::menuNoteHoverboard); }

int& CooldownKey::Total() const { return Modules::totalKey; }
void CooldownKey::SaveTotal() const { Modules::SaveKey(); }
const std::string& CooldownKey::TitleText() const { return Text(AllLanguages::menuGetKeys); }
const std::string& CooldownKey::InfoText() const { return Text(AllLanguages::menuNoteKeys); }

void Modules::RewardKeysSkis() {
    zs::Engine& e = zs::Engine::Get();
    if (itemBonusViewAds == "Skis") {
        const int lo = static_cast<int>(std::lround(numberSkisBonus.first));
        const int hi = static_cast<int>(std::lround(numberSkisBonus.second));
        const int add = hi > lo ? e.random.Range(lo, hi) : lo;
        totalSkis = std::min(totalSkis + add, maxHoverboard);
        SaveSkis();
    } else if (itemBonusViewAds == "Key") {
        const int lo = static_cast<int>(std::lround(numberKeyBonus.first));
        const int hi = static_cast<int>(std::lround(numberKeyBonus.second));
        const int add = hi > lo ? e.random.Range(lo, hi) : lo;
        totalKey += add;
        SaveKey();
    }
}
