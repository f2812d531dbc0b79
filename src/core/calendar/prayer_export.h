#pragma once
// The calendar export: the final times of a run of days turned into instants
// and written as an iCalendar file. The events start at the minute the user
// sees in the program, on the clock in force that day; a time the Sun never
// reaches gives no event at all rather than a false 00:00.

#include "calendar/html_calendar.h"
#include "calendar/icalendar.h"
#include "state/program_state.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace duskwheel {

// One prayer time of a day as the day computation gives it.
struct ExportClockTime {
    double hours = 0;         // local clock time, not reduced into 0..24
    bool reached = false;     // false: the Sun never reaches the prayer's altitude that day
    int utcOffsetMinutes = 0; // of the clock the time is read on
};

struct ExportDay {
    CivilDate date{};
    std::array<ExportClockTime, kPrayerCount> times{};
};

// The minute FormatHoursMinutes shows for a clock time, counted from the
// day's midnight (negative before it, 1440 and more after the next one), so
// an event starts exactly when the program says; empty where it shows no
// digits.
std::optional<long long> ShownMinutes(double hours);

// The instant of a local date and clock minute on a clock `utcOffsetMinutes`
// ahead of UTC.
UnixSeconds LocalMinuteToUtc(const CivilDate& date, long long localMinutes, int utcOffsetMinutes);

// The events of the chosen prayers, day by day in the order given, each day's
// in prayer order; times not reached (or with no digits to show) are left out.
std::vector<PrayerEvent> PrayerEvents(std::span<const ExportDay> days,
                                      std::span<const Prayer> prayers);

// The offset of the town in use's clock on a date. The one place that knows
// which clock a town keeps: its tz-database zone, else its whole-hour zone and
// daylight-saving rule.
int UtcOffsetMinutesOn(const ProgramState& state, const CivilDate& date);

// The final times of one date for the town in use, with whether each was
// reached. The report stays quiet and the state is not changed.
ExportDay ComputeExportDay(const ProgramState& state, const CivilDate& date);

// The longest run of days one export takes: three years.
inline constexpr int kMaxExportDays = 3 * 365 + 1;

// Days from `from` to `to`, both counted; 0 or less when `to` comes first.
long long ExportDayCount(const CivilDate& from, const CivilDate& to);

// Why a request cannot be exported (Latin-1, for the user), or empty.
std::string ExportRangeProblem(const CivilDate& from, const CivilDate& to);

// "Duskwheel_<town>_<from>_<to>.ics" (ISO dates), UTF-8, the town made safe
// as for the pages.
std::string CalendarExportFileName(const std::string& townName, const CivilDate& from,
                                   const CivilDate& to);

struct CalendarExportRequest {
    CivilDate from{};
    CivilDate to{};
    std::vector<Prayer> prayers;     // in any order; each once
    std::optional<int> alarmMinutes; // a reminder before each event
    UnixSeconds stamp = 0;           // when the file is made (DTSTAMP)
    std::string path;                // UTF-8; empty: CalendarExportFileName in the files' folder
};

// Computes every day for the town in use, then writes the file atomically
// (an older file of that name stays whole on any failure). Failures and
// refusals are told through ShowError, and ok is false then.
PageWriteResult WritePrayerCalendar(ProgramState& state, const CalendarExportRequest& request);

} // namespace duskwheel
