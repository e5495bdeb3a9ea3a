// Every pick-up's effect as a record: the flag it sets while it lasts, the models it hangs
// on the hero, the icon of its timer panel, how long it lasts, the mission it counts for,
// and what happens when it starts and ends. The hero's pick-up code looks the record up;
// the rules that really differ are small named functions beside the table (HeroItems.cpp).
#pragma once
#include <vector>

#include "core/state/Enums.h"

namespace zs {
class GameObject;
}
class HeroController;

enum class PowerUpDuration {
    Instant,     // a total or an event: nothing lasts
    Timer,       // lasts as long as its timer panel
    TimedFlight, // a timer panel, and the hero flies on the item's lane with the chaser sent back
    Flight,      // flies on the item's lane with the chaser sent back, until it lands
    Sky,         // the balloon: on the item's lane, the sky flight takes over
};

// What one pick-up was: where it lay, whether it was bought, and whether it was already on.
struct PickUp {
    float x = 0.0f;
    bool useBuy = false;
    bool wasActive = false;
};

struct PowerUpModel {
    zs::GameObject** item; // the Modules::item… template
    const char* name;      // the hung copy's name
};

struct PowerUpRecord {
    TypeItems type;
    bool* flag = nullptr;             // Modules::use…, set on while it lasts
    std::vector<PowerUpModel> models; // hung on the hero unless it was already on
    int icon = -1;                    // Modules::listIconItem index of its timer panel; -1 none
    PowerUpDuration duration = PowerUpDuration::Instant;
    int mission = -1;                                        // the Missions kind it counts for; -1 none
    void (*grant)(HeroController&, const PickUp&) = nullptr; // before the flag: totals, rules by kind
    void (*start)(HeroController&, const PickUp&) = nullptr; // after the flag and panel: clips, jumps
    void (*end)(HeroController&) = nullptr;                  // its timer panel closed (flights end by falling)
};

// The record of a kind; null for markers that carry no effect (gates, tunnel ends).
const PowerUpRecord* FindPowerUp(TypeItems type);
