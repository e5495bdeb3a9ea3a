// What every reward feature shares: the clock its dates come from, the one way a grant is
// added and saved, the toasts and sounds, and the stored date-times that may lie ahead of a
// clock set back.
#pragma once
#include <cstdint>
#include <string>

#include "core/state/Modules.h"
#include "rewards/RewardContent.h"

namespace rewards {
// Now, by the network-corrected clock when the time service answered, else the local one.
DateTime Now();
// Seconds from `a` to `b` (negative when b is earlier).
int64_t SecondsBetween(const DateTime& a, const DateTime& b);
DateTime Plus(const DateTime& t, int64_t seconds);

// Adds the grant to the totals (saturating at the int limit) and saves every counter it
// touched in one flush.
void Give(const Grant& g);
int SaturatingAdd(int total, int add);

// A stored moment when the next reward is due. Absent, unreadable, or further ahead than one
// `period` (the clock was set back): "now + period" is stored and returned, with a log line
// for the last two. `what` names the key in the log.
DateTime DueMoment(const std::string& key, int64_t periodSeconds, const char* what);

// "{0:00}:{1:00}:{2:00}" of the time left (hours, minutes, seconds), never below zero.
std::string Countdown(int64_t secondsLeft);

void Toast(const std::string& text);
void Mark(const std::string& page);
void TapSound();
void PlaySound(const zs::AudioClip* clip);
} // namespace rewards
