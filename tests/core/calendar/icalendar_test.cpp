/*
 * Tests the iCalendar export. It covers text escaping and 75-octet folding, stable event UIDs, the
 * calendar, event and alarm lines, turning shown local minutes into UTC instants, choosing which
 * prayers to export, date-range limits and the .ics file written beside the pages. UnfoldedLines
 * checks each file's physical lines and joins continuations back together, so tests can pick
 * logical lines with LinesStartingWith. Event builds events at a zero offset, so their start times
 * are already UTC.
 */
#include "astro/civil_calendar.h"
#include "astro/formatters.h"
#include "calendar/icalendar.h"
#include "calendar/prayer_export.h"
#include "config/latin1.h"
#include "test_support.h"
#include "text/date_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace duskwheel {
namespace {

// The content lines of a file, continuation lines joined back, after checking
// the physical lines: CRLF only, at most 75 octets, no character cut in two.
std::vector<std::string> UnfoldedLines(const std::string& bytes) {
    // The file is read one CRLF-terminated line at a time; a final line without CRLF is reported
    // as a failure and ends the scan.
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a line without CRLF at octet " << at;
            break;
        }
        const std::string line = bytes.substr(at, end - at);
        // The 75-octet limit counts the line without its CRLF.
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << "a bare line feed in " << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << "a bare carriage return in " << line;
        // A leading blank marks a continuation line. If its first text octet has the bit pattern
        // 10xxxxxx, it is a UTF-8 continuation byte, which means the fold split a character.
        if (!line.empty() && line[0] == ' ') {
            EXPECT_FALSE(lines.empty()) << "the file starts with a continuation";
            EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80)
                << "a UTF-8 character is cut at the fold before " << line;
            if (!lines.empty()) {
                // Only the marking blank is dropped when the pieces are joined back.
                lines.back() += line.substr(1);
            }
        } else {
            lines.push_back(line);
        }
        at = end + 2;
    }
    return lines;
}

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines,
                                           const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        // rfind with start position 0 can only match at position 0, so this is a prefix test;
        // matching lines keep their file order.
        if (line.rfind(prefix, 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

// Fields are country, town, latitude and longitude, as the GEO line "48.850000;2.350000" shows.
const CalendarPlace kParis{"France", "Paris", 48.85, 2.35};

// An event at a UTC date and minute.
PrayerEvent Event(Prayer prayer, CivilDate date, int hour, int minute) {
    PrayerEvent e;
    e.prayer = prayer;
    e.date = date;
    e.shownTime = "12:00";
    // With offset 0 the local minute is the UTC minute: 5:31 gives DTSTART:20260301T053100Z.
    e.start = LocalMinuteToUtc(date, hour * 60 + minute, 0);
    return e;
}

TEST(ICalendarText, EscapesTheCharactersTheFormatReserves) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Backslash, comma and semicolon are escaped with a backslash; CR LF, a lone CR and a lone LF
    // each become "\n". Tab is kept, other control bytes such as 0x07 and 0x7F are dropped, and
    // Latin-1 bytes are left for a later conversion.
    const Case cases[] = {
        {"Paris", "Paris"},
        {"a,b", "a\\,b"},
        {"a;b", "a\\;b"},
        {"a\\b", "a\\\\b"},
        {"a\nb", "a\\nb"},
        {"a\r\nb", "a\\nb"},
        {"a\rb", "a\\nb"},
        {"tab\there", "tab\there"},
        {std::string("bell\x07\x7F!"), "bell!"},
        {"\\,;", "\\\\\\,\\;"},
        {"Besan\xE7on", "Besan\xE7on"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ICalendarEscape(c.in), c.out) << c.in;
    }
}

TEST(ICalendarText, FoldsAtSeventyFiveOctetsWithoutCuttingACharacter) {
    const std::string a75(75, 'a');
    // Even a line of exactly 75 octets, or an empty one, gets its CRLF.
    EXPECT_EQ(ICalendarFold(a75), a75 + "\r\n");
    EXPECT_EQ(ICalendarFold(a75 + "b"), a75 + "\r\n b\r\n");
    // The continuation's blank counts: 74 octets of text per further line.
    EXPECT_EQ(ICalendarFold(a75 + std::string(74, 'b') + "c"),
              a75 + "\r\n " + std::string(74, 'b') + "\r\n c\r\n");
    // A two-octet character on octets 75 and 76 moves whole to the next line.
    const std::string e = "\xC3\xA9";
    // The two-octet character would take octets 75 and 76, so the first line stops after 74
    // octets.
    EXPECT_EQ(ICalendarFold(std::string(74, 'a') + e + "z"),
              std::string(74, 'a') + "\r\n " + e + "z\r\n");
    EXPECT_EQ(ICalendarFold(""), "\r\n");
}

TEST(ICalendarText, ALongLatinOneTownNameIsFoldedInWholeCharacters) {
    // 40 Latin-1 letters, 70 octets in UTF-8 after "LOCATION:" and the
    // country: every fold falls where a two-octet character could be cut.
    std::string name;
    // Twenty loops of two letters each make 40 Latin-1 letters.
    for (int i = 0; i < 20; ++i) {
        name += "\xE9\xE8";
    }
    name += " Saint-\xC9tienne-sur-Loire, \xCEle";
    const CalendarPlace place{"Fran\xE7"
                              "e",
                              name, 45.43, 4.39};
    for (int shift = 0; shift < 3; ++shift) {
        // Moves the fold points by one octet each time.
        CalendarPlace p = place;
        p.name = std::string(static_cast<std::size_t>(shift), 'x') + name;
        const PrayerEvent events[] = {Event(Fajr, {2026, 3, 1}, 5, 0)};
        const std::vector<std::string> lines =
            UnfoldedLines(ICalendarBytes(p, events, ICalendarOptions{}));
        // The expected line escapes the "town, country" text in Latin-1 and then converts it to
        // UTF-8, which is why the comma shows as "\,".
        const std::string expected =
            "LOCATION:" + Latin1ToUtf8(ICalendarEscape(p.name + ", Fran\xE7"
                                                                "e"));
        // There must be exactly one LOCATION line, and once unfolded it must equal the expected
        // text.
        EXPECT_EQ(LinesStartingWith(lines, "LOCATION:"), std::vector<std::string>{expected});
    }
}

TEST(ICalendarUid, StablePerTownDatePrayerAndDistinctOtherwise) {
    const std::string uid = PrayerEventUid(kParis, {2026, 3, 1}, Fajr);
    EXPECT_EQ(uid,
              PrayerEventUid(CalendarPlace{"France", "Paris", 48.85, 2.35}, {2026, 3, 1}, Fajr));
    // The UID begins with the date as YYYYMMDD and the lowercase prayer name, and ends with a
    // fixed domain.
    EXPECT_EQ(uid.rfind("20260301-fajr-", 0), 0u) << uid;
    EXPECT_TRUE(uid.ends_with("@duskwheel")) << uid;

    // Changing any one of the date, prayer, town, country, latitude or longitude must give a
    // different UID.
    const std::string others[] = {
        PrayerEventUid(kParis, {2026, 3, 2}, Fajr),
        PrayerEventUid(kParis, {2026, 3, 1}, Chourouk),
        PrayerEventUid(CalendarPlace{"France", "Lyon", 48.85, 2.35}, {2026, 3, 1}, Fajr),
        PrayerEventUid(CalendarPlace{"Canada", "Paris", 48.85, 2.35}, {2026, 3, 1}, Fajr),
        PrayerEventUid(CalendarPlace{"France", "Paris", 48.86, 2.35}, {2026, 3, 1}, Fajr),
        PrayerEventUid(CalendarPlace{"France", "Paris", 48.85, 2.36}, {2026, 3, 1}, Fajr),
        // The fields cannot run into each other.
        PrayerEventUid(CalendarPlace{"FranceP", "aris", 48.85, 2.35}, {2026, 3, 1}, Fajr),
    };
    for (const std::string& other : others) {
        EXPECT_NE(other, uid);
    }

    // The file carries it, whatever the stamp, the alarm or the time.
    PrayerEvent e = Event(Fajr, {2026, 3, 1}, 5, 0);
    ICalendarOptions later;
    later.stamp = 1'900'000'000;
    later.alarmMinutes = 5;
    e.start += 600;
    const PrayerEvent events[] = {e};
    EXPECT_EQ(LinesStartingWith(UnfoldedLines(ICalendarBytes(kParis, events, later)), "UID:"),
              std::vector<std::string>{"UID:" + uid});
}

TEST(ICalendarFile, HoldsOneEventPerTimeWithItsFieldsAndAlarm) {
    const PrayerEvent events[] = {
        Event(Fajr, {2026, 3, 1}, 5, 31),
        Event(Isha, {2026, 3, 1}, 19, 30),
    };
    ICalendarOptions options;
    options.stamp = 1'800'000'000; // 2027-01-15 08:00:00 UTC
    const std::vector<std::string> plain = UnfoldedLines(ICalendarBytes(kParis, events, options));
    // The first two lines and the last line are fixed, so at least four lines are needed before
    // indexing into them.
    ASSERT_GE(plain.size(), 4u);
    EXPECT_EQ(plain.front(), "BEGIN:VCALENDAR");
    EXPECT_EQ(plain[1], "VERSION:2.0");
    EXPECT_EQ(plain.back(), "END:VCALENDAR");
    ASSERT_EQ(LinesStartingWith(plain, "PRODID:").size(), 1u);
    EXPECT_NE(LinesStartingWith(plain, "PRODID:")[0].find("Duskwheel 1.4"), std::string::npos);
    EXPECT_EQ(LinesStartingWith(plain, "BEGIN:VEVENT").size(), 2u);
    EXPECT_EQ(LinesStartingWith(plain, "DTSTART:"),
              (std::vector<std::string>{"DTSTART:20260301T053100Z", "DTSTART:20260301T193000Z"}));
    // Every event shares the DTSTAMP taken from options.stamp.
    EXPECT_EQ(LinesStartingWith(plain, "DTSTAMP:"),
              (std::vector<std::string>(2, "DTSTAMP:20270115T080000Z")));
    EXPECT_EQ(LinesStartingWith(plain, "SUMMARY:"),
              (std::vector<std::string>{"SUMMARY:Fajr", "SUMMARY:Isha"}));
    EXPECT_EQ(LinesStartingWith(plain, "LOCATION:")[0], "LOCATION:Paris\\, France");
    EXPECT_EQ(LinesStartingWith(plain, "GEO:")[0], "GEO:48.850000;2.350000");
    // The default options give no alarm block.
    EXPECT_TRUE(LinesStartingWith(plain, "BEGIN:VALARM").empty());

    options.alarmMinutes = 15;
    const std::vector<std::string> alarmed = UnfoldedLines(ICalendarBytes(kParis, events, options));
    EXPECT_EQ(LinesStartingWith(alarmed, "BEGIN:VALARM").size(), 2u);
    EXPECT_EQ(LinesStartingWith(alarmed, "ACTION:DISPLAY").size(), 2u);
    // The alarm is a duration relative to the start, negative so that it goes off before it: 15
    // minutes gives -PT15M.
    EXPECT_EQ(LinesStartingWith(alarmed, "TRIGGER:"),
              (std::vector<std::string>(2, "TRIGGER:-PT15M")));
}

// The minute an event starts is the one FormatHoursMinutes prints, read back
// from its text ("-1:-15" is an hour and a quarter before midnight).
TEST(PrayerExport, EventMinuteIsTheMinuteShown) {
    const double hours[] = {0.0,   5.5,        6.258333,   6.2583334, 12.991666, 12.991667,
                            23.25, 23.991,     23.9916667, 23.9999,   25.12,     -0.01,
                            -1.25, -1.2583334, -1.2666,    36.0,      -23.99999};
    for (double h : hours) {
        const std::string shown = FormatHoursMinutes(h);
        // The overflow text counts as minute 1440, the next midnight.
        long long expected = 24 * 60; // "erreur : arrondi au jour suivant": the next midnight
        if (shown != kRoundingOverflowText) {
            const std::size_t colon = shown.find(':');
            ASSERT_NE(colon, std::string::npos) << shown;
            // Both parts carry the sign, so "-1:-15" gives −60 + −15 = −75.
            expected =
                std::stoll(shown.substr(0, colon)) * 60 + std::stoll(shown.substr(colon + 1));
        }
        EXPECT_EQ(ShownMinutes(h), expected) << h << " shown as " << shown;
    }
    // NaN and values too large to show give no minute.
    EXPECT_FALSE(ShownMinutes(std::nan("")).has_value());
    EXPECT_FALSE(ShownMinutes(1e12).has_value());
}

TEST(PrayerExport, LocalMinutesCrossTheDateBoundaryIntoUtc) {
    struct Case {
        CivilDate date;
        long long minutes;
        int offset;
        const char* utc;
    };
    // UTC = local minute − offset, counted from the given date: 25:07 at +60 gives 1507 − 60 =
    // 1447 minutes, which is 00:07 on the next day; −75 at −300 gives 225, which is 03:45.
    const Case cases[] = {
        {{2008, 6, 21}, 25 * 60 + 7, 60, "20080622T000700Z"},  // Isha 25:07 at UTC+1
        {{2008, 6, 21}, 25 * 60 + 7, 120, "20080621T230700Z"}, // the same at UTC+2
        {{2026, 3, 1}, 30, 180, "20260228T213000Z"},           // early morning east of Greenwich
        {{2024, 3, 1}, -30, 0, "20240229T233000Z"},            // before midnight, leap day
        {{2026, 1, 1}, -75, -300, "20260101T034500Z"},         // -1:-15 at UTC-5
        {{2025, 12, 31}, 23 * 60 + 50, -600, "20260101T095000Z"},
        {{2026, 6, 30}, 24 * 60, 330, "20260630T183000Z"}, // a half-hour zone
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ICalendarUtcText(LocalMinuteToUtc(c.date, c.minutes, c.offset)), c.utc)
            << c.date.year << "-" << c.date.month << "-" << c.date.day << " " << c.minutes;
    }
}

