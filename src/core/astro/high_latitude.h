#pragma once
// What the day's times become where the Sun does not go down far enough for
// Fajr or Isha (a high-latitude summer), or does not rise or set at all (the
// polar day and night). Without a rule the engine's values are left exactly
// as they are.
//
// A night rule bounds Fajr and Isha by a portion of the night (sunset to the
// next sunrise): Fajr no earlier than sunrise - portion x night, Isha no
// later than sunset + portion x night. The portions are those the adhan and
// PrayTimes libraries use: a half (middle of the night), a seventh, or the
// twilight angle / 60 (Fajr's for Fajr, Isha's for Isha).

#include "astro/civil_calendar.h"
#include "astro/convention.h"
#include "astro/prayer_times.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace duskwheel {

enum class HighLatitudeRule : int {
    None,
    MiddleOfTheNight,
    OneSeventh,
    TwilightAngle,
    Recommended, // one seventh above 48 degrees of latitude, else the middle of the night
};

// For a day where the Sun does not both rise and set (today or tomorrow).
enum class PolarRule : int {
    None,
    NearestLatitude, // the times of the nearest latitude, toward the equator, with a sunrise and
                     // sunset
    NearestDay,      // the times of the nearest date with a sunrise and sunset
};

struct DayRules {
    HighLatitudeRule highLatitude = HighLatitudeRule::None;
    PolarRule polar = PolarRule::None;

    bool IsNone() const {
        return highLatitude == HighLatitudeRule::None && polar == PolarRule::None;
    }
    bool operator==(const DayRules&) const = default;
};

inline constexpr std::array<HighLatitudeRule, 5> kHighLatitudeRules = {
    HighLatitudeRule::None, HighLatitudeRule::MiddleOfTheNight, HighLatitudeRule::OneSeventh,
    HighLatitudeRule::TwilightAngle, HighLatitudeRule::Recommended};
inline constexpr std::array<PolarRule, 3> kPolarRules = {
    PolarRule::None, PolarRule::NearestLatitude, PolarRule::NearestDay};

// The words of the settings file and the command line: "none", "middle of
// the night", "one seventh", "twilight angle", "recommended"; "none",
// "nearest latitude", "nearest day".
std::string_view RuleName(HighLatitudeRule rule);
std::string_view RuleName(PolarRule rule);
// Those words, ASCII case and surrounding blanks aside; empty for anything else.
std::optional<HighLatitudeRule> ParseHighLatitudeRule(std::string_view text);
std::optional<PolarRule> ParsePolarRule(std::string_view text);
// "none, middle of the night, ... or recommended": for a refusal.
std::string HighLatitudeRuleChoices();
std::string PolarRuleChoices();
// One line telling the user what the rule does.
std::string RuleExplanation(HighLatitudeRule rule);
std::string RuleExplanation(PolarRule rule);

// The latitude above which `recommended` takes the seventh of the night.
inline constexpr double kRecommendedSeventhAbove = 48.0; // degrees

// The rule in force at a latitude (degrees): `recommended` resolved.
HighLatitudeRule RuleAt(HighLatitudeRule rule, double latitudeDegrees);

struct NightPortions {
    double fajr = 0;
    double isha = 0;
};
// The portions of the night of a rule in force (not `recommended`, not `none`).
NightPortions PortionsOf(HighLatitudeRule rule, const DuskwheelConfigStruct& convention);

// Which of the six times a rule set (1) and which it left as computed (0).
using AdjustedTimes = std::array<bool, kPrayerCount>;

// Bounds Fajr and Isha of `day` by the rule in force (`rule` already resolved
// by RuleAt). `nextSunrise` is the next day's raw sunrise on `day`'s clock
// (above 24). Nothing happens without a sunrise, a sunset and a next sunrise,
// nor to an Isha that follows Maghrib by minutes. A time set by the rule gets
// the convention's offset like any other and counts as found. Returns the
// times set.
AdjustedTimes BoundByNight(DayTimes& day, double nextSunrise, HighLatitudeRule rule,
                           const DuskwheelConfigStruct& convention);

// A day with the rules applied.
struct RuledDay {
    DayTimes times;
    AdjustedTimes adjusted{};
    // Set when a polar rule gave the day: the latitude (degrees) or the date
    // whose times these are.
    bool polar = false;
    double polarLatitude = 0;
    CivilDate polarDate{};
};

// The day of `date` with the rules applied. With no rule this is exactly
// ComputeDayTimes. The verbose report, when on, is the engine's for the date
// itself.
RuledDay ComputeRuledDay(const DayPlace& place, const DuskwheelConfigStruct& convention,
                         CivilDate date, const DayRules& rules, const ReportContext& report);

// ComputeMonthTimes with the rules: each row the final times ComputeRuledDay
// gives. With no rule this is ComputeMonthTimes itself.
int ComputeRuledMonthTimes(const DayPlace& place, const DuskwheelConfigStruct& convention, int year,
                           int month, const DayRules& rules, std::span<MonthRow> table,
                           std::span<std::int32_t> weekdays);

// Why a time is not shown, for a day computed without a rule that covers it:
// "The Sun does not go down to 18 degrees below the horizon tonight" (Fajr or
// Isha never reached), "The Sun does not set today", ... Empty when the time
// was found.
std::string NotReachedReason(const DayTimes& day, const DuskwheelConfigStruct& convention,
                             int prayer);

} // namespace duskwheel
