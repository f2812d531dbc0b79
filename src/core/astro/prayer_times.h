#pragma once
// The six prayer times of a civil date at a place under a convention, and the
// month batch the calendars and the year graph are made of. Pure: everything
// read comes in as an argument, everything found goes out in the value, and
// the verbose report goes to the context's sink only when it has one.

#include "astro/civil_calendar.h"
#include "astro/convention.h"
#include "astro/observer.h"
#include "astro/time_zones.h"

#include <array>
#include <cstdint>
#include <span>

namespace duskwheel {

// A place as the day's computation reads it. The zone is in hours east of
// Greenwich and may carry a fraction; the daylight-saving rule adds one hour
// on the days it covers. A place that follows a tz-database zone reads every
// time on the clock in force at its instant instead, and the two fields are
// not used.
struct DayPlace {
    DayPlace() = default;
    DayPlace(double lat, double lon, double zoneHours, std::int32_t dstRule, std::int32_t conv,
             ZoneHandle tzZone = nullptr)
        : latitude(lat), longitude(lon), timeZone(zoneHours), dst(dstRule), convention(conv),
          zone(tzZone) {}

    double latitude = 0;         // radians, north positive
    double longitude = 0;        // radians, east positive
    double timeZone = 0;         // standard time, hours
    std::int32_t dst = 0;        // 0 none, 1 Sunday, 2 Friday
    std::int32_t convention = 0; // the convention's number, printed in the report only
    ZoneHandle zone = nullptr;   // none: the two fields above
};

// Whether the Sun reaches a prayer's altitude on the day.
enum class PrayerStatus : std::int8_t {
    Found,
    AlwaysAbove, // it never sinks to the altitude (a summer night at high latitude)
    AlwaysBelow, // it never climbs to it (a polar night)
};

// One day's result. Clock times are decimal hours of local time, daylight
// saving included, neither reduced into the day nor rounded: a time after
// midnight is above 24. A prayer whose altitude is not reached keeps the
// estimate of the iteration before the failure (0 when the first one fails).
struct DayTimes {
    CivilDate date{};
    double tzEff = 0;                         // the zone in force on the date (at noon), hours
    bool dstApplies = false;                  // the rule adds its hour on the date
    int weekday = 0;                          // of the date, 0 = Monday
    std::array<double, kPrayerCount> raw{};   // the astronomical instants
    std::array<double, kPrayerCount> final{}; // with the convention's offsets and rules
    // Zuhr is always found; an Isha that follows Maghrib has Maghrib's status.
    std::array<PrayerStatus, kPrayerCount> status{};

    // The working values behind the times, as the report prints them.
    double transitFirstEstimate = 0; // e, hours of UT: the transit from 12:00 UT
    double transitT = 0;             // Julian centuries at e
    double transitRA = 0;            // the Sun's right ascension at e
    double transitTheta0 = 0;        // Greenwich mean sidereal time at e
    // For each prayer found by the hour angle (not Zuhr, nor an Isha that
    // follows Maghrib): the target altitude, the hour angle and T of the last
    // iteration that ran.
    std::array<double, kPrayerCount> altitude{};  // radians, negative below the horizon
    std::array<double, kPrayerCount> hourAngle{}; // radians
    std::array<double, kPrayerCount> lastT{};
};

// The day of `date` at `place` under `convention`. With the report on, writes
// the day's verbose report (header, each prayer's iterations, the exact and
// the rounded summaries); the values are the same either way. Nothing is
// allocated while the report is off.
DayTimes ComputeDayTimes(const DayPlace& place, const DuskwheelConfigStruct& convention,
                         CivilDate date, const ReportContext& report);

inline constexpr int kMaxMonthDays = 31;
using MonthRow = std::array<double, kPrayerCount>;
using MonthTable = std::array<MonthRow, kMaxMonthDays>;
using WeekdayList = std::array<std::int32_t, kMaxMonthDays>;

// The final times and the weekdays (0 = Monday) of days 1 .. n of a month,
// n = DaysInMonth(month, year), each row the final times ComputeDayTimes gives
// for that day. Never writes past the spans: with shorter ones only their
// length is computed. Returns the number of rows written.
int ComputeMonthTimes(const DayPlace& place, const DuskwheelConfigStruct& convention, int year,
                      int month, std::span<MonthRow> table, std::span<std::int32_t> weekdays);

} // namespace duskwheel
