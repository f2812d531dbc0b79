#pragma once
// Prayer times as an iCalendar file (RFC 5545) that calendar programs import:
// one event per prayer time, each already an instant in UTC, so the file
// never depends on how a calendar program reads time zones. Re-importing an
// export of the same town, date and prayer replaces the event instead of
// adding a second one, because its UID is built from those alone.

#include "astro/civil_calendar.h"
#include "state/records.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace duskwheel {

// Seconds since 1970-01-01 00:00:00 UTC.
using UnixSeconds = std::int64_t;

// The town the events belong to, as data.cfg holds it: Latin-1 texts,
// coordinates in degrees.
struct CalendarPlace {
    std::string country;
    std::string name;
    double latitude = 0;
    double longitude = 0;
};

struct PrayerEvent {
    Prayer prayer = Fajr;
    CivilDate date{};         // the day whose time this is (a late Isha may start the day after)
    UnixSeconds start = 0;    // whole minutes
    std::string shownTime;    // the local time as the program shows it ("25:07")
    int utcOffsetMinutes = 0; // of the local clock that time is read on
};

struct ICalendarOptions {
    UnixSeconds stamp = 0;           // DTSTAMP of every event: when the file was made
    std::optional<int> alarmMinutes; // a reminder that many minutes before each event
    int durationMinutes = 10;
};

// "fajr", "chourouk", ...: the prayer's word in UIDs and on the command line.
std::string_view PrayerKeyword(Prayer prayer);
// "Fajr", "Chourouk", ...: as the program names the prayers.
std::string_view PrayerTitle(Prayer prayer);

// "20260321T043000Z".
std::string ICalendarUtcText(UnixSeconds instant);
// A TEXT value with backslash, semicolon, comma and line breaks escaped; other
// control characters, which the format does not allow, are dropped.
std::string ICalendarEscape(std::string_view text);
// One content line (without its CRLF) folded so no line passes 75 octets,
// never inside a UTF-8 character; continuation lines start with a blank.
// Every line ends with CRLF.
std::string ICalendarFold(std::string_view line);
// "20260321-fajr-<16 hex digits>@duskwheel": the same for the same town
// (country, name and coordinates), date and prayer, whatever else changes.
std::string PrayerEventUid(const CalendarPlace& place, const CivilDate& date, Prayer prayer);

// The whole file, UTF-8 with CRLF line ends.
std::string ICalendarBytes(const CalendarPlace& place, std::span<const PrayerEvent> events,
                           const ICalendarOptions& options);

} // namespace duskwheel