TEST(PrayerExport, ChosenReachedTimesOnlyInPrayerOrder) {
    ExportDay day;
    day.date = {2026, 1, 1};
    const double hours[kPrayerCount] = {-1.25, 7.5, 12.25, 14.5, 23.9999, 25.12};
    // Entries hold hours, whether the time was reached, and the UTC offset in minutes; here every
    // offset is −300.
    for (int p = 0; p < kPrayerCount; ++p) {
        day.times[static_cast<std::size_t>(p)] = {hours[p], true, -300};
    }
    day.times[Isha].reached = false;
    const ExportDay days[] = {day};
    // The chosen order is deliberately not prayer order, and Isha, although chosen, is not
    // reached.
    const Prayer chosen[] = {Isha, Fajr, Maghrib};
    const std::vector<PrayerEvent> events = PrayerEvents(days, chosen);
    // Only reached times of chosen prayers become events, and they come out in prayer order: Fajr,
    // then Maghrib.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].prayer, Fajr);
    EXPECT_EQ(ICalendarUtcText(events[0].start), "20260101T034500Z");
    EXPECT_EQ(events[0].shownTime, FormatHoursMinutes(-1.25));
    EXPECT_EQ(events[1].prayer, Maghrib);
    // Maghrib at 23.9999 h is shown as 24:00: 1440 + 300 = 1740 minutes after midnight on the 1st,
    // which is 05:00 on the 2nd.
    EXPECT_EQ(ICalendarUtcText(events[1].start), "20260102T050000Z"); // the next midnight
    EXPECT_EQ(events[1].shownTime, "24:00");
}

