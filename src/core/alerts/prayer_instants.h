#pragma once
// The six times of a day as instants: the minute the program shows, on the
// clock the town keeps that day. Alerts, the countdown and the current prayer
// all read them, so they agree with the times on screen to the minute.

#include "calendar/icalendar.h"
#include "state/program_state.h"

#include <span>
#include <string>
#include <vector>

namespace duskwheel {

// The times of `date` for the town in use, in prayer order; a time the Sun
// never reaches is left out. Isha at "25:07" is the instant after midnight.
std::vector<PrayerEvent> PrayerInstantsOn(const ProgramState& state, const CivilDate& date);

// The town's own date at an instant.
CivilDate TownDateAt(const ProgramState& state, UnixSeconds now);

// The times of the day before the town's date at `now`, of that date and of
// the day after, in time order: enough to hold a late Isha of yesterday,
// today's times and tomorrow's Fajr.
std::vector<PrayerEvent> PrayerInstantsAround(const ProgramState& state, UnixSeconds now);

// The local date and clock time of an instant on its event's clock:
// "2026-03-02" and "01:07" for an Isha shown as 25:07 on 2026-03-01.
struct LocalClock {
    CivilDate date{};
    std::string time; // "HH:MM"
};
LocalClock LocalClockOf(UnixSeconds instant, int utcOffsetMinutes);

// Instants as ISO text: "2026-03-01T12:00:00Z" (a trailing Z or +HH:MM /
// -HH:MM offset required, seconds optional). False when the text is not one.
bool ParseIsoInstant(std::string_view text, UnixSeconds& instant);

} // namespace duskwheel
