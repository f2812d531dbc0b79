/*
 * Applies the night and polar rules on top of the engine's day computation. ComputeRuledDay
 * computes the date and the day after it. When both have a sunrise and a sunset, BoundByNight
 * pulls Fajr and Isha within a portion of the night that ends at the next sunrise, moved onto the
 * date's clock. Otherwise a polar rule looks for a substitute, either a nearer latitude or a
 * nearer date whose day and next day both rise and set, carries its times onto the date's clock
 * and bounds them by the night rule. ComputeRuledMonthTimes repeats this day by day, and the
 * remaining functions turn rules into words and back.
 */
#include "astro/high_latitude.h"

#include "astro/solar_model.h"
#include "text/ascii.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace duskwheel {

namespace {

// The engine's own factor, so that a time the rules set gets its offset
// exactly as a computed one does.
constexpr double kInvSixty = 0.016666666666666666; // 1/60

// Half a degree at a time, as adhan's AqrabBalad resolution steps; fine
// enough that the substitute latitude is within half a degree of the
// nearest one with a sunrise and a sunset.
constexpr double kLatitudeStep = 0.5; // degrees

// Half a year each way always reaches a day with a sunrise and a sunset
// anywhere short of the poles themselves.
constexpr int kMaxDaysAway = 183;

// Only sunrise and sunset are checked here; Fajr and Isha may still be missing, and BoundByNight
// can then set them.
bool RisesAndSets(const DayTimes& d) {
    return d.status[Chourouk] == PrayerStatus::Found && d.status[Maghrib] == PrayerStatus::Found;
}

// Sets one time the way the engine would: the convention's offset in minutes is added through
// kInvSixty, so raw 5.5 with an offset of 2 gives a final 5.5333, and the time counts as found.
void SetTime(DayTimes& day, int prayer, double raw, const DuskwheelConfigStruct& c) {
    const auto p = static_cast<std::size_t>(prayer);
    day.raw[p] = raw;
    day.final[p] = raw + c.time2add4salat[p] * kInvSixty;
    day.status[p] = PrayerStatus::Found;
}

// The next day's sunrise on `day`'s clock: the clocks of the two dates may
// differ by the daylight-saving hour.
double NextSunriseOnClock(const DayTimes& day, const DayTimes& next) {
    // For example, a day tzEff of 1, a next tzEff of 2 and a next raw sunrise of 6.0 give 6 + 24 +
    // (1 - 2) = 29.0 on the day's clock.
    return next.raw[Chourouk] + 24.0 + (day.tzEff - next.tzEff);
}

CivilDate Next(const CivilDate& d) {
    return NextDay(d.year, d.month, d.day);
}

// Walks one day at a time through NextDay or PreviousDay, so a negative count goes back and zero
// returns d unchanged.
CivilDate DaysAway(CivilDate d, int days) {
    for (; days > 0; --days) {
        d = NextDay(d.year, d.month, d.day);
    }
    for (; days < 0; ++days) {
        d = PreviousDay(d.year, d.month, d.day);
    }
    return d;
}

// A day found by a polar rule, its following day (for the next sunrise), and the latitude in
// degrees and date those times belong to.
struct Substitute {
    DayTimes day;
    DayTimes next;
    double latitude = 0; // degrees
    CivilDate date{};
};

std::optional<Substitute> NearestLatitude(const DayPlace& place, const DuskwheelConfigStruct& c,
                                          CivilDate date) {
    // Steps half a degree toward the equator from the place's own latitude and keeps every other
    // field of the place. The loop ends before reaching or crossing the equator, so a place at
    // latitude 0 takes no step and gets nothing. For example, 70.2 tries 69.7, 69.2 and so on,
    // keeping the first latitude whose date and next date both rise and set.
    const double start = place.latitude * kRadToDeg;
    const double toward = start > 0 ? -1.0 : 1.0;
    DayPlace p = place;
    for (double lat = start + toward * kLatitudeStep; std::abs(lat) > 0 && lat * start > 0;
         lat += toward * kLatitudeStep) {
        p.latitude = lat * kDegToRad;
        // Computed with an empty report context, so the report stays the date's own, as the header
        // requires.
        DayTimes day = ComputeDayTimes(p, c, date, {});
        if (!RisesAndSets(day)) {
            continue;
        }
        DayTimes next = ComputeDayTimes(p, c, Next(date), {});
        if (RisesAndSets(next)) {
            return Substitute{day, next, lat, date};
        }
    }
    return std::nullopt;
}

std::optional<Substitute> NearestDay(const DayPlace& place, const DuskwheelConfigStruct& c,
                                     CivilDate date) {
    // After, then before, a day further each time: the later date wins a tie.
    for (int away = 1; away <= kMaxDaysAway; ++away) {
        // The dates are tried in the order +1, -1, +2, -2 and so on up to 183 days, and each one
        // needs its next day to rise and set too. The latitude kept is the place's own.
        for (const int sign : {1, -1}) {
            const CivilDate d = DaysAway(date, sign * away);
            DayTimes day = ComputeDayTimes(place, c, d, {});
            if (!RisesAndSets(day)) {
                continue;
            }
            DayTimes next = ComputeDayTimes(place, c, Next(d), {});
            if (RisesAndSets(next)) {
                return Substitute{day, next, place.latitude * kRadToDeg, d};
            }
        }
    }
    return std::nullopt;
}

// The substitute's times on the date's own clock: the same instants of the
// day relative to Greenwich.
DayTimes OnClockOf(const DayTimes& own, const DayTimes& substitute,
                   const DuskwheelConfigStruct& c) {
    // The statuses come from the substitute; only the date, zone, daylight-saving flag and weekday
    // are the date's own. Every raw time moves by the zone difference, so an own tzEff of 2
    // against the substitute's 1 adds an hour, and then the offsets are added again.
    DayTimes out = substitute;
    out.date = own.date;
    out.tzEff = own.tzEff;
    out.dstApplies = own.dstApplies;
    out.weekday = own.weekday;
    const double shift = own.tzEff - substitute.tzEff;
    for (int p = 0; p < kPrayerCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        out.raw[i] = substitute.raw[i] + shift;
        out.final[i] = out.raw[i] + c.time2add4salat[i] * kInvSixty;
    }
    // Only the final Zuhr is overwritten; the raw Zuhr keeps its shifted value.
    if (c.ZuhrFixe) {
        out.final[Zuhr] = c.ZuhrFixeHour; // a fixed clock time, whatever day gave the others
    }
    return out;
}

std::string AngleText(double degrees) {
    char text[32];
    // %g drops a zero fraction, so 18 gives "18" and 17.5 gives "17.5".
    std::snprintf(text, sizeof text, "%g", degrees);
    return text;
}

} // namespace