// Paris on 21 June 2008: Fajr is never reached (the Sun stays above -18
// degrees), Isha comes at 25:07 on the summer clock.
TEST(PrayerExport, ParisMidsummerHasNoFajrAndAnIshaAfterMidnight) {
    ProgramState state = test::ReferenceState();
    const ExportDay day = ComputeExportDay(state, {2008, 6, 21});
    EXPECT_FALSE(day.times[Fajr].reached);
    for (Prayer p : {Chourouk, Zuhr, Asr, Maghrib, Isha}) {
        EXPECT_TRUE(day.times[p].reached) << p;
        // All reached times use the summer offset of +120 minutes.
        EXPECT_EQ(day.times[p].utcOffsetMinutes, 120);
    }
    const ExportDay days[] = {day};
    const Prayer all[] = {Fajr, Chourouk, Zuhr, Asr, Maghrib, Isha};
    const std::vector<PrayerEvent> events = PrayerEvents(days, all);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events.front().prayer, Chourouk);
    // Chourouk at 05:47 local minus 120 minutes is 03:47Z.
    EXPECT_EQ(ICalendarUtcText(events.front().start), "20080621T034700Z"); // 05:47
    EXPECT_EQ(events.back().prayer, Isha);
    EXPECT_EQ(events.back().shownTime, "25:07");
    // Isha at 25:07 local minus 120 minutes is 1387 minutes, which is 23:07 on the same date.
    EXPECT_EQ(ICalendarUtcText(events.back().start), "20080621T230700Z");

    // Isha counted from Maghrib exists, and is exported, like Maghrib.
    state.Conventions[0].Isha_is_Maghrib = true;
    state.Conventions[0].Isha_is_Maghrib_plus = 90;
    const ExportDay counted = ComputeExportDay(state, {2008, 6, 21});
    EXPECT_TRUE(counted.times[Isha].reached);
    EXPECT_FALSE(counted.times[Fajr].reached);
}

