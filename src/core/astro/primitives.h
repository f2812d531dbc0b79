#pragma once
// Low-precision solar model and the text formatters through which every angle
// and clock time reaches the user. Stateless; angles in radians unless named
// otherwise, clock times in decimal hours, T in Julian centuries since J2000.0.

#include <cmath>
#include <string>

namespace duskwheel {

inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;
inline constexpr double kPi = 3.141592653589793;

// The dates the calendar arithmetic of JulianDay holds for (its fixed
// Gregorian correction is that of 1900-2099); pickers and commands keep to them.
struct CivilDate {
    int year, month, day;
};
inline constexpr CivilDate kFirstModelDate{1900, 3, 1};
inline constexpr CivilDate kLastModelDate{2100, 2, 28};

// 1/36525: multiplied, never divided, so that every caller rounds the same way.
inline constexpr double kInvJulianCentury = 2.7378507871321012e-05;

double JulianDay(int day, int month, int year, double hourUT);
double JulianCentury(int day, int month, int year, double hourUT);
// JulianDay without the hour, summed as JulianDay sums it: a computation that
// evaluates many instants of one date takes it once, and JulianCenturyAt then
// gives exactly the JulianCentury of each instant.
double JulianDayBase(int day, int month, int year);
inline double JulianCenturyAt(double dayBase, double hourUT) {
    return (dayBase + hourUT / 24 - 2451545) * kInvJulianCentury;
}

// Mean anomaly and mean longitude, degrees in [0, 360).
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
// Right ascension in (-pi, pi] and declination.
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
// Greenwich mean sidereal time, radians in [0, 2pi).
double SiderealTime(double T);
// Azimuth in [0, 2pi) measured from the south, growing towards the west.
void HorizontalCoordinates(double latitude, double hourAngle, double declination, double& altitude,
                           double& azimuth);

inline double RadiansToHours(double angle) {
    return angle * 12 * (1 / kPi);
}
inline double HoursToRadians(double hours) {
    return hours * kPi * (1.0 / 12);
}

// Daylight saving rule: 1 Sunday (last Sunday of March to the day before the
// last Sunday of October), 2 Friday (April to September). Whole days only.
// The zone is in hours, a fraction for the zones that have one.
bool IsDstActive(int year, int month, int day, int rule, double timeZone);
// The zone in force on a whole date: the standard zone, plus one hour while
// the rule (0 none, 1 Sunday, 2 Friday) has daylight saving active.
int ZoneOnDate(int year, int month, int day, int timeZone, int rule);
// The same rule for a zone in hours that may have a fraction.
double ZoneHoursOnDate(int year, int month, int day, double timeZone, int rule);
// 0 = Monday ... 6 = Sunday. Pass T + (tz + 12) / 24 / 36525 of the date at 12:00 UT.
int DayOfWeek(double T);
// The T shift that makes DayOfWeek name the civil date of a zone.
double WeekdayShift(double timeZone);
// No century rule: valid together with JulianDay for 1900-03-01 .. 2100-02-28.
int DaysInMonth(int month, int year);

// A value whose size reaches 1e9 (degrees or hours), NaN or an infinity has
// no meaning as an angle or a clock time: it gives a placeholder of dashes
// ("---\xB0--'--\"", "--h--'--\"", "--:--") instead of digits.
std::string FormatDegrees(double angle);
std::string FormatHourAngle(double angle);
std::string FormatHoursDms(double hours);
std::string FormatHoursMinutes(double hours);

// The general real-to-text form of reports: shortest text of up to 15
// significant digits, with the decimal separator of the current C locale.
std::string FormatReal(double x);
// The same form with a point whatever the locale, for lines a script reads
// (the command line's "fix LATITUDE LONGITUDE").
std::string FormatRealPoint(double x);

// The C library's printf into a text of whatever length it takes; the
// numbers follow the current C locale.
[[gnu::format(printf, 1, 2)]] std::string Printf(const char* format, ...);

inline constexpr const char* kRoundingOverflowText = "erreur : arrondi au jour suivant";
inline constexpr const char* kNoTimeText = "--:--";

} // namespace duskwheel
