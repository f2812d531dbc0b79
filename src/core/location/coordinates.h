#pragma once
// Coordinates found by the GPS receiver or the web lookup, the number form in
// which machines send them, and the text "Use Answer" writes into the town's
// fields.

#include <optional>
#include <string>
#include <string_view>

namespace duskwheel {

// Decimal degrees, north and east positive.
struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const GeoPoint&) const = default;
};

// A real number as one program writes it for another: an optional sign,
// digits with an optional point, an optional exponent ("1.0E-5", as PHP
// prints small numbers). Always a point, whatever the user's locale: NMEA and
// web services do not localise their numbers. The whole text must be the
// number (no blanks); infinities, NaN and overflowing values are refused.
std::optional<double> ParseMachineReal(std::string_view text);
// A whole number in the same way: an optional sign and decimal digits, within
// the 32-bit range ("-5", "+1", "13"); "5.5", "5x", " 5" and "" are not.
std::optional<int> ParseMachineInt(std::string_view text);

// |latitude| <= 90 and |longitude| <= 180: anything else cannot be a place.
bool IsOnEarth(double latitude, double longitude);

// "Use Answer": rounded to 8 significant digits and to 6 decimals, whichever
// keeps fewer digits (one rounding, not two), written in fixed notation with
// exactly 6 decimals and the user's decimal separator: 48.8566 gives
// "48.856600", 179.99999999 gives "180.000000". A value that rounds to zero is
// "0.000000", never "-0.000000".
std::string FormatUseAnswer(double degrees);

} // namespace duskwheel