std::string_view RuleName(HighLatitudeRule rule) {
    switch (rule) {
    case HighLatitudeRule::None:
        return "none";
    case HighLatitudeRule::MiddleOfTheNight:
        return "middle of the night";
    case HighLatitudeRule::OneSeventh:
        return "one seventh";
    case HighLatitudeRule::TwilightAngle:
        return "twilight angle";
    case HighLatitudeRule::Recommended:
        return "recommended";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "none";
}

std::string_view RuleName(PolarRule rule) {
    switch (rule) {
    case PolarRule::None:
        return "none";
    case PolarRule::NearestLatitude:
        return "nearest latitude";
    case PolarRule::NearestDay:
        return "nearest day";
    }
    return "none";
}

std::optional<HighLatitudeRule> ParseHighLatitudeRule(std::string_view text) {
    const std::string_view word = TrimBlanks(text);
    // The first rule whose name matches wins, in kHighLatitudeRules order.
    for (const HighLatitudeRule rule : kHighLatitudeRules) {
        if (EqualsIgnoringAsciiCase(word, RuleName(rule))) {
            return rule;
        }
    }
    return std::nullopt;
}

std::optional<PolarRule> ParsePolarRule(std::string_view text) {
    const std::string_view word = TrimBlanks(text);
    for (const PolarRule rule : kPolarRules) {
        if (EqualsIgnoringAsciiCase(word, RuleName(rule))) {
            return rule;
        }
    }
    return std::nullopt;
}

namespace {

template <typename Rule, std::size_t N> std::string Choices(const std::array<Rule, N>& rules) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        // No separator goes before the first name, " or " goes before the last, and commas go
        // between the others. Three rules give 'none', 'nearest latitude' or 'nearest day'.
        text += i == 0 ? "" : (i + 1 == N ? " or " : ", ");
        text += "'" + std::string(RuleName(rules[i])) + "'";
    }
    return text;
}

} // namespace

std::string HighLatitudeRuleChoices() {
    return Choices(kHighLatitudeRules);
}
std::string PolarRuleChoices() {
    return Choices(kPolarRules);
}

