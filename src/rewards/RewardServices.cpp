/*
 * Gives the run-end service a free-spin check that asks DailySpinHandler on each call.
 */
#include "rewards/RewardServices.h"

#include "rewards/DailySpinHandler.h"

void ProvideRewardServices(Services& services) {
    services.runEnd.isFreeSpinDue = [] { return DailySpinHandler::IsFreeSpinDue(); };
}
