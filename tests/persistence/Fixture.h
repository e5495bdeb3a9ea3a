// Shared set-up of the save tests: a fresh engine on a simulated clock (its own memory
// store), the cipher key of a known install, a known environment language, and scratch
// directories that are removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "persistence/GameData.h"
#include "persistence/Persistence.h"
#include "persistence/SaveLoadData.h"

namespace fs = std::filesystem;

inline void SetLanguageEnv(const char* lang) {
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(v);
    setenv("LANG", lang, 1);
}

inline fs::path ScratchDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("zs_persist_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::ResetToDefaults();
        engine = std::make_unique<zs::Engine>(&clock);
        Persistence::Reset();
        Persistence::SetDeviceIdForTests("k3y9x-0000-test");
        GameDataHandler::Instance().Reset();
        SaveLoadData::khoaBiMat = "k3y9x"; // the key LoadDataSave takes from the id below
        SetLanguageEnv("C");
        Modules::fbName = "Null";
        Modules::indexLanguage = 10;
        Modules::skyEffect = 0;
        Modules::listHeroUnlock = {"001"};
        Modules::Unicorn5Unlocked = false;
    }
    void TearDown() override {
        Persistence::Reset();
        GameDataHandler::Instance().Reset();
        engine.reset();
    }
    zs::IKeyValueStore& store() { return engine->store(); }
    // A guarded value as the game writes it, under the key LoadDataSave will use.
    void Put(const std::string& key, const std::string& value) {
        SaveLoadData::khoaBiMat = "k3y9x";
        SaveLoadData::SaveData(key, value, true);
    }

    zs::SimClock clock;
    std::unique_ptr<zs::Engine> engine;
};
