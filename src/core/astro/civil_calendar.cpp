#include "astro/civil_calendar.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace duskwheel {

namespace {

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

// The first and last months and years the model holds for whole, derived
// from its first and last dates.
int FirstWholeMonth() {
    const int first = MonthSerial(kFirstModelDate.year, kFirstModelDate.month);
    return kFirstModelDate.day == 1 ? first : first + 1;
}

int LastWholeMonth() {
    const int last = MonthSerial(kLastModelDate.year, kLastModelDate.month);
    return kLastModelDate.day == DaysInMonth(kLastModelDate.month, kLastModelDate.year) ? last
                                                                                        : last - 1;
}

std::string MonthText(int serial) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d", serial / 12, serial % 12 + 1);
    return buf;
}

int FirstWholeYear() {
    const int month = FirstWholeMonth();
    return month % 12 == 0 ? month / 12 : month / 12 + 1;
}

int LastWholeYear() {
    const int month = LastWholeMonth();
    return month % 12 == 11 ? month / 12 : month / 12 - 1;
}

bool ReadDigits(std::string_view text, std::size_t pos, std::size_t len, int& value) {
    if (pos + len > text.size()) {
        return false;
    }
    for (std::size_t i = pos; i < pos + len; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return std::from_chars(text.data() + pos, text.data() + pos + len, value).ec == std::errc();
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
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
    return static_cast<int>((wd.c_encoding() + 6) % 7); // c_encoding counts from Sunday
}

CivilDate PreviousDay(int year, int month, int day) {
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
    return serial >= FirstWholeMonth() && serial <= LastWholeMonth();
}

bool CalendarYearInRange(int year) {
    return year >= FirstWholeYear() && year <= LastWholeYear();
}

long DateSerial(const CivilDate& d) {
    return (d.year * 12L + d.month) * 32L + d.day;
}

std::string IsoDateText(const CivilDate& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string ParseIsoDate(std::string_view text, CivilDate& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        !ReadDigits(text, 0, 4, date.year) || !ReadDigits(text, 5, 2, date.month) ||
        !ReadDigits(text, 8, 2, date.day)) {
        return Quoted(text) + " is not a date of the form YYYY-MM-DD";
    }
    if (!IsCalendarDate(date.year, date.month, date.day)) {
        return Quoted(text) + " is not a date of the calendar";
    }
    if (!IsModelDate(date.year, date.month, date.day)) {
        return Quoted(text) + " is outside " + IsoDateText(kFirstModelDate) + " .. " +
               IsoDateText(kLastModelDate) + ", the range of the solar model";
    }
    return {};
}

std::string ParseIsoMonth(std::string_view text, CivilDate& date) {
    if (text.size() != 7 || text[4] != '-' || !ReadDigits(text, 0, 4, date.year) ||
        !ReadDigits(text, 5, 2, date.month) || date.month < 1 || date.month > 12) {
        return Quoted(text) + " is not a month of the form YYYY-MM";
    }
    if (!CalendarMonthInRange(date.year, date.month)) {
        return Quoted(text) + " is outside " + MonthText(FirstWholeMonth()) + " .. " +
               MonthText(LastWholeMonth()) + ", the months the solar model covers";
    }
    date.day = 1;
    return {};
}

std::string ParseIsoYear(std::string_view text, CivilDate& date) {
    if (text.size() != 4 || !ReadDigits(text, 0, 4, date.year)) {
        return Quoted(text) + " is not a year of the form YYYY";
    }
    if (!CalendarYearInRange(date.year)) {
        return Quoted(text) + " is outside " + std::to_string(FirstWholeYear()) + " .. " +
               std::to_string(LastWholeYear()) + ", the years the solar model covers";
    }
    date.month = 1;
    date.day = 1;
    return {};
}

} // namespace duskwheel
