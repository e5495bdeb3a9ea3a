/*
 * Runs the service stage of start-up and then the loading screen. StartupFlow::Run is a coroutine
 * that probes the network, asks for the time, sets the day that keys the gift counter, calls
 * loadConfiguration and ends in a delayed OpenNextScene. LoadController polls a progress callback
 * on a repeating timer and opens the main page when it reaches 1. Both classes receive their
 * timers by name in Call, so the strings given to Invoke and the ones compared there must match.
 * The time reply is parsed strictly, and a rejected one leaves the device's time in use.
 */
#include "core/pages/StartupFlow.h"

#include "core/pages/PageWords.h"

#include <algorithm>
#include <charconv>

#include "core/pages/MessageDialogs.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "engine/Web.h"
#include "persistence/DateTimeText.h"
#include "util/UiFactory.h"

namespace {
// Exactly `count` decimal numbers joined by `sep`, each of 1–4 digits.
bool Numbers(std::string_view s, char sep, int count, int* out) {
    for (int i = 0; i < count; ++i) {
        const size_t end = i + 1 < count ? s.find(sep) : s.size();
        // The last number takes all the remaining text, so an extra separator or trailing
        // character fails the digit check below.
        if (end == std::string_view::npos) return false;
        const std::string_view part = s.substr(0, end);
        // At most 4 digits means at most 9999, so the from_chars conversion cannot overflow an
        // int. Leading zeros pass: "05" gives 5.
        if (part.empty() || part.size() > 4) return false;
        for (char c : part)
            if (c < '0' || c > '9') return false;
        std::from_chars(part.data(), part.data() + part.size(), out[i]);
        s.remove_prefix(i + 1 < count ? end + 1 : end);
    }
    return s.empty();
}

int DaysIn(int month, int year) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    // For 2000-03-01 the era is 5 and yoe, doy and doe are 0, giving 5 * 146097 - 719468 = 11017
    // days.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
} // namespace

std::optional<int64_t> ParseTimeReply(std::string_view reply) {
    const size_t hash = reply.find('#');
    if (hash == std::string_view::npos) return std::nullopt;
    int date[3], time[3];
    // With nothing after the '#', substr gives an empty view, which Numbers rejects.
    if (!Numbers(reply.substr(0, hash), '-', 3, date) || !Numbers(reply.substr(hash + 1), ':', 3, time))
        return std::nullopt;
    const int day = date[0], month = date[1], year = date[2];
    // The month is checked before DaysIn is reached, because DaysIn uses it as an array index.
    if (year < 2000 || year > 2100 || month < 1 || month > 12 || day < 1 || day > DaysIn(month, year)) return std::nullopt;
    if (time[0] > 23 || time[1] > 59 || time[2] > 59) return std::nullopt;
    // For example "1-3-2000#0:0:10" gives 11017 * 86400 + 10 = 951868810.
    return DaysFromCivil(year, month, day) * 86400 + time[0] * 3600 + time[1] * 60 + time[2];
}

// ------------------------------------------------------------------ DeviceTools
namespace {
std::string& Today() {
    static std::string today;
    return today;
}
} // namespace

// Numbers are not padded, so 5 March 2026 gives "2026_3_5". The underscores keep 2026_1_11 and
// 2026_11_1 apart.
std::string DeviceTools::DayKey(const DateTime& t) {
    return std::to_string(t.year) + "_" + std::to_string(t.month) + "_" + std::to_string(t.day);
}
// The device's day is used only until SetToday has run. The key is then kept, so it does not
// change by itself at midnight.
const std::string& DeviceTools::ToadyTime() {
    if (Today().empty()) Today() = DayKey(zs::datetime::NowLocal());
    return Today();
}
void DeviceTools::SetToday(const DateTime& t) { Today() = DayKey(t); }
// The counter is stored per day under "Gift" plus the day key. A new day has no entry, reads as 0
// and allows three gifts again.
bool DeviceTools::CanShowGiftBtnOneDay() { return zs::Engine::Get().store().GetInt("Gift" + ToadyTime(), 0) < 3; }
void DeviceTools::SetGetGiftOneDay() {
    auto& s = zs::Engine::Get().store();
    s.SetInt("Gift" + ToadyTime(), s.GetInt("Gift" + ToadyTime(), 0) + 1);
    s.Flush();
}

// ------------------------------------------------------------------ the service stage
void StartupFlow::Start() { StartRoutine(Run()); }

