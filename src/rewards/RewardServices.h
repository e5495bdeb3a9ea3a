// What the reward features provide to the layers below them.
#pragma once
#include "core/state/Services.h"

void ProvideRewardServices(Services& services);
