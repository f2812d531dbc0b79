#include "astro/time_zones.h"

#include "astro/dst_rules.h"

#include <date/tz.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <limits>
#include <set>

namespace duskwheel {

namespace {

// The database, or nullptr where the system has none (no tzdata installed):
// the program then has no zones, and every town keeps its whole-hour fields.
const date::tzdb* Database() {
    static const date::tzdb* const db = []() -> const date::tzdb* {
        try {
            return &date::get_tzdb();
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    return db;
}

date::sys_info InfoAt(ZoneHandle zone, std::int64_t unixSeconds) {
    return zone->get_info(date::sys_seconds{std::chrono::seconds{unixSeconds}});
}

// The database's copies for other clock conventions, the machine's own zone
// under the name "localtime", and files that are not zones: never a town's.
bool IsOwnZoneName(std::string_view name) {
    return !(name.starts_with("posix/") || name.starts_with("right/") || name == "posixrules" ||
             name == "localtime" || name == "Factory" || name.find('.') != std::string_view::npos);
}

int Minutes(std::chrono::seconds s) {
    return static_cast<int>(s.count() / 60);
}

std::int64_t DaySeconds(int year, int month, int day) {
    const std::chrono::sys_days d{std::chrono::year_month_day{
        std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
        std::chrono::day{static_cast<unsigned>(day)}}};
    return std::chrono::sys_seconds{d}.time_since_epoch().count();
}

int FloorDiv(int a, int b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

ZoneHandle FindZone(std::string_view name) {
    const date::tzdb* db = Database();
    if (db == nullptr || name.empty() || !IsOwnZoneName(name)) {
        return nullptr;
    }
    try {
        return date::locate_zone(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool IsKnownZone(std::string_view name) {
    return FindZone(name) != nullptr;
}

std::vector<std::string> ZoneNames() {
    std::vector<std::string> names;
    const date::tzdb* db = Database();
    if (db == nullptr) {
        return names;
    }
    std::set<std::string> seen;
    auto add = [&seen](std::string_view name) {
        if (IsOwnZoneName(name)) {
            seen.emplace(name);
        }
    };
    // Read from the system's files, old names (links) are zones of their own.
    for (const date::time_zone& z : db->zones) {
        add(z.name());
    }
    names.assign(seen.begin(), seen.end());
    return names;
}

int UtcOffsetMinutesAt(ZoneHandle zone, std::int64_t unixSeconds) {
    return Minutes(InfoAt(zone, unixSeconds).offset);
}

std::optional<int> UtcOffsetMinutesAt(std::string_view zone, std::int64_t unixSeconds) {
    const ZoneHandle z = FindZone(zone);
    if (z == nullptr) {
        return std::nullopt;
    }
    return UtcOffsetMinutesAt(z, unixSeconds);
}

int StandardOffsetMinutesAt(ZoneHandle zone, std::int64_t unixSeconds) {
    // The system's files flag summer time without its amount: the standard
    // offset is the one of the latest period before it that is not flagged.
    date::sys_info info = InfoAt(zone, unixSeconds);
    const int now = Minutes(info.offset);
    for (int step = 0; step < 8 && info.save.count() != 0; ++step) {
        info = zone->get_info(info.begin - std::chrono::seconds{1});
    }
    return info.save.count() == 0 ? Minutes(info.offset) : now - 60;
}

std::optional<int> StandardOffsetMinutesAt(std::string_view zone, std::int64_t unixSeconds) {
    const ZoneHandle z = FindZone(zone);
    if (z == nullptr) {
        return std::nullopt;
    }
    return StandardOffsetMinutesAt(z, unixSeconds);
}

bool IsDaylightSavingAt(ZoneHandle zone, std::int64_t unixSeconds) {
    return InfoAt(zone, unixSeconds).save.count() != 0;
}

int UtcOffsetMinutesAtLocalNoon(ZoneHandle zone, int year, int month, int day) {
    // Noon UTC first, then noon on the clock that reading gives: two lookups
    // settle it, since no clock changes twice within a day's offset.
    const std::int64_t noonUtc = DaySeconds(year, month, day) + 12 * 3600;
    const int guess = UtcOffsetMinutesAt(zone, noonUtc);
    return UtcOffsetMinutesAt(zone, noonUtc - std::int64_t{guess} * 60);
}

int UtcOffsetMinutesAtLocalTime(ZoneHandle zone, int year, int month, int day, int hour, int minute,
                                int second) {
    const std::int64_t clock = DaySeconds(year, month, day) + std::int64_t{hour} * 3600 +
                               std::int64_t{minute} * 60 + second;
    // As at noon: the clock read as UTC first, then the offset of the instant
    // that reading gives. Two readings that disagree straddle a clock gone
    // forward: the smaller offset is the one before it.
    const int guess = UtcOffsetMinutesAt(zone, clock);
    const int settled = UtcOffsetMinutesAt(zone, clock - std::int64_t{guess} * 60);
    const int again = UtcOffsetMinutesAt(zone, clock - std::int64_t{settled} * 60);
    return settled == again ? settled : std::min(settled, again);
}

std::int64_t DayStartUnixSeconds(int year, int month, int day) {
    return DaySeconds(year, month, day);
}

std::string FormatUtcOffset(int minutes) {
    const int a = std::abs(minutes);
    std::string text = minutes < 0 ? "UTC-" : "UTC+";
    const int h = a / 60;
    const int m = a % 60;
    text += static_cast<char>('0' + h / 10 % 10);
    text += static_cast<char>('0' + h % 10);
    text += ':';
    text += static_cast<char>('0' + m / 10);
    text += static_cast<char>('0' + m % 10);
    return text;
}

WholeHourZone WholeHourApproximation(ZoneHandle zone, int year) {
    using namespace std::chrono;
    struct NoonOffset {
        int y, m, d, minutes;
    };
    std::vector<NoonOffset> noons;
    noons.reserve(366);
    const sys_days first{std::chrono::year{year} / January / 1};
    const sys_days last{std::chrono::year{year} / December / 31};
    int lowest = std::numeric_limits<int>::max();
    for (sys_days d = first; d <= last; d += days{1}) {
        const year_month_day ymd{d};
        NoonOffset n{static_cast<int>(ymd.year()), static_cast<int>(unsigned{ymd.month()}),
                     static_cast<int>(unsigned{ymd.day()}), 0};
        n.minutes = UtcOffsetMinutesAtLocalNoon(zone, n.y, n.m, n.d);
        lowest = std::min(lowest, n.minutes);
        noons.push_back(n);
    }
    // The standard offset to the nearest hour, a half hour down (India's
    // 5:30 is 5); and the year's lowest offset, for the zones whose database
    // entry calls their winter time a negative summer time (Ireland).
    const auto nearestHour = [](int minutes) { return -FloorDiv(30 - minutes, 60); };
    const int standard = StandardOffsetMinutesAt(zone, DaySeconds(year, 7, 1) + 12 * 3600);
    const int candidates[] = {nearestHour(standard), nearestHour(lowest)};

    WholeHourZone best{candidates[0], 0};
    long long bestError = std::numeric_limits<long long>::max();
    for (const int tz : candidates) {
        for (int rule = 0; rule <= 2; ++rule) {
            long long error = 0;
            for (const NoonOffset& n : noons) {
                error += std::abs(60 * ZoneOnDate(n.y, n.m, n.d, tz, rule) - n.minutes);
            }
            if (error < bestError) {
                bestError = error;
                best = {tz, rule};
            }
        }
    }
    return best;
}

std::optional<WholeHourZone> WholeHourApproximation(std::string_view zone, int year) {
    const ZoneHandle z = FindZone(zone);
    if (z == nullptr) {
        return std::nullopt;
    }
    return WholeHourApproximation(z, year);
}

} // namespace duskwheel
