/*
 * Holds the one settings instance, built on the first Get.
 */
#include "core/Settings.h"

GameSettings& GameSettings::Get() {
    static GameSettings s;
    return s;
}
