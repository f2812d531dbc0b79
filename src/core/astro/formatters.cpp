/*
 * Turns angles, clock times and real numbers into report text. The angle and time formatters split
 * a value into a whole part, minutes and seconds by truncating toward zero, so a negative value
 * keeps its sign in every field. They return a dash placeholder for any value that Formattable
 * rejects. FormatReal and FormatRealPoint both go through RealWithSeparator and differ only in the
 * decimal separator they pass: the C locale's, or a point.
 */
#include "astro/formatters.h"

#include "astro/solar_model.h"
#include "text/printf.h"

#include <charconv>
#include <clocale>
#include <cmath>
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

std::string FormatDegrees(double angle) {
    const double deg = angle * kRadToDeg;
    if (!Formattable(deg)) {
        return "---\xB0--'--\"";
    }
    int d = static_cast<int>(std::trunc(deg));
    const double mm = (deg - d) * 60;
    int m = static_cast<int>(std::trunc(mm));
    double s = (mm - m) * 60;
    // Seconds within 0.1 of 60 round up to zero and carry into the minutes, and 60 minutes carry
    // into the degrees. For example, 33.9 degrees gives mm just under 54, so m is 53 and s is just
    // under 60; the text then reads 33 and 54' 00 instead of 53' 60.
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
    int h = static_cast<int>(std::trunc(hours));
    const double mm = (hours - h) * 60;
    int m = static_cast<int>(std::trunc(mm));
    const double s = (mm - m) * 60;
    // Rounds to the nearest minute, where 30 seconds or more adds one. For example, 23.9999 h
    // gives h 23, m 59 and s about 59.6. m then becomes 60 and h becomes 24, so the
    // rounding-overflow text is returned instead of 24:00.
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

std::string RealWithSeparator(double x, const std::string& sep) {
    if (x == 0 || !std::isfinite(x)) {
        if (x == 0) {
            return "0";
        }
        return std::isnan(x) ? "NAN" : (x > 0 ? "INF" : "-INF");
    }
    // Fifteen significant digits, correctly rounded and locale-free.
    char buf[64];
    // Precision 14 in scientific form gives one digit before the point and fourteen after, so
    // 1234.5 becomes 1.23450000000000e+03. The code below reads the digits and the exponent back
    // out of that text.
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
    // Trailing zeros go so that the shortest text remains; 1234.5 leaves digits 12345 with
    // exponent 3.
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string out = negative ? "-" : "";
    // Fixed form is used for exponents below 15 and sizes of at least 0.00001. For example, 1234.5
    // splits after exponent + 1 = 4 digits; 1500 (digits 15) is padded with zeros; 0.0025 (digits
    // 25, exponent -3) becomes 0, the separator, two zeros, then 25. Anything else, such as 1e20,
    // prints as 1E20.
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
    // A null or empty decimal_point falls back to a point.
    const lconv* lc = std::localeconv();
    return RealWithSeparator(x, (lc && lc->decimal_point && *lc->decimal_point) ? lc->decimal_point
                                                                                : ".");
}

std::string FormatRealPoint(double x) {
    return RealWithSeparator(x, ".");
}

std::string FormatZoneHours(double hours) {
    // Whole values under 1e15 in size print as integers, so -5.0 gives "-5". NaN fails the
    // equality test and goes to FormatReal.
    if (hours == std::trunc(hours) && std::fabs(hours) < 1e15) {
        return std::to_string(static_cast<long long>(hours));
    }
    return FormatReal(hours);
}

} // namespace duskwheel
