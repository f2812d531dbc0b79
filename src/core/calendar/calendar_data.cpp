#include "calendar/calendar_data.h"
#include "astro/civil_calendar.h"

namespace duskwheel {

int DialogYearIndex(int year) {
    if (year < kDialogFirstYear || year > kDialogLastYear) {
        return -1;
    }
    return year - kDialogFirstYear;
}

MonthTables ComputeMonthTables(const DayPlace& place, const DuskwheelConfigStruct& convention,
                               int year, int month) {
    MonthTables m;
    m.year = year;
    m.month = month;
    m.days = ComputeMonthTimes(place, convention, year, month, m.times, m.weekdays);
    return m;
}

YearTables ComputeYearTables(const DayPlace& place, const DuskwheelConfigStruct& convention,
                             int year) {
    YearTables tables;
    for (int m = 1; m <= 12; ++m) {
        tables[static_cast<std::size_t>(m - 1)] = ComputeMonthTables(place, convention, year, m);
    }
    return tables;
}

} // namespace duskwheel
