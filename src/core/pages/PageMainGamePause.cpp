// The in-run pause button of the main page.
#include "core/pages/MessagePauseGame.h"
#include "core/pages/PageMainGame.h"

void PageMainGame::ButtonPauseGameClick() { MessagePauseGame::RequestPause(mesPauseGame); }
