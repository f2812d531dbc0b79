#pragma once
// The low-precision solar model every computation of the program shares:
// Julian day and century, the Sun's mean elements, true longitude and
// equatorial coordinates, sidereal time and the horizontal coordinates of a
// place, after Jean Meeus, "Astronomical Algorithms" (2nd ed., 1998).
// Stateless; angles in radians unless named otherwise, clock times in
// decimal hours, T in Julian centuries since J2000.0.

#include <cmath>

namespace duskwheel {

inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;
inline constexpr double kPi = 3.141592653589793;

// 1/36525: multiplied, never divided, so that every caller rounds the same way.
inline constexpr double kInvJulianCentury = 2.7378507871321012e-05;

// Julian day of a Gregorian date and UT hour (Meeus, chapter 7, equation
// 7.1), with the Gregorian correction B fixed at its 1900-2099 value.
double JulianDay(int day, int month, int year, double hourUT);
// Julian centuries since J2000.0 (Meeus, equation 12.1).
double JulianCentury(int day, int month, int year, double hourUT);
// JulianDay without the hour, summed as JulianDay sums it: a computation that
// evaluates many instants of one date takes it once, and JulianCenturyAt then
// gives exactly the JulianCentury of each instant.
double JulianDayBase(int day, int month, int year);
inline double JulianCenturyAt(double dayBase, double hourUT) {
    return (dayBase + hourUT / 24 - 2451545) * kInvJulianCentury;
}

// Mean anomaly and mean longitude, degrees in [0, 360) (Meeus, chapter 25,
// equations 25.3 and 25.2).
void SunMeanElements(double T, double& meanAnomaly, double& meanLongitude);
// An angle in degrees brought into [0, 360).
inline double ReduceDegrees(double degrees) {
    double r = degrees - 360.0 * std::trunc(degrees / 360.0);
    if (r < 0) {
        r += 360.0;
    }
    return r;
}

// True ecliptic longitude, radians in [0, 2pi); no nutation or aberration:
// the mean anomaly, the mean longitude and the equation of the centre (Meeus,
// chapter 25, equations 25.2 to 25.4). Inline, with the declination below:
// the day's computation evaluates them some thirteen times a day.
inline double SunTrueLongitude(double T) {
    const double m = 357.5291 + 35999.0503 * T - 0.0001559 * T * T - 4.8e-7 * T * T * T;
    const double l0 = 280.46645 + 36000.76983 * T + 0.0003032 * T * T;
    const double c = (1.9146 - 0.004817 * T - 0.000014 * T * T) * std::sin(m * kDegToRad) +
                     (0.019993 - 0.000101 * T) * std::sin(2 * kDegToRad * m) +
                     0.00029 * std::sin(3 * kDegToRad * m);
    return ReduceDegrees(l0 + c) * kDegToRad;
}
// Right ascension in (-pi, pi] and declination (Meeus, chapter 25, equations
// 25.6 and 25.7 with the Sun's latitude taken as 0; the obliquity of chapter
// 22 to its linear term).
void SunEquatorial(double T, double eclipticLongitude, double& rightAscension, double& declination);
// The declination alone and the right ascension alone, the same values as
// SunEquatorial's, for the computations that need only one of them.
inline double SunDeclination(double T, double eclipticLongitude) {
    // The obliquity of the ecliptic (Meeus, chapter 22, linear term only) and
    // sin(delta) = sin(eps) sin(L) (Meeus, equation 25.7, latitude 0).
    const double eps = (23.4393 - 0.013 * T) * kDegToRad;
    const double s = std::sin(eps) * std::sin(eclipticLongitude);
    return std::atan2(s, std::sqrt(1 - s * s));
}
double SunRightAscension(double T, double eclipticLongitude);
// Greenwich mean sidereal time, radians in [0, 2pi) (Meeus, chapter 12,
// equation 12.4).
double SiderealTime(double T);
// Altitude, and azimuth in [0, 2pi) measured from the south, growing towards
// the west (Meeus, chapter 13, equations 13.5 and 13.6).
void HorizontalCoordinates(double latitude, double hourAngle, double declination, double& altitude,
                           double& azimuth);

inline double RadiansToHours(double angle) {
    return angle * 12 * (1 / kPi);
}
inline double HoursToRadians(double hours) {
    return hours * kPi * (1.0 / 12);
}

// 0 = Monday ... 6 = Sunday, from the Julian day (Meeus, chapter 7, "Day of
// the week"). Pass T + WeekdayShift(zone) of the date at 12:00 UT.
int DayOfWeek(double T);
// The T shift that makes DayOfWeek name the civil date of a zone.
double WeekdayShift(double timeZone);

} // namespace duskwheel
