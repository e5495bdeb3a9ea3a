#include "core/MessageScreens.h"

#include "core/MessageBonusFirst.h"
#include "core/MessagePauseGame.h"
#include "core/MessageSaveMe.h"
#include "core/PageAchievement.h"
#include "core/PageHighScore.h"

RunEndScreens BuildRunEndScreens(zs::Engine& engine, zs::GameObject* inRunCanvas) {
    RunEndScreens s;
    s.mesSaveMeBox = MessageSaveMe::Build(inRunCanvas);
    s.bonusFirstBox = MessageBonusFirst::Build(inRunCanvas);
    s.mesPauseGame = MessagePauseGame::Build(inRunCanvas);
    s.containHighScore = PageHighScore::Build(engine);
    s.containAchievement = PageAchievement::Build(engine);
    return s;
}
