/*
 * Computes the solar model's Julian dates, mean elements, equatorial and horizontal coordinates,
 * sidereal time and weekday, decides the daylight-saving zone of a date, and turns angles, clock
 * times and reals into report text. Dates enter as day, month and year through JulianDayBase, on
 * which the century, weekday and daylight-saving functions build. IsDstActive finds a rule's
 * switch days with DayOfWeek at 12:00 UT shifted into the zone, and the two zone functions consult
 * it only for a nonzero rule. The angle and clock formatters share one size test before their
 * integer casts and write through Printf, while reals are spelled digit by digit from
 * std::to_chars.
 */
#include "astro/primitives.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace duskwheel {

namespace {

// Beyond this size a value means no clock time or angle, and its whole part
// would not fit the integer fields of the formats: it shows a placeholder.
constexpr double kFormatLimit = 1e9;

bool Formattable(double x) {
    return std::fabs(x) < kFormatLimit; // false for NaN too
}

} // namespace

// vsnprintf with a null buffer only measures, and it consumes its va_list, so the writing pass
// needs the copy taken before. A count of zero or a negative one (an encoding error) leaves the
// text empty.
std::string Printf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<std::size_t>(n));
        // The terminating zero goes to the string's own final byte.
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

// Example, 2000-01-01: January counts as month 13 of 1999, a = trunc(730134.75) = 730134, b =
// trunc(428.4014) = 428, and 730547 + 1720996.5 + 1 gives 2451544.5, the Julian day of that
// midnight.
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
    // Meeus's numerator and denominator are both negated here, which turns the angle by pi;
    // subtracting pi undoes it, into [-2pi, 0], and the step below brings it into [0, 2pi). At
    // transit with the Sun south of the zenith, atan2(-0, negative) is -pi, which ends as 0, due
    // south.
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

// n counts days from 2000-01-01 00:00 at the zone's clock time, so its floor names the zone's
// civil date, with 5 = Saturday for that first day. Example: 2000-01-01 at zone 0 gives n = 5.5,
// Saturday; at zone +14 noon UT is 02:00 of the next day, n = 6.08, Sunday. The double modulo
// keeps dates before 2000 in 0..6.
int DayOfWeek(double T) {
    const double n = 36525 * T + 5;
    const long long day = static_cast<long long>(std::floor(n));
    return static_cast<int>(((day % 7) + 7) % 7);
}

int DaysInMonth(int month, int year) {
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 2:
        return year % 4 == 0 ? 29 : 28;
    default:
        return 30;
    }
}

// Rule 2 switches on the last Fridays of April and September; any other value keeps the last
// Sundays of March and October, which is why the zone functions test rule != 0 before calling.
// Example, rule 1 in 2023: the last Sunday of October is the 29th, so the 28th still has daylight
// saving and the 29th does not.
bool IsDstActive(int year, int month, int day, int rule, double timeZone) {
    int startMonth = 3;
    int endMonth = 10;
    int weekday = 6;
    if (rule == 2) {
        startMonth = 4;
        endMonth = 9;
        weekday = 4;
    }
    auto lastWeekday = [&](int m) {
        const int last = DaysInMonth(m, year);
        for (int d = last; d > last - 7; --d) {
            if (DayOfWeek(JulianCentury(d, m, year, 12.0) + WeekdayShift(timeZone)) == weekday) {
                return d;
            }
        }
        return last; // unreachable: seven consecutive days hold every weekday
    };
    if (month > startMonth && month < endMonth) {
        return true;
    }
    if (month == startMonth) {
        return day >= lastWeekday(startMonth);
    }
    if (month == endMonth) {
        return day < lastWeekday(endMonth);
    }
    return false;
}

int ZoneOnDate(int year, int month, int day, int timeZone, int rule) {
    const bool dst = rule != 0 && IsDstActive(year, month, day, rule, timeZone);
    return timeZone + (dst ? 1 : 0);
}

double ZoneHoursOnDate(int year, int month, int day, double timeZone, int rule) {
    const bool dst = rule != 0 && IsDstActive(year, month, day, rule, timeZone);
    return dst ? timeZone + 1 : timeZone;
}

