/*
 * Turns a TypeItems value into its name by using its number as a table index.
 */
#include "core/state/Enums.h"

const char* TypeItemsName(TypeItems t) {
    static const char* kNames[] = {"coin", "key", "sneaker", "magnet", "jetpack", "trampoline", "xpoint",
                                   "hoverboard", "scoreBooster", "headStart", "mysteryBox", "hoverbike",
                                   "balloon", "missions", "challenge", "nextGate", "roadBonus", "boxBonus",
                                   "startTunner", "endTunner", "hearts", "magicStick", "crown", "campanians",
                                   "carrots"};
    const int i = static_cast<int>(t);
    // Numbers outside 0 to 24 give an empty string, never null; the bound must follow the table's
    // length.
    return (i >= 0 && i < 25) ? kNames[i] : "";
}
