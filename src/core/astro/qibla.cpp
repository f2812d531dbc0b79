/*
 * Finds the initial great-circle bearing to the Kaaba and turns it and the Sun's azimuth into two
 * compass arrows and the window's texts. ComputeQibla takes the azimuth and instant from a
 * SunPosition computed beforehand, measures the azimuth from the north and hands both bearings to
 * CompassArrowFor.
 */
#include "astro/qibla.h"
#include "astro/civil_calendar.h"
#include "astro/formatters.h"
#include "astro/solar_model.h"
#include "text/printf.h"

#include <cmath>

namespace duskwheel {

namespace {

int Trunc(double x) {
    return static_cast<int>(std::trunc(x));
}

} // namespace

// Example: a place on the equator at the Kaaba's longitude has dLambda = 0, so atan2(0, tan phiK)
// = 0, due north.
double QiblaBearing(double latitude, double longitude) {
    const double phiK = kKaabaLatitude * kDegToRad;
    const double lambdaK = kKaabaLongitude * kDegToRad;
    const double dLambda = lambdaK - longitude;
    // Initial course of the great circle, from the pole-place-Kaaba triangle: the
    // shortest way, not the rhumb line of constant bearing.
    return std::atan2(std::sin(dLambda),
                      std::cos(latitude) * std::tan(phiK) - std::sin(latitude) * std::cos(dLambda));
}

CompassArrow CompassArrowFor(double bearing) {
    constexpr double R = kCompassRadius;
    CompassArrow a;
    a.bearing = bearing;
    // theta turns a clockwise bearing from north into the counterclockwise angle from east; y is
    // subtracted because the picture's y grows downward. Example, bearing pi/2: c = 1, s = 0, icon
    // point (142.5, 75), icon rectangle 134, 67, 150, 83, tip (131.25, 75).
    const double theta = kPi / 2 - bearing;
    const double c = std::cos(theta); // east component
    const double s = std::sin(theta); // north component
    a.iconX = (0.9 * c + 1) * R;
    a.iconY = (1 - 0.9 * s) * R;
    a.icon = {Trunc(a.iconX - 8), Trunc(a.iconY - 8), Trunc(a.iconX + 8), Trunc(a.iconY + 8)};
    a.tipX = (0.75 * c + 1) * R;
    a.tipY = (1 - 0.75 * s) * R;
    const double x0 = a.tipX;
    const double y0 = a.tipY;
    a.centre = {Trunc(R), Trunc(R)};
    a.tip = {Trunc(x0), Trunc(y0)};
    // Each barb point lies 10 px back from the exact tip along the shaft, turned 30 degrees either
    // way (0.866 and 0.5); for bearing pi/2 they land at (122, 70) and (122, 80).
    a.barb1 = {Trunc(x0 - 10 * 0.866 * c - 10 * 0.5 * s),
               Trunc(y0 + 10 * 0.866 * s - 10 * 0.5 * c)};
    a.barb2 = {Trunc(x0 - 10 * 0.866 * c + 10 * 0.5 * s),
               Trunc(y0 + 10 * 0.866 * s + 10 * 0.5 * c)};
    return a;
}

QiblaView ComputeQibla(const Observer& where, const SunPosition& sun, const ReportContext& report) {
    QiblaView v;
    const UniversalInstant& u = sun.instant;
    const double A = sun.azimuth;
    report.Line("");

    v.bearing = QiblaBearing(where.latitude, where.longitude);
    // HorizontalCoordinates measures the azimuth from the south; subtracting pi measures it from
    // the north, in [-pi, pi).
    v.sunBearing = A - kPi;
    v.sun = CompassArrowFor(v.sunBearing);
    v.kaaba = CompassArrowFor(v.bearing);

    // One step each way suffices for a sum within [-24, 48); 23.5 h UT in zone +2 gives 25.5,
    // shown as 1.5.
    double lt = u.tzEff + u.ut;
    if (lt < 0) {
        lt = lt + 24;
    }
    if (lt >= 24) {
        lt = lt - 24;
    }
    v.localTime = lt;

    // The weekday belongs to the date printed beside it: the universal date.
    v.weekday = WeekdayOfDate(u.date.year, u.date.month, u.date.day);
    const std::string date = NameAt(report.dayNames, v.weekday) + " " + std::to_string(u.date.day) +
                             "/" + std::to_string(u.date.month) + "/" +
                             std::to_string(u.date.year) + " \xE0 ";
    const std::string zone = "  TZ (include DST)=" + FormatZoneHours(u.tzEff);
    if (report.On()) {
        report.Line(std::string(61, '_'));
        report.Line("__ Date : " + date + FormatReal(u.ut) + " h UT" + zone);
    }
    v.dateText = "Date : " + date + FormatHoursDms(u.ut) + " UT" + zone;

    const std::string lt_text = FormatHoursMinutes(lt);
    v.qiblaText = Printf("Quibla de ce lieu \xE0 partir du Nord :  %f\xB0 ie %s",
                         v.bearing * kRadToDeg, FormatDegrees(v.bearing).c_str());
    report.Line(v.qiblaText);
    v.sunText = Printf("Soleil \xE0 partir du Nord \xE0 %s :  %f\xB0  ie  %s", lt_text.c_str(),
                       A * kRadToDeg - 180, FormatDegrees(A - kPi).c_str());
    report.Line(v.sunText);
    // Clockwise from the Sun to the Qibla, q - A_N, deliberately not reduced.
    v.angleText =
        Printf("Angle entre le soleil et la Quibla \xE0 %s :  %f\xB0  ie  %s", lt_text.c_str(),
               (v.bearing - A) * kRadToDeg + 180, FormatDegrees(v.bearing - A + kPi).c_str());
    report.Line(v.angleText);
    report.Line("    (dans le sens des aiguilles d'une montre)");
    return v;
}

} // namespace duskwheel
