#pragma once
// The month and year tables behind the printed calendars and the year graph.
// They are computed once, before anything is written or drawn, and then only
// read: a page or a plot never recomputes a time.

#include "astro/civil_calendar.h"
#include "astro/high_latitude.h"
#include "astro/prayer_times.h"

#include <array>

namespace duskwheel {

// One month of final times and weekdays, rows 0 .. days - 1; rows from `days`
// on are never read.
struct MonthTables {
    int year = 0;
    int month = 0; // 1..12
    int days = 0;  // DaysInMonth(month, year)
    MonthTable times{};
    WeekdayList weekdays{}; // 0 = Monday ... 6 = Sunday
};

using YearTables = std::array<MonthTables, 12>; // January first

// The years offered by the month, year and graph dialogs; entry index = year - first.
inline constexpr int kDialogFirstYear = 1950;
inline constexpr int kDialogLastYear = 2049;
// The entry to preselect for a year, or -1 (no selection) when the list lacks it.
int DialogYearIndex(int year);

// One month of a place under a convention and the high-latitude rules,
// without a report.
MonthTables ComputeMonthTables(const DayPlace& place, const DuskwheelConfigStruct& convention,
                               int year, int month, const DayRules& rules = {});
// The twelve months, January first, all computed before the call returns.
YearTables ComputeYearTables(const DayPlace& place, const DuskwheelConfigStruct& convention,
                             int year, const DayRules& rules = {});

} // namespace duskwheel
