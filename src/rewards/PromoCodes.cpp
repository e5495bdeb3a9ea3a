/*
 * Turns met collection targets into scratch cards and keeps the saved codes paired with their
 * dates. The in-run check sets the due flag and the held status but leaves totals and targets as
 * they are, while the check from the pages resets the met kinds first and then swaps the page
 * itself. Totals and targets live in Modules and are handed out by reference, so a change made
 * through them needs the matching save after it, as in ResetTarget. The two code lists pair by
 * index and are levelled before an entry is added or removed.
 */
#include "rewards/PromoCodes.h"

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"

namespace {
using K = PromoCodeUnlockStatus;
zs::Random g_random{0xC0DEC0DE};

// The kind has to map to the same counter here as in Total, or a reset would zero one counter and
// save another.
void SaveTotal(K kind) {
    switch (kind) {
        case K::Hearts: Modules::SaveHearts(); break;
        case K::Campanians: Modules::SaveCampanians(); break;
        case K::Crowns: Modules::SaveCrowns(); break;
        case K::MagicSticks: Modules::SaveMagicSticks(); break;
        case K::Carrots: Modules::SaveCarrots(); break;
        case K::None: break;
    }
}
void SaveTargetOf(K kind) {
    switch (kind) {
        case K::Hearts: Modules::SaveTargetHearts(); break;
        case K::Campanians: Modules::SaveTargetCampanians(); break;
        case K::Crowns: Modules::SaveTargetCrowns(); break;
        case K::MagicSticks: Modules::SaveTargetMagicSticks(); break;
        case K::Carrots: Modules::SaveTargetCarrots(); break;
        case K::None: break;
    }
}
void Show(zs::GameObject* root, bool on) {
    if (root) root->SetActive(on);
}
int g_none = 0;
} // namespace

zs::Random& PromoCodes::random() { return g_random; }

void PromoCodes::ResetForTests() {
    runCard = false;
    heldStatus = StatusGame::play;
    g_random.Seed(0xC0DEC0DE);
}

int& PromoCodes::Total(K kind) {
    switch (kind) {
        case K::Hearts: return Modules::totalHearts;
        case K::Campanians: return Modules::totalCampanians;
        case K::Crowns: return Modules::totalCrowns;
        case K::MagicSticks: return Modules::totalMagicSticks;
        case K::Carrots: return Modules::totalCarrots;
        case K::None: break;
    }
    // Cleared on each call, so a value written through an earlier None reference is not read back.
    g_none = 0;
    return g_none;
}

int& PromoCodes::Target(K kind) {
    switch (kind) {
        case K::Hearts: return Modules::targetHeartsCount;
        case K::Campanians: return Modules::targetCampaniansCount;
        case K::Crowns: return Modules::targetCrownCount;
        case K::MagicSticks: return Modules::targetMagicStickCount;
        case K::Carrots: return Modules::targetCarrotsCount;
        case K::None: break;
    }
    g_none = 0;
    return g_none;
}

// A kind without a target must not win: with total 0 and target 0 the comparison 0 >= 0 alone
// would hold.
bool PromoCodes::Met(K kind) { return kind != K::None && Target(kind) > 0 && Total(kind) >= Target(kind); }

bool PromoCodes::AnyMet() {
    for (K k : kKinds)
        if (Met(k)) return true;
    return false;
}

void PromoCodes::CheckPromoCode() {
    if (!AnyMet()) return;
    // One card at a time: a second pick-up before the page opened changes nothing.
    if (Modules::showPromoCodePage && Modules::statusGame == StatusGame::promoCode) return;
    if (Modules::parReborn)
        if (auto* par = Modules::parReborn->GetComponent<zs::ParticleEmitter>()) par->Play();
    // Reached with the status already promoCode when no page is due; holding that status would
    // make the claim give back promoCode and leave the run held, so play is kept instead.
    heldStatus = Modules::statusGame == StatusGame::promoCode ? StatusGame::play : Modules::statusGame;
    Modules::statusGame = StatusGame::promoCode;
    Modules::showPromoCodePage = true;
    runCard = true;
    if (auto* e = zs::Engine::TryGet())
        ZS_LOG_INFO("scratch card won in the run (frame %llu)", static_cast<unsigned long long>(e->time.frameCount));
}

