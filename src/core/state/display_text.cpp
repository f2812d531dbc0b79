#include "state/display_text.h"

#include "astro/civil_calendar.h"
#include "astro/formatters.h"
#include "astro/observer.h"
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
    if (town == nullptr || !state.HasTown()) {
        return NoTownText();
    }
    return TownDateCaption(*town, state.Times, state.DayNames());
}

std::array<std::string, kPrayerCount> ShownTimes(const DayTimes& day) {
    std::array<std::string, kPrayerCount> shown{};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i] = FormatHoursMinutes(day.final[i]);
    }
    return shown;
}

std::array<std::string, kPrayerCount> ShownTimes(const ProgramState& state) {
    if (!state.HasTown()) {
        return {};
    }
    return ShownTimes(state.Times);
}

std::string TrayHintText(const TownData& town, const DayTimes& day,
                         std::span<const std::string> dayNames) {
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

std::string ClockText(int hour, int minute, int second) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    return text;
}

} // namespace duskwheel