// On the day the clocks go forward the local times jump by an hour; the
// instants go on smoothly.
TEST(PrayerExport, DaylightSavingSwitchMovesTheClockNotTheInstant) {
    ProgramState state = test::ReferenceState();
    for (const auto& [before, after] :
         {std::pair<CivilDate, CivilDate>{{2026, 3, 28}, {2026, 3, 29}},
          {{2026, 10, 24}, {2026, 10, 25}}}) {
        const ExportDay first = ComputeExportDay(state, before);
        const ExportDay second = ComputeExportDay(state, after);
        EXPECT_NE(first.times[Zuhr].utcOffsetMinutes, second.times[Zuhr].utcOffsetMinutes);
        const ExportDay days[] = {first, second};
        const Prayer zuhr[] = {Zuhr};
        const std::vector<PrayerEvent> events = PrayerEvents(days, zuhr);
        ASSERT_EQ(events.size(), 2u);
        // localStep compares the shown minutes of two consecutive days. utcStep takes the
        // difference between the instants, in seconds divided by 60, minus one day.
        const long long localStep =
            *ShownMinutes(second.times[Zuhr].hours) - *ShownMinutes(first.times[Zuhr].hours);
        const long long utcStep = (events[1].start - events[0].start) / 60 - 24 * 60;
        EXPECT_GE(std::abs(localStep), 58) << "the clock should jump by about an hour";
        EXPECT_LE(std::abs(utcStep), 1) << "the transit moves by seconds a day";
    }
    // The offset is 60 minutes before each switch and 120 minutes during the summer period.
    EXPECT_EQ(UtcOffsetMinutesOn(state, {2026, 3, 28}), 60);
    EXPECT_EQ(UtcOffsetMinutesOn(state, {2026, 3, 29}), 120);
    EXPECT_EQ(UtcOffsetMinutesOn(state, {2026, 10, 24}), 120);
    EXPECT_EQ(UtcOffsetMinutesOn(state, {2026, 10, 25}), 60);
}