void PromoCodes::CheckPromoCodeInPages() {
    for (K k : kKinds)
        if (Met(k)) ResetTarget(k, true);
    // A due flag set before this call also opens the page, even if no kind is met now.
    if (Modules::showPromoCodePage) ShowPromoCodePage();
}

void PromoCodes::ShowPromoCodePage() {
    Modules::promoCodeUnlockStatus = K::None;
    OpenPromoCodePage();
}

void PromoCodes::OpenPromoCodePage() {
    if (runCard) {
        // The run's page is the main page, whatever an offer left standing.
        Show(Modules::containMainGame, false);
    } else {
        if (Modules::inMenu) Show(Modules::containMainGame, false);
        if (Modules::inUpgrade) Show(Modules::containHeroConstruct, false);
        if (Modules::inResults) Show(Modules::containAchievement, false);
        else Show(Modules::containMainGame, false);
    }
    Show(Modules::containScratchCard, true);
}

// Progress past the target is dropped, and the new target builds on the old one: total 130 of 100
// with a step of 50 becomes 0 of 150.
void PromoCodes::ResetTarget(K kind, bool markDue) {
    if (kind == K::None) return;
    if (markDue) Modules::showPromoCodePage = true;
    Total(kind) = 0;
    SaveTotal(kind);
    const auto& steps = Modules::RandomCount;
    const int step = steps.empty() ? 50 : steps[static_cast<size_t>(g_random.Range(0, static_cast<int>(steps.size())))];
    Target(kind) += step;
    SaveTargetOf(kind);
}

// A reset kind holds 0, which cannot reach a positive target, so a second call changes nothing
// until more is collected.
void PromoCodes::ResetMetTargets() {
    for (K k : kKinds)
        if (Met(k)) ResetTarget(k, false);
}

bool PromoCodes::AddPromoCode(const std::string& code, const std::string& date) {
    if (code.empty()) return false;
    NormalizeLists();
    auto& codes = Modules::listPromoCodes;
    auto& dates = Modules::listPromoCodesDate;
    if (!codes.empty() && codes.front().empty()) {
        // The empty entry and its date go together, or the new code would pair with the wrong
        // date.
        codes.erase(codes.begin());
        if (!dates.empty()) dates.erase(dates.begin());
    }
    codes.push_back(code);
    Modules::SaveListPromoCodesUnlock();
    dates.push_back(date);
    Modules::SaveListPromoCodesDate();
    return true;
}

void PromoCodes::RemovePromoCode(int index) {
    NormalizeLists();
    auto& codes = Modules::listPromoCodes;
    auto& dates = Modules::listPromoCodesDate;
    if (index < 0 || index >= static_cast<int>(codes.size())) {
        ZS_LOG_WARN("promo codes: no entry %d to remove", index);
        return;
    }
    codes.erase(codes.begin() + index);
    dates.erase(dates.begin() + index);
    // The list keeps at least one entry, the empty pair that AddPromoCode later replaces.
    if (codes.empty()) {
        codes.push_back("");
        dates.push_back("");
    }
    Modules::SaveListPromoCodesUnlock();
    Modules::SaveListPromoCodesDate();
    if (Modules::havingPromoCodes > 0) --Modules::havingPromoCodes;
    Modules::SavePromoCodeCount();
}

// Codes win over dates: 3 codes with 1 date gain two empty dates, while 1 code with 3 dates keeps
// the first date.
void PromoCodes::NormalizeLists() {
    auto& codes = Modules::listPromoCodes;
    auto& dates = Modules::listPromoCodesDate;
    if (codes.empty()) codes.push_back("");
    if (dates.size() == codes.size()) return;
    ZS_LOG_WARN("promo codes: %zu codes and %zu dates saved; the dates follow the codes", codes.size(), dates.size());
    dates.resize(codes.size());
}
