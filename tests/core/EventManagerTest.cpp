// The client event bus: registration-order dispatch per type, removal of a whole type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/EventManager.h"

using KestrelTools::ClientEventType;
using KestrelTools::EventManager;

// Follows one bus through registration during a dispatch, removal of a type, and dispatch to a
// type without listeners.
TEST(EventManager, DispatchesToTheTypesListenersInRegistrationOrder) {
    EventManager& bus = EventManager::Instance();
    // The bus is shared by the whole process. It is cleared here against leftovers and again at
    // the end, because the listeners hold references to this test's local list.
    bus.Clear();
    EXPECT_EQ(&bus, &EventManager::Instance());
    // The numbers are pinned: inserting an entry earlier in the enum would shift them and fail
    // here.
    EXPECT_EQ(static_cast<int>(ClientEventType::RefeshVideoCount), 16);
    EXPECT_EQ(static_cast<int>(ClientEventType::RefeshHeroUnLock), 17);
    EXPECT_EQ(static_cast<int>(ClientEventType::HidenButFreeGiftBeginnersPack), 18);

    std::vector<std::string> heard;
    bus.RegisterClientEventListener(ClientEventType::RefeshHeroUnLock, [&](const auto& args) {
        heard.push_back("a" + (args.empty() ? std::string() : args[0]));
        // Registered while dispatching: heard from the next dispatch on.
        bus.RegisterClientEventListener(ClientEventType::RefeshHeroUnLock, [&](const auto&) { heard.push_back("late"); });
    });
    bus.RegisterClientEventListener(ClientEventType::RefeshHeroUnLock, [&](const auto&) { heard.push_back("b"); });
    bus.RegisterClientEventListener(ClientEventType::RefeshVideoCount, [&](const auto&) { heard.push_back("video"); });
    // The first listener adds "late" during this call, so two are heard but three are registered
    // afterwards.
    bus.DispatchClientEvent(ClientEventType::RefeshHeroUnLock, {"1"});
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b"}));
    EXPECT_EQ(bus.ListenerCount(ClientEventType::RefeshHeroUnLock), 3u);

    heard.clear();
    bus.UnRegisterClientEventListener(ClientEventType::RefeshHeroUnLock); // every listener of the type
    bus.DispatchClientEvent(ClientEventType::RefeshHeroUnLock);
    bus.DispatchClientEvent(ClientEventType::HidenButFreeGiftBeginnersPack); // nobody listens
    // Shows that removing one type left the other type's listener in place.
    bus.DispatchClientEvent(ClientEventType::RefeshVideoCount);
    EXPECT_EQ(heard, std::vector<std::string>{"video"});
    bus.Clear();
}
