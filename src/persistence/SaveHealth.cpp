/*
 * Turns a stream of write outcomes into one message per streak of failures. Report keeps a flag
 * for each file and speaks only when that flag changes; LastFailed scans the same flags.
 */
#include "persistence/SaveHealth.h"

#include <map>

#include "core/state/Services.h"
#include "engine/Log.h"

namespace {
struct State {
    std::map<std::string, bool> failing; // by file: its latest write failed
    int told = 0;
    bool onScreen = false;
};
State& S() {
    static State s;
    return s;
}
} // namespace

namespace SaveHealth {
void Report(bool ok, const std::string& what, const std::string& error) {
    State& s = S();
    // A name seen for the first time starts as false, so a first success logs nothing.
    bool& failing = s.failing[what];
    if (ok) {
        if (failing) ZS_LOG_INFO("saves reach the disk again (%s)", what.c_str());
        failing = false;
        return;
    }
    if (failing) return; // told already; the next save tries again
    failing = true;
    // Counts streaks: fail, fail, ok, fail for one file leaves 2 here.
    ++s.told;
    ZS_LOG_ERROR("cannot save %s: %s; play goes on and every later save tries again", what.c_str(), error.c_str());
    static const std::string kToast = "Progress cannot be saved (is the disk full or read-only?)";
    if (s.onScreen)
        if (auto& toast = Services::Get().platform.showToast) toast(&kToast);
}

bool LastFailed() {
    for (const auto& [what, failing] : S().failing)
        if (failing) return true;
    return false;
}
int Told() { return S().told; }
void SetShowOnScreen(bool on) { S().onScreen = on; }
// This also turns toasts off again.
void Reset() { S() = State{}; }
} // namespace SaveHealth
