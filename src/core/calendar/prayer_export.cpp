/*
 * Turns a date range into an iCalendar export. Each day goes through the prayer engine into an
 * ExportDay of clock times, each with a reached flag and a UTC offset. PrayerEvents keeps the
 * requested prayers that were reached and converts each shown local minute into a UTC instant.
 * WritePrayerCalendar checks the range and the town, builds the bytes with ICalendarBytes and
 * writes them with WritePageFile. ShownMinutes follows FormatHoursMinutes' rounding, so an event
 * starts on the very minute the program displays.
 */
#include "calendar/prayer_export.h"
#include "astro/high_latitude.h"

#include "astro/civil_calendar.h"
#include "astro/dst_rules.h"
#include "astro/formatters.h"
#include "astro/observer.h"
#include "astro/prayer_times.h"
#include "astro/time_zones.h"
#include "config/latin1.h"
#include "text/date_text.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace duskwheel {

namespace {

// A civil date as a day count since the epoch; it serves for midnight instants, day differences
// and loop bounds.
std::chrono::sys_days DaysOf(const CivilDate& d) {
    return std::chrono::sys_days{std::chrono::year_month_day{
        std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
        std::chrono::day{static_cast<unsigned>(d.day)}}};
}

} // namespace

// A NaN fails the comparison below, so NaN, infinities and magnitudes of 1e9 or more all return
// nullopt.
std::optional<long long> ShownMinutes(double hours) {
    // FormatHoursMinutes' own arithmetic: hours and minutes cut toward zero,
    // then one minute more from 30 seconds up. Before midnight (negative
    // times) the seconds are negative and never round.
    if (!(std::fabs(hours) < 1e9)) {
        return std::nullopt;
    }
    const int h = static_cast<int>(std::trunc(hours));
    const double mm = (hours - h) * 60;
    const int m = static_cast<int>(std::trunc(mm));
    const double s = (mm - m) * 60;
    long long minutes = h * 60LL + m;
    // For example, 5.5083 h gives m = 30 and s = 29.88, so 330 minutes (05:30); 5.5086 h gives s =
    // 30.96, so 331 minutes. For -0.25 h the result is -15, with no rounding.
    if (s >= 30) {
        ++minutes;
    }
    return minutes;
}

// localMinutes may be negative or 1440 and over, as in "25:07", which lands on the neighbouring
// day. For example, 330 minutes at offset +120 gives midnight plus 210 minutes, which is 03:30
// UTC.
UnixSeconds LocalMinuteToUtc(const CivilDate& date, long long localMinutes, int utcOffsetMinutes) {
    const std::chrono::sys_seconds midnight{DaysOf(date)};
    return midnight.time_since_epoch().count() + (localMinutes - utcOffsetMinutes) * 60;
}

// Events follow the day order and then the prayer enumeration, not the order of `prayers`. A
// prayer listed twice is matched once, so it yields no duplicate events.
std::vector<PrayerEvent> PrayerEvents(std::span<const ExportDay> days,
                                      std::span<const Prayer> prayers) {
    std::vector<PrayerEvent> events;
    events.reserve(days.size() * prayers.size());
    for (const ExportDay& day : days) {
        for (int p = 0; p < kPrayerCount; ++p) {
            const Prayer prayer = static_cast<Prayer>(p);
            if (std::find(prayers.begin(), prayers.end(), prayer) == prayers.end()) {
                continue;
            }
            const ExportClockTime& t = day.times[static_cast<std::size_t>(p)];
            const std::optional<long long> minutes = ShownMinutes(t.hours);
            // A prayer that was not reached, or whose time ShownMinutes rejects, gives no event at
            // all.
            if (!t.reached || !minutes) {
                continue;
            }
            PrayerEvent e;
            e.prayer = prayer;
            e.date = day.date;
            e.start = LocalMinuteToUtc(day.date, *minutes, t.utcOffsetMinutes);
            e.shownTime = FormatHoursMinutes(t.hours);
            if (e.shownTime == kRoundingOverflowText) {
                // The program shows a warning there; the event says the minute.
                e.shownTime = "24:00";
            }
            e.utcOffsetMinutes = t.utcOffsetMinutes;
            events.push_back(std::move(e));
        }
    }
    return events;
}

// A named zone gives the offset at local noon of the date. Otherwise the fixed zone and the DST
// setting go through ZoneOnDate, and the result is scaled by 60 to minutes.
int UtcOffsetMinutesOn(const ProgramState& state, const CivilDate& date) {
    if (state.CurrentZone != nullptr) {
        return UtcOffsetMinutesAtLocalNoon(state.CurrentZone, date.year, date.month, date.day);
    }
    return 60 *
           ZoneOnDate(date.year, date.month, date.day, state.CurrentTimeZone, state.CurrentDST);
}

