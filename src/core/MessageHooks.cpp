/*
 * Runs the main page's reset and its play-again start. A function installed in the hooks takes
 * precedence, and the other branches are then not tried.
 */
#include "core/MessageHooks.h"

#include "core/Modules.h"
#include "core/PageMainGame.h"

void RunEndHooks::ResetMainPage() {
    if (Get().resetMainPage) Get().resetMainPage();
    else if (PageMainGame::Instance) PageMainGame::Instance->ResetGame();
    else Modules::ResetGame();
}

void RunEndHooks::CheckTapNow() {
    if (Get().checkTapNow) Get().checkTapNow();
    else if (PageMainGame::Instance) PageMainGame::Instance->CheckTapNow();
}
