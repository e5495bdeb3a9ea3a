// A small scene with the revive, bonus and pause dialogs and both result pages, fakes of
// the ad facade and the analytics bridge, and helpers to step time.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Stepper.h"
#include "app/Game.h"
#include "core/pages/MessageBonusFirst.h"
#include "core/pages/MessagePauseGame.h"
#include "core/pages/MessageSaveMe.h"
#include "core/pages/MessageTexts.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "core/pages/PageAchievement.h"
#include "core/pages/PageHighScore.h"
#include "core/pages/MessageHooks.h"
#include "util/UiFactory.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "persistence/GameData.h"
#include "platform/PluginManager.h"
#include "platform/SDKManager.h"

// Plays every rewarded video "to the end" when the test says so.
struct FakeSdk : SDKManager {
    std::vector<std::string> placements;
    std::function<void()> pendingSuccess, pendingClosed;
    void ShowReward(const std::string& placement, std::function<void()> onSuccess,
                    std::function<void()> onClosed) override {
        placements.push_back(placement);
        pendingSuccess = std::move(onSuccess);
        pendingClosed = std::move(onClosed);
    }
    void CloseVideoEarly() {
        auto fn = pendingClosed;
        if (fn) fn();
    }
    void FinishVideo() {
        auto fn = pendingSuccess;
        if (fn) fn();
    }
};

struct FakePlugin : PluginManager {
    std::vector<std::string> marks;
    void SetReachedPage(std::string_view mark) override { marks.emplace_back(mark); }
    int Count(const std::string& mark) const {
        int n = 0;
        for (auto& m : marks) n += m == mark;
        return n;
    }
};

class PagesTest : public ::testing::Test {
protected:
    zs::SimClock clock;
    zs::Engine engine{&clock};
    FakeSdk sdk;
    FakePlugin plugin;
    zs::GameObject* canvas = nullptr;
    MessageSaveMe* saveMe = nullptr;
    MessagePauseGame* pause = nullptr;

    void SetUp() override {
        Modules::ResetToDefaults();
        Modules::ResetGame(); // also forgets a run the previous test banked
        GameDataHandler::Instance().Reset();
        AssembleServices(); // the game's wiring, whatever the previous test set or cleared
        Services::Get().runEnd = {};
        SDKManager::SetInstance(&sdk);
        PluginManager::SetInstance(&plugin);
        Modules::containMainGame = engine.CreateObject("MainGame");
        canvas = ui::Canvas(engine, "InRun", 10);
        saveMe = MessageSaveMe::Build(canvas)->GetComponent<MessageSaveMe>();
        MessageBonusFirst::Build(canvas);
        pause = MessagePauseGame::Build(canvas)->GetComponent<MessagePauseGame>();
        PageHighScore::Build(engine);
        PageAchievement::Build(engine);
        Modules::bonusFirst = 1; // most tests are not the first run of an install
        engine.Frame(1.0 / 60);
    }
    void TearDown() override {
        SDKManager::SetInstance(nullptr);
        PluginManager::SetInstance(nullptr);
        AssembleServices();
        Modules::ResetToDefaults();
    }

    void Run(double seconds) { test::Run(engine, seconds); }
    // A crash that leaves the run over, then the offer a moment later.
    void Crash() {
        Modules::statusGame = StatusGame::over;
        MessageSaveMe::ShowBoxSaveMe();
    }
    static bool Shown(zs::GameObject* o) { return o && o->activeInHierarchy(); }
    static std::string TextOf(zs::UiText* t) { return t ? t->text : "<none>"; }
    PageAchievement* results() { return PageAchievement::Find(); }
};
