// The reward features on a bare engine: the facade over a channel that holds each video
// until the test answers it (or the no-ad channel that pays at once), a fixed date, and
// helpers to move the clock and make a feature's page.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Ui.h"
#include "persistence/DateTimeText.h"
#include "Stepper.h"
#include "platform/PlatformFixture.h"
#include "rewards/RewardCommon.h"
#include "rewards/RewardContent.h"
#include "util/DataReader.h"

class RewardsTest : public PlatformTest {
protected:
    static constexpr int64_t kStart = 1798200000; // 2026-12-25, the middle of a day
    void SetUp() override {
        PlatformTest::SetUp();
        clock.SetUnixTime(kStart);
        zs::DataErrors faults;
        ASSERT_TRUE(RewardContent::Load(RewardContent::DefaultDir(), faults)) << faults.Joined();
    }
    zs::IKeyValueStore& store() { return engine.store(); }
    void Later(int64_t seconds) { clock.SetUnixTime(clock.UnixTime() + seconds); }
    DateTime Now() const { return zs::datetime::NowLocal(); }
    void StoreMoment(const char* key, int64_t fromNow) { Modules::SaveDateTimeText(key, rewards::Plus(Now(), fromNow)); }
    int64_t StoredFromNow(const char* key) {
        DateTime t;
        if (!Modules::LoadDateTimeText(key, t)) return INT64_MIN;
        return rewards::SecondsBetween(Now(), t);
    }
    // A page object, hidden until the test shows it.
    template <class T>
    T* Make(const char* name) {
        zs::GameObject* o = engine.CreateObject(name);
        o->SetActive(false);
        return o->AddComponent<T>();
    }
    zs::GameObject* Child(zs::GameObject* parent, const char* name) { return engine.CreateObject(name, parent); }
    struct Totals {
        int coins, keys, boards, headStarts;
        bool operator==(const Totals&) const = default;
    };
    static Totals Inventory() { return {Modules::totalCoin, Modules::totalKey, Modules::totalSkis, Modules::totalHeadStart}; }
    static Totals Zero() {
        Modules::totalCoin = Modules::totalKey = Modules::totalSkis = Modules::totalHeadStart = 0;
        return Inventory();
    }
};
