/*
 * Turns the program's computed day tables into instants, and instants back into dates and clock
 * text. A day's instants come from ComputeExportDay and PrayerEvents over all six times.
 * PrayerInstantsAround gathers three days around the town's date, in time order. TownDateAt,
 * LocalClockOf and ParseIsoInstant convert between Unix seconds, civil dates and clock text, using
 * floor division so that instants before 1970 fall on the right day.
 */
#include "alerts/prayer_instants.h"

#include "astro/civil_calendar.h"
#include "calendar/prayer_export.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

namespace duskwheel {

namespace {

constexpr std::array<Prayer, kPrayerCount> kAllPrayers = {Fajr, Chourouk, Zuhr, Asr, Maghrib, Isha};

// Converts a count of days from 1970-01-01 (day 0) to a civil date, through chrono's sys_days.
CivilDate DateOfDays(long long days) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// Division that rounds toward minus infinity: FloorDiv(-1, 86400) is -1, so one second before 1970
// lands on 1969-12-31, where plain / would give day 0.
long long FloorDiv(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Reads exactly count decimal digits starting at at. It returns false if the text is too short or
// any character is not a digit, and value may then be partly written.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

std::vector<PrayerEvent> PrayerInstantsOn(const ProgramState& state, const CivilDate& date) {
    const ExportDay day = ComputeExportDay(state, date);
    return PrayerEvents(std::span<const ExportDay>(&day, 1), kAllPrayers);
}

CivilDate TownDateAt(const ProgramState& state, UnixSeconds now) {
    // The offset is looked up for the UTC date and then applied. With +120 minutes, 23:30 UTC
    // moves to 01:30 of the next day.
    const CivilDate utcDate = DateOfDays(FloorDiv(now, 86400));
    const int offset = UtcOffsetMinutesOn(state, utcDate);
    return DateOfDays(FloorDiv(now + offset * 60LL, 86400));
}

std::vector<PrayerEvent> PrayerInstantsAround(const ProgramState& state, UnixSeconds now) {
    const CivilDate today = TownDateAt(state, now);
    std::vector<PrayerEvent> all;
    for (const CivilDate& d : {PreviousDay(today.year, today.month, today.day), today,
                               NextDay(today.year, today.month, today.day)}) {
        // Days outside the model's range are skipped, so near the range's ends fewer than three
        // days are returned.
        if (!IsModelDate(d.year, d.month, d.day)) {
            continue;
        }
        std::vector<PrayerEvent> day = PrayerInstantsOn(state, d);
        all.insert(all.end(), day.begin(), day.end());
    }
    // stable_sort keeps prayer order for two times on the same instant, so CurrentPrayerAt's pick
    // among equal starts follows prayer order.
    std::stable_sort(all.begin(), all.end(),
                     [](const PrayerEvent& a, const PrayerEvent& b) { return a.start < b.start; });
    return all;
}

LocalClock LocalClockOf(UnixSeconds instant, int utcOffsetMinutes) {
    const long long local = instant + utcOffsetMinutes * 60LL;
    // Minute of the local day: local 90420 s is 01:07 of day 1, and 1507 - 1440 = 67 gives
    // "01:07". Floor division keeps the result within 0..1439 before 1970 too.
    const long long minuteOfDay = FloorDiv(local, 60) - FloorDiv(local, 86400) * 1440;
    // Eight bytes hold "HH:MM" and its terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minuteOfDay / 60),
                  static_cast<int>(minuteOfDay % 60));
    return {DateOfDays(FloorDiv(local, 86400)), text};
}

bool ParseIsoInstant(std::string_view text, UnixSeconds& instant) {
    // YYYY-MM-DDTHH:MM[:SS](Z|+HH:MM|-HH:MM)
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Digits checks each field's length itself; the size check of 16 comes before the separators
    // at 4, 7, 10 and 13 are indexed. A blank is accepted in place of 'T'.
    if (!Digits(text, 0, 4, year) || text.size() < 16 || text[4] != '-' ||
        !Digits(text, 5, 2, month) || text[7] != '-' || !Digits(text, 8, 2, day) ||
        (text[10] != 'T' && text[10] != ' ') || !Digits(text, 11, 2, hour) || text[13] != ':' ||
        !Digits(text, 14, 2, minute)) {
        return false;
    }
    std::size_t at = 16;
    // Seconds are optional: ":SS" is read only when a colon follows the minutes.
    if (at < text.size() && text[at] == ':') {
        if (!Digits(text, at + 1, 2, second)) {
            return false;
        }
        at += 3;
    }
    int offsetMinutes = 0;
    // 'Z' must end the text. Otherwise exactly six characters, "+HH:MM" or "-HH:MM", must end it.
    if (at < text.size() && text[at] == 'Z' && at + 1 == text.size()) {
        offsetMinutes = 0;
    } else if (at + 6 == text.size() && (text[at] == '+' || text[at] == '-') &&
               text[at + 3] == ':') {
        int oh = 0, om = 0;
        if (!Digits(text, at + 1, 2, oh) || !Digits(text, at + 4, 2, om) || oh > 18 || om > 59) {
            return false;
        }
        offsetMinutes = (text[at] == '-' ? -1 : 1) * (oh * 60 + om);
    } else {
        return false;
    }
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    // ok() refuses dates such as 02-30; hour 24, minute 60 and second 60 are refused too.
    if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    const long long days = std::chrono::sys_days{ymd}.time_since_epoch().count();
    // The offset is subtracted from the clock time: "2026-03-01T12:00+01:00" gives 11:00 UTC.
    instant = days * 86400 + hour * 3600LL + minute * 60LL + second - offsetMinutes * 60LL;
    return true;
}

} // namespace duskwheel
