/*
 * Checks the Qibla bearing, its French Latin-1 texts and report, and the pixel geometry of the
 * compass arrows. `QiblaBearing` is compared with tables of great-circle and published bearings.
 * `ComputeQibla` and the state's `CalculKibla` build a `QiblaView` from a place and a
 * `SunPosition`; the state path gets that `SunPosition` from `Calc_haz` at a local time, and the
 * sink is cleared between the two calls so only the Qibla's report lines are compared.
 * `CompassArrowFor` maps a bearing to integer points around the centre (75, 75).
 */
#include "astro/qibla.h"
#include "astro/solar_model.h"
#include "astro_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace duskwheel {
namespace {

using test::Latin1;
using KiblaState = test::ReportingState;

// Degrees in, radians out, with summer time 0 and zone 0 unless one is given.
Observer Place(double latDeg, double lonDeg, int zone = 0) {
    return {latDeg * kDegToRad, lonDeg * kDegToRad, zone, 0, 0};
}

// A Sun at a given azimuth (degrees from the south, growing towards the west)
// at noon UT on 21 December 2008.
SunPosition SunAt(double azimuthFromSouthDeg) {
    // Only the date, the UT hour and the azimuth are set. The Qibla texts take the Sun's bearing
    // from the azimuth minus 180°.
    SunPosition s;
    s.instant.date = {2008, 12, 21};
    s.instant.ut = 12;
    s.azimuth = azimuthFromSouthDeg * kDegToRad;
    return s;
}

// The number a "%f" text shows after its ":  ".
double NumberIn(const std::string& text) {
    // Starts as NaN, so a text without ":  " or without a number makes `EXPECT_NEAR` fail.
    double x = NAN;
    const auto colon = text.find(":  ");
    if (colon != std::string::npos) {
        std::sscanf(text.c_str() + colon + 3, "%lf", &x);
    }
    return x;
}

// Columns are name, latitude, longitude, spherical bearing and ellipsoid bearing. The spherical
// model must match to 1e-6°, and the ellipsoid only to 0.25°.
TEST(QiblaBearing, MatchesTheGreatCircleOfGeographicLib) {
    const auto rows = test::ReadTable("astro/qibla_geodesic.txt");
    ASSERT_GE(rows.size(), 10u);
    for (const auto& row : rows) {
        const double q = QiblaBearing(row.Real(1) * kDegToRad, row.Real(2) * kDegToRad) * kRadToDeg;
        EXPECT_NEAR(q, row.Real(3), 1e-6)
            << row.fields[0] << " on the sphere (line " << row.line << ")";
        EXPECT_NEAR(q, row.Real(4), 0.25)
            << row.fields[0] << " on the WGS84 ellipsoid (line " << row.line << ")";
    }
}

TEST(QiblaBearing, MatchesPublishedQiblaTables) {
    const auto rows = test::ReadTable("astro/qibla_published.txt");
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows) {
        const double q = QiblaBearing(row.Real(1) * kDegToRad, row.Real(2) * kDegToRad) * kRadToDeg;
        // Wraps the difference so that a published 240° and a computed -120° agree.
        const double diff = std::remainder(q - row.Real(3), 360.0);
        EXPECT_LE(std::fabs(diff), 0.1) << row.fields[0] << ": published " << row.Real(3)
                                        << ", computed " << q << " (line " << row.line << ")";
    }
}

TEST(QiblaBearing, DueWestOnTheKaabasLatitudeHeadsNorthOfEast) {
    // The great circle, not the rhumb line along the parallel.
    const double q = QiblaBearing(kKaabaLatitude * kDegToRad, 0.0) * kRadToDeg;
    // A rhumb line along the parallel would read exactly 90°, so the bound sits below that.
    EXPECT_GT(q, 80.0);
    EXPECT_LT(q, 89.0);
}

TEST(Qibla, TextsAndReportForParisAtNoon) {
    KiblaState k;
    // The default place gives TZ 1 with no summer time in December, so 12:00 local is 11:00 UT.
    // Clearing the sink drops the Sun's own report lines.
    const SunPosition sun = k.state.Calc_haz(2008, 12, 21, 12, 0, 0);
    k.sink.lines.clear();
    const QiblaView v = k.state.CalculKibla(sun);
    EXPECT_EQ(v.dateText, Latin1("Date : Dimanche 21/12/2008 à 11h00'00\" UT  TZ (include DST)=1"));
    EXPECT_EQ(v.qiblaText, Latin1("Quibla de ce lieu à partir du Nord :  119.153879° ie "
                                  "119°09'14\""));
    EXPECT_EQ(v.sunText, Latin1("Soleil à partir du Nord à 12:00 :  168.287365°  ie  168°17'15\""));
    // The angle is the Qibla minus the Sun: 119.153879 - 168.287365 = -49.133486, printed as
    // -49.133487. Each DMS part keeps the sign.
    EXPECT_EQ(v.angleText, Latin1("Angle entre le soleil et la Quibla à 12:00 :  -49.133487°  ie "
                                  " -49°-8'-1\""));
    const std::vector<std::string> memo = {
        "",
        std::string(61, '_'),
        Latin1("__ Date : Dimanche 21/12/2008 à 11 h UT  TZ (include DST)=1"),
        v.qiblaText,
        v.sunText,
        v.angleText,
        "    (dans le sens des aiguilles d'une montre)",
    };
    EXPECT_EQ(k.sink.lines, memo);
    // The local clock time, not the UT of 11:00.
    EXPECT_DOUBLE_EQ(v.localTime, 12.0);
}

