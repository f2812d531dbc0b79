#pragma once
// Midnight and the start of the last third of the night: the night runs from
// Maghrib to the next day's Fajr (the usual reckoning, and adhan's
// SunnahTimes), or from sunset to the next sunrise.

#include "astro/civil_calendar.h"
#include "astro/prayer_times.h"

#include <optional>
#include <string>
#include <string_view>

namespace duskwheel {

enum class NightBasis : int {
    MaghribToFajr, // the shown Maghrib to the next day's shown Fajr
    SunsetToSunrise,
};

// "maghrib to fajr", "sunset to sunrise": the words of the settings file.
std::string_view NightBasisName(NightBasis basis);
std::optional<NightBasis> ParseNightBasis(std::string_view text);

// Decimal hours on the clock of the evening's date; above 24 after the next
// midnight, like the prayer times.
struct NightTimes {
    double midnight = 0;
    double lastThird = 0;
};

// The night that starts on `evening` and ends on `morning` (the next day),
// each as the rules left it. Empty when an end of the night is not there (the
// Sun does not set or rise, or a Fajr no rule sets).
std::optional<NightTimes> ComputeNightTimes(const DayTimes& evening, const DayTimes& morning,
                                            NightBasis basis);

// A night time as text: "hh:mm" before midnight, "YYYY-MM-DD hh:mm" (the next
// date) from midnight on. `evening` is the date the time counts from.
std::string NightTimeText(double hours, CivilDate evening);
// The same on the clock alone: "00:58" for the night after midnight.
std::string NightClockText(double hours);

} // namespace duskwheel
