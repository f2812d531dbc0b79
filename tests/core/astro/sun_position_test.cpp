/*
 * Tests how a local date and time picked at a place becomes a universal instant and the Sun's
 * place at it. ToUniversal returns both the printed UT date and clock and the model's own reading,
 * which keeps the local month and year and shifts the day back or the hour past 24. SunPositionAt
 * and Calc_haz carry that instant into T, weekday and angles, and Calc_haz writes a fourteen-line
 * report when the reporter has it switched on. Cases cross day, month, year and February ends,
 * summer-time rules and tz-database zones, and a table from PyEphem checks altitude and azimuth.
 */
#include "astro/civil_calendar.h"
#include "astro/solar_model.h"
#include "astro/sun_position.h"
#include "astro_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace duskwheel {
namespace {

using test::Latin1;
using SunReporter = test::ReportingState;

// Takes degrees and converts them to radians; zone 0 with dst 0 is UTC with no summer-time rule.
Observer Place(double latDeg, double lonDeg, int zone, int dst = 0) {
    return {latDeg * kDegToRad, lonDeg * kDegToRad, zone, dst, 0};
}

TEST(SunPosition, PickedLocalTimeBecomesUniversalTime) {
    struct Case {
        const char* what;
        int zone, dst;
        LocalDateTime local;
        CivilDate date; // printed and kept
        double ut;      // printed and kept, [0, 24)
        int modelDay;   // as the model's arithmetic reads it
        double modelUt;
        int tzEff;
    };
    // Backward shifts lower the model's day, down to 0 of the month; forward shifts keep the day
    // and raise the hour, so 23:00 at UTC-5 gives modelUt 28 on the local day, printed as 04:00 of
    // the next date.
    const Case cases[] = {
        {"before TZ o'clock: previous day",
         3,
         0,
         {2008, 6, 15, 1, 30, 0},
         {2008, 6, 14},
         22.5,
         14,
         22.5,
         3},
        {"first of a month", 3, 0, {2008, 3, 1, 1, 30, 0}, {2008, 2, 29}, 22.5, 0, 22.5, 3},
        {"first of the year", 1, 0, {2009, 1, 1, 0, 30, 0}, {2008, 12, 31}, 23.5, 0, 23.5, 1},
        {"1 March 1900: a Gregorian 28 February",
         1,
         0,
         {1900, 3, 1, 0, 0, 0},
         {1900, 2, 28},
         23,
         0,
         23,
         1},
        {"late evening west of Greenwich: next day",
         -5,
         0,
         {2008, 12, 21, 23, 0, 0},
         {2008, 12, 22},
         4,
         21,
         28,
         -5},
        {"Montreal at 21:09:10",
         -5,
         0,
         {2026, 12, 12, 21, 9, 10},
         {2026, 12, 13},
         2 + 9 / 60.0 + 10 / 3600.0,
         12,
         26 + 9 / 60.0 + 10 / 3600.0,
         -5},
        {"31 December: next year", -5, 0, {2026, 12, 31, 22, 0, 0}, {2027, 1, 1}, 3, 31, 27, -5},
        {"28 February of a common year",
         -6,
         0,
         {2026, 2, 28, 20, 0, 0},
         {2026, 3, 1},
         2,
         28,
         26,
         -6},
        {"28 February of a leap year",
         -6,
         0,
         {2028, 2, 28, 20, 0, 0},
         {2028, 2, 29},
         2,
         28,
         26,
         -6},
        {"29 February", -10, 0, {2028, 2, 29, 14, 0, 0}, {2028, 3, 1}, 0, 29, 24, -10},
        {"28 February 1900: no 29th in a century year",
         -1,
         0,
         {1900, 2, 28, 23, 30, 0},
         {1900, 3, 1},
         0.5,
         28,
         24.5,
         -1},
        {"just before midnight UT keeps the date",
         -5,
         0,
         {2026, 12, 12, 18, 59, 59},
         {2026, 12, 12},
         23 + 59 / 60.0 + 59 / 3600.0,
         12,
         23 + 59 / 60.0 + 59 / 3600.0,
         -5},
        {"summer time", 1, 1, {1991, 5, 19, 15, 0, 0}, {1991, 5, 19}, 13, 19, 13, 2},
        {"no rule: never summer time", 1, 0, {1991, 5, 19, 15, 0, 0}, {1991, 5, 19}, 14, 19, 14, 1},
        {"seconds count",
         0,
         0,
         {2008, 12, 21, 12, 0, 1},
         {2008, 12, 21},
         12 + 1 / 3600.0,
         21,
         12 + 1 / 3600.0,
         0},
    };
    for (const Case& c : cases) {
        const UniversalInstant u = ToUniversal(Place(48.85, 2.35, c.zone, c.dst), c.local);
        EXPECT_EQ(u.date.year, c.date.year) << c.what;
        EXPECT_EQ(u.date.month, c.date.month) << c.what;
        EXPECT_EQ(u.date.day, c.date.day) << c.what;
        EXPECT_DOUBLE_EQ(u.ut, c.ut) << c.what;
        EXPECT_EQ(u.modelDay, c.modelDay) << c.what;
        // The model keeps the picked month and year in every case, whatever date the instant
        // prints.
        EXPECT_EQ(u.modelMonth, c.local.month) << c.what;
        EXPECT_EQ(u.modelYear, c.local.year) << c.what;
        EXPECT_DOUBLE_EQ(u.modelUt, c.modelUt) << c.what;
        EXPECT_EQ(u.tzEff, c.tzEff) << c.what;
        // dstApplies is true exactly when summer time moved tzEff away from the zone.
        EXPECT_EQ(u.dstApplies, c.tzEff != c.zone) << c.what;
    }
}

// A town on a tz-database zone reads the picked time on that zone's clock:
// half and quarter hours, each country's switch day, and the hour a clock
// skips when it goes forward (read as if it had not moved yet, an instant
// that is already summer time). Offsets as
// the system's tz database gives them (checked with node 20's Intl).
TEST(SunPosition, AZonedTownReadsThePickedTimeOnItsZonesClock) {
    struct Case {
        const char* zone;
        LocalDateTime local;
        CivilDate date; // universal
        double ut;
        double tzEff;
        bool summer;
    };
    // Kathmandu at 05:00 and +5.75 is 23.25 UT of the day before; on the Paris switch day, 02:30,
    // an hour the clock skips, reads at offset 1 and 03:30 at offset 2, so both are 01:30 UT.
    const Case cases[] = {
        {"Asia/Kolkata", {2026, 3, 1, 12, 30, 0}, {2026, 3, 1}, 7, 5.5, false},
        {"Asia/Kathmandu", {2026, 3, 1, 5, 0, 0}, {2026, 2, 28}, 23.25, 5.75, false},
        {"America/St_Johns", {2026, 7, 1, 22, 0, 0}, {2026, 7, 2}, 0.5, -2.5, true},
        {"Africa/Cairo", {2026, 10, 15, 12, 0, 0}, {2026, 10, 15}, 9, 3, true},
        {"Africa/Cairo", {2026, 1, 15, 12, 0, 0}, {2026, 1, 15}, 10, 2, false},
        {"Europe/Paris", {2026, 3, 29, 2, 30, 0}, {2026, 3, 29}, 1.5, 1, true},
        {"Europe/Paris", {2026, 3, 29, 3, 30, 0}, {2026, 3, 29}, 1.5, 2, true},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.zone) + " " + std::to_string(c.local.month) + "/" +
                                 std::to_string(c.local.day) + " " + std::to_string(c.local.hour);
        // The zone found by name, not the 0 offset given to Place, decides the offsets expected
        // below.
        Observer where = Place(48.85, 2.35, 0, 0);
        where.zone = FindZone(c.zone);
        // FindZone gives nullptr for a name it does not know; the assertion stops the test before
        // ToUniversal gets it.
        ASSERT_NE(where.zone, nullptr) << what;
        const UniversalInstant u = ToUniversal(where, c.local);
        EXPECT_EQ(u.date.year, c.date.year) << what;
        EXPECT_EQ(u.date.month, c.date.month) << what;
        EXPECT_EQ(u.date.day, c.date.day) << what;
        EXPECT_NEAR(u.ut, c.ut, 1e-12) << what;
        EXPECT_EQ(u.tzEff, c.tzEff) << what;
        EXPECT_EQ(u.dstApplies, c.summer) << what;
    }
}