namespace {

// The offset of the clock a zoned town's time is read on: the one in force at
// the instant that clock reading names. On a switch day the morning and the
// evening are on different clocks.
int OffsetOfClockTime(ZoneHandle zone, const CivilDate& date, double hours, int dayOffset) {
    const std::optional<long long> minutes = ShownMinutes(hours);
    if (!minutes) {
        return dayOffset;
    }
    const auto offsetFor = [&](int guess) {
        return UtcOffsetMinutesAt(zone, LocalMinuteToUtc(date, *minutes, guess));
    };
    // The day's offset serves as a first guess for the instant, and the offset found there is
    // checked by reading again with it. If the two readings disagree, as can happen near a clock
    // change, the day's offset is kept.
    const int second = offsetFor(dayOffset);
    return offsetFor(second) == second ? second : dayOffset;
}

} // namespace

ExportDay ComputeExportDay(const ProgramState& state, const CivilDate& date) {
    // The engine alone, without the report: the state's picked day and its
    // results stay as the user left them.
    const DayTimes times = ComputeRuledDay(state.CurrentPlace(), state.CurrentConventionRecord(),
                                           date, state.Rules, {})
                               .times;
    ExportDay day;
    day.date = date;
    // Computed once per day: it is the fixed clock of an unzoned town and the first guess for a
    // zoned one.
    const int offset = UtcOffsetMinutesOn(state, date);
    for (std::size_t p = 0; p < kPrayerCount; ++p) {
        const int clock = state.CurrentZone == nullptr
                              ? offset
                              : OffsetOfClockTime(state.CurrentZone, date, times.final[p], offset);
        // A time counts as reached only when its status is Found; the raw hours are kept for
        // FormatHoursMinutes.
        day.times[p] = {times.final[p], times.status[p] == PrayerStatus::Found, clock};
    }
    return day;
}

// Inclusive count: from == to gives 1, and a last date before the first gives 0 or less.
long long ExportDayCount(const CivilDate& from, const CivilDate& to) {
    return (DaysOf(to) - DaysOf(from)).count() + 1;
}

// An empty result means the range is accepted. The dates are checked before ExportDayCount runs,
// so the day arithmetic only ever sees model dates.
std::string ExportRangeProblem(const CivilDate& from, const CivilDate& to) {
    for (const CivilDate& d : {from, to}) {
        if (!IsModelDate(d.year, d.month, d.day)) {
            return "No calendar export for " + IsoDateText(d) +
                   ": the dates run from 1900-03-01 to 2100-02-28";
        }
    }
    const long long count = ExportDayCount(from, to);
    if (count < 1) {
        return "No calendar export from " + IsoDateText(from) + " to " + IsoDateText(to) +
               ": the first date comes after the last";
    }
    if (count > kMaxExportDays) {
        return "No calendar export of " + std::to_string(count) + " days: at most " +
               std::to_string(kMaxExportDays) + " days (three years) at a time";
    }
    return {};
}

std::string CalendarExportFileName(const std::string& townName, const CivilDate& from,
                                   const CivilDate& to) {
    return Latin1ToUtf8("Duskwheel_" + SafeFileStem(townName) + "_" + IsoDateText(from) + "_" +
                        IsoDateText(to) + ".ics");
}

// Refusals come before any computation. The town check requires both a selected town and HasTown.
PageWriteResult WritePrayerCalendar(ProgramState& state, const CalendarExportRequest& request) {
    if (const std::string problem = ExportRangeProblem(request.from, request.to);
        !problem.empty()) {
        return RefusePage(state, problem);
    }
    const TownData* selected = state.SelectedTown();
    if (selected == nullptr || !state.HasTown()) {
        return RefusePage(state,
                          "No town selected: choose a town before exporting its prayer times");
    }
    const TownData town = *selected;

    // Every day is computed before the first byte is written.
    std::vector<ExportDay> days;
    // After ExportRangeProblem the count is between 1 and kMaxExportDays, so the cast to size_t
    // cannot wrap.
    days.reserve(static_cast<std::size_t>(ExportDayCount(request.from, request.to)));
    // Steps with NextDay and includes request.to itself.
    for (CivilDate d = request.from; DaysOf(d) <= DaysOf(request.to);
         d = NextDay(d.year, d.month, d.day)) {
        days.push_back(ComputeExportDay(state, d));
    }
    const std::vector<PrayerEvent> events = PrayerEvents(days, request.prayers);
    // Country, name and coordinates feed each event's UID, so the same town gives the same UIDs on
    // a later export.
    const CalendarPlace place{town.Country, town.Name, town.latitude, town.longitude};
    ICalendarOptions options;
    options.stamp = request.stamp;
    options.alarmMinutes = request.alarmMinutes;

    // An empty request.path falls back to the default file name in the program's file folder; any
    // other path is used as given.
    const std::string path =
        request.path.empty()
            ? state.FilePath(CalendarExportFileName(town.Name, request.from, request.to))
            : request.path;
    // The write goes through WritePageFile, so a failure is shown to the user and ok comes back
    // false.
    return WritePageFile(state, path, ICalendarBytes(place, events, options));
}

} // namespace duskwheel
