#include "astro/civil_calendar.h"
#include "astro/formatters.h"
#include "astro/observer.h"
#include "astro/prayer_times.h"
#include "astro/solar_model.h"
#include "state/program_state.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace duskwheel {
namespace {

using test::ReferenceConvention;

// Degrees in, as towns are typed; the engine reads radians.
DayPlace At(double latitude, double longitude, double timeZone, int dst) {
    return {latitude * kDegToRad, longitude * kDegToRad, timeZone, dst, 0};
}

const DayPlace kParis = At(48.85, 2.35, 1, 1);

DayTimes Quiet(const DayPlace& place, CivilDate date,
               const DuskwheelConfigStruct& c = ReferenceConvention()) {
    return ComputeDayTimes(place, c, date, ReportContext{});
}

// The reference days themselves are tables in tests/data/reference, run by
// reference_tables_test.cpp.

TEST(ComputeDayTimes, StatusOfEachPrayer) {
    struct Case {
        const char* why;
        DayPlace place;
        CivilDate date;
        std::array<PrayerStatus, kPrayerCount> status;
        double fajrRaw; // what a prayer not found keeps
    };
    using S = PrayerStatus;
    const Case cases[] = {
        {"Paris in winter: all found",
         kParis,
         {2008, 12, 21},
         {S::Found, S::Found, S::Found, S::Found, S::Found, S::Found},
         -1},
        // The Sun stays above -18 degrees: Fajr fails in its first iteration.
        {"Paris at midsummer",
         kParis,
         {2008, 6, 21},
         {S::AlwaysAbove, S::Found, S::Found, S::Found, S::Found, S::Found},
         0},
        // The Sun runs between -33 and -13 degrees: twilight without sunrise.
        // |phi - delta| passes 90 degrees, so the Asr shadow formula gives an
        // altitude of about -17 degrees, which the Sun reaches.
        {"polar night",
         At(80, 15, 1, 0),
         {2008, 12, 21},
         {S::Found, S::AlwaysBelow, S::Found, S::Found, S::AlwaysBelow, S::Found},
         -1},
        {"midnight sun",
         At(80, 15, 1, 0),
         {2008, 6, 21},
         {S::AlwaysAbove, S::AlwaysAbove, S::Found, S::Found, S::AlwaysAbove, S::AlwaysAbove},
         0},
    };
    for (const Case& c : cases) {
        const DayTimes d = Quiet(c.place, c.date);
        EXPECT_EQ(d.status, c.status) << c.why;
        if (c.fajrRaw >= 0) {
            EXPECT_EQ(d.raw[Fajr], c.fajrRaw) << c.why;
        }
    }

    // An Isha that follows Maghrib shares its status.
    DuskwheelConfigStruct plus = ReferenceConvention();
    plus.Isha_is_Maghrib = true;
    plus.Isha_is_Maghrib_plus = 90;
    EXPECT_EQ(Quiet(At(80, 15, 1, 0), {2008, 12, 21}, plus).status[Isha],
              PrayerStatus::AlwaysBelow);
    EXPECT_EQ(Quiet(kParis, {2008, 6, 21}, plus).status[Isha], PrayerStatus::Found);
}

TEST(ComputeDayTimes, DaylightSavingShiftsEveryFoundTimeByOneHour) {
    DuskwheelConfigStruct fixed = ReferenceConvention();
    fixed.ZuhrFixe = true;
    fixed.ZuhrFixeHour = 13.5;
    const DayTimes with = Quiet(At(48.85, 2.35, 1, 1), {2008, 5, 10}, fixed);
    const DayTimes without = Quiet(At(48.85, 2.35, 1, 0), {2008, 5, 10}, fixed);
    EXPECT_TRUE(with.dstApplies);
    EXPECT_FALSE(without.dstApplies);
    EXPECT_EQ(with.tzEff, 2);
    for (int i : {Fajr, Chourouk, Zuhr, Asr, Maghrib, Isha}) {
        EXPECT_NEAR(with.raw[i] - without.raw[i], 1.0, 1e-9) << i;
    }
    EXPECT_EQ(with.final[Zuhr], 13.5);
    EXPECT_EQ(without.final[Zuhr], 13.5);
}

TEST(ComputeDayTimes, ZoneWithAFraction) {
    // Half and quarter hours move every time by exactly their fraction, and
    // the daylight-saving rule adds its hour to them.
    const DayPlace india = At(28.61, 77.21, 5.5, 0);
    const DayPlace whole = At(28.61, 77.21, 5, 0);
    const DayTimes half = Quiet(india, {2008, 12, 21});
    const DayTimes base = Quiet(whole, {2008, 12, 21});
    EXPECT_EQ(half.tzEff, 5.5);
    for (std::size_t i = 0; i < kPrayerCount; ++i) {
        EXPECT_NEAR(half.raw[i] - base.raw[i], 0.5, 1e-9) << i;
    }
    EXPECT_EQ(Quiet(At(-43.95, -176.55, 12.75, 1), {2008, 6, 1}).tzEff, 13.75);

    test::RecordingSink sink;
    ReportContext report;
    report.sink = &sink;
    ComputeDayTimes(india, ReferenceConvention(), {2008, 12, 21}, report);
    ASSERT_GT(sink.lines.size(), 6u);
    EXPECT_EQ(sink.lines[6], " at Date=21/12/2008   TZ=" + FormatReal(5.5));
}

TEST(ComputeDayTimes, ConventionRules) {
    DuskwheelConfigStruct c = ReferenceConvention();
    c.Isha_is_Maghrib = true;
    c.Isha_is_Maghrib_plus = 90;
    c.time2add4salat = {-3, 0, 5, 0, 0, 2};
    c.ZuhrFixe = true;
    c.ZuhrFixeHour = 13.5;
    const DayTimes d = Quiet(kParis, {2008, 12, 21}, c);

    EXPECT_NEAR(d.final[Isha], d.raw[Maghrib] + 1.5 + 2 / 60.0, 1e-12);
    EXPECT_EQ(d.final[Zuhr], 13.5);
    EXPECT_EQ(FormatHoursMinutes(d.raw[Zuhr]), "12:49"); // still the transit
    EXPECT_NEAR(d.final[Fajr] - d.raw[Fajr], -0.05, 1e-12);
    EXPECT_EQ(d.raw[Fajr], Quiet(kParis, {2008, 12, 21}).raw[Fajr]);
}

TEST(ComputeDayTimes, HanafiAsrIsLater) {
    DuskwheelConfigStruct hanafi = ReferenceConvention();
    hanafi.AsrShafi = false;
    const DayTimes a = Quiet(kParis, {2008, 12, 21});
    const DayTimes b = Quiet(kParis, {2008, 12, 21}, hanafi);
    EXPECT_GT(b.final[Asr], a.final[Asr] + 0.3);
    EXPECT_LT(b.final[Asr], b.final[Maghrib]);
}

TEST(ComputeDayTimes, FarTimeZoneAddsTwentyFourOnlyOnce) {
    // Longitude -170 with time zone +13: the transit falls before local midnight.
    const DayTimes near = Quiet(At(-14, -170, -11, 0), {2008, 12, 21});
    EXPECT_GT(near.raw[Zuhr], 0.0);
    EXPECT_LT(near.raw[Zuhr], 24.0);
    const DayTimes far = Quiet(At(-14, -170, 13, 0), {2008, 12, 21});
    EXPECT_NEAR(far.raw[Zuhr], near.raw[Zuhr] + 24, 1e-6);
    // The weekday is that of the date, not of the instants computed.
    EXPECT_EQ(far.weekday, 6);
    EXPECT_EQ(near.weekday, 6);

    // Near the date line at UTC-12 the transit falls close to local midnight;
    // the month's weekdays still name the dates.
    MonthTable table{};
    WeekdayList weekdays{};
    ComputeMonthTimes(At(-66, -178.5, -12, 0), ReferenceConvention(), 2008, 1, table, weekdays);
    for (int d = 1; d <= 31; ++d) {
        EXPECT_EQ(weekdays[static_cast<std::size_t>(d - 1)], WeekdayOfDate(2008, 1, d)) << d;
    }
}

TEST(ComputeDayTimes, WorkingValuesAreThoseOfTheReport) {
    test::RecordingSink sink;
    ReportContext report;
    report.sink = &sink;
    const DayTimes d = ComputeDayTimes(kParis, ReferenceConvention(), {2008, 12, 21}, report);
    auto has = [&](const std::string& line) {
        return std::find(sink.lines.begin(), sink.lines.end(), line) != sink.lines.end();
    };
    EXPECT_TRUE(
        has("T=" + FormatReal(d.transitT) + " JC \xE0 " + FormatHoursDms(d.transitFirstEstimate)));
    EXPECT_TRUE(has("h=" + FormatReal(d.altitude[Asr] * kRadToDeg) + "\xB0  ie altitude " +
                    FormatDegrees(d.altitude[Asr])));
    const std::string asrT = " T=" + FormatReal(d.lastT[Asr]) + " JC \xE0 ";
    EXPECT_TRUE(std::any_of(sink.lines.begin(), sink.lines.end(),
                            [&](const std::string& l) { return l.starts_with(asrT); }));
    // The altitude of a fixed angle and the hour angle the last time came from.
    EXPECT_EQ(d.altitude[Fajr], -18 * kDegToRad);
    EXPECT_EQ(d.raw[Maghrib], RadiansToHours(d.hourAngle[Maghrib]) + d.raw[Zuhr]);
    EXPECT_EQ(d.raw[Chourouk], -RadiansToHours(d.hourAngle[Chourouk]) + d.raw[Zuhr]);
}

} // namespace
} // namespace duskwheel

