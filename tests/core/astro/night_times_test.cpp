// Midnight and the last third of the night on days where the expected times
// are plain arithmetic, across the summer-time switch, and as text.

#include "astro/night_times.h"

#include <gtest/gtest.h>

namespace duskwheel {
namespace {

// Maghrib (final) and sunset (raw) differ by the convention's 3 minutes, as
// do Fajr and sunrise of the morning's offsets: the basis picks which.
DayTimes Evening(double sunset, double tz = 1) {
    DayTimes d;
    d.status.fill(PrayerStatus::Found);
    d.raw[Maghrib] = sunset;
    d.final[Maghrib] = sunset + 0.05;
    d.tzEff = tz;
    return d;
}

DayTimes Morning(double fajr, double sunrise, double tz = 1) {
    DayTimes d;
    d.status.fill(PrayerStatus::Found);
    d.raw[Fajr] = fajr;
    d.final[Fajr] = fajr;
    d.raw[Chourouk] = sunrise;
    d.final[Chourouk] = sunrise;
    d.tzEff = tz;
    return d;
}

TEST(NightTimes, TheNightRunsFromMaghribToFajrOrFromSunsetToSunrise) {
    const DayTimes evening = Evening(20.95); // Maghrib shown at 21:00
    const DayTimes morning = Morning(3.0, 5.0);
    const std::optional<NightTimes> prayers =
        ComputeNightTimes(evening, morning, NightBasis::MaghribToFajr);
    ASSERT_TRUE(prayers);
    EXPECT_DOUBLE_EQ(prayers->midnight, 24.0);  // 21:00 + 6 h / 2
    EXPECT_DOUBLE_EQ(prayers->lastThird, 25.0); // 21:00 + 6 h * 2 / 3
    const std::optional<NightTimes> sun =
        ComputeNightTimes(evening, morning, NightBasis::SunsetToSunrise);
    ASSERT_TRUE(sun);
    EXPECT_DOUBLE_EQ(sun->midnight, 20.95 + (29.0 - 20.95) / 2);
    EXPECT_DOUBLE_EQ(sun->lastThird, 20.95 + (29.0 - 20.95) * 2 / 3);
}

// The clocks go forward in the night of 28 to 29 March 2026 in Europe: the
// morning's 05:00 is 04:00 on the evening's clock.
TEST(NightTimes, TheMorningIsReadOnTheEveningsClock) {
    const std::optional<NightTimes> n =
        ComputeNightTimes(Evening(18.95, 0), Morning(5.0, 7.0, 1), NightBasis::MaghribToFajr);
    ASSERT_TRUE(n);
    EXPECT_DOUBLE_EQ(n->midnight, 19.0 + (28.0 - 19.0) / 2);
}

TEST(NightTimes, NoNightWithoutItsEnds) {
    DayTimes noFajr = Morning(0, 5.0);
    noFajr.status[Fajr] = PrayerStatus::AlwaysAbove;
    EXPECT_FALSE(ComputeNightTimes(Evening(21.0), noFajr, NightBasis::MaghribToFajr));
    // The sunrise basis does not need the Fajr angle.
    EXPECT_TRUE(ComputeNightTimes(Evening(21.0), noFajr, NightBasis::SunsetToSunrise));
    DayTimes midnightSun = Evening(0);
    midnightSun.status[Maghrib] = PrayerStatus::AlwaysAbove;
    EXPECT_FALSE(ComputeNightTimes(midnightSun, Morning(3, 5), NightBasis::SunsetToSunrise));
}

TEST(NightTimes, TextCarriesTheDateFromMidnightOn) {
    struct Case {
        double hours;
        CivilDate evening;
        const char* text;
        const char* clock;
    };
    const Case cases[] = {
        {23.75, {2026, 6, 21}, "23:45", "23:45"},
        {24.0 + 58.0 / 60.0, {2026, 6, 21}, "2026-06-22 00:58", "00:58"},
        {23.0 + 59.7 / 60.0,
         {2026, 6, 21},
         "2026-06-22 00:00",
         "00:00"}, // rounds into the next day
        {24.5, {2026, 12, 31}, "2027-01-01 00:30", "00:30"},
        {25.25, {2028, 2, 28}, "2028-02-29 01:15", "01:15"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NightTimeText(c.hours, c.evening), c.text) << c.hours;
        EXPECT_EQ(NightClockText(c.hours), c.clock) << c.hours;
    }
}

TEST(NightTimes, BasisWords) {
    EXPECT_EQ(ParseNightBasis("Maghrib to Fajr"), NightBasis::MaghribToFajr);
    EXPECT_EQ(ParseNightBasis("sunset to sunrise"), NightBasis::SunsetToSunrise);
    EXPECT_EQ(ParseNightBasis("sunset"), std::nullopt);
}

} // namespace
} // namespace duskwheel
