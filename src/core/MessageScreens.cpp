/*
 * Builds the screens of a run's end and returns their roots. The dialog canvas comes first because
 * the three dialogs take it as their parent, while the two pages need just the engine.
 */
#include "core/MessageScreens.h"

#include "core/MessageBonusFirst.h"
#include "core/MessagePauseGame.h"
#include "core/MessageSaveMe.h"
#include "core/PageAchievement.h"
#include "core/PageHighScore.h"
#include "core/UiFactory.h"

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