// With the report off, the texts and arrow tips are still filled, and filled identically.
TEST(Qibla, ReportOffSetsTheLabelsAndWritesNothing) {
    KiblaState on;
    KiblaState off(0);
    const SunPosition onSun = on.state.Calc_haz(2008, 12, 21, 12, 0, 0);
    const SunPosition offSun = off.state.Calc_haz(2008, 12, 21, 12, 0, 0);
    on.sink.lines.clear();
    const QiblaView a = on.state.CalculKibla(onSun);
    const QiblaView b = off.state.CalculKibla(offSun);
    EXPECT_EQ(on.sink.lines.size(), 7u);
    EXPECT_TRUE(off.sink.lines.empty());
    EXPECT_EQ(a.dateText, b.dateText); // with its day name
    EXPECT_EQ(a.qiblaText, b.qiblaText);
    EXPECT_EQ(a.sunText, b.sunText);
    EXPECT_EQ(a.angleText, b.angleText);
    EXPECT_EQ(a.kaaba.tip, b.kaaba.tip);
    EXPECT_EQ(a.sun.tip, b.sun.tip);
}

TEST(Qibla, DateAndLocalTimeAcrossMidnight) {
    struct Case {
        const char* what;
        TownData town;
        LocalDateTime local;
        const char* dateText;
        const char* clock; // the local time in the Sun and angle texts
        double localTime;
    };
    // UT crosses into the previous or next day: 01:30 at +3 gives 22:30 on 29 February (2008 is a
    // leap year), and 23:00, 21:09:10 and 23:30 at -5 move to the next day.
    const Case cases[] = {
        {"before TZ o'clock on the first of a month",
         {"Russia", "Moscow", 37.6173, 55.7558, 3, 0, 0},
         {2008, 3, 1, 1, 30, 0},
         "Date : Vendredi 29/2/2008 à 22h30'00\" UT  TZ (include DST)=3",
         "à 01:30 :",
         1.5},
        {"late evening west of Greenwich: the next day in UT",
         {"USA", "NewYork", -74.006, 40.7128, -5, 0, 0},
         {2008, 12, 21, 23, 0, 0},
         "Date : Lundi 22/12/2008 à 04h00'00\" UT  TZ (include DST)=-5",
         "à 23:00 :",
         23.0},
        {"Montreal on a Saturday evening",
         {"Canada", "Montreal", -73.5673, 45.5017, -5, 0, 0},
         {2026, 12, 12, 21, 9, 10},
         "Date : Dimanche 13/12/2026 à 02h09'10\" UT  TZ (include DST)=-5",
         "à 21:09 :",
         21 + 9 / 60.0 + 10 / 3600.0},
        {"31 December west of Greenwich: 1 January in UT",
         {"Canada", "Montreal", -73.5673, 45.5017, -5, 0, 0},
         {2026, 12, 31, 23, 30, 0},
         "Date : Vendredi 1/1/2027 à 04h30'00\" UT  TZ (include DST)=-5",
         "à 23:30 :",
         23.5},
    };
    for (const Case& c : cases) {
        KiblaState k(0);
        k.Town(c.town);
        const SunPosition sun = k.state.Calc_haz(c.local.year, c.local.month, c.local.day,
                                                 c.local.hour, c.local.minute, c.local.second);
        const QiblaView v = k.state.CalculKibla(sun);
        EXPECT_EQ(v.dateText, Latin1(c.dateText)) << c.what;
        // The Sun and angle texts show the local clock, while the date text shows UT.
        EXPECT_NE(v.sunText.find(Latin1(c.clock)), std::string::npos)
            << c.what << ": " << v.sunText;
        EXPECT_NE(v.angleText.find(Latin1(c.clock)), std::string::npos) << c.what;
        EXPECT_DOUBLE_EQ(v.localTime, c.localTime) << c.what;
    }
}

TEST(Qibla, EastOfTheKaabaTheBearingIsNegative) {
    // East of the Kaaba the bearing is negative, that is, measured west of north.
    const QiblaView v = ComputeQibla(Place(-6.2088, 106.8456, 7), SunAt(0), {});
    EXPECT_LT(v.bearing, 0);
    EXPECT_EQ(v.qiblaText,
              Latin1("Quibla de ce lieu à partir du Nord :  -64.848253° ie -64°-50'-54\""));
}