TEST(SunPosition, MovingTheDayBackKeepsTheInstant) {
    // T must be the instant picked, whichever way the date is written.
    struct Case {
        LocalDateTime local;
        int zone;
        double sameInstant; // T of the same instant, written without day 0
    };
    // The first two sameInstant values write the instant on the last day of the month before; the
    // third is written as one hour before midnight of 1 March rather than through a February day.
    const Case cases[] = {
        {{2008, 3, 1, 1, 30, 0}, 3, JulianCentury(29, 2, 2008, 22.5)},
        {{2009, 1, 1, 0, 30, 0}, 1, JulianCentury(31, 12, 2008, 23.5)},
        {{1900, 3, 1, 0, 0, 0}, 1, JulianCentury(1, 3, 1900, 0.0) - 1 / 24.0 / 36525},
        {{2008, 12, 21, 23, 0, 0}, -5, JulianCentury(22, 12, 2008, 4.0)},
    };
    for (const Case& c : cases) {
        const SunPosition p = SunPositionAt(Place(48.85, 2.35, c.zone), c.local, {});
        // 1e-14 centuries is about 32 microseconds, far below anything a changed day or hour would
        // move.
        EXPECT_NEAR(p.T, c.sameInstant, 1e-14)
            << c.local.year << "-" << c.local.month << "-" << c.local.day;
    }
}

