#include "persistence/SaveHealth.h"

#include <cstdio>

#include "core/state/Services.h"
#include "engine/Log.h"

namespace {
struct State {
    bool failing = false;
    int told = 0;
};
State& S() {
    static State s;
    return s;
}
} // namespace

namespace SaveHealth {
void Report(bool ok, const std::string& what, const std::string& error) {
    State& s = S();
    if (ok) {
        if (s.failing) ZS_LOG_INFO("saves reach the disk again (%s)", what.c_str());
        s.failing = false;
        return;
    }
    if (s.failing) return; // told already; the next save tries again
    s.failing = true;
    ++s.told;
    ZS_LOG_ERROR("cannot save %s: %s; play goes on and every later save tries again", what.c_str(), error.c_str());
    static const std::string kToast = "Progress cannot be saved (is the disk full or read-only?)";
    if (auto& toast = Services::Get().platform.showToast) toast(&kToast);
}

bool LastFailed() { return S().failing; }
int Told() { return S().told; }
void Reset() { S() = State{}; }
} // namespace SaveHealth