TEST(PrayerExport, RangeChecks) {
    struct Case {
        CivilDate from, to;
        bool ok;
    };
    // An empty problem text means the range is accepted. The first date must not follow the last,
    // the inclusive span may not exceed 1096 days (365 + 365 + 366 here), and dates outside the
    // model's range are refused.
    const Case cases[] = {
        {{2026, 3, 1}, {2026, 3, 1}, true},   {{2026, 3, 1}, {2026, 3, 31}, true},
        {{2026, 1, 1}, {2028, 12, 31}, true}, // 1096 days
        {{2026, 1, 1}, {2029, 1, 1}, false},  // 1097 days
        {{2026, 3, 2}, {2026, 3, 1}, false},  {{1900, 2, 28}, {1900, 3, 5}, false},
        {{2100, 2, 20}, {2100, 3, 1}, false}, {{1900, 3, 1}, {1900, 3, 2}, true},
        {{2100, 2, 27}, {2100, 2, 28}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExportRangeProblem(c.from, c.to).empty(), c.ok)
            << IsoDateText(c.from) << " " << IsoDateText(c.to) << ": "
            << ExportRangeProblem(c.from, c.to);
    }
}

TEST(PrayerExport, WritesTheFileBesideThePagesAndRefusesWithoutWriting) {
    test::TempDir dir;
    test::RecordingHost host;
    ProgramState state = test::ReferenceState();
    state.FilesDir = dir.Dir();
    state.HostUi = &host;
    // The town name holds a '/' and Latin-1 letters, to check both the name cleanup and the UTF-8
    // conversion in the file name.
    state.TownList[0].Name = "Paris/Nord \xE9t\xE9";
    state.ApplyTown(0);

    CalendarExportRequest request;
    request.from = {2026, 3, 1};
    request.to = {2026, 3, 3};
    request.prayers = {Zuhr, Fajr};
    const PageWriteResult written = WritePrayerCalendar(state, request);
    ASSERT_TRUE(written.ok) << written.message;
    // The name joins the fixed program prefix, the town with '/' replaced by '_' and converted to
    // UTF-8, and both ISO dates.
    const std::string name = "Duskwheel_Paris_Nord \xC3\xA9t\xC3\xA9_2026-03-01_2026-03-03.ics";
    EXPECT_EQ(written.path, dir.File(name));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{name});
    const std::vector<std::string> lines = UnfoldedLines(dir.Read(name));
    // Three days times two prayers gives six events.
    EXPECT_EQ(LinesStartingWith(lines, "BEGIN:VEVENT").size(), 6u);
    EXPECT_EQ(LinesStartingWith(lines, "SUMMARY:Fajr").size(), 3u);
    EXPECT_EQ(LinesStartingWith(lines, "SUMMARY:Zuhr").size(), 3u);
    EXPECT_TRUE(host.messages.empty());

    // Moving the first date past the last must report one message, and the folder must stay
    // exactly as it was.
    request.from = {2026, 3, 4};
    EXPECT_FALSE(WritePrayerCalendar(state, request).ok);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("the first date comes after the last"), std::string::npos);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{name});
}

} // namespace
} // namespace duskwheel
