#include "state/display_text.h"

#include "astro/primitives.h"
#include "state/program_state.h"

#include <cstdio>

namespace duskwheel {

std::string NoTownText() {
    return "Aucune ville s\351lectionn\351e (data.cfg)";
}

std::string TownDateCaption(const ProgramState& state) {
    const TownData* town = state.SelectedTown();
    if (town == nullptr || !state.HasTown()) {
        return NoTownText();
    }
    return town->Country + ", " + town->Name + "  le " + state.DayName(state.ComputationWeekday()) +
           " " + state.ComputationDateText();
}

std::array<std::string, kPrayerCount> ShownTimes(const ProgramState& state) {
    std::array<std::string, kPrayerCount> shown{};
    if (!state.HasTown()) {
        return shown;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i] = FormatHoursMinutes(state.FinalTimes[i]);
    }
    return shown;
}

std::string TrayHintText(const ProgramState& state) {
    const TownData* town = state.SelectedTown();
    if (town == nullptr || !state.HasTown()) {
        return "Duskwheel\n" + NoTownText();
    }
    // "%s\n%s\n%d/%d/%d\n__________\nFajr %s\nZuhr %s\nAsr %s\nMaghrib %s\nIsha %s"
    const auto& t = state.FinalTimes;
    return town->Name + "\n" + state.DayName(state.ComputationWeekday()) + "\n" +
           state.ComputationDateText() + "\n__________\nFajr " + FormatHoursMinutes(t[Fajr]) +
           "\nZuhr " + FormatHoursMinutes(t[Zuhr]) + "\nAsr " + FormatHoursMinutes(t[Asr]) +
           "\nMaghrib " + FormatHoursMinutes(t[Maghrib]) + "\nIsha " + FormatHoursMinutes(t[Isha]);
}

std::string ClockText(int hour, int minute, int second) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    return text;
}

} // namespace duskwheel
