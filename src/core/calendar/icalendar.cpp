#include "calendar/icalendar.h"

#include "astro/civil_calendar.h"
#include "astro/formatters.h"
#include "config/latin1.h"
#include "state/about.h"
#include "state/names.h"
#include "text/date_text.h"
#include "text/printf.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace duskwheel {

namespace {

constexpr std::size_t kMaxLineOctets = 75;

constexpr std::string_view kKeywords[kPrayerCount] = {"fajr", "chourouk", "zuhr",
                                                      "asr",  "maghrib",  "isha"};

std::string TwoDigits(int n) {
    return Printf("%02d", n);
}

std::string DateDigits(const CivilDate& d) {
    return Printf("%04d%02d%02d", d.year, d.month, d.day);
}

// 64-bit FNV-1a (Fowler, Noll, Vo): short, stable across builds and
// machines, which is all a UID needs; it is no security boundary.
std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// Micro-degrees: a town's coordinates as an integer, so the UID does not hang
// on the C locale or on the last bits of a double read from data.cfg.
std::string MicroDegrees(double degrees) {
    if (!std::isfinite(degrees)) {
        return "nan";
    }
    return std::to_string(std::llround(degrees * 1e6));
}

// "48.850000": GEO wants a point whatever the user's locale.
std::string GeoNumber(double degrees) {
    const long long micro = std::llround(degrees * 1e6);
    const long long whole = std::llabs(micro) / 1000000;
    std::string fraction = std::to_string(std::llabs(micro) % 1000000);
    fraction.insert(0, 6 - fraction.size(), '0');
    return (micro < 0 ? "-" : "") + std::to_string(whole) + "." + fraction;
}

// "UTC+2", "UTC-3:30".
std::string OffsetText(int minutes) {
    const int size = std::abs(minutes);
    std::string text = std::string("UTC") + (minutes < 0 ? "-" : "+") + std::to_string(size / 60);
    if (size % 60 != 0) {
        text += ":" + TwoDigits(size % 60);
    }
    return text;
}

// A content line whose value is Latin-1 text.
std::string TextLine(std::string_view name, std::string_view latin1) {
    return ICalendarFold(std::string(name) + ":" + Latin1ToUtf8(ICalendarEscape(latin1)));
}

// "Makkah, Saudi Arabia": data.cfg keeps a country as one word, with '_'
// for its blanks; a calendar program shows (and maps) the place as written.
std::string PlaceText(const CalendarPlace& place) {
    std::string country = place.country;
    std::replace(country.begin(), country.end(), '_', ' ');
    if (country.empty()) {
        return place.name;
    }
    return place.name + ", " + country;
}

} // namespace

std::string_view PrayerKeyword(Prayer prayer) {
    return kKeywords[static_cast<std::size_t>(prayer)];
}

std::string_view PrayerTitle(Prayer prayer) {
    return names::kPrayers[static_cast<std::size_t>(prayer)];
}

std::string ICalendarUtcText(UnixSeconds instant) {
    using namespace std::chrono;
    const sys_seconds t{seconds{instant}};
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{t - day};
    const CivilDate d{static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                      static_cast<int>(unsigned(ymd.day()))};
    return DateDigits(d) + "T" + TwoDigits(static_cast<int>(time.hours().count())) +
           TwoDigits(static_cast<int>(time.minutes().count())) +
           TwoDigits(static_cast<int>(time.seconds().count())) + "Z";
}

std::string ICalendarEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case ';':
            out += "\\;";
            break;
        case ',':
            out += "\\,";
            break;
        case '\r':
            // CR LF is one line break, a lone CR one too.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out += "\\n";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7F') {
                break;
            }
            out += c;
        }
    }
    return out;
}

std::string ICalendarFold(std::string_view line) {
    std::string out;
    out.reserve(line.size() + line.size() / 70 * 3 + 2);
    std::size_t room = kMaxLineOctets;
    while (line.size() > room) {
        std::size_t cut = room;
        // Back up to the first byte of the character the limit falls in.
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        if (cut == 0) {
            cut = room; // not UTF-8: never loop without progress
        }
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        room = kMaxLineOctets - 1; // the blank that starts a continuation counts
    }
    out.append(line);
    out += "\r\n";
    return out;
}

std::string PrayerEventUid(const CalendarPlace& place, const CivilDate& date, Prayer prayer) {
    std::string key = place.country;
    key += '\n';
    key += place.name;
    key += '\n';
    key += MicroDegrees(place.latitude);
    key += '\n';
    key += MicroDegrees(place.longitude);
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(key)));
    return DateDigits(date) + "-" + std::string(PrayerKeyword(prayer)) + "-" + hash + "@duskwheel";
}

std::string ICalendarBytes(const CalendarPlace& place, std::span<const PrayerEvent> events,
                           const ICalendarOptions& options) {
    const std::string stamp = ICalendarUtcText(options.stamp);
    const std::string where = PlaceText(place);
    const bool hasGeo = std::isfinite(place.latitude) && std::isfinite(place.longitude);
    const std::string geo =
        hasGeo ? "GEO:" + GeoNumber(place.latitude) + ";" + GeoNumber(place.longitude) + "\r\n"
               : std::string();

    std::string out;
    out.reserve(512 + events.size() * 420);
    out += "BEGIN:VCALENDAR\r\n";
    out += "VERSION:2.0\r\n";
    out += ICalendarFold("PRODID:-//Duskwheel//Duskwheel " + FormatRealPoint(kProgramVersion) +
                         "//EN");
    out += "CALSCALE:GREGORIAN\r\n";
    out += "METHOD:PUBLISH\r\n";
    out += TextLine("X-WR-CALNAME", "Prayer times " + where);
    for (const PrayerEvent& e : events) {
        const std::string title(PrayerTitle(e.prayer));
        out += "BEGIN:VEVENT\r\n";
        out += ICalendarFold("UID:" + PrayerEventUid(place, e.date, e.prayer));
        out += "DTSTAMP:" + stamp + "\r\n";
        out += "DTSTART:" + ICalendarUtcText(e.start) + "\r\n";
        out += "DURATION:PT" + std::to_string(options.durationMinutes) + "M\r\n";
        out += TextLine("SUMMARY", title);
        out += TextLine("LOCATION", where);
        out += geo;
        out += TextLine("DESCRIPTION", title + " of " + IsoDateText(e.date) + " at " + e.shownTime +
                                           " (" + OffsetText(e.utcOffsetMinutes) + "), " + where);
        // A reminder of a time, not a meeting: it leaves the user free.
        out += "TRANSP:TRANSPARENT\r\n";
        if (options.alarmMinutes) {
            out += "BEGIN:VALARM\r\n";
            out += "ACTION:DISPLAY\r\n";
            out += TextLine("DESCRIPTION", title);
            out += "TRIGGER:-PT" + std::to_string(*options.alarmMinutes) + "M\r\n";
            out += "END:VALARM\r\n";
        }
        out += "END:VEVENT\r\n";
    }
    out += "END:VCALENDAR\r\n";
    return out;
}

} // namespace duskwheel
