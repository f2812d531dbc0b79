/*
 * Checks the Moon's position against fixed values, a golden report and an outside ephemeris,
 * reached either through a reporting state's `Moonposition` or through `MoonPositionAt`. A
 * `ReportingState` pairs a program state with a sink that records each report line, and a reporter
 * built with 0 records none. The tests cover the intermediate values at one instant, which report
 * lines depend on the place, the conversion from local time to UT across a year boundary, and the
 * value ranges from 1901 to 2099. They also check that switching the report off leaves every
 * result bit for bit the same.
 */
#include "astro/moon.h"
#include "astro/solar_model.h"
#include "astro_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace duskwheel {
namespace {

using MoonReporter = test::ReportingState;

// 19 May 1991 at 15:00 in Paris, summer time: 13:00 UT.
TEST(MoonPosition, ReferenceInstantValues) {
    // Built with 0 the reporter writes no lines, so this test looks only at the returned values.
    MoonReporter r(0);
    const MoonPosition m = r.state.Moonposition(1991, 5, 19, 15, 0, 0);
    // Each field carries its own tolerance and name, so one loop checks them all and says which
    // one failed.
    struct Value {
        const char* name;
        double actual, expected, tolerance;
    };
    // Tolerances follow the digits given: 1e-4 for four decimals, 0.0005 for E and 0.005 for two
    // decimals. As a worked case, the unreduced M of -41006.16 plus 114 × 360 gives the reduced
    // 33.84.
    const Value values[] = {
        {"d", m.d, -3147.4583, 1e-4},
        {"T*36525", m.T * 36525, -3148.9583, 1e-4},
        {"M unreduced", m.meanAnomalyUnreduced, -41006.16, 0.005},
        {"M", m.M, 33.84, 0.005},
        {"E", m.E, 35.679, 0.0005},
        {"longitude before the perturbations", m.longitudeUnperturbed, 130.04, 0.005},
        {"latitude before the perturbations", m.latitudeUnperturbed, -1.61, 0.005},
        {"longitude", m.longitude, 131.54, 0.005},
        {"latitude", m.latitude, -1.88, 0.005},
        {"distance", m.distance, 58.08, 0.005},
        {"RA", m.RA, 133.46, 0.005},
        {"declination", m.delta, 15.51, 0.005},
    };
    for (const Value& v : values) {
        EXPECT_NEAR(v.actual, v.expected, v.tolerance) << v.name;
    }
    EXPECT_EQ(m.d0, -3148);
    // Two passes match the two "E1=" lines counted in the golden report.
    EXPECT_EQ(m.keplerPasses, 2);
    // The universal instant it was computed for.
    EXPECT_EQ(m.instant.date.year, 1991);
    EXPECT_EQ(m.instant.date.month, 5);
    EXPECT_EQ(m.instant.date.day, 19);
    EXPECT_DOUBLE_EQ(m.instant.ut, 13.0);
    EXPECT_EQ(m.instant.tzEff, 2);
    // `JulianCentury` takes the day first and the year third, at the UT hour rather than the local
    // one.
    EXPECT_DOUBLE_EQ(m.T, JulianCentury(19, 5, 1991, 13.0));
}

TEST(MoonPosition, ReferenceInstantReportLineByLine) {
    MoonReporter r;
    r.state.Moonposition(1991, 5, 19, 15, 0, 0);
    const auto golden = test::GoldenLines("astro/moon_paris_1991-05-19_15h.txt");
    // 41 lines, one of them ("E1=") once per pass of Kepler's equation: two.
    ASSERT_EQ(golden.size(), 42u);
    // An assert and not an expect, so the indexed loop below never reads past the recorded lines.
    ASSERT_EQ(r.sink.lines.size(), golden.size());
    for (std::size_t i = 0; i < golden.size(); ++i) {
        EXPECT_EQ(r.sink.lines[i], golden[i]) << "line " << i + 1;
    }
}

// Both runs fall on the same UT instant: 15:00 in Paris at zone 1 with summer time, and 13:00 in
// London at zone 0.
TEST(MoonPosition, SameInstantElsewhereChangesOnlyTheLocalLines) {
    MoonReporter paris;
    MoonReporter london;
    // The town fields run country, name, longitude, latitude, then zone and the two flags.
    london.Town({"UK", "London", -0.1278, 51.5074, 0, 0, 0});
    paris.state.Moonposition(1991, 5, 19, 15, 0, 0);
    london.state.Moonposition(1991, 5, 19, 13, 0, 0);
    const auto& a = paris.sink.lines;
    const auto& b = london.sink.lines;
    ASSERT_EQ(a.size(), 42u);
    ASSERT_EQ(b.size(), 42u);
    EXPECT_NE(a[3], b[3]); // DST text and zone
    for (std::size_t i = 4; i < 42; ++i) {
        // theta and everything from the hour angle on belong to the place.
        const bool local = i == 35 || i >= 38;
        if (local) {
            EXPECT_NE(a[i], b[i]) << "line " << i + 1;
        } else {
            EXPECT_EQ(a[i], b[i]) << "line " << i + 1;
        }
    }
}

TEST(MoonPosition, ComputesForThePickedInstant) {
    // Latitude and longitude are in radians, followed by zone 1 and summer time 1.
    const Observer paris{48.85 * kDegToRad, 2.35 * kDegToRad, 1, 1, 0};
    const MoonPosition a = MoonPositionAt(paris, {1991, 5, 19, 15, 0, 0}, {});
    const MoonPosition b = MoonPositionAt(paris, {2008, 12, 21, 12, 0, 0}, {});
    // Seventeen years apart, the two instants must differ in whole days and by more than a degree
    // of right ascension.
    EXPECT_NE(a.d0, b.d0);
    EXPECT_GT(std::fabs(a.RA - b.RA), 1.0);
}

TEST(MoonPosition, EveningWestOfGreenwichIsTheInstantOfTheNextUniversalDay) {
    // 21:09:10 at UTC-5 on 31 December is 02:09:10 UT on 1 January: the
    // printed date and clock turn over, the Moon's place does not move.
    const Observer west{45.5017 * kDegToRad, -73.5673 * kDegToRad, -5, 0, 0};
    const Observer utc{45.5017 * kDegToRad, -73.5673 * kDegToRad, 0, 0, 0};
    const MoonPosition a = MoonPositionAt(west, {2026, 12, 31, 21, 9, 10}, {});
    const MoonPosition b = MoonPositionAt(utc, {2027, 1, 1, 2, 9, 10}, {});
    EXPECT_EQ(a.instant.date.year, 2027);
    EXPECT_EQ(a.instant.date.month, 1);
    EXPECT_EQ(a.instant.date.day, 1);
    EXPECT_NEAR(a.instant.ut, 2 + 9 / 60.0 + 10 / 3600.0, 1e-12);
    // The tolerances are near rounding level, because both calls reach the same UT.
    EXPECT_NEAR(a.d, b.d, 1e-9);
    EXPECT_NEAR(a.T, b.T, 1e-14);
    EXPECT_NEAR(a.RA, b.RA, 1e-7);
    EXPECT_NEAR(a.delta, b.delta, 1e-7);
    EXPECT_NEAR(a.azimuth, b.azimuth, 1e-9);
    EXPECT_NEAR(a.altitude, b.altitude, 1e-9);
}

// Against an independent ephemeris; the table names its source and tolerance.
TEST(MoonPosition, AgreesWithPyEphem) {
    // Columns are name, latitude, longitude, zone, date, time, then the expected RA and
    // declination, all in degrees.
    const auto rows = test::ReadTable("astro/moon_positions.txt");
    // A minimum row count, so an empty or cut-short table cannot pass.
    ASSERT_GE(rows.size(), 20u);
    for (const auto& row : rows) {
        const auto t = test::ParseDateTime(row.fields[4], row.fields[5]);
        const Observer where{row.Real(1) * kDegToRad, row.Real(2) * kDegToRad, row.Int(3), 0, 0};
        const MoonPosition m =
            MoonPositionAt(where, {t.year, t.month, t.day, t.hour, t.minute, t.second}, {});
        const double expectedRa = row.Real(6);
        const double expectedDec = row.Real(7);
        // `std::remainder` wraps the difference into [-180, 180], so 359.98 against 0.02 counts as
        // -0.04. Scaling by cos(dec) turns it into an angle on the sky; at dec 60°, a 0.2° RA gap
        // counts as 0.1°.
        const double dRa =
            std::remainder(m.RA - expectedRa, 360.0) * std::cos(expectedDec * kDegToRad);
        EXPECT_LE(std::fabs(dRa), 0.1)
            << row.fields[0] << " " << row.fields[4] << " " << row.fields[5] << ": RA "
            << expectedRa << " expected, " << m.RA << " computed (line " << row.line << ")";
        EXPECT_NEAR(m.delta, expectedDec, 0.1) << row.fields[0] << " " << row.fields[4] << " "
                                               << row.fields[5] << " (line " << row.line << ")";
    }
}

TEST(MoonPosition, RangesAndKeplerAcrossTheModelsYears) {
    const Observer greenwich{51.48 * kDegToRad, 0, 0, 0, 0};
    int negativeLongitudes = 0;
    // 67 years × 12 months gives 804 instants. The day 7 + year % 20 stays between 7 and 26, so it
    // is valid in every month.
    for (int year = 1901; year <= 2099; year += 3) {
        for (int month = 1; month <= 12; ++month) {
            const MoonPosition m =
                MoonPositionAt(greenwich, {year, month, 7 + year % 20, 5, 0, 0}, {});
            const std::string when = std::to_string(year) + "-" + std::to_string(month);
            // The unperturbed longitude lies in (-180, 180], while the final longitude and RA lie
            // in [0, 360).
            EXPECT_GT(m.longitudeUnperturbed, -180) << when;
            EXPECT_LE(m.longitudeUnperturbed, 180) << when;
            negativeLongitudes += m.longitudeUnperturbed < 0;
            EXPECT_GE(m.longitude, 0) << when;
            EXPECT_LT(m.longitude, 360) << when;
            EXPECT_GE(m.RA, 0) << when;
            EXPECT_LT(m.RA, 360) << when;
            EXPECT_LE(m.keplerPasses, 4) << when;
            // E solves Kepler's equation M = E - e sin E (degrees).
            EXPECT_NEAR(m.E - kRadToDeg * m.e * std::sin(m.E * kDegToRad), m.M, 1e-4) << when;
        }
    }
    // Makes sure the range check above actually met values from the negative half.
    EXPECT_GT(negativeLongitudes, 0) << "line 23 can be negative";
}

TEST(MoonPosition, ReportOffWritesNothingAndComputesTheSame) {
    MoonReporter on;
    MoonReporter off(0);
    const MoonPosition a = on.state.Moonposition(2026, 3, 20, 17, 45, 10);
    const MoonPosition b = off.state.Moonposition(2026, 3, 20, 17, 45, 10);
    EXPECT_FALSE(on.sink.lines.empty());
    EXPECT_TRUE(off.sink.lines.empty());
    // Exact equality, not a tolerance: writing the report must not change any arithmetic.
    EXPECT_EQ(a.RA, b.RA);
    EXPECT_EQ(a.delta, b.delta);
    EXPECT_EQ(a.azimuth, b.azimuth);
    EXPECT_EQ(a.altitude, b.altitude);
    EXPECT_EQ(a.T, b.T);
}

} // namespace
} // namespace duskwheel
