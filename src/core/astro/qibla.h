#pragma once
// The Qibla: the initial great-circle bearing from a place to the Kaaba, the
// Sun's bearing at the same instant and the angle between them, as texts and
// as the geometry of the two arrows on the 150 x 150 compass picture.

#include "astro/observer.h"
#include "astro/sun_position.h"

#include <string>

namespace duskwheel {

// The Kaaba, degrees north and east.
inline constexpr double kKaabaLatitude = 21.422509756558238;
inline constexpr double kKaabaLongitude = 39.82620120048523;

// Initial great-circle course on the sphere from the place (radians) to the
// Kaaba: radians from north, clockwise, in (-pi, pi]. Undefined at the Kaaba
// itself and at its antipode, where it is whatever atan2 gives.
double QiblaBearing(double latitude, double longitude);

// The compass picture: 150 pixels square, north up, x to the right, y down.
inline constexpr int kCompassSize = 150;
inline constexpr double kCompassRadius = kCompassSize * 0.5;
inline constexpr int kCompassIconSize = 16;

struct CompassPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CompassPoint&) const = default;
};

struct CompassRect {
    int left = 0;
    int top = 0;
    int right = 0; // exclusive, as a 16 x 16 copy rectangle
    int bottom = 0;
    bool operator==(const CompassRect&) const = default;
};

// One arrow and its icon for a bearing. Pixel coordinates are truncated
// towards zero, each from the exact values, so the barbs start at the
// truncated tip but are placed from the exact one.
struct CompassArrow {
    double bearing = 0; // radians from north, clockwise
    double iconX = 0;   // exact icon point, 0.9 R from the centre
    double iconY = 0;
    CompassRect icon; // where the 16 x 16 icon is copied
    double tipX = 0;  // exact tip, 0.75 R from the centre
    double tipY = 0;
    CompassPoint centre; // the shaft runs from here to tip
    CompassPoint tip;
    CompassPoint barb1; // both barbs run from tip, 10 px at 30 degrees either side
    CompassPoint barb2;
};

CompassArrow CompassArrowFor(double bearing);

struct QiblaView {
    double bearing = 0;    // q, radians from north, (-pi, pi]
    double sunBearing = 0; // the Sun's azimuth from north, A - pi
    double localTime = 0;  // TZ_eff + UT brought into [0, 24)
    int weekday = 0;       // of the printed date, 0 = Monday
    // The window's four labels, Latin-1.
    std::string dateText;
    std::string qiblaText;
    std::string sunText;
    std::string angleText;
    // Drawn in this order: the Sun's icon and yellow arrow, then the Kaaba's
    // icon and black arrow over it.
    CompassArrow sun;
    CompassArrow kaaba;
};

// The Qibla of a place with the Sun as SunPositionAt left it; with the report
// on, writes the underscores, the date line, the three texts and the
// clockwise note after an empty line.
QiblaView ComputeQibla(const Observer& where, const SunPosition& sun, const ReportContext& report);

} // namespace duskwheel
