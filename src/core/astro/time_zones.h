#pragma once
// The world's clocks, from the system's time zone database (/usr/share/zoneinfo,
// kept current by the distribution) through the date library. A zone is named
// as the database names it ("Africa/Cairo"); a name the database does not know
// gives no offset rather than a guess.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace date {
class time_zone;
}

namespace duskwheel {

// A zone found once and read many times: the database keeps it for the whole
// run, so the handle stays valid and costs nothing to copy.
using ZoneHandle = const date::time_zone*;

// The zone of that name, or nullptr when the system database does not know it
// (or there is no database at all).
ZoneHandle FindZone(std::string_view name);
bool IsKnownZone(std::string_view name);

// Every zone name of the system database, sorted, links (old names such as
// "Asia/Calcutta") included, without the "posix/" and "right/" copies.
std::vector<std::string> ZoneNames();

// The clock's offset from UTC, in minutes east, at an instant (seconds since
// 1970-01-01 00:00 UTC). Offsets with seconds (local mean times before 1900)
// are cut toward zero to the minute.
int UtcOffsetMinutesAt(ZoneHandle zone, std::int64_t unixSeconds);
std::optional<int> UtcOffsetMinutesAt(std::string_view zone, std::int64_t unixSeconds);

// The offset of the zone's standard time at an instant (daylight saving taken
// out), in minutes east.
int StandardOffsetMinutesAt(ZoneHandle zone, std::int64_t unixSeconds);
std::optional<int> StandardOffsetMinutesAt(std::string_view zone, std::int64_t unixSeconds);

// Whether the clock is on daylight-saving (summer) time at the instant.
bool IsDaylightSavingAt(ZoneHandle zone, std::int64_t unixSeconds);

// The offset in force at 12:00 on the zone's own clock of a civil date, in
// minutes east: the offset of the day for a person living there.
int UtcOffsetMinutesAtLocalNoon(ZoneHandle zone, int year, int month, int day);

// The offset in force at a clock time of the zone's own clock, in minutes
// east. A time the clock skips when it goes forward reads with the offset
// before the change, as if the clock had not moved yet; a time it shows twice
// when it goes back reads with one of its two offsets.
int UtcOffsetMinutesAtLocalTime(ZoneHandle zone, int year, int month, int day, int hour, int minute,
                                int second);

// The instant a civil date begins in UTC (seconds since 1970).
std::int64_t DayStartUnixSeconds(int year, int month, int day);

// "UTC+05:30", "UTC-03:30", "UTC+00:00".
std::string FormatUtcOffset(int minutes);

// A town's whole-hour fields that come closest to a zone over a year: the
// standard zone in hours and the daylight-saving rule (0 none, 1 Sunday,
// 2 Friday) whose clock differs least from the zone's, day by day at noon.
// Where two choices are as close (a half-hour zone), the lower hour wins.
struct WholeHourZone {
    int timeZone = 0;
    int dst = 0;
    bool operator==(const WholeHourZone&) const = default;
};
WholeHourZone WholeHourApproximation(ZoneHandle zone, int year);
std::optional<WholeHourZone> WholeHourApproximation(std::string_view zone, int year);

} // namespace duskwheel
