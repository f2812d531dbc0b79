/*
 * Tests how a computed program state becomes the texts the window and the tray show: the town and
 * date caption, the six times, the tray hint and the clock, and how a date is read while it is
 * typed. Most cases take the reference state, set a date and compute before reading any text,
 * because the texts are built from the computed times and the applied town. A state without a town
 * in use must give the no-town message and empty times instead. ParseTypedDate sorts text into
 * complete, partial or invalid, and it writes the date only when the text is complete.
 */
#include "astro/civil_calendar.h"
#include "state/display_text.h"
#include "test_support.h"
#include "text/date_text.h"

#include <gtest/gtest.h>

#include <string>

namespace duskwheel {
namespace {

// Paris on Sunday 21 December 2008, computed.
ProgramState ParisOnDecember21() {
    // SetDate has to come before ComputePrayerTimes, because the times are computed for the date
    // that is set, and every text below reads those times back.
    ProgramState s = test::ReferenceState();
    s.SetDate(2008, 12, 21);
    s.ComputePrayerTimes();
    return s;
}

TEST(DisplayText, TheCaptionNamesTownAndDate) {
    const ProgramState s = ParisOnDecember21();
    // The caption is built as country, a comma, the town, two spaces, "le", the weekday name and
    // the date as day/month/year.
    EXPECT_EQ(TownDateCaption(s), "France, Paris  le Dimanche 21/12/2008");
}

TEST(DisplayText, TheTimesAsShown) {
    const ProgramState s = ParisOnDecember21();
    // The entries follow the prayer order Fajr, Chourouk, Zuhr, Asr, Maghrib, Isha. The second
    // one, 08:42, is the time the tray hint below leaves out.
    const std::array<std::string, kPrayerCount> expected = {"06:45", "08:42", "12:49",
                                                            "14:40", "16:56", "18:46"};
    EXPECT_EQ(ShownTimes(s), expected);
}

TEST(DisplayText, TheTrayHintHasNineLinesWithoutChourouk) {
    const ProgramState s = ParisOnDecember21();
    // The hint is the town, the weekday, the date, a rule of ten underscores and then five
    // prayers. The second shown time is absent.
    EXPECT_EQ(TrayHintText(s), "Paris\nDimanche\n21/12/2008\n__________\n"
                               "Fajr 06:45\nZuhr 12:49\nAsr 14:40\nMaghrib 16:56\nIsha 18:46");
}

// Latin-1 names pass through as their bytes; no padding in the date; a day
// whose weekday follows the daylight-saving zone.
TEST(DisplayText, Latin1NamesAndUnpaddedDates) {
    ProgramState s = test::ReferenceState();
    // The fields are in the same order as in the town tests: country, name, longitude -73.57,
    // latitude 45.5, time zone -5, convention 0 and DST 1.
    s.TownList[0] = TownData{"Canada",
                             "Montr\xE9"
                             "al",
                             -73.57,
                             45.5,
                             -5,
                             0,
                             1};
    // Replacing the list entry does not move the current location. ApplyTown is what copies the
    // new entry in, so the caption and the times belong to it.
    s.ApplyTown(0);
    s.SetDate(2009, 3, 5);
    s.ComputePrayerTimes();
    EXPECT_EQ(TownDateCaption(s), "Canada, Montr\xE9"
                                  "al  le Jeudi 5/3/2009");
    // The 27 bytes are the 8-byte name (one byte for the accented letter), a newline, Jeudi, a
    // newline, the 8-byte date "5/3/2009", a newline and three underscores.
    EXPECT_EQ(TrayHintText(s).substr(0, 27), "Montr\xE9"
                                             "al\nJeudi\n5/3/2009\n___");
}

TEST(DisplayText, AnEmptyTownNameGivesAnEmptyFirstLine) {
    ProgramState s = test::ReferenceState();
    // The name is cleared without applying again. The town stays in use, so the texts are still
    // shown, with the empty name taken from the list entry.
    s.TownList[0].Name.clear();
    s.SetDate(2008, 12, 21);
    s.ComputePrayerTimes();
    // The 10 bytes are the empty name, a newline, the 8-letter weekday and a newline. In the
    // caption, the comma is followed by the empty name and the usual two spaces, which gives three
    // spaces.
    EXPECT_EQ(TrayHintText(s).substr(0, 10), "\nDimanche\n");
    EXPECT_EQ(TownDateCaption(s), "France,   le Dimanche 21/12/2008");
}

// Without a town in use, no time may be presented as a town's.
TEST(DisplayText, WithoutATownNothingIsPresentedAsATownsTimes) {
    struct Case {
        const char* why;
        ProgramState state;
    };
    // This state has its name tables filled but no town at all.
    ProgramState empty;
    empty.FillNameTables();
    ProgramState outOfRange = test::ReferenceState();
    // The case names index 3 as lying outside the reference list.
    outOfRange.TownSelected = 3;
    ProgramState notApplied;
    notApplied.FillNameTables();
    // This town is listed and counted, but ApplyTown is never called, so there is no current
    // location for it.
    notApplied.TownList = {test::ReferenceParis()};
    notApplied.NumberOfTowns = 1;
    const Case cases[] = {{"no town", empty},
                          {"selection outside the list", outOfRange},
                          {"a town never applied", notApplied}};
    const std::string noTown = "Aucune ville s\xE9lectionn\xE9"
                               "e (data.cfg)";
    // None of these states is computed. The times must still come out empty rather than as
    // leftover values.
    for (const Case& c : cases) {
        EXPECT_EQ(NoTownText(), noTown);
        EXPECT_EQ(TownDateCaption(c.state), noTown) << c.why;
        // The tray hint replaces the town and date lines with the program name, followed by the
        // same message as the caption.
        EXPECT_EQ(TrayHintText(c.state), "Duskwheel\n" + noTown) << c.why;
        for (const std::string& t : ShownTimes(c.state)) {
            EXPECT_TRUE(t.empty()) << c.why;
        }
    }
}

TEST(DisplayText, TheClockOnTwoDigitsEach) {
    // Each field is zero-padded to two digits, so 9, 5 and 7 become 09:05:07.
    EXPECT_EQ(ClockText(9, 5, 7), "09:05:07");
    EXPECT_EQ(ClockText(0, 0, 0), "00:00:00");
    EXPECT_EQ(ClockText(23, 59, 59), "23:59:59");
}

TEST(TypedDate, WhatPeopleTypeAndWhatTheyAreStillTyping) {
    struct Case {
        const char* text;
        TypedDate expected;
        CivilDate date; // for Complete
    };
    // The separators may be a slash, a dot, a dash or spaces, or there may be none at all when
    // eight digits are given. A day or month may have one digit, as in 1/1/2009. Partial means the
    // text can still grow into a date: "0" may become "05", but "00" and "32" never can. A
    // complete text is also checked against the calendar: 29/2 passes in 2008 and 2000, but not in
    // 2009 or 1900.
    const Case cases[] = {
        {"21/12/2008", TypedDate::Complete, {2008, 12, 21}},
        {"21.12.2008", TypedDate::Complete, {2008, 12, 21}},
        {"21-12-2008", TypedDate::Complete, {2008, 12, 21}},
        {" 21 12 2008 ", TypedDate::Complete, {2008, 12, 21}},
        {"1/1/2009", TypedDate::Complete, {2009, 1, 1}},
        {"21122008", TypedDate::Complete, {2008, 12, 21}},
        {"29/2/2008", TypedDate::Complete, {2008, 2, 29}},
        {"29/2/2000", TypedDate::Complete, {2000, 2, 29}},
        // On the way to a date.
        {"", TypedDate::Partial, {}},
        {"2", TypedDate::Partial, {}},
        {"4", TypedDate::Partial, {}},
        {"21/", TypedDate::Partial, {}},
        {"21/1", TypedDate::Partial, {}},
        {"21/12/", TypedDate::Partial, {}},
        {"21/12/200", TypedDate::Partial, {}},
        {"211220", TypedDate::Partial, {}},
        {"0", TypedDate::Partial, {}},
        {"05/0", TypedDate::Partial, {}},
        // No date begins so.
        {"32", TypedDate::Invalid, {}},
        {"00", TypedDate::Invalid, {}},
        {"0/", TypedDate::Invalid, {}},
        {"21/13", TypedDate::Invalid, {}},
        {"21/0/", TypedDate::Invalid, {}},
        {"/12", TypedDate::Invalid, {}},
        {"21//12", TypedDate::Invalid, {}},
        {"21/12/2008/", TypedDate::Invalid, {}},
        {"21/12/20081", TypedDate::Invalid, {}},
        {"211220081", TypedDate::Invalid, {}},
        {"21a", TypedDate::Invalid, {}},
        {"123/1/2000", TypedDate::Invalid, {}},
        // Whole, but not in the calendar.
        {"31/2/2009", TypedDate::Invalid, {}},
        {"29/2/2009", TypedDate::Invalid, {}},
        {"29/2/1900", TypedDate::Invalid, {}},
        {"31/4/2009", TypedDate::Invalid, {}},
    };
    for (const Case& c : cases) {
        // The sentinel -1 shows whether a result other than Complete left the date as it was.
        CivilDate date{-1, -1, -1};
        EXPECT_EQ(ParseTypedDate(c.text, date), c.expected) << '"' << c.text << '"';
        if (c.expected == TypedDate::Complete) {
            EXPECT_EQ(date.year, c.date.year) << c.text;
            EXPECT_EQ(date.month, c.date.month) << c.text;
            EXPECT_EQ(date.day, c.date.day) << c.text;
        } else {
            EXPECT_EQ(date.year, -1) << c.text; // untouched
        }
    }
}

} // namespace
} // namespace duskwheel