TEST(Qibla, SunTextRunsFromMinus180To180) {
    struct Case {
        double azimuthFromSouth; // degrees
        double shown;            // degrees from north
    };
    // The shown value is the azimuth from south minus 180°: 0 reads -180 and 359 reads 179.
    const Case cases[] = {
        {0, -180}, {1, -179}, {90, -90}, {180, 0}, {270, 90}, {359, 179},
    };
    for (const Case& c : cases) {
        const QiblaView v = ComputeQibla(Place(48.85, 2.35), SunAt(c.azimuthFromSouth), {});
        EXPECT_NEAR(NumberIn(v.sunText), c.shown, 1e-6) << v.sunText;
        EXPECT_NEAR(v.sunBearing * kRadToDeg, c.shown, 1e-9);
    }
}

TEST(Qibla, AngleTextIsNotReduced) {
    // A Qibla at -170 degrees and the Sun at +170 degrees from north: the
    // clockwise angle from the Sun reads -340, not +20.
    const QiblaView v = ComputeQibla(Place(50, 45), SunAt(350), {});
    EXPECT_NEAR(v.bearing * kRadToDeg, -170, 0.05);
    EXPECT_NEAR(NumberIn(v.angleText), -340, 0.05) << v.angleText;
    // `rfind` at position 0 returns 0 only when the text starts with the prefix.
    EXPECT_EQ(v.angleText.rfind(Latin1("Angle entre le soleil et la Quibla à 12:00 :  -339.98"), 0),
              0u)
        << v.angleText;
}

// Boxes are {left, top, right, bottom}. The tip lies 56.25 px from the centre and is truncated, so
// north gives 75 - 56.25 = 18.75, shown as 18. Barbs sit 10 px back at 30°: 8.66 along the arrow
// and 5 across, giving x = 70 and 80 at y = 27. The icon box is ±8 around a point 67.5 px out, and
// the barb order turns with the bearing.
TEST(CompassArrow, CardinalBearings) {
    struct Case {
        const char* what;
        double bearing;
        CompassRect icon;
        CompassPoint tip, barb1, barb2;
    };
    const Case cases[] = {
        // The icon box of the north arrow starts at -0.5, truncated to 0.
        {"north", 0, {67, 0, 83, 15}, {75, 18}, {70, 27}, {80, 27}},
        {"east", kPi / 2, {134, 67, 150, 83}, {131, 75}, {122, 70}, {122, 80}},
        {"south", kPi, {67, 134, 83, 150}, {75, 131}, {80, 122}, {70, 122}},
    };
    for (const Case& c : cases) {
        const CompassArrow a = CompassArrowFor(c.bearing);
        EXPECT_EQ(a.icon, c.icon) << c.what;
        EXPECT_EQ(a.centre, (CompassPoint{75, 75})) << c.what;
        EXPECT_EQ(a.tip, c.tip) << c.what;
        EXPECT_EQ(a.barb1, c.barb1) << c.what;
        EXPECT_EQ(a.barb2, c.barb2) << c.what;
    }
}

TEST(CompassArrow, WestIconAtTheEdgeTruncatesToZero) {
    // The icon centre is 75 - 67.5 = 7.5, so its left edge is -0.5, and truncation toward zero
    // makes it 0 rather than -1.
    const CompassArrow a = CompassArrowFor(-kPi / 2);
    EXPECT_NEAR(a.iconX, 7.5, 1e-12);
    EXPECT_EQ(a.icon.left, 0);
    EXPECT_EQ(a.icon.right, 15);
    EXPECT_NEAR(a.tipX, 18.75, 1e-12);
    EXPECT_NEAR(a.tipY, 75, 1e-12);
    EXPECT_EQ(a.tip.x, 18);
    // Barbs placed from the exact tip: 18.75 + 8.66 on both sides.
    EXPECT_EQ(a.barb1.x, 27);
    EXPECT_EQ(a.barb2.x, 27);
}

TEST(Qibla, ArrowsFollowTheBearingsEvenAtNight) {
    KiblaState k(0);
    // At 00:30 local in Paris in December the Sun is below the horizon, as the assert requires.
    const SunPosition sun = k.state.Calc_haz(2008, 12, 21, 0, 30, 0);
    ASSERT_LT(sun.altitude, 0);
    const QiblaView v = k.state.CalculKibla(sun);
    // Subtracting π turns the south-based azimuth into a bearing from north.
    EXPECT_DOUBLE_EQ(v.sun.bearing, sun.azimuth - kPi);
    EXPECT_DOUBLE_EQ(v.kaaba.bearing, v.bearing);
    // Near its lowest at half past midnight, the Sun is close to north: its
    // arrow points up.
    EXPECT_LT(v.sun.tip.y, 75);
    EXPECT_NE(v.sun.tip, v.kaaba.tip);
}

} // namespace
} // namespace duskwheel
