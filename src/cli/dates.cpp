/*
 * Reads the ISO forms the commands take (a date, a month, a year) into a Date and writes a Date
 * back as YYYY-MM-DD. Each parser checks the text's shape first, then that the calendar has it,
 * then that the solar model covers it. It returns an empty text on success, or the message to
 * show. On failure the Date may be left partly filled.
 */
#include "dates.h"

#include "astro/observer.h"
#include "calendar/calendar_data.h"

#include <charconv>
#include <cstdio>

namespace duskwheel::cli {

namespace {

// Every character must be a digit before from_chars runs, because from_chars would also take a
// leading '-', so a year written as "-123" is refused here.
bool ParseNumber(const std::string& text, std::size_t pos, std::size_t len, int& value) {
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

} // namespace

// An ordering key, not a count of days: 32 days a month and 12 months a year leave gaps but keep
// the order, since a day is at most 31 and a month at most 12; 2024-03-15 gives (2024*12+3)*32+15
// = 777327.
long Serial(const Date& d) {
    return (d.year * 12L + d.month) * 32L + d.day;
}

std::string ParseDate(const std::string& text, Date& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        !ParseNumber(text, 0, 4, date.year) || !ParseNumber(text, 5, 2, date.month) ||
        !ParseNumber(text, 8, 2, date.day)) {
        return "'" + text + "' is not a date of the form YYYY-MM-DD";
    }
    if (!IsCalendarDate(date.year, date.month, date.day)) {
        return "'" + text + "' is not a date of the calendar";
    }
    if (!IsModelDate(date.year, date.month, date.day)) {
        return "'" + text + "' is outside 1900-03-01 .. 2100-02-28, the range of the solar model";
    }
    return {};
}

std::string ParseMonth(const std::string& text, Date& date) {
    if (text.size() != 7 || text[4] != '-' || !ParseNumber(text, 0, 4, date.year) ||
        !ParseNumber(text, 5, 2, date.month) || date.month < 1 || date.month > 12) {
        return "'" + text + "' is not a month of the form YYYY-MM";
    }
    if (!CalendarMonthInRange(date.year, date.month)) {
        return "'" + text + "' is outside 1900-03 .. 2100-01, the months the solar model covers";
    }
    date.day = 1;
    return {};
}

std::string ParseYear(const std::string& text, Date& date) {
    if (text.size() != 4 || !ParseNumber(text, 0, 4, date.year)) {
        return "'" + text + "' is not a year of the form YYYY";
    }
    if (!CalendarYearInRange(date.year)) {
        return "'" + text + "' is outside 1901 .. 2099, the years the solar model covers";
    }
    date.month = 1;
    date.day = 1;
    return {};
}

Date NextDay(Date d) {
    return duskwheel::NextDay(d.year, d.month, d.day);
}

std::string DateText(const Date& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

} // namespace duskwheel::cli
