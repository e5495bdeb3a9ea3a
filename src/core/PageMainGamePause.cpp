// The in-run pause button of the main page.
#include "core/MessagePauseGame.h"
#include "core/PageMainGame.h"

void PageMainGame::ButtonPauseGameClick() { MessagePauseGame::RequestPause(mesPauseGame); }
