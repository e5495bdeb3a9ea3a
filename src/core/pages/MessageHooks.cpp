/*
 * Each call prefers the callback in Services, then the main page; with neither, the reset falls
 * back to Modules::ResetGame and CheckTapNow does nothing.
 */
#include "core/pages/MessageHooks.h"

#include "core/state/Modules.h"
#include "core/pages/PageMainGame.h"

namespace RunEnd {
void ResetMainPage() {
    if (auto& reset = Services::Get().runEnd.resetMainPage) reset();
    else if (PageMainGame::Instance) PageMainGame::Instance->ResetGame();
    else Modules::ResetGame();
}

void CheckTapNow() {
    if (auto& check = Services::Get().runEnd.checkTapNow) check();
    else if (PageMainGame::Instance) PageMainGame::Instance->CheckTapNow();
}
} // namespace RunEnd
