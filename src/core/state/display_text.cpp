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

namespace {

bool IsDateSeparator(char c) {
    return c == '/' || c == '.' || c == '-' || c == ' ';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int Number(std::string_view digits) {
    int n = 0;
    for (char c : digits) {
        n = n * 10 + (c - '0');
    }
    return n;
}

// Whether the digits of a day or month can still be part of a date: two
// digits, or one that the next separator closes, must name one; a lone digit
// still being typed may begin either.
bool PossiblePart(std::string_view digits, bool closed, int last) {
    const int n = Number(digits);
    if (digits.size() == 2 || closed) {
        return n >= 1 && n <= last;
    }
    return true;
}

} // namespace

TypedDate ParseTypedDate(std::string_view text, CivilDate& date) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    // Split into at most three runs of digits, one separator between runs.
    std::string_view parts[3];
    int count = 0;
    std::size_t start = 0;
    bool separated = false;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && IsDigit(text[i])) {
            continue;
        }
        if (i < text.size() && !IsDateSeparator(text[i])) {
            return TypedDate::Invalid;
        }
        if (count == 3 || (i < text.size() && (i == start || count == 2))) {
            return TypedDate::Invalid; // a separator first, doubled, or after the year
        }
        parts[count++] = text.substr(start, i - start);
        separated = separated || i < text.size();
        start = i + 1;
    }
    if (!separated) {
        // Eight digits in a row: ddmmyyyy.
        const std::string_view digits = parts[0];
        if (digits.size() > 8) {
            return TypedDate::Invalid;
        }
        parts[0] = digits.substr(0, std::min<std::size_t>(2, digits.size()));
        parts[1] = digits.size() > 2 ? digits.substr(2, std::min<std::size_t>(2, digits.size() - 2))
                                     : std::string_view{};
        parts[2] = digits.size() > 4 ? digits.substr(4) : std::string_view{};
        count = digits.size() > 4 ? 3 : digits.size() > 2 ? 2 : 1;
    }
    const std::string_view day = parts[0];
    const std::string_view month = count > 1 ? parts[1] : std::string_view{};
    const std::string_view year = count > 2 ? parts[2] : std::string_view{};
    if (day.size() > 2 || month.size() > 2 || year.size() > 4) {
        return TypedDate::Invalid;
    }
    if (!day.empty() && !PossiblePart(day, count > 1, 31)) {
        return TypedDate::Invalid;
    }
    if (!month.empty() && !PossiblePart(month, count > 2, 12)) {
        return TypedDate::Invalid;
    }
    if (count > 1 && day.empty()) {
        return TypedDate::Invalid;
    }
    if (count > 2 && month.empty()) {
        return TypedDate::Invalid;
    }
    if (year.size() < 4) {
        return TypedDate::Partial;
    }
    const CivilDate typed{Number(year), Number(month), Number(day)};
    if (!IsCalendarDate(typed.year, typed.month, typed.day)) {
        return TypedDate::Invalid;
    }
    date = typed;
    return TypedDate::Complete;
}

} // namespace duskwheel