namespace duskwheel {
namespace {

TEST(ComputeMonthTimes, RowsEqualTheDailyComputation) {
    MonthTable table{};
    WeekdayList weekdays{};
    EXPECT_EQ(ComputeMonthTimes(kParis, ReferenceConvention(), 2008, 12, table, weekdays), 31);
    const std::array<std::string, 6> expected{"06:45", "08:42", "12:49", "14:40", "16:56", "18:46"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(FormatHoursMinutes(table[20][i]), expected[i]);
    }
    EXPECT_EQ(weekdays[20], 6);
    for (int d = 1; d <= 31; ++d) {
        const DayTimes daily = Quiet(kParis, {2008, 12, d});
        EXPECT_EQ(table[static_cast<std::size_t>(d - 1)], daily.final) << d;
        EXPECT_EQ(weekdays[static_cast<std::size_t>(d - 1)], WeekdayOfDate(2008, 12, d)) << d;
    }
}

TEST(ComputeMonthTimes, MonthWithTheSpringChange) {
    MonthTable table{};
    WeekdayList weekdays{};
    ComputeMonthTimes(kParis, ReferenceConvention(), 2008, 3, table, weekdays);
    // Rows 0..28 in standard time, 29 and 30 one hour later than the smooth progression.
    const double step = table[28][Zuhr] - table[27][Zuhr];
    EXPECT_LT(std::abs(step), 0.01);
    EXPECT_NEAR(table[29][Zuhr] - table[28][Zuhr], 1.0 + step, 0.002);
    EXPECT_NEAR(table[30][Zuhr] - table[29][Zuhr], step, 0.002);
    EXPECT_EQ(weekdays[29], 6); // Sunday 30 March
}

TEST(ComputeMonthTimes, FillsOnlyTheMonthsDaysAndNeverOverruns) {
    MonthTable table{};
    WeekdayList weekdays{};
    for (auto& row : table) {
        row.fill(-7);
    }
    weekdays.fill(-7);
    EXPECT_EQ(ComputeMonthTimes(kParis, ReferenceConvention(), 2008, 2, table, weekdays), 29);
    EXPECT_NE(table[28][Fajr], -7);
    EXPECT_EQ(table[29][Fajr], -7);
    EXPECT_EQ(weekdays[29], -7);

    // Spans shorter than the month: only their length is computed.
    std::vector<MonthRow> small(3);
    std::vector<std::int32_t> smallDays(5);
    EXPECT_EQ(ComputeMonthTimes(kParis, ReferenceConvention(), 2008, 12, small, smallDays), 3);
    EXPECT_EQ(small[2], Quiet(kParis, {2008, 12, 3}).final);
}

// The state hands the engine the current location, the convention and the
// date, and keeps the value for the captions and the shown times.
TEST(ProgramStateDay, KeepsTheEnginesValue) {
    ProgramState s = test::ReferenceState();
    s.SetDate(2008, 12, 21);
    const DayTimes& kept = s.ComputePrayerTimes();
    EXPECT_EQ(&kept, &s.Times);
    const DayTimes direct = Quiet(kParis, {2008, 12, 21});
    EXPECT_EQ(s.Times.final, direct.final);
    EXPECT_EQ(s.Times.raw, direct.raw);
    EXPECT_EQ(s.Times.date.day, 21);
    EXPECT_EQ(s.Times.weekday, 6);
}

TEST(ProgramStateDay, WithoutATownComputesTheCurrentLocationSafely) {
    ProgramState s;
    s.FillNameTables();
    s.Verbose = 1; // the report reads the selected town's names
    test::RecordingSink sink;
    s.Sink = &sink;
    s.SetDate(2008, 12, 21);
    s.ComputePrayerTimes();
    EXPECT_FALSE(s.HasTown());
    EXPECT_EQ(s.SelectedTown(), nullptr);
    EXPECT_EQ(sink.lines.at(1), "Lieu : , ");
    const auto withConventionZero = s.Times.final;
    s.CurrentConvention = 42; // never read outside the table
    s.ComputePrayerTimes();
    EXPECT_EQ(s.Times.final, withConventionZero);
}

} // namespace
} // namespace duskwheel
