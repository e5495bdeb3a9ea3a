// Scratch cards won by collecting event items, and the list of promo codes they file.
//
// Five kinds (hearts, campanians, crowns, magic sticks, carrots) each have a running total
// and a target; a total that reaches its target wins a card. A card won in a run holds
// the run (status promoCode) until its claim resumes it; cards also come from offer grants
// (CheckPromoCodeInPages), the daily bonus and the free promo-code page.
//
// A card won in a run is told apart from one opened from a page by `runCard`, set only by
// the in-run check: the origin flags of an offer closed without buying never send it to a
// page, and its claim always resumes the run.
#pragma once
#include <string>

#include "core/state/Enums.h"
#include "engine/Random.h"

class PromoCodes {
public:
    // The kinds in the order the checks visit them.
    static constexpr PromoCodeUnlockStatus kKinds[5] = {PromoCodeUnlockStatus::Hearts, PromoCodeUnlockStatus::Campanians,
                                                        PromoCodeUnlockStatus::Crowns, PromoCodeUnlockStatus::MagicSticks,
                                                        PromoCodeUnlockStatus::Carrots};
    static int& Total(PromoCodeUnlockStatus kind);
    static int& Target(PromoCodeUnlockStatus kind);
    static bool Met(PromoCodeUnlockStatus kind);
    static bool AnyMet();

    // After an in-run pick-up was counted: a met target holds the run for a card.
    static void CheckPromoCode();
    // After an offer's grant of collectables: resets every met target, one card for all.
    static void CheckPromoCodeInPages();
    static void ShowPromoCodePage();
    // Swaps the page of origin for the scratch-card page.
    static void OpenPromoCodePage();

    // Total back to 0, target up by a step of RandomCount; both saved. `markDue` also
    // marks a card due (the record's family); the card page's own reset does not.
    static void ResetTarget(PromoCodeUnlockStatus kind, bool markDue);
    static void ResetTargetHearts() { ResetTarget(PromoCodeUnlockStatus::Hearts, true); }
    static void ResetTargetCampanians() { ResetTarget(PromoCodeUnlockStatus::Campanians, true); }
    static void ResetTargetCrowns() { ResetTarget(PromoCodeUnlockStatus::Crowns, true); }
    static void ResetTargetMagicSticks() { ResetTarget(PromoCodeUnlockStatus::MagicSticks, true); }
    static void ResetTargetCarrots() { ResetTarget(PromoCodeUnlockStatus::Carrots, true); }
    // The reveal's reset: every kind whose total meets its target (never an unmet one).
    static void ResetMetTargets();

    // Files the partner coupon (when one was fetched); the first code replaces the empty
    // entry a fresh save holds. True when a code was filed.
    static bool AddPromoCode(const std::string& code, const std::string& date);
    static void RemovePromoCode(int index);
    // Brings the two saved lists to the same length (the shorter padded, a date list
    // longer than the codes cut), after they are loaded.
    static void NormalizeLists();

    // A card won in a run is on screen or due, and the status its claim gives back.
    inline static bool runCard = false;
    inline static StatusGame heldStatus = StatusGame::play;
    // The draws of the cards (target steps, prizes): a stream of their own, so a run's
    // track draws stay as they were.
    static zs::Random& random();
    static void ResetForTests();
};