std::string RuleExplanation(HighLatitudeRule rule) {
    switch (rule) {
    case HighLatitudeRule::None:
        return "Fajr and Isha only where the Sun reaches their angle; otherwise no time is given.";
    case HighLatitudeRule::MiddleOfTheNight:
        return "Fajr no earlier, Isha no later, than the middle of the night (sunset to sunrise).";
    case HighLatitudeRule::OneSeventh:
        return "Fajr no earlier than a seventh of the night before sunrise, Isha no later than a "
               "seventh after sunset.";
    case HighLatitudeRule::TwilightAngle:
        return "Fajr and Isha bounded by angle/60 of the night (18 degrees: 18/60 of the night).";
    case HighLatitudeRule::Recommended:
        return "One seventh of the night above 48 degrees of latitude, the middle of the night "
               "below.";
    }
    return {};
}

std::string RuleExplanation(PolarRule rule) {
    switch (rule) {
    case PolarRule::None:
        return "Where the Sun does not rise or set, those times are not given.";
    case PolarRule::NearestLatitude:
        return "Where the Sun does not rise or set: the times of the nearest latitude, toward the "
               "equator, where it does.";
    case PolarRule::NearestDay:
        return "Where the Sun does not rise or set: the times of the nearest day when it does.";
    }
    return {};
}

HighLatitudeRule RuleAt(HighLatitudeRule rule, double latitudeDegrees) {
    if (rule != HighLatitudeRule::Recommended) {
        return rule;
    }
    // The test is strictly above, so exactly 48 gets the middle of the night. The latitude is
    // taken as given, sign included.
    return latitudeDegrees > kRecommendedSeventhAbove ? HighLatitudeRule::OneSeventh
                                                      : HighLatitudeRule::MiddleOfTheNight;
}

NightPortions PortionsOf(HighLatitudeRule rule, const DuskwheelConfigStruct& c) {
    switch (rule) {
    case HighLatitudeRule::MiddleOfTheNight:
        return {0.5, 0.5};
    case HighLatitudeRule::OneSeventh:
        return {1.0 / 7.0, 1.0 / 7.0};
    case HighLatitudeRule::TwilightAngle:
        // For example, a Fajr angle of 18 gives 0.3 of the night.
        return {c.FajrTwilightAngle / 60.0, c.IshaTwilightAngle / 60.0};
    case HighLatitudeRule::None:
    case HighLatitudeRule::Recommended:
        break;
    }
    return {};
}

AdjustedTimes BoundByNight(DayTimes& day, double nextSunrise, HighLatitudeRule rule,
                           const DuskwheelConfigStruct& c) {
    AdjustedTimes adjusted{};
    // Recommended must be resolved by RuleAt first; left unresolved, it is treated as no rule and
    // no portions are asked for.
    if (rule == HighLatitudeRule::None || rule == HighLatitudeRule::Recommended ||
        !RisesAndSets(day) || !std::isfinite(nextSunrise)) {
        return adjusted;
    }
    const NightPortions portions = PortionsOf(rule, c);
    // For example, take sunset at 21.5, today's sunrise at 5.0 and the next sunrise at 28.5 under
    // one seventh. The night is 7 h, the earliest Fajr is 5.0 - 1 = 4.0 and the latest Isha is
    // 21.5 + 1 = 22.5. A time is replaced only when it is missing or outside its bound.
    const double night = nextSunrise - day.raw[Maghrib];
    const double earliestFajr = day.raw[Chourouk] - portions.fajr * night;
    if (day.status[Fajr] != PrayerStatus::Found || day.raw[Fajr] < earliestFajr) {
        SetTime(day, Fajr, earliestFajr, c);
        adjusted[Fajr] = true;
    }
    // When Isha is tied to Maghrib it is left to the engine and never marked as adjusted.
    if (!c.Isha_is_Maghrib) {
        const double latestIsha = day.raw[Maghrib] + portions.isha * night;
        if (day.status[Isha] != PrayerStatus::Found || day.raw[Isha] > latestIsha) {
            SetTime(day, Isha, latestIsha, c);
            adjusted[Isha] = true;
        }
    }
    return adjusted;
}

