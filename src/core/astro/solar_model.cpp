/*
 * Implements the solar model's out-of-line parts: the Julian day of a civil date, the Sun's mean
 * elements and equatorial coordinates, sidereal time, horizontal coordinates and the weekday of a
 * zone. The Julian century T that the other functions take comes from JulianDayBase through
 * JulianCenturyAt.
 */
#include "astro/solar_model.h"

#include <cmath>

namespace duskwheel {

// Example, 2000-01-01: month 13 of 1999, 730134 + 428 - 15 + 1720996.5 + 1 = 2451544.5, the Julian
// day of that midnight.
double JulianDayBase(int day, int month, int year) {
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    const int a = static_cast<int>(std::trunc(365.25 * year));
    const int b = static_cast<int>(std::trunc(30.6001 * (month + 1)));
    // The fixed -15 is the Gregorian correction of 1900-2099.
    return (a + b - 15) + 1720996.5 + day;
}

double JulianDay(int day, int month, int year, double hourUT) {
    return JulianDayBase(day, month, year) + hourUT / 24;
}

double JulianCentury(int day, int month, int year, double hourUT) {
    return JulianCenturyAt(JulianDayBase(day, month, year), hourUT);
}

void SunMeanElements(double T, double& meanAnomaly, double& meanLongitude) {
    meanAnomaly = ReduceDegrees(357.5291 + 35999.0503 * T - 0.0001559 * T * T - 4.8e-7 * T * T * T);
    meanLongitude = ReduceDegrees(280.46645 + 36000.76983 * T + 0.0003032 * T * T);
}

void SunEquatorial(double T, double eclipticLongitude, double& rightAscension,
                   double& declination) {
    // c is cos(delta) and also sqrt(cos^2 L + y^2), so the atan2 below gives tan(RA/2) = y / (cos
    // L + c).
    const double eps = (23.4393 - 0.013 * T) * kDegToRad;
    const double sinL = std::sin(eclipticLongitude);
    const double y = std::cos(eps) * sinL;
    const double s = std::sin(eps) * sinL;
    const double c = std::sqrt(1 - s * s);
    declination = std::atan2(s, c);
    // Half-angle form: stays exact near RA = +-pi where atan(y/x) flips.
    rightAscension = 2 * std::atan2(y, std::cos(eclipticLongitude) + c);
}

double SunRightAscension(double T, double eclipticLongitude) {
    const double eps = (23.4393 - 0.013 * T) * kDegToRad;
    const double sinL = std::sin(eclipticLongitude);
    const double s = std::sin(eps) * sinL;
    const double c = std::sqrt(1 - s * s);
    return 2 * std::atan2(std::cos(eps) * sinL, std::cos(eclipticLongitude) + c);
}

double SiderealTime(double T) {
    const double theta = 280.46061837 + 360.98564736629 * T * 36525 + 0.000387933 * T * T -
                         T * T * T * 2.5833118057349522e-08;
    return ReduceDegrees(theta) * kDegToRad;
}

void HorizontalCoordinates(double latitude, double hourAngle, double declination, double& altitude,
                           double& azimuth) {
    altitude = std::asin(std::sin(latitude) * std::sin(declination) +
                         std::cos(latitude) * std::cos(declination) * std::cos(hourAngle));
    // Negating both of Meeus's arguments turns the angle by pi, which the subtraction undoes; at
    // transit with the Sun south of the zenith, atan2(-0, negative) gives -pi, ending as azimuth
    // 0.
    double a = std::atan2(-std::sin(hourAngle), std::cos(latitude) * std::tan(declination) -
                                                    std::sin(latitude) * std::cos(hourAngle)) -
               kPi;
    if (a < 0) {
        a += 2 * kPi;
    }
    azimuth = a == 0 ? 0.0 : a; // never hand out -0
}

double WeekdayShift(double timeZone) {
    // In doubles: the same value for every real zone, and no overflow for any int.
    return (timeZone + 12.0) / 24.0 / 36525;
}

// Example: 2000-01-01 at zone 0 has n = 5.5, so 5, Saturday; at zone +14, noon UT is 02:00 of the
// next day, n = 6.08, Sunday.
int DayOfWeek(double T) {
    const double n = 36525 * T + 5;
    const long long day = static_cast<long long>(std::floor(n));
    return static_cast<int>(((day % 7) + 7) % 7);
}

} // namespace duskwheel
