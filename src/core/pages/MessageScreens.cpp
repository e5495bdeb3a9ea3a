/*
 * Makes the dialog canvas first because three of the builders need it as their parent; the
 * high-score and results pages take the engine instead. The returned struct gathers each builder's
 * pointer, so a caller needs no lookup afterwards.
 */
#include "core/pages/MessageScreens.h"

#include "core/pages/MessageBonusFirst.h"
#include "core/pages/MessagePauseGame.h"
#include "core/pages/MessageSaveMe.h"
#include "core/pages/PageAchievement.h"
#include "core/pages/PageHighScore.h"
#include "util/UiFactory.h"

RunEndScreens BuildRunEndScreens(zs::Engine& engine) {
    RunEndScreens s;
    s.dialogCanvas = ui::Canvas(engine, "CanvasRunDialogs", kRunDialogSortOrder);
    s.mesSaveMeBox = MessageSaveMe::Build(s.dialogCanvas);
    s.bonusFirstBox = MessageBonusFirst::Build(s.dialogCanvas);
    s.mesPauseGame = MessagePauseGame::Build(s.dialogCanvas);
    s.containHighScore = PageHighScore::Build(engine);
    s.containAchievement = PageAchievement::Build(engine);
    return s;
}
