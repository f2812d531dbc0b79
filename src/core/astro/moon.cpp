/*
 * Computes the Moon's position for an observer at a local time and, when the report is on, writes
 * out the intermediate values. The path runs from the day number through the mean orbital elements
 * and Kepler's equation, solved by Newton's method. It continues through the position in the orbit
 * and on the ecliptic, the largest periodic corrections (which use the Sun's mean elements),
 * equatorial coordinates by the obliquity, and the hour angle from sidereal time, ending at
 * altitude and azimuth. Intermediate values are stored in MoonPosition, and angles are kept in
 * degrees, with the trigonometric helpers converting on each call.
 */
#include "astro/moon.h"
#include "astro/formatters.h"
#include "astro/solar_model.h"

#include <cmath>
#include <string>

namespace duskwheel {

namespace {

// Newton's method stops once a pass moves E by no more than this many degrees.
constexpr double kKeplerBound = 0.000087; // degrees
// Newton's method converges in two or three passes for e = 0.0549; the cap
// only keeps a non-finite input from looping for ever.
constexpr int kMaxKeplerPasses = 50;

double SinD(double degrees) {
    return std::sin(degrees * kDegToRad);
}
double CosD(double degrees) {
    return std::cos(degrees * kDegToRad);
}
double Atan2D(double y, double x) {
    return std::atan2(y, x) * kRadToDeg;
}
std::string Num(double x) {
    return FormatReal(x);
}

} // namespace

MoonPosition MoonPositionAt(const Observer& where, const LocalDateTime& when,
                            const ReportContext& report) {
    MoonPosition p;
    const ReportOpening opening = OpenSunReport(where, when, report);
    p.instant = opening.instant;
    p.weekday = opening.weekday;
    p.T = opening.T;
    const UniversalInstant& u = p.instant;
    const bool on = report.On();
    auto line = [&](const std::string& text) { report.Line(text); };
    // Skips the formatting entirely when the report is off.
    auto degLine = [&](const char* label, double value) {
        if (on) {
            line(label + Num(value) + "\xB0");
        }
    };

    // Day number from 31 December 1999 0h UT, integer arithmetic throughout.
    const int y = u.modelYear;
    const int m = u.modelMonth;
    // For example, 1 January 2000 gives 734000 - 3500 + 30 + 1 - 730530 = 1, where each division
    // truncates.
    p.d0 = 367 * y - 7 * (y + (m + 9) / 12) / 4 + 275 * m / 9 + u.modelDay - 730530;
    // The UT hour as a fraction of a day, so 18 h adds 0.75.
    p.d = p.d0 + u.modelUt / 24;
    if (on) {
        line("T*36525.0=" + Num(p.T * 36525) + " days depuis le 1/1/2000 \xE0 12h");
        line("d=" + Num(p.d) + " days depuis le 1/1/2000 \xE0 0h");
    }

    const double d = p.d;
    p.N = 125.1228 - 0.0529538083 * d;
    p.i = 5.1454;
    p.w = 318.0634 + 0.1643573223 * d;
    p.a = 60.2666;
    p.e = 0.0549;
    p.meanAnomalyUnreduced = 115.3654 + 13.0649929509 * d;
    // The unreduced mean anomaly is kept for the report, and the rest of the computation uses the
    // reduced one.
    p.M = ReduceDegrees(p.meanAnomalyUnreduced);
    degLine("N=", p.N);
    degLine("i=", p.i);
    degLine("w=", p.w);
    if (on) {
        line("a=" + Num(p.a) + "m");
        line("e=" + Num(p.e));
    }
    degLine("M=", p.meanAnomalyUnreduced);
    degLine("M=", p.M);

    const double e = p.e;
    const double M = p.M;
    // The starting value: e sin M is in radians, so kRadToDeg brings it into degrees to match M.
    double E = M + kRadToDeg * e * SinD(M) * (1 + e * CosD(M));
    p.eccentricAnomalyFirst = E;
    degLine("E1 init=", E);
    double previous = 0;
    // The do-while makes at least one pass. The loop test is negated, so a NaN difference keeps it
    // going until kMaxKeplerPasses.
    do {
        previous = E;
        // Newton step for E - e sin E = M, with e sin E in degrees, divided by the derivative 1 -
        // e cos E.
        E = previous - (previous - kRadToDeg * e * SinD(previous) - M) / (1 - e * CosD(previous));
        ++p.keplerPasses;
        degLine("E1=", E);
    } while (!(std::fabs(E - previous) <= kKeplerBound) && p.keplerPasses < kMaxKeplerPasses);
    p.E = E;
    degLine("E1 final=", E);

    const double x = p.a * (CosD(E) - e);
    const double yy = p.a * std::sqrt(1 - e * e) * SinD(E);
    p.orbitRadius = std::sqrt(x * x + yy * yy);
    // atan2 gives the true anomaly in the range -180..180.
    p.v = Atan2D(yy, x);
    if (on) {
        line("r=" + Num(p.orbitRadius) + "m");
    }
    degLine("v=", p.v);

    const double r = p.orbitRadius;
    const double vw = p.v + p.w;
    // Rotates the orbital position by the node N, the inclination i and v + w into ecliptic
    // coordinates.
    p.xeclip = r * (CosD(p.N) * CosD(vw) - SinD(p.N) * SinD(vw) * CosD(p.i));
    p.yeclip = r * (SinD(p.N) * CosD(vw) + CosD(p.N) * SinD(vw) * CosD(p.i));
    p.zeclip = r * SinD(vw) * SinD(p.i);
    if (on) {
        line("xeclip=" + Num(p.xeclip) + "m");
        line("yeclip=" + Num(p.yeclip) + "m");
        line("zeclip=" + Num(p.zeclip) + "m");
    }
    p.longitudeUnperturbed = Atan2D(p.yeclip, p.xeclip);
    p.latitudeUnperturbed = Atan2D(p.zeclip, std::sqrt(p.xeclip * p.xeclip + p.yeclip * p.yeclip));
    degLine("moonlongitude=", p.longitudeUnperturbed);
    degLine("moonlatitude=", p.latitudeUnperturbed);

    SunMeanElements(p.T, p.Ms, p.Ls);
    // The mean longitude, mean elongation and argument of latitude, left unreduced; the sines
    // below do not need them reduced.
    p.Lm = M + p.w + p.N;
    p.D = p.Lm - p.Ls;
    p.F = p.Lm - p.N;
    degLine("Ms=", p.Ms);
    degLine("Ls=", p.Ls);
    degLine("M=", M);
    degLine("Lm=", p.Lm);
    degLine("D=", p.D);
    degLine("F=", p.F);

    // The largest periodic terms (evection, variation, yearly equation, ...).
    const double Ms = p.Ms;
    const double D = p.D;
    const double F = p.F;
    const double dLon = -1.274 * SinD(M - 2 * D) + 0.658 * SinD(2 * D) - 0.186 * SinD(Ms) -
                        0.059 * SinD(2 * M - 2 * D) - 0.057 * SinD(M - 2 * D + Ms) +
                        0.053 * SinD(M + 2 * D) + 0.046 * SinD(2 * D - Ms) + 0.041 * SinD(M - Ms) -
                        0.035 * SinD(D) - 0.031 * SinD(M + Ms) - 0.015 * SinD(2 * F - 2 * D) +
                        0.011 * SinD(M - 4 * D);
    const double dLat = -0.173 * SinD(F - 2 * D) - 0.055 * SinD(M - F - 2 * D) -
                        0.046 * SinD(M + F - 2 * D) + 0.033 * SinD(F + 2 * D) +
                        0.017 * SinD(2 * M + F);
    const double dR = -0.58 * CosD(M - 2 * D) - 0.46 * CosD(2 * D);
    p.longitude = p.longitudeUnperturbed + dLon;
    // The unperturbed longitude comes from atan2 in -180..180 and the correction is only a few
    // degrees, so one addition of 360 brings a negative value into 0..360.
    if (p.longitude < 0) {
        p.longitude = p.longitude + 360;
    }
    p.latitude = p.latitudeUnperturbed + dLat;
    p.distance = r + dR;
    degLine("moonlongitude=", p.longitude);
    degLine("moonlatitude=", p.latitude);
    degLine("r=", p.distance);

    const double xe = p.distance * CosD(p.longitude) * CosD(p.latitude);
    const double ye = p.distance * SinD(p.longitude) * CosD(p.latitude);
    const double ze = p.distance * SinD(p.latitude);
    // The obliquity of the ecliptic, which falls slowly as d grows.
    const double ecl = 23.4393 - 3.563e-7 * d;
    const double xq = xe;
    // A rotation about the x axis by the obliquity turns ecliptic coordinates into equatorial
    // ones.
    const double yq = ye * CosD(ecl) - ze * SinD(ecl);
    const double zq = ye * SinD(ecl) + ze * CosD(ecl);
    p.RA = ReduceDegrees(Atan2D(yq, xq));
    p.delta = Atan2D(zq, std::sqrt(xq * xq + yq * yq));

    p.theta0 = SiderealTime(p.T) * kRadToDeg;
    // The local sidereal angle is the Greenwich one plus the observer's longitude in degrees. The
    // hour angle tau is left unreduced.
    p.theta = where.longitude * kRadToDeg + p.theta0;
    p.tau = p.theta - p.RA;
    if (on) {
        line("theta0=" + Num(p.theta0) + "\xB0  ie " + FormatHourAngle(p.theta0 * kDegToRad));
        line("theta=" + Num(p.theta) + "\xB0  ie heure sid\xE9rale " +
             FormatHourAngle(p.theta * kDegToRad));
        line("RA=" + Num(p.RA) + "\xB0  ie " + FormatDegrees(p.RA * kDegToRad));
        line("delta=" + Num(p.delta) + "\xB0  ie DE " + FormatDegrees(p.delta * kDegToRad));
        line("tau=" + Num(p.tau) + "\xB0  ie angle horaire " + FormatHourAngle(p.tau * kDegToRad));
    }

    // Takes latitude, hour angle and declination in radians and fills in altitude and azimuth.
    HorizontalCoordinates(where.latitude, p.tau * kDegToRad, p.delta * kDegToRad, p.altitude,
                          p.azimuth);
    ReportHorizontal(p.azimuth, p.altitude, report);
    return p;
}

} // namespace duskwheel
