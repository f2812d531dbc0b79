/*
 * Builds the user-facing texts for the day that ProgramState last computed: a caption, the six
 * times, the tray hint, the night times, the not-reached notices and a clock. Each text has one
 * overload that formats from a town and a DayTimes. Another overload takes the ProgramState,
 * checks HasTown() and the selected town, and then passes Times and DayNames() to the first.
 * Without a town in use, those overloads return the no-town text or empty texts.
 */
#include "state/display_text.h"

#include "astro/civil_calendar.h"
#include "astro/formatters.h"
#include "astro/high_latitude.h"
#include "astro/night_times.h"
#include "astro/observer.h"
#include "state/names.h"
#include "state/program_state.h"

#include <algorithm>
#include <cstdio>

namespace duskwheel {

std::string NoTownText() {
    return "Aucune ville s\351lectionn\351e (data.cfg)";
}

namespace {

// "d/m/yyyy" of the day last computed, no padding.
std::string DayDateText(const DayTimes& day) {
    return std::to_string(day.date.day) + "/" + std::to_string(day.date.month) + "/" +
           std::to_string(day.date.year);
}

} // namespace

std::string TownDateCaption(const TownData& town, const DayTimes& day,
                            std::span<const std::string> dayNames) {
    return town.Country + ", " + town.Name + "  le " + NameAt(dayNames, day.weekday) + " " +
           DayDateText(day);
}

std::string TownDateCaption(const ProgramState& state) {
    const TownData* town = state.SelectedTown();
    // The caption names the town only when a town was applied, and the null check guards the
    // dereference below.
    if (town == nullptr || !state.HasTown()) {
        return NoTownText();
    }
    return TownDateCaption(*town, state.Times, state.DayNames());
}

std::array<std::string, kPrayerCount> ShownTimes(const DayTimes& day) {
    std::array<std::string, kPrayerCount> shown{};
    // Each entry of day.final goes through FormatHoursMinutes at the same index, so shown[0] is
    // Fajr.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i] = FormatHoursMinutes(day.final[i]);
    }
    return shown;
}

std::array<std::string, kPrayerCount> ShownTimes(const ProgramState& state) {
    // A value-initialised array holds six empty strings, so a view without a town shows blanks
    // rather than the location's times.
    if (!state.HasTown()) {
        return {};
    }
    return ShownTimes(state.Times);
}

std::string TrayHintText(const TownData& town, const DayTimes& day,
                         std::span<const std::string> dayNames) {
    // Chourouk is left out of the hint. Only the Fajr, Zuhr, Asr, Maghrib and Isha entries are
    // used, after a separator line.
    const std::array<std::string, kPrayerCount> t = ShownTimes(day);
    return town.Name + "\n" + NameAt(dayNames, day.weekday) + "\n" + DayDateText(day) +
           "\n__________\nFajr " + t[Fajr] + "\nZuhr " + t[Zuhr] + "\nAsr " + t[Asr] +
           "\nMaghrib " + t[Maghrib] + "\nIsha " + t[Isha];
}

std::string TrayHintText(const ProgramState& state) {
    const TownData* town = state.SelectedTown();
    if (town == nullptr || !state.HasTown()) {
        return "Duskwheel\n" + NoTownText();
    }
    return TrayHintText(*town, state.Times, state.DayNames());
}

std::string TrayHintText(const ProgramState& state, bool nightTimes) {
    std::string hint = TrayHintText(state);
    // Night lines are added only for a town in use, since without one the base hint already ends
    // with the no-town text. Each line pairs kNightTimeNames[i] with night[i], Midnight first.
    if (nightTimes && state.HasTown()) {
        const std::array<std::string, 2> night = ShownNightTimes(state);
        for (std::size_t i = 0; i < night.size(); ++i) {
            hint += std::string("\n") + kNightTimeNames[i] + " " + night[i];
        }
    }
    return hint;
}

std::array<std::string, 2> ShownNightTimes(const ProgramState& state) {
    if (!state.HasTown()) {
        return {};
    }
    const std::optional<NightTimes> night = state.ComputeNight();
    // ComputeNight gives nothing when the night has no end, and the placeholders keep both lines
    // present in the hint.
    if (!night) {
        return {"--:--", "--:--"};
    }
    return {NightClockText(night->midnight), NightClockText(night->lastThird)};
}

std::array<std::string, kPrayerCount> NotReachedNotices(const ProgramState& state) {
    std::array<std::string, kPrayerCount> notices{};
    if (!state.HasTown()) {
        return notices;
    }
    for (int p = 0; p < kPrayerCount; ++p) {
        // Each prayer index from 0 to 5 is checked under the current convention. A non-empty
        // reason yields a sentence that names the prayer from names::kPrayers and points to the
        // high-latitude rule setting.
        const std::string why = NotReachedReason(state.Times, state.CurrentConventionRecord(), p);
        if (!why.empty()) {
            notices[static_cast<std::size_t>(p)] =
                std::string(names::kPrayers[static_cast<std::size_t>(p)]) +
                " is not reached: " + why +
                ". To get a time, choose a rule in Settings > Conventions: high-latitude rule.";
        }
    }
    return notices;
}

std::string NotReachedNotice(const ProgramState& state) {
    // The scan runs in prayer order, so when both Fajr and Isha are unreached, the Fajr notice is
    // returned.
    for (const std::string& notice : NotReachedNotices(state)) {
        if (!notice.empty()) {
            return notice;
        }
    }
    return {};
}

std::string ClockText(int hour, int minute, int second) {
    char text[32];
    // %02d pads each field to two digits, so 9, 5 and 3 give "09:05:03".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    return text;
}

} // namespace duskwheel
