/*
 * Answers date questions with std::chrono's proleptic Gregorian arithmetic, except DaysInMonth,
 * which follows the model's own month lengths. The whole months and years of the model's range are
 * derived at run time from kFirstModelDate and kLastModelDate, through a month serial of year * 12
 * + month - 1.
 */
#include "astro/civil_calendar.h"

#include <chrono>

namespace duskwheel {

namespace {

// The parts are cast unchecked into chrono's types, so callers need parts within those types'
// ranges, which IsCalendarDate checks.
std::chrono::year_month_day Ymd(int year, int month, int day) {
    return std::chrono::year_month_day{std::chrono::year{year},
                                       std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}};
}

CivilDate FromSysDays(std::chrono::sys_days days) {
    const std::chrono::year_month_day d{days};
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

// Months counted from year 0, January 0.
int MonthSerial(int year, int month) {
    return year * 12 + (month - 1);
}

} // namespace

int DaysInMonth(int month, int year) {
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 2:
        return year % 4 == 0 ? 29 : 28;
    default:
        return 30;
    }
}

int WeekdayOfDate(int year, int month, int day) {
    const std::chrono::weekday wd{std::chrono::sys_days{Ymd(year, month, day)}};
    // Sunday's encoding 0 becomes 6, and Monday's 1 becomes 0.
    return static_cast<int>((wd.c_encoding() + 6) % 7); // c_encoding counts from Sunday
}

CivilDate PreviousDay(int year, int month, int day) {
    // Working through day counts means month and year ends need no special cases:
    // PreviousDay(2000, 3, 1) is 2000-02-29.
    return FromSysDays(std::chrono::sys_days{Ymd(year, month, day)} - std::chrono::days{1});
}

CivilDate NextDay(int year, int month, int day) {
    return FromSysDays(std::chrono::sys_days{Ymd(year, month, day)} + std::chrono::days{1});
}

bool IsCalendarDate(int year, int month, int day) {
    // The chrono fields hold a byte or a short: out-of-range parts must not
    // reach them, or they would wrap into a valid date.
    if (year < static_cast<int>(std::chrono::year::min()) ||
        year > static_cast<int>(std::chrono::year::max()) || month < 1 || month > 12 || day < 1 ||
        day > 31) {
        return false;
    }
    // ok() rejects days past the month's end, such as 31 April or 29 February 1900.
    return Ymd(year, month, day).ok();
}

bool IsModelDate(int year, int month, int day) {
    if (!IsCalendarDate(year, month, day)) {
        return false;
    }
    const long s = DateSerial({year, month, day});
    return s >= DateSerial(kFirstModelDate) && s <= DateSerial(kLastModelDate);
}

bool CalendarMonthInRange(int year, int month) {
    if (month < 1 || month > 12) {
        return false;
    }
    const int serial = MonthSerial(year, month);
    return serial >= FirstWholeModelMonth() && serial <= LastWholeModelMonth();
}

bool CalendarYearInRange(int year) {
    return year >= FirstWholeModelYear() && year <= LastWholeModelYear();
}

long DateSerial(const CivilDate& d) {
    // Multiplying the month by 32 leaves room for day 31, so serials grow with the date but are
    // not consecutive. They are only good for comparing dates.
    return (d.year * 12L + d.month) * 32L + d.day;
}

// The whole months and years follow from the first and last dates, so that
// the range is written once.
int FirstWholeModelMonth() {
    const int first = MonthSerial(kFirstModelDate.year, kFirstModelDate.month);
    // 1900-03-01 starts its month, so the first whole month is 1900 * 12 + 2 = 22802.
    return kFirstModelDate.day == 1 ? first : first + 1;
}

int LastWholeModelMonth() {
    const int last = MonthSerial(kLastModelDate.year, kLastModelDate.month);
    // 28 is not the 29 that DaysInMonth gives for February 2100, so that month is dropped and the
    // last whole month is January 2100, serial 25200.
    return kLastModelDate.day == DaysInMonth(kLastModelDate.month, kLastModelDate.year) ? last
                                                                                        : last - 1;
}

int FirstWholeModelYear() {
    const int month = FirstWholeModelMonth();
    // A year is whole only from a January serial on: 22802 % 12 is 2, so the first whole year is
    // 1900 + 1 = 1901.
    return month % 12 == 0 ? month / 12 : month / 12 + 1;
}

int LastWholeModelYear() {
    const int month = LastWholeModelMonth();
    // 25200 % 12 is 0, not 11, so year 2100 is cut and the last whole year is 2099.
    return month % 12 == 11 ? month / 12 : month / 12 - 1;
}

} // namespace duskwheel