std::string FormatDegrees(double angle) {
    const double deg = angle * kRadToDeg;
    if (!Formattable(deg)) {
        return "---\xB0--'--\"";
    }
    // Worked carry: 33.99999 degrees gives d = 33, mm = 59.9994, m = 59, s = 59.964; s reaches the
    // threshold, so s = 0 and m = 60, which carries into d = 34 and prints 34, 00, 00.
    int d = static_cast<int>(std::trunc(deg));
    const double mm = (deg - d) * 60;
    int m = static_cast<int>(std::trunc(mm));
    double s = (mm - m) * 60;
    if (s + 0.1 >= 60) {
        s = 0;
        m = m + 1;
        if (m + 0.1 >= 60) {
            m = m - 60;
            d = d + 1;
        }
    } else if (s - 0.1 <= -60) {
        // South and west carry the same way, or -33.9 would read -33 -53' -60".
        s = 0;
        m = m - 1;
        if (m - 0.1 <= -60) {
            m = m + 60;
            d = d - 1;
        }
    }
    return Printf("%3d\xB0%02d'%02.0f\"", d, m, s);
}

std::string FormatHoursDms(double hours) {
    if (!Formattable(hours)) {
        return "--h--'--\"";
    }
    const int h = static_cast<int>(std::trunc(hours));
    const double mm = (hours - h) * 60;
    const int m = static_cast<int>(std::trunc(mm));
    const double s = (mm - m) * 60;
    return Printf("%02dh%02d'%02.0f\"", h, m, s);
}

std::string FormatHourAngle(double angle) {
    return FormatHoursDms(RadiansToHours(angle));
}

std::string FormatHoursMinutes(double hours) {
    if (!Formattable(hours)) {
        return kNoTimeText;
    }
    // Rounds to the nearest minute: 30 seconds or more carry into the minute and, at 60, into the
    // hour. Example: 23.9999 hours is 23 h 59 min 59.6 s, which carries to 24 and returns the
    // overflow text. Hours of 24 or more reached without a carry print as they are, 25.25 as
    // 25:15.
    int h = static_cast<int>(std::trunc(hours));
    const double mm = (hours - h) * 60;
    int m = static_cast<int>(std::trunc(mm));
    const double s = (mm - m) * 60;
    if (s >= 30) {
        m = m + 1;
        if (m == 60) {
            m = 0;
            h = h + 1;
            if (h == 24) {
                return kRoundingOverflowText;
            }
        }
    }
    return Printf("%02d:%02d", h, m);
}

namespace {

// Zero of either sign prints as 0, the non-finite values by name. Otherwise the 15 significant
// digits are stripped of their point and trailing zeros and the exponent places the separator:
// 123.456 gives 123456 with exponent 2, so 123.456; 1500 gives 15 with exponent 3, padded to 1500;
// 0.00123 has exponent -3, so 0.00123.
std::string RealWithSeparator(double x, const std::string& sep) {
    if (x == 0 || !std::isfinite(x)) {
        if (x == 0) {
            return "0";
        }
        return std::isnan(x) ? "NAN" : (x > 0 ? "INF" : "-INF");
    }
    // Fifteen significant digits, correctly rounded and locale-free.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    const bool negative = sci[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i) {
        if (sci[i] != '.') {
            digits += sci[i];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string out = negative ? "-" : "";
    // Exponents of 15 and above and sizes below 0.00001 take the E form instead: 1e15 prints as
    // 1E15 and 2.5e-6 as 2.5E-6, with the separator.
    if (exponent < 15 && std::fabs(x) >= 0.00001) {
        if (exponent < 0) {
            out += "0" + sep + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else if (static_cast<int>(digits.size()) <= exponent + 1) {
            out +=
                digits + std::string(static_cast<std::size_t>(exponent + 1) - digits.size(), '0');
        } else {
            out += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + sep +
                   digits.substr(static_cast<std::size_t>(exponent) + 1);
        }
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += sep + digits.substr(1);
        }
        out += "E" + std::to_string(exponent);
    }
    return out;
}

} // namespace

std::string FormatReal(double x) {
    // localeconv gives the current C locale's decimal point; a null or empty one falls back to a
    // point.
    const lconv* lc = std::localeconv();
    return RealWithSeparator(x, (lc && lc->decimal_point && *lc->decimal_point) ? lc->decimal_point
                                                                                : ".");
}

std::string FormatRealPoint(double x) {
    return RealWithSeparator(x, ".");
}

} // namespace duskwheel
