/*
 * Turns a local civil instant of a place into universal time and then into the Sun's horizontal
 * position, and can also write a French report of every step. ToUniversal reads the clock offset
 * from a database zone when the town has one, and otherwise from the town's whole-hour zone and
 * DST rule. It fills two versions of the instant: a printed date and UT, and a model date and UT.
 * OpenSunReport builds on it to get the weekday and Julian centuries and to print the shared
 * opening lines. SunPositionAt runs the solar model from T through to the hour angle and ends with
 * ReportHorizontal. The computed values are the same whether or not report.On() holds.
 */
#include "astro/sun_position.h"
#include "astro/civil_calendar.h"
#include "astro/dst_rules.h"
#include "astro/formatters.h"
#include "astro/solar_model.h"

#include <string>

namespace duskwheel {

namespace {

std::string Num(double x) {
    return FormatReal(x);
}
// Converts radians to degrees before formatting, so every angle in the report prints in degrees.
std::string Deg(double radians) {
    return FormatReal(radians * kRadToDeg);
}

} // namespace

UniversalInstant ToUniversal(const Observer& where, const LocalDateTime& when) {
    UniversalInstant u;
    // The whole-hour clock subtracts whole hours, so its UT stays what it
    // always was to the last bit; a zone's clock may be off by minutes.
    int wholeZone = 0;
    double zoneMinutes = 0;
    // A database zone takes precedence over the town's whole-hour fields, and its offset is read
    // at the local clock time.
    if (where.zone != nullptr) {
        const int offset = UtcOffsetMinutesAtLocalTime(where.zone, when.year, when.month, when.day,
                                                       when.hour, when.minute, when.second);
        u.tzEff = offset / 60.0;
        // DST is tested at the universal instant: the day's UTC start plus the clock, minus the
        // offset. The summer flag therefore belongs to the same moment the offset came from.
        u.dstApplies = IsDaylightSavingAt(
            where.zone, DayStartUnixSeconds(when.year, when.month, when.day) +
                            std::int64_t{when.hour} * 3600 + std::int64_t{when.minute} * 60 +
                            when.second - std::int64_t{offset} * 60);
        // Integer division truncates toward zero, so the leftover minutes keep the offset's sign:
        // 330 splits into 5 h and 30 min, and -210 into -3 h and -30 min.
        zoneMinutes = offset - 60.0 * (offset / 60);
        wholeZone = offset / 60;
    } else {
        // Without a zone, the offset is the town's whole hours with the DST rule applied for the
        // date. DST counts as in force whenever that value differs from the standard zone.
        wholeZone = ZoneOnDate(when.year, when.month, when.day, where.timeZone, where.dst);
        u.tzEff = wholeZone;
        u.dstApplies = wholeZone != where.timeZone;
    }
    const auto hoursFrom = [&when, zoneMinutes](int wholeHours) {
        const double clock =
            static_cast<double>(wholeHours) + when.minute / 60.0 + when.second / 3600.0;
        // Example: offset 330 at 10:15 passes 10 - 5 = 5, so the clock is 5.25 and subtracting 0.5
        // gives 4.75 h UT. When zoneMinutes is zero nothing is subtracted, so whole-hour zones
        // keep the exact sum.
        return zoneMinutes == 0 ? clock : clock - zoneMinutes / 60.0;
    };
    u.ut = hoursFrom(when.hour - wholeZone);
    u.modelYear = when.year;
    u.modelMonth = when.month;
    u.modelDay = when.day;
    u.date = {when.year, when.month, when.day};
    // Example: zone +2 at 01:30 gives -0.5, so UT becomes 23.5 on the previous date. The model
    // reads day - 1 (day 0 on the 1st) with the same 23.5.
    if (u.ut < 0) {
        u.ut = u.ut + 24;
        u.modelDay = when.day - 1;
        u.date = PreviousDay(when.year, when.month, when.day);
    }
    // This is copied before the next-day step, so an evening west of Greenwich keeps a model UT of
    // 24 h or more. For example, zone -5 at 21:00 gives 26, which prints as 2 h on the next date.
    u.modelUt = u.ut;
    // The model keeps reading the local day with UT / 24 days added; only
    // the printed clock and date turn over at midnight UT.
    if (u.ut >= 24) {
        // From the whole hours, so the clock printed is the one that the same
        // instant picked on the universal day itself gives.
        u.ut = hoursFrom(when.hour - wholeZone - 24);
        u.date = NextDay(when.year, when.month, when.day);
    }
    return u;
}

ReportOpening OpenSunReport(const Observer& where, const LocalDateTime& when,
                            const ReportContext& report) {
    ReportOpening o;
    o.instant = ToUniversal(where, when);
    const UniversalInstant& instant = o.instant;
    const CivilDate& d = instant.date;
    // The weekday follows the printed universal date, not the local one.
    o.weekday = WeekdayOfDate(d.year, d.month, d.day);
    // The Julian centuries read the model's day, which may be day 0, and its UT.
    o.T = JulianCentury(instant.modelDay, instant.modelMonth, instant.modelYear, instant.modelUt);
    // Weekday and T are already set here, so a caller gets the same values with the report off.
    if (!report.On()) {
        return o;
    }
    const std::string& dayName = NameAt(report.dayNames, o.weekday);
    report.Line(std::string(61, '_'));
    report.Line("__ Lieu : " + report.country + ", " + report.town + " latitude=" +
                FormatDegrees(where.latitude) + "   longitude=" + FormatDegrees(where.longitude) +
                " Convention " + std::to_string(where.convention));
    report.Line("latitude=" + Deg(where.latitude) + "\xB0  longitude=" + Deg(where.longitude) +
                "\xB0");
    report.Line("__ Date : " + dayName + " " + std::to_string(d.day) + "/" +
                std::to_string(d.month) + "/" + std::to_string(d.year) + " \xE0 " +
                Num(instant.ut) + " h UT    " +
                (instant.dstApplies ? "*DST Applies*" : "*DST does not apply*") +
                "  TZ (include DST)=" + FormatZoneHours(instant.tzEff));
    report.Line("T=" + Num(o.T) + " JC");
    return o;
}

void ReportHorizontal(double azimuth, double altitude, const ReportContext& report) {
    if (!report.On()) {
        return;
    }
    report.Line("az=" + Deg(azimuth) + "\xB0 (orgine Sud) ie : azimut" + FormatDegrees(azimuth));
    // The north-based figure is the south-based degrees minus 180, so an azimuth in [0, 2pi)
    // prints in [-180, 180).
    report.Line("------az=" + Num(azimuth * kRadToDeg - 180) +
                "\xB0 (orgine Nord) ie -180 : azimut" + FormatDegrees(azimuth - kPi));
    report.Line("h=" + Deg(altitude) + "\xB0  ie altitude " + FormatDegrees(altitude));
}

SunPosition SunPositionAt(const Observer& where, const LocalDateTime& when,
                          const ReportContext& report) {
    SunPosition p;
    const ReportOpening opening = OpenSunReport(where, when, report);
    p.instant = opening.instant;
    p.weekday = opening.weekday;
    p.T = opening.T;
    // The model steps run in order: T gives the true longitude, and T with L gives RA and
    // declination through out parameters. Sidereal time depends on T alone.
    p.L = SunTrueLongitude(p.T);
    if (report.On()) {
        report.Line("Soleil Longitude L=" + Deg(p.L) + "\xB0  ie " + FormatHourAngle(p.L));
    }
    SunEquatorial(p.T, p.L, p.RA, p.delta);
    p.theta0 = SiderealTime(p.T);
    // Local sidereal time is Greenwich sidereal time plus the longitude, and the hour angle is
    // that minus RA. Neither is reduced to one turn before HorizontalCoordinates reads it.
    p.theta = p.theta0 + where.longitude;
    p.tau = p.theta - p.RA;
    HorizontalCoordinates(where.latitude, p.tau, p.delta, p.altitude, p.azimuth);
    if (report.On()) {
        report.Line("theta0=" + Deg(p.theta0) + "\xB0  ie " + FormatHourAngle(p.theta0));
        report.Line("theta=" + Deg(p.theta) + "\xB0  ie heure sid\xE9rale " +
                    FormatHourAngle(p.theta));
        report.Line("RA=" + Deg(p.RA) + "\xB0  ie " + FormatHourAngle(p.RA));
        report.Line("delta=" + Deg(p.delta) + "\xB0  ie DE " + FormatDegrees(p.delta));
        report.Line("tau=" + Deg(p.tau) + "\xB0  ie angle horaire " + FormatHourAngle(p.tau));
    }
    // This call checks report.On() itself, so it runs unconditionally.
    ReportHorizontal(p.azimuth, p.altitude, report);
    return p;
}

} // namespace duskwheel
