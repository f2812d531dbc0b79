#pragma once
// The Sun's position at a picked local instant: Julian centuries, true
// longitude, sidereal time, right ascension, declination, hour angle, azimuth
// and altitude, from the low-precision solar model, with a French report.

#include "astro/civil_calendar.h"
#include "astro/observer.h"

#include <cstdint>

namespace duskwheel {

// A picked local instant as universal time, shared by the Sun and Moon reports.
struct UniversalInstant {
    // The universal date and time the reports print and the program state
    // keeps: a real date always, and a clock time in [0, 24). The local
    // date moves back a day before TZ_eff o'clock, and on a day later when the
    // evening west of Greenwich has already reached midnight UT.
    CivilDate date{};
    double ut = 0; // hours, [0, 24)
    // The same instant as the model's date arithmetic reads it: the picked
    // month and year with the day decreased, which may make it day 0, and a
    // UT of 24 h and more for the evening west of Greenwich. JulianCentury and
    // the Moon's day number take day 0 as the last day of the month before
    // and add UT / 24 days, so the instant is exact without renormalising
    // through the model's own (century-rule-free) month lengths, and T stays
    // what it always was to the last bit.
    int modelYear = 0;
    int modelMonth = 0;
    int modelDay = 0;
    double modelUt = 0;
    double tzEff = 0; // hours; a fraction only on a zoned town's clock (5.5)
    bool dstApplies = false;
};

// The DST rule and the zone of the picked date, then UT = (hour - TZ_eff) +
// minute / 60 + second / 3600; a negative UT moves the printed date to the
// previous day, a UT of 24 h or more to the next one.
UniversalInstant ToUniversal(const Observer& where, const LocalDateTime& when);

// The opening the Sun and Moon reports share: the universal instant, the
// weekday of its date, its Julian centuries, and with the report on lines 1
// to 5 (the rule, the place, its coordinates in degrees, the date with its
// weekday, UT, DST and zone, then T).
struct ReportOpening {
    UniversalInstant instant;
    int weekday = 0; // of instant.date, 0 = Monday
    double T = 0;
};
ReportOpening OpenSunReport(const Observer& where, const LocalDateTime& when,
                            const ReportContext& report);
// The three lines that close the Sun and Moon reports: the azimuth (radians
// from the south) in degrees from the south and from the north, then the
// altitude. Nothing with the report off.
void ReportHorizontal(double azimuth, double altitude, const ReportContext& report);

struct SunPosition {
    UniversalInstant instant;
    double T = 0;        // Julian centuries of the instant
    double L = 0;        // true ecliptic longitude, [0, 2pi)
    double RA = 0;       // right ascension, (-pi, pi]
    double delta = 0;    // declination
    double theta0 = 0;   // Greenwich mean sidereal time, [0, 2pi)
    double theta = 0;    // local sidereal time, not reduced
    double tau = 0;      // hour angle, not reduced
    double altitude = 0; // radians, negative below the horizon
    double azimuth = 0;  // from the south, growing towards the west, [0, 2pi)
    int weekday = 0;     // of instant.date, 0 = Monday
};

// Computes the Sun's position for a local civil instant of a place; with the
// report on, writes its fourteen lines.
SunPosition SunPositionAt(const Observer& where, const LocalDateTime& when,
                          const ReportContext& report);

} // namespace duskwheel
