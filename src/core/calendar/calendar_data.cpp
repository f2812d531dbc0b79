/*
 * Maps dialog years to list entries, and fills month and year tables by calling
 * ComputeRuledMonthTimes once per month.
 */
#include "calendar/calendar_data.h"
#include "astro/civil_calendar.h"

namespace duskwheel {

int DialogYearIndex(int year) {
    // Example: 1950 gives 0, 2049 gives 99, and 2050 gives -1.
    if (year < kDialogFirstYear || year > kDialogLastYear) {
        return -1;
    }
    return year - kDialogFirstYear;
}

MonthTables ComputeMonthTables(const DayPlace& place, const DuskwheelConfigStruct& convention,
                               int year, int month, const DayRules& rules) {
    MonthTables m;
    m.year = year;
    m.month = month;
    // Times and weekdays are written in place, and the returned row count becomes days.
    m.days = ComputeRuledMonthTimes(place, convention, year, month, rules, m.times, m.weekdays);
    return m;
}

YearTables ComputeYearTables(const DayPlace& place, const DuskwheelConfigStruct& convention,
                             int year, const DayRules& rules) {
    YearTables tables;
    for (int m = 1; m <= 12; ++m) {
        tables[static_cast<std::size_t>(m - 1)] =
            ComputeMonthTables(place, convention, year, m, rules);
    }
    return tables;
}

} // namespace duskwheel