zs::Routine StartupFlow::Run() {
    zs::Engine& e = engine();
    const double begin = e.time.realtimeSinceStartup;
    auto left = [&] { return std::max(0.0f, networkSeconds - static_cast<float>(e.time.realtimeSinceStartup - begin)); };
    // The probe, then the time: together never longer than networkSeconds.
    auto probe = e.web().Get(probeUrl);
    // The probe may use half of the budget, 1.5 s of the default 3 s. The time request gets
    // whatever is left: 2.8 s if the probe answers after 0.2 s.
    const double probeEnd = e.time.realtimeSinceStartup + left() * 0.5;
    co_await zs::WaitUntil([&] { return probe->done || e.time.realtimeSinceStartup >= probeEnd; });
    isInternetAvailable = probe->done && probe->ok;
    const int64_t localNow = e.clock().UnixTime();
    // The device's time is set first, so each path below leaves a usable value when the request is
    // skipped, fails or times out.
    currentDateTime = localNow;
    if (isInternetAvailable) {
        auto time = e.web().Get(timeUrl);
        const double timeEnd = e.time.realtimeSinceStartup + left();
        co_await zs::WaitUntil([&] { return time->done || e.time.realtimeSinceStartup >= timeEnd; });
        if (time->done && time->ok) {
            if (auto t = ParseTimeReply(time->text)) {
                currentDateTime = *t;
                timeFromServer = true;
            } else {
                ZS_LOG_INFO("start-up: the time reply '%.40s' is not d-m-y#h:m:s; the device's time is used",
                            time->text.c_str());
            }
        } else {
            ZS_LOG_INFO("start-up: no time from the service (%s); the device's time is used",
                        time->done ? time->error.c_str() : "timed out");
        }
    }
    // The network time's day, in local time, keys the daily gift counter.
    DeviceTools::SetToday(zs::datetime::FromUnix(currentDateTime));
    // Called offline too, with false. The connection flag and the current time are already set at
    // this point, while networkDone is not.
    if (loadConfiguration) loadConfiguration(isInternetAvailable);
    secondsTaken = static_cast<float>(e.time.realtimeSinceStartup - begin);
    networkDone = true;
    CheckGameUpdatedVersion();
}

// No forced update on the desktop: a newer version is only offered, over the menu
// (Game::OpenMainScene), once the game's dialogs exist.
void StartupFlow::CheckGameUpdatedVersion() { ContinueToGame(); }
void StartupFlow::ContinueToGame() { LoadNextScene(); }
void StartupFlow::LoadNextScene() { Invoke("OpenNextScene", 0.1f); }

bool StartupFlow::Call(std::string_view method) {
    if (method != "OpenNextScene") return false;
    // Set before the callback, so code run by openNextScene already sees the stage as done.
    done = true;
    if (openNextScene) openNextScene();
    return true;
}

// ------------------------------------------------------------------ loading screen
LoadController* LoadController::Build(zs::Engine& e) {
    zs::GameObject* canvas = ui::Canvas(e, "CanvasLoadData", 40);
    auto* me = canvas->AddComponent<LoadController>();
    ui::Panel(canvas, "Background", {0, 0}, {dialog::kCoverW, dialog::kCoverH}, zs::Color::Hex(0x1d1840), 0);
    ui::Text(canvas, "Title", "Zanthor Squad Run", {0, 120}, {460, 70}, 44, dialog::kGold);
    ui::Panel(canvas, "BarBack", {0, -120}, {360, 28}, {1, 1, 1, 0.2f}, 14);
    zs::GameObject* bar = ui::Panel(canvas, "ImgProgress", {0, -120}, {360, 28}, me->colorStart, 14);
    me->imgProgress = bar->GetComponent<zs::UiImage>();
    me->imgProgress->fillAmount = 0.0f;
    me->imgProgress->fill = zs::FillMethod::Horizontal;
    me->effectPanel = ui::Text(canvas, "EffectPanel", "", {0, -180}, {300, 50}, 32, dialog::kGold);
    WordsOf(me->effectPanel)->Add(me->effectPanel, AllLanguages::menuReady);
    dialog::AddOpenClose(me->effectPanel, "");
    me->effectPanel->SetActive(false);
    // Built hidden; Begin activates it and starts the timers.
    canvas->SetActive(false);
    return me;
}

void LoadController::Begin() {
    gameObject()->SetActive(true);
    Invoke("StartPool", 0.1f);
}

bool LoadController::Call(std::string_view method) {
    if (method == "StartPool") {
        if (startPool) startPool();
        // The polling starts only after startPool has been called, so the first progress value is
        // read from a pool that was told to start.
        InvokeRepeating("CheckProgress", 0.02f, 0.02f);
        return true;
    }
    if (method == "CheckProgress") {
        // Without a progress callback the bar counts as full at the first check. Clamping keeps
        // fill and colour in range and lets a value above 1 finish as well.
        const float f = std::clamp(progress ? progress() : 1.0f, 0.0f, 1.0f);
        lastFill = f;
        if (imgProgress) {
            // Each colour channel is interpolated by the same fraction. At f = 0.5 the default
            // colours give red 0.60, green 0.60 and blue 0.30.
            imgProgress->fillAmount = f;
            imgProgress->color = zs::Color(colorStart.r + (colorEnd.r - colorStart.r) * f,
                                           colorStart.g + (colorEnd.g - colorStart.g) * f,
                                           colorStart.b + (colorEnd.b - colorStart.b) * f,
                                           colorStart.a + (colorEnd.a - colorStart.a) * f);
        }
        if (f < 1.0f) return true;
        // Stops the polling before the finish is scheduled; another tick 0.02 s later would
        // schedule OpenMain a second time.
        CancelInvoke("CheckProgress");
        dialog::Open(effectPanel);
        dialog::Close(effectPanel);
        // Without a delay the page opens within this same call instead of through a timer.
        if (openDelay <= 0.0f) Call("OpenMain");
        else Invoke("OpenMain", openDelay);
        return true;
    }
    if (method == "OpenMain") {
        gameObject()->SetActive(false);
        if (openMain) openMain();
        return true;
    }
    return false;
}
