#include "astro/night_times.h"

#include "text/ascii.h"

#include <cmath>
#include <cstdio>

namespace duskwheel {

std::string_view NightBasisName(NightBasis basis) {
    return basis == NightBasis::SunsetToSunrise ? "sunset to sunrise" : "maghrib to fajr";
}

std::optional<NightBasis> ParseNightBasis(std::string_view text) {
    const std::string_view word = TrimBlanks(text);
    for (const NightBasis basis : {NightBasis::MaghribToFajr, NightBasis::SunsetToSunrise}) {
        if (EqualsIgnoringAsciiCase(word, NightBasisName(basis))) {
            return basis;
        }
    }
    return std::nullopt;
}

std::optional<NightTimes> ComputeNightTimes(const DayTimes& evening, const DayTimes& morning,
                                            NightBasis basis) {
    const bool prayers = basis == NightBasis::MaghribToFajr;
    // Maghrib's raw time is the sunset: the night starts at the shown
    // Maghrib (its offset included) on one basis, at the Sun's setting on
    // the other.
    constexpr int start = Maghrib;
    const int end = prayers ? Fajr : Chourouk;
    if (evening.status[static_cast<std::size_t>(start)] != PrayerStatus::Found ||
        morning.status[static_cast<std::size_t>(end)] != PrayerStatus::Found) {
        return std::nullopt;
    }
    const auto& from = prayers ? evening.final : evening.raw;
    const auto& to = prayers ? morning.final : morning.raw;
    // The morning's clock may be an hour off the evening's (the summer-time
    // switch falls in the night).
    const double dusk = from[static_cast<std::size_t>(start)];
    const double dawn = to[static_cast<std::size_t>(end)] + 24.0 + (evening.tzEff - morning.tzEff);
    if (!(dawn > dusk)) {
        return std::nullopt;
    }
    const double night = dawn - dusk;
    return NightTimes{dusk + night / 2.0, dusk + night * 2.0 / 3.0};
}

std::string NightTimeText(double hours, CivilDate evening) {
    if (!std::isfinite(hours) || hours < 0 || hours >= 48) {
        return "--:--";
    }
    // Rounded to the minute first, so that 23:59:40 shows as the next day's 00:00.
    const int minutes = static_cast<int>(std::lround(hours * 60.0));
    constexpr int dayMinutes = 24 * 60;
    CivilDate date = evening;
    int inDay = minutes;
    std::string prefix;
    if (minutes >= dayMinutes) {
        date = NextDay(evening.year, evening.month, evening.day);
        inDay = minutes - dayMinutes;
        char iso[40];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d ", date.year, date.month, date.day);
        prefix = iso;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", (inDay / 60) % 100, inDay % 60);
    return prefix + text;
}

std::string NightClockText(double hours) {
    const std::string text = NightTimeText(hours, CivilDate{2000, 1, 1});
    return text.size() > 5 ? text.substr(text.size() - 5) : text;
}

} // namespace duskwheel
