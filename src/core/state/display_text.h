#pragma once
// The texts that show the program state's day to the user outside the
// report: the town-and-date caption of the main window and the detached
// display, the six times as shown, the clock and the tray-icon hint. The
// windows put them on screen; the command line can print the same texts.
//
// Without a town in use (ProgramState::HasTown() false: no data.cfg, or a
// reading that failed) no time is presented as a town's: the caption says so
// and the times are empty.

#include "astro/civil_calendar.h"
#include "astro/prayer_times.h"
#include "state/records.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace duskwheel {

class ProgramState;

// "Aucune ville sélectionnée (data.cfg)", Latin-1.
std::string NoTownText();

// Country, ", ", Name, "  le ", the French day name, " ", d/m/yyyy of the
// day: "France, Paris  le Dimanche 21/12/2008".
std::string TownDateCaption(const TownData& town, const DayTimes& day,
                            std::span<const std::string> dayNames);
// The same for the town in use and the day it last computed.
std::string TownDateCaption(const ProgramState& state);

// The six final times as hh:mm, Fajr first.
std::array<std::string, kPrayerCount> ShownTimes(const DayTimes& day);
// Those of the day last computed; six empty texts without a town.
std::array<std::string, kPrayerCount> ShownTimes(const ProgramState& state);

// Nine lines: the town's name (not its country), the day name, d/m/yyyy, a
// rule, then Fajr, Zuhr, Asr, Maghrib and Isha with their times (no
// Chourouk).
std::string TrayHintText(const TownData& town, const DayTimes& day,
                         std::span<const std::string> dayNames);
// The same for the town in use and the day it last computed. Without a town:
// "Duskwheel" and NoTownText() on two lines.
std::string TrayHintText(const ProgramState& state);

// The tray hint with Midnight and the last third of the night after Isha
// when `nightTimes` is on; TrayHintText(state) itself when off.
std::string TrayHintText(const ProgramState& state, bool nightTimes);

// Midnight and the start of the last third of the night after the day last
// computed, as "hh:mm" on the clock; "--:--" where the night has no end
// (no sunset, or a Fajr not reached), two empty texts without a town.
std::array<std::string, 2> ShownNightTimes(const ProgramState& state);
// "Midnight", "Last third".
inline constexpr std::array<const char*, 2> kNightTimeNames = {"Midnight", "Last third"};

// For each of the six times of the day last computed that is not reached and
// that no rule set: which prayer and why, and where a rule is chosen. Empty
// texts for the others, and all empty without a town.
std::array<std::string, kPrayerCount> NotReachedNotices(const ProgramState& state);
// The first of them, for a status line; empty when every time is there.
std::string NotReachedNotice(const ProgramState& state);

// "hh:mm:ss", each part on two digits.
std::string ClockText(int hour, int minute, int second);

} // namespace duskwheel
