/*
 * Decides daylight saving for a date under rule 1 or 2 by finding the last given weekday of the
 * start and end months. The zone functions add one hour while it is active.
 */
#include "astro/dst_rules.h"

#include "astro/civil_calendar.h"
#include "astro/solar_model.h"

namespace duskwheel {

bool IsDstActive(int year, int month, int day, int rule, double timeZone) {
    int startMonth = 3;
    int endMonth = 10;
    int weekday = 6;
    // Any rule other than 2 uses rule 1's months and weekday; the zone functions never pass rule 0
    // here.
    if (rule == 2) {
        startMonth = 4;
        endMonth = 9;
        weekday = 4;
    }
    auto lastWeekday = [&](int m) {
        const int last = DaysInMonth(m, year);
        // Walks back over the month's last seven days, the only days that can be its last of a
        // given weekday.
        for (int d = last; d > last - 7; --d) {
            if (DayOfWeek(JulianCentury(d, m, year, 12.0) + WeekdayShift(timeZone)) == weekday) {
                return d;
            }
        }
        return last; // unreachable: seven consecutive days hold every weekday
    };
    if (month > startMonth && month < endMonth) {
        return true;
    }
    if (month == startMonth) {
        return day >= lastWeekday(startMonth);
    }
    // The end month's last weekday is already standard time: only the days before it count.
    if (month == endMonth) {
        return day < lastWeekday(endMonth);
    }
    return false;
}

int ZoneOnDate(int year, int month, int day, int timeZone, int rule) {
    // Rule 0 skips the check entirely and keeps the standard zone.
    const bool dst = rule != 0 && IsDstActive(year, month, day, rule, timeZone);
    return timeZone + (dst ? 1 : 0);
}

double ZoneHoursOnDate(int year, int month, int day, double timeZone, int rule) {
    const bool dst = rule != 0 && IsDstActive(year, month, day, rule, timeZone);
    return dst ? timeZone + 1 : timeZone;
}

} // namespace duskwheel