TEST(SunPosition, EveningWestOfGreenwichIsTheInstantOfTheNextUniversalDay) {
    // The same instant picked as the local evening at UTC-5 and as the small
    // hours of the next day at UTC: the date and clock printed, T and the
    // Sun's place must all agree, across month, year and February ends.
    struct Case {
        LocalDateTime evening; // at UTC-5
        LocalDateTime utc;     // the same instant at UTC
    };
    // Month end, year end, and a February 28 in a common and a leap year, plus a February 29
    // evening.
    const Case cases[] = {
        {{2026, 12, 12, 21, 9, 10}, {2026, 12, 13, 2, 9, 10}},
        {{2026, 12, 31, 22, 0, 0}, {2027, 1, 1, 3, 0, 0}},
        {{2026, 2, 28, 20, 30, 0}, {2026, 3, 1, 1, 30, 0}},
        {{2028, 2, 28, 20, 30, 0}, {2028, 2, 29, 1, 30, 0}},
        {{2028, 2, 29, 19, 0, 0}, {2028, 3, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Montreal's place for both: only the zone the clock is read in differs.
        const SunPosition west = SunPositionAt(Place(45.5017, -73.5673, -5), c.evening, {});
        const SunPosition utc = SunPositionAt(Place(45.5017, -73.5673, 0), c.utc, {});
        const std::string what = std::to_string(c.evening.year) + "-" +
                                 std::to_string(c.evening.month) + "-" +
                                 std::to_string(c.evening.day);
        EXPECT_EQ(west.instant.date.year, c.utc.year) << what;
        EXPECT_EQ(west.instant.date.month, c.utc.month) << what;
        EXPECT_EQ(west.instant.date.day, c.utc.day) << what;
        // Both report the same UT clock though one is read at UTC-5, and the weekday follows the
        // universal date.
        EXPECT_NEAR(west.instant.ut, utc.instant.ut, 1e-12) << what;
        EXPECT_EQ(west.weekday, utc.weekday) << what;
        // Only near-equal: the two T come from different day and hour splits, such as day 12 at
        // 26.15 h against day 13 at 2.15 h, which may round differently.
        EXPECT_NEAR(west.T, utc.T, 1e-14) << what;
        EXPECT_NEAR(west.azimuth, utc.azimuth, 1e-9) << what;
        EXPECT_NEAR(west.altitude, utc.altitude, 1e-9) << what;
        EXPECT_NEAR(west.RA, utc.RA, 1e-9) << what;
        // T is computed from the local day and UT / 24 as it always was, so
        // it is the same to the last bit.
        const double unmended =
            JulianCentury(c.evening.day, c.evening.month, c.evening.year,
                          c.evening.hour + 5 + c.evening.minute / 60.0 + c.evening.second / 3600.0);
        // EXPECT_EQ on doubles demands the identical value that JulianCentury gives for the local
        // day at hour + 5.
        EXPECT_EQ(west.T, unmended) << what;
    }
}

TEST(SunPosition, ReportOfOneInstantLineByLine) {
    // The default reporter's town prints as Paris at zone 1 in the expected lines, so 12:00 local
    // is 11 h UT.
    SunReporter r;
    r.state.Calc_haz(2008, 12, 21, 12, 0, 0);
    const std::vector<std::string> expected = {
        std::string(61, '_'),
        "__ Lieu : France, Paris latitude= 48°51'00\"   longitude=  2°21'00\" Convention 0",
        "latitude=48.85°  longitude=2.35°",
        "__ Date : Dimanche 21/12/2008 à 11 h UT    *DST does not apply*  TZ (include DST)=1",
        "T=0.0897182295231619 JC",
        "Soleil Longitude L=269.962214989007°  ie 17h59'51\"",
        "theta0=255.385972240707°  ie 17h01'33\"",
        "theta=257.735972240707°  ie heure sidérale 17h10'57\"",
        "RA=-90.0411830166526°  ie -6h00'-10\"",
        "delta=-23.438128261637°  ie DE -23°-26'-17\"",
        "tau=347.77715525736°  ie angle horaire 23h11'07\"",
        "az=348.287365415829° (orgine Sud) ie : azimut348°17'15\"",
        "------az=168.287365415829° (orgine Nord) ie -180 : azimut168°17'15\"",
        "h=16.8905654738927°  ie altitude  16°53'26\"",
    };
    // Counting first keeps the loop from indexing past the sink and makes a missing line one clear
    // failure.
    ASSERT_EQ(r.sink.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.sink.lines[i], Latin1(expected[i])) << "line " << i + 1;
    }
}

TEST(SunPosition, DateLineNamesTheDayItPrints) {
    struct Case {
        const char* what;
        TownData town;
        LocalDateTime local;
        const char* line4;
    };
    // The last TownData field is the DST rule: Paris with rule 1 prints TZ 2 in June and 1 at New
    // Year.
    const Case cases[] = {
        {"1 March 2008 01:30 at UTC+3 is Friday 29 February in UT",
         {"Russia", "Moscow", 37.6173, 55.7558, 3, 0, 0},
         {2008, 3, 1, 1, 30, 0},
         "__ Date : Vendredi 29/2/2008 à 22.5 h UT    *DST does not apply*  TZ (include DST)=3"},
        {"New Year's night in Paris",
         {"France", "Paris", 2.35, 48.85, 1, 0, 1},
         {2009, 1, 1, 0, 30, 0},
         "__ Date : Mercredi 31/12/2008 à 23.5 h UT    *DST does not apply*  TZ (include DST)=1"},
        {"late evening in New York is the next day in UT",
         {"USA", "NewYork", -74.006, 40.7128, -5, 0, 0},
         {2008, 12, 21, 23, 0, 0},
         "__ Date : Lundi 22/12/2008 à 4 h UT    *DST does not apply*  TZ (include DST)=-5"},
        {"New Year's Eve in Montreal is New Year's Day in UT",
         {"Canada", "Montreal", -73.5673, 45.5017, -5, 0, 0},
         {2026, 12, 31, 21, 9, 10},
         "__ Date : Vendredi 1/1/2027 à 2.15277777777778 h UT    *DST does not apply*  TZ "
         "(include DST)=-5"},
        {"Paris in summer time",
         {"France", "Paris", 2.35, 48.85, 1, 0, 1},
         {2008, 6, 21, 12, 0, 0},
         "__ Date : Samedi 21/6/2008 à 10 h UT    *DST Applies*  TZ (include DST)=2"},
    };
    for (const Case& c : cases) {
        SunReporter r;
        r.Town(c.town);
        r.state.Calc_haz(c.local.year, c.local.month, c.local.day, c.local.hour, c.local.minute,
                         c.local.second);
        // The date line is the fourth, index 3, and the assertion guards that index.
        ASSERT_GE(r.sink.lines.size(), 4u) << c.what;
        EXPECT_EQ(r.sink.lines[3], Latin1(c.line4)) << c.what;
    }
}

TEST(SunPosition, ValueCarriesTheUniversalInstantTheQiblaReads) {
    // Built with 0 the reporter writes nothing, as the report-off test below also shows.
    SunReporter r(0);
    const SunPosition p = r.state.Calc_haz(2009, 1, 1, 0, 30, 0);
    EXPECT_EQ(p.instant.date.year, 2008);
    EXPECT_EQ(p.instant.date.month, 12);
    EXPECT_EQ(p.instant.date.day, 31);
    EXPECT_EQ(p.instant.tzEff, 1);
    EXPECT_DOUBLE_EQ(p.instant.ut, 23.5);
    // Altitude is in radians, so -1 is about -57 degrees.
    EXPECT_LT(p.altitude, -1.0); // half past midnight: well below the horizon
    EXPECT_EQ(r.state.Verbose, 0) << "the command, not the computation, switches the report on";
}

TEST(SunPosition, ReportOffWritesNothingAndComputesTheSame) {
    SunReporter on;
    SunReporter off(0);
    // Results compared bitwise show that writing the report leaves the computation unchanged.
    const SunPosition a = on.state.Calc_haz(2026, 3, 20, 17, 45, 10);
    const SunPosition b = off.state.Calc_haz(2026, 3, 20, 17, 45, 10);
    EXPECT_EQ(on.sink.lines.size(), 14u);
    EXPECT_TRUE(off.sink.lines.empty());
    EXPECT_EQ(a.T, b.T);
    EXPECT_EQ(a.azimuth, b.azimuth);
    EXPECT_EQ(a.altitude, b.altitude);
    EXPECT_EQ(a.tau, b.tau);
}

// Against an independent solar-position calculator; the table names its
// source and why the tolerance is what it is.
TEST(SunPosition, AgreesWithPyEphem) {
    // Columns: 0 name, 1 latitude, 2 longitude, 3 zone, 4 date, 5 time, 6 azimuth from north, 7
    // altitude, angles in degrees; at least 50 rows guard against a truncated table.
    const auto rows = test::ReadTable("astro/sun_positions.txt");
    ASSERT_GE(rows.size(), 50u);
    for (const auto& row : rows) {
        const auto t = test::ParseDateTime(row.fields[4], row.fields[5]);
        const SunPosition p =
            SunPositionAt(Place(row.Real(1), row.Real(2), row.Int(3)),
                          {t.year, t.month, t.day, t.hour, t.minute, t.second}, {});
        const double expectedAz = row.Real(6);
        const double expectedAlt = row.Real(7);
        const double alt = p.altitude * kRadToDeg;
        // The engine counts azimuth from the south, so 180 is taken off to count from the north as
        // the table does.
        double az = p.azimuth * kRadToDeg - 180; // from north
        // std::remainder folds the difference into [-180, 180], so 359.99 against 0.01 differs by
        // 0.02, not 359.98.
        double dAz = std::remainder(az - expectedAz, 360.0);
        // A 0.02 degree error across the sky grows in azimuth by 1/cos(altitude): at 60 degrees
        // the bound is 0.04, and it widens without limit toward the zenith.
        const double azTolerance = 0.02 / std::cos(expectedAlt * kDegToRad);
        EXPECT_NEAR(alt, expectedAlt, 0.02) << row.fields[0] << " " << row.fields[4] << " "
                                            << row.fields[5] << " (line " << row.line << ")";
        EXPECT_LE(std::fabs(dAz), azTolerance)
            << row.fields[0] << " " << row.fields[4] << " " << row.fields[5] << ": azimuth "
            << expectedAz << " expected, " << az << " computed (line " << row.line << ")";
    }
}

} // namespace
} // namespace duskwheel
