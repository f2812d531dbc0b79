#pragma once
// The text formatters through which every angle, clock time and real number
// of a report reaches the user. Angles in radians unless named otherwise,
// clock times in decimal hours.

#include <string>

namespace duskwheel {

// A time zone in hours as the reports print it: whole hours as an integer
// ("1", "-5"), a zone with minutes as a real ("5.5").
std::string FormatZoneHours(double hours);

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

inline constexpr const char* kRoundingOverflowText = "erreur : arrondi au jour suivant";
inline constexpr const char* kNoTimeText = "--:--";

} // namespace duskwheel
