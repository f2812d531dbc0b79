/*
 * Tests the civil-calendar helpers: which dates the Gregorian calendar has and which of them the
 * solar model covers, stepping one day forward and back, the months and years a page may cover,
 * and the ISO date, month and year readers with their exact messages.
 */
#include "astro/civil_calendar.h"
#include "astro/observer.h"
#include "text/date_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace duskwheel {
namespace {

TEST(CivilDates, WhichDatesExistAndWhichTheModelHolds) {
    struct Case {
        int year, month, day;
        bool calendar, model;
    };
    // The calendar column is the plain Gregorian rule, extended back so that year -4 is a leap
    // year. The model column is the part of it inside the range the messages below give, and both
    // ends of that range are checked against the day just outside.
    const Case cases[] = {
        {2008, 2, 29, true, true},
        {2009, 2, 29, false, false},
        {2000, 2, 29, true, true},   // divisible by 400
        {1900, 2, 29, false, false}, // a century, not a leap year
        {2100, 2, 29, false, false},
        {2009, 4, 31, false, false},
        {2009, 12, 31, true, true},
        {2009, 0, 1, false, false},
        {2009, 13, 1, false, false},
        {2009, 1, 0, false, false},
        {2009, 1, 32, false, false},
        {-4, 2, 29, true, false},
        // The edges of the model's range.
        {1900, 2, 28, true, false},
        {1900, 3, 1, true, true},
        {2100, 2, 28, true, true},
        {2100, 3, 1, true, false},
        // Parts past what a day, month or year field can hold must not wrap
        // round into a real date (256 + 5, 256 + 1, 65536 + 2008).
        {2009, 1, 261, false, false},
        {2009, 257, 1, false, false},
        {67544, 6, 1, false, false},
        {-63528, 6, 1, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCalendarDate(c.year, c.month, c.day), c.calendar)
            << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(IsModelDate(c.year, c.month, c.day), c.model)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(CivilDates, TheDayBeforeAndAfterCrossMonthsAndYears) {
    struct Case {
        CivilDate day, next;
    };
    const Case cases[] = {
        {{2008, 12, 21}, {2008, 12, 22}}, {{2008, 2, 28}, {2008, 2, 29}},
        {{2008, 2, 29}, {2008, 3, 1}},    {{2009, 2, 28}, {2009, 3, 1}},
        {{1900, 2, 28}, {1900, 3, 1}},    {{2008, 4, 30}, {2008, 5, 1}},
        {{2008, 12, 31}, {2009, 1, 1}},   {{2100, 2, 28}, {2100, 3, 1}},
    };
    // Each pair is run both ways, so NextDay and PreviousDay must undo each other across leap
    // days, month ends and a year end.
    for (const Case& c : cases) {
        const CivilDate next = NextDay(c.day.year, c.day.month, c.day.day);
        EXPECT_EQ((std::array{next.year, next.month, next.day}),
                  (std::array{c.next.year, c.next.month, c.next.day}))
            << "after " << c.day.year << "-" << c.day.month << "-" << c.day.day;
        const CivilDate before = PreviousDay(c.next.year, c.next.month, c.next.day);
        EXPECT_EQ((std::array{before.year, before.month, before.day}),
                  (std::array{c.day.year, c.day.month, c.day.day}))
            << "before " << c.next.year << "-" << c.next.month << "-" << c.next.day;
    }
}

// The months and years a page covers follow from the model's first and last
// dates; the ISO readers name that range when a text falls outside it.
TEST(IsoDates, FormsRangesAndTheirMessages) {
    // A month or year counts only when every day of it lies in the model, so the partly covered
    // first and last months and years are refused.
    EXPECT_FALSE(CalendarMonthInRange(1900, 2));
    EXPECT_TRUE(CalendarMonthInRange(1900, 3));
    EXPECT_TRUE(CalendarMonthInRange(2100, 1));
    EXPECT_FALSE(CalendarMonthInRange(2100, 2)); // the model gives it a 29th
    EXPECT_FALSE(CalendarMonthInRange(2000, 13));
    EXPECT_FALSE(CalendarYearInRange(1900));
    EXPECT_TRUE(CalendarYearInRange(1901));
    EXPECT_TRUE(CalendarYearInRange(2099));
    EXPECT_FALSE(CalendarYearInRange(2100));

    struct Case {
        // Each reader returns its message, empty on success, and writes the parsed date through
        // the reference.
        std::string (*parse)(std::string_view, CivilDate&);
        const char* text;
        const char* message; // empty: read
        CivilDate read;
    };
    // A month reads as its first day and a year as the first of January. The form must be
    // zero-padded, the date must exist, and it must fall in the model's range, and each of these
    // failures has its own message.
    const Case cases[] = {
        {ParseIsoDate, "2008-12-21", "", {2008, 12, 21}},
        {ParseIsoDate, "2100-02-28", "", {2100, 2, 28}},
        {ParseIsoDate, "2008-2-21", "'2008-2-21' is not a date of the form YYYY-MM-DD", {}},
        {ParseIsoDate, "2009-02-29", "'2009-02-29' is not a date of the calendar", {}},
        {ParseIsoDate,
         "1900-02-28",
         "'1900-02-28' is outside 1900-03-01 .. 2100-02-28, the range of the solar model",
         {}},
        {ParseIsoMonth, "2008-12", "", {2008, 12, 1}},
        {ParseIsoMonth, "2008-13", "'2008-13' is not a month of the form YYYY-MM", {}},
        {ParseIsoMonth,
         "2100-02",
         "'2100-02' is outside 1900-03 .. 2100-01, the months the solar model covers",
         {}},
        {ParseIsoYear, "2008", "", {2008, 1, 1}},
        {ParseIsoYear, "+208", "'+208' is not a year of the form YYYY", {}},
        {ParseIsoYear,
         "1900",
         "'1900' is outside 1901 .. 2099, the years the solar model covers",
         {}},
    };
    for (const Case& c : cases) {
        // Only an accepted text is compared, and the comparison goes through IsoDateText rather
        // than field by field.
        CivilDate d{0, 0, 0};
        EXPECT_EQ(c.parse(c.text, d), c.message) << c.text;
        if (*c.message == '\0') {
            EXPECT_EQ(IsoDateText(d), IsoDateText(c.read)) << c.text;
        }
    }
    // Years below 1000 are zero-padded to four digits.
    EXPECT_EQ(IsoDateText({987, 1, 2}), "0987-01-02");
}

} // namespace
} // namespace duskwheel
