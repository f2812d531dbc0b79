/*
 * Converts dates to and from text: the strict ISO forms the command line uses, and the looser
 * day-month-year text people type. The three ISO parsers check the shape with ReadDigits, then the
 * calendar, then the model's range, and return an empty text on success or a message otherwise.
 * ParseTypedDate trims blanks, cuts the text into at most three digit runs, and tests each run
 * with PossiblePart, so that text still being typed counts as Partial rather than Invalid.
 */
#include "text/date_text.h"

#include <charconv>
#include <cstdio>

namespace duskwheel {

namespace {

// Fails rather than reading past the end. The digit loop runs first because from_chars alone would
// accept a leading '-' for an int.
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

std::string MonthText(int serial) {
    char buf[16];
    // The serial is read as year times twelve plus a zero-based month: 24107 gives 24107 / 12 =
    // 2008 and 24107 % 12 + 1 = 12, so "2008-12".
    std::snprintf(buf, sizeof buf, "%04d-%02d", serial / 12, serial % 12 + 1);
    return buf;
}

bool IsDateSeparator(char c) {
    return c == '/' || c == '.' || c == '-' || c == ' ';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int Number(std::string_view digits) {
    int n = 0;
    for (char c : digits) {
        n = n * 10 + (c - '0');
    }
    return n;
}

// Whether the digits of a day or month can still be part of a date: two
// digits, or one that the next separator closes, must name one; a lone digit
// still being typed may begin either.
bool PossiblePart(std::string_view digits, bool closed, int last) {
    const int n = Number(digits);
    // With last = 31, an open "3" passes because it may still become 31. A "3" closed by a
    // separator must be 1..31 on its own and passes. A closed "0", or "00", fails.
    if (digits.size() == 2 || closed) {
        return n >= 1 && n <= last;
    }
    return true;
}

} // namespace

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
    // The calendar is checked before the range, so a day the calendar lacks gets that message even
    // when it also lies outside the model's years.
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
        return Quoted(text) + " is outside " + MonthText(FirstWholeModelMonth()) + " .. " +
               MonthText(LastWholeModelMonth()) + ", the months the solar model covers";
    }
    // The day is set only once the month has passed both checks.
    date.day = 1;
    return {};
}

std::string ParseIsoYear(std::string_view text, CivilDate& date) {
    if (text.size() != 4 || !ReadDigits(text, 0, 4, date.year)) {
        return Quoted(text) + " is not a year of the form YYYY";
    }
    if (!CalendarYearInRange(date.year)) {
        return Quoted(text) + " is outside " + std::to_string(FirstWholeModelYear()) + " .. " +
               std::to_string(LastWholeModelYear()) + ", the years the solar model covers";
    }
    date.month = 1;
    date.day = 1;
    return {};
}

TypedDate ParseTypedDate(std::string_view text, CivilDate& date) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    // Split into at most three runs of digits, one separator between runs.
    std::string_view parts[3];
    int count = 0;
    std::size_t start = 0;
    bool separated = false;
    // The loop runs one step past the end, so the last run is cut there as if a separator followed
    // it.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && IsDigit(text[i])) {
            continue;
        }
        if (i < text.size() && !IsDateSeparator(text[i])) {
            return TypedDate::Invalid;
        }
        if (count == 3 || (i < text.size() && (i == start || count == 2))) {
            return TypedDate::Invalid; // a separator first, doubled, or after the year
        }
        parts[count++] = text.substr(start, i - start);
        // A trailing separator still counts. "21/" gives day "21", an empty month run and count 2,
        // so the day is closed and checked against 1..31.
        separated = separated || i < text.size();
        start = i + 1;
    }
    if (!separated) {
        // Eight digits in a row: ddmmyyyy.
        const std::string_view digits = parts[0];
        // Fewer than eight digits are cut the same way while still being typed. "2112" gives day
        // "21", month "12" and count 2, and ends as Partial.
        if (digits.size() > 8) {
            return TypedDate::Invalid;
        }
        parts[0] = digits.substr(0, std::min<std::size_t>(2, digits.size()));
        parts[1] = digits.size() > 2 ? digits.substr(2, std::min<std::size_t>(2, digits.size() - 2))
                                     : std::string_view{};
        parts[2] = digits.size() > 4 ? digits.substr(4) : std::string_view{};
        count = digits.size() > 4 ? 3 : digits.size() > 2 ? 2 : 1;
    }
    const std::string_view day = parts[0];
    const std::string_view month = count > 1 ? parts[1] : std::string_view{};
    const std::string_view year = count > 2 ? parts[2] : std::string_view{};
    if (day.size() > 2 || month.size() > 2 || year.size() > 4) {
        return TypedDate::Invalid;
    }
    if (!day.empty() && !PossiblePart(day, count > 1, 31)) {
        return TypedDate::Invalid;
    }
    if (!month.empty() && !PossiblePart(month, count > 2, 12)) {
        return TypedDate::Invalid;
    }
    if (count > 1 && day.empty()) {
        return TypedDate::Invalid;
    }
    if (count > 2 && month.empty()) {
        return TypedDate::Invalid;
    }
    // A year shorter than four digits, or no year at all, means the text may still grow.
    // "21/12/20" and the empty text both stop here.
    if (year.size() < 4) {
        return TypedDate::Partial;
    }
    // Reaching here means the year came from a third run, so the checks above have already made
    // the day and month non-empty and within 1..31 and 1..12.
    const CivilDate typed{Number(year), Number(month), Number(day)};
    if (!IsCalendarDate(typed.year, typed.month, typed.day)) {
        return TypedDate::Invalid;
    }
    // `date` is written only now, so Partial and Invalid leave it unchanged.
    date = typed;
    return TypedDate::Complete;
}

} // namespace duskwheel