RuledDay ComputeRuledDay(const DayPlace& place, const DuskwheelConfigStruct& c, CivilDate date,
                         const DayRules& rules, const ReportContext& report) {
    RuledDay out;
    // Only this call on the date itself receives the report; every later engine call passes an
    // empty one.
    out.times = ComputeDayTimes(place, c, date, report);
    if (rules.IsNone()) {
        return out;
    }
    const HighLatitudeRule rule = RuleAt(rules.highLatitude, place.latitude * kRadToDeg);
    // The next day is needed both for the next sunrise and to tell whether the night rule can
    // apply on the date itself.
    DayTimes next = ComputeDayTimes(place, c, Next(date), {});
    // The night rule runs on the date itself only when today and tomorrow both rise and set; in
    // every other case the polar branch below is taken, whatever the night rule.
    if (RisesAndSets(out.times) && RisesAndSets(next)) {
        out.adjusted = BoundByNight(out.times, NextSunriseOnClock(out.times, next), rule, c);
        return out;
    }
    std::optional<Substitute> sub;
    // With PolarRule::None, sub stays empty, so a polar day keeps the engine's times even under a
    // night rule.
    if (rules.polar == PolarRule::NearestLatitude) {
        sub = NearestLatitude(place, c, date);
    } else if (rules.polar == PolarRule::NearestDay) {
        sub = NearestDay(place, c, date);
    }
    if (!sub) {
        return out; // no night to divide: the times stay as the Sun gives them
    }
    DayTimes day = OnClockOf(out.times, sub->day, c);
    // The substitute's next sunrise on its own clock, then shifted by the same zone difference
    // that OnClockOf applied to its times.
    const double nextSunrise =
        NextSunriseOnClock(sub->day, sub->next) + (day.tzEff - sub->day.tzEff);
    // The returned flags are dropped. adjusted is rebuilt below by comparing every time with the
    // date's own, so times changed by the substitution also count.
    BoundByNight(day, nextSunrise, rule, c);
    for (int p = 0; p < kPrayerCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        out.adjusted[i] = day.raw[i] != out.times.raw[i] || day.status[i] != out.times.status[i];
    }
    out.times = day;
    out.polar = true;
    out.polarLatitude = sub->latitude;
    out.polarDate = sub->date;
    return out;
}

int ComputeRuledMonthTimes(const DayPlace& place, const DuskwheelConfigStruct& c, int year,
                           int month, const DayRules& rules, std::span<MonthRow> table,
                           std::span<std::int32_t> weekdays) {
    if (rules.IsNone()) {
        return ComputeMonthTimes(place, c, year, month, table, weekdays);
    }
    // The rows stop at the smallest of the month length and the two span sizes. A negative count
    // writes nothing and returns 0.
    const int days = std::min({DaysInMonth(month, year), static_cast<int>(table.size()),
                               static_cast<int>(weekdays.size())});
    for (int d = 1; d <= days; ++d) {
        // Each day runs the full ComputeRuledDay, with its several engine calls, and without a
        // report.
        const RuledDay r = ComputeRuledDay(place, c, {year, month, d}, rules, {});
        table[static_cast<std::size_t>(d - 1)] = r.times.final;
        weekdays[static_cast<std::size_t>(d - 1)] = r.times.weekday;
    }
    return std::max(days, 0);
}

std::string NotReachedReason(const DayTimes& day, const DuskwheelConfigStruct& c, int prayer) {
    if (prayer < 0 || prayer >= kPrayerCount) {
        return {};
    }
    const PrayerStatus status = day.status[static_cast<std::size_t>(prayer)];
    if (status == PrayerStatus::Found) {
        return {};
    }
    // Any status other than Found or AlwaysAbove reads as the Sun staying below.
    const bool above = status == PrayerStatus::AlwaysAbove;
    if (prayer == Isha && c.Isha_is_Maghrib) {
        prayer = Maghrib; // it follows Maghrib, which is what was not found
    }
    switch (prayer) {
    case Fajr:
    case Isha: {
        const std::string angle =
            AngleText(prayer == Fajr ? c.FajrTwilightAngle : c.IshaTwilightAngle);
        return above ? "The Sun does not go down to " + angle + " degrees below the horizon tonight"
                     : "The Sun does not come up to " + angle +
                           " degrees below the horizon today (polar night)";
    }
    case Chourouk:
    case Maghrib:
        return above ? "The Sun does not set today (midnight sun)"
                     : "The Sun does not rise today (polar night)";
    case Asr:
        return above ? "The shadow does not grow to Asr's length before sunset today"
                     : "The Sun does not climb high enough for Asr's shadow today";
    // Zuhr and any other index give no reason.
    default:
        return {};
    }
}

} // namespace duskwheel
