// What the pages and the run flow provide to the layers below them (Services::pages).
#pragma once
#include "core/state/Services.h"

void ProvidePageServices(Services& services);
