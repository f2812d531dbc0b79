// The daily prayer-time computation, its verbose trace and the month batch.
// The arithmetic and its order are part of the result: the displayed minutes
// depend on them, so keep every expression as it stands. What several steps of
// a day share is computed once: the date's Julian day, sin and cos of the
// latitude, sin h0 of a fixed altitude, the Sun at raw Zuhr (where the first
// iteration of every prayer starts) and the first hour angle of prayers with
// the same altitude (sunrise and sunset). No text is built while the report
// is off.

#include "astro/prayer_times.h"
#include "astro/civil_calendar.h"
#include "astro/dst_rules.h"
#include "astro/formatters.h"
#include "astro/solar_model.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace duskwheel {

namespace {

constexpr double kInvSixty = 0.016666666666666666; // 1/60

const char* const kAlwaysBelow =
    "ERROR : then the Sun is always below our altitude limit. One example is midwinter in the "
    "arctics, when the Sun never gets above the horizon..";
const char* const kAlwaysAbove =
    "ERROR : then the Sun is always above our altitude limit. If we were computing rise/set "
    "times, the Sun is then aboute the horizon continuously; we have Midnight Sun.";

std::string N(double x) {
    return FormatReal(x);
}

// The zone as the report prints it: whole hours as an integer.
std::string ZoneText(double hours) {
    if (hours == std::trunc(hours) && std::fabs(hours) < 1e15) {
        return std::to_string(static_cast<long long>(hours));
    }
    return FormatReal(hours);
}

std::string HourLine(const char* label, double t) {
    return std::string(label) + N(t) + "h ie : " + FormatHoursDms(t);
}

std::string DateText(CivilDate d) {
    return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year);
}

// The Sun at one instant, as the hour-angle formula reads it.
struct SunAt {
    double T = 0;
    double delta = 0;
    double sinDelta = 0;
    double cosDelta = 0;
};

SunAt SunAtCentury(double T) {
    SunAt s;
    s.T = T;
    s.delta = SunDeclination(T, SunTrueLongitude(T));
    s.sinDelta = std::sin(s.delta);
    s.cosDelta = std::cos(s.delta);
    return s;
}

// What every evaluation of one day shares.
struct DayContext {
    double dayBase = 0; // JulianDayBase of the date
    double tzEff = 0;
    double lambda = 0;
    double phi = 0;
    double sinPhi = 0;
    double cosPhi = 0;
    const ReportContext* report = nullptr;
    SunAt atZuhr; // every prayer's first iteration evaluates raw Zuhr
    // The last first iteration: the same altitude gives the same hour angle.
    bool firstKnown = false;
    double firstH0 = 0;
    double firstSinH0 = 0;
    double firstCosTau = 0;
    double firstTau = 0;
};

// The transit: an estimate from 12:00 UT, then the same formula at that
// estimate (Meeus, chapter 15, without the interpolation). Returns raw Zuhr.
double Transit(const DayContext& d, DayTimes& out) {
    const bool verbose = d.report->On();
    double T = JulianCenturyAt(d.dayBase, 12.0);
    if (verbose) {
        d.report->Line("T=" + N(T) + " JC \xE0 12h GMT");
    }
    double RA = SunRightAscension(T, SunTrueLongitude(T));
    double theta0 = SiderealTime(T);

    // Theta0 - 12 h stands for the sidereal time at 0 h UT.
    double e = RadiansToHours(RA - (theta0 - HoursToRadians(12)) - d.lambda);
    if (e < 0) {
        e = e + 24;
    }
    // The second evaluation is at the transit of the computation date itself.
    T = JulianCenturyAt(d.dayBase, e);
    if (verbose) {
        d.report->Line("T=" + N(T) + " JC \xE0 " + FormatHoursDms(e));
    }
    RA = SunRightAscension(T, SunTrueLongitude(T));
    theta0 = SiderealTime(T);

    out.transitFirstEstimate = e;
    out.transitT = T;
    out.transitRA = RA;
    out.transitTheta0 = theta0;

    const double m = RadiansToHours(RA - (theta0 - HoursToRadians(e)) - d.lambda);
    double zuhr = m + d.tzEff;
    if (zuhr < 0) {
        zuhr += 24;
    }
    return zuhr;
}

// The clock time at which the Sun reaches the prayer's altitude, measured
// from the transit by the hour angle (Meeus, equation 15.1), three times,
// each with the declination of the instant found the time before. Only the
// declination follows the prayer's instant: the equation of time stays the
// transit's.
PrayerStatus PrayerHour(DayContext& d, const DuskwheelConfigStruct& c, int prayer, double zuhr,
                        DayTimes& out) {
    const bool verbose = d.report->On();
    const auto p = static_cast<std::size_t>(prayer);
    double& time = out.raw[p];
    time = 0;
    double h0 = 0;
    double r = 1;
    switch (prayer) {
    case Fajr:
        h0 = -c.FajrTwilightAngle * kDegToRad;
        r = -1;
        break;
    case Chourouk:
        h0 = -c.Sunrise_setAngle * kDegToRad;
        r = -1;
        break;
    case Maghrib:
        h0 = -c.Sunrise_setAngle * kDegToRad;
        break;
    case Isha:
        h0 = -c.IshaTwilightAngle * kDegToRad;
        break;
    default: // Asr: the altitude follows the declination of each iteration
        break;
    }
    const bool asr = prayer == Asr;
    const double shadow = c.AsrShafi ? 1 : 2;
    const bool sameH0 = d.firstKnown && d.firstH0 == h0;
    double sinH0 = asr ? 0.0 : sameH0 ? d.firstSinH0 : std::sin(h0);

    double ut = zuhr - d.tzEff;
    if (verbose) {
        d.report->Line(" 1st iter " + FormatHoursDms(ut));
    }
    for (int iter = 1; iter <= 3; ++iter) {
        if (iter > 1) {
            ut = time - d.tzEff;
        }
        const SunAt sun = iter == 1 ? d.atZuhr : SunAtCentury(JulianCenturyAt(d.dayBase, ut));
        const double T = sun.T;
        out.lastT[p] = T;
        if (verbose) {
            if (iter == 2) {
                d.report->Line("** corrected values ** :");
                d.report->Line(" 2nd iter \xE0 " + FormatHoursDms(ut));
            } else if (iter == 3) {
                d.report->Line("3rd iter \xE0 " + FormatHoursDms(ut));
            }
            d.report->Line(" T=" + N(T) + " JC \xE0 " + FormatHoursDms(ut));
        }
        if (asr) {
            h0 = std::atan(1 / (std::tan(std::fabs(d.phi - sun.delta)) + shadow));
            sinH0 = std::sin(h0);
            if (verbose && iter == 3) {
                d.report->Line("h=" + N(h0 * kRadToDeg) + "\xB0  ie altitude " + FormatDegrees(h0));
            }
        }
        out.altitude[p] = h0;
        const bool reuse = iter == 1 && sameH0 && !asr;
        const double cosTau =
            reuse ? d.firstCosTau : (sinH0 - sun.sinDelta * d.sinPhi) / d.cosPhi / sun.cosDelta;
        if (verbose) {
            d.report->Line(" costau=" + N(cosTau));
        }
        if (cosTau > 1) {
            if (verbose) {
                d.report->Line(kAlwaysBelow);
            }
            return PrayerStatus::AlwaysBelow;
        }
        if (cosTau < -1) {
            if (verbose) {
                d.report->Line(kAlwaysAbove);
            }
            return PrayerStatus::AlwaysAbove;
        }
        double tau = 0;
        if (reuse) {
            tau = d.firstTau;
        } else {
            tau = std::acos(cosTau);
            if (iter == 1) {
                tau = tau / 1.002738;
                d.firstKnown = true;
                d.firstH0 = h0;
                d.firstSinH0 = sinH0;
                d.firstCosTau = cosTau;
                d.firstTau = tau;
            }
        }
        out.hourAngle[p] = tau;
        time = r * RadiansToHours(tau) + zuhr;
        if (verbose) {
            d.report->Line(HourLine(" SalatHour=", time));
        }
    }
    return PrayerStatus::Found;
}

// The prayers after the transit in a fixed order (the report follows it),
// then the convention's offsets and rules.
void RawAndFinal(DayContext& d, const DuskwheelConfigStruct& c, double zuhr, DayTimes& out) {
    const ReportContext& report = *d.report;
    const bool verbose = report.On();
    out.raw[Zuhr] = zuhr;
    out.status[Zuhr] = PrayerStatus::Found;
    d.atZuhr = SunAtCentury(JulianCenturyAt(d.dayBase, zuhr - d.tzEff));

    out.status[Chourouk] = PrayerHour(d, c, Chourouk, zuhr, out);
    if (verbose) {
        report.Line(HourLine("Chourouk (Sunrise) at ", out.raw[Chourouk]));
        report.Line("");
    }
    out.status[Maghrib] = PrayerHour(d, c, Maghrib, zuhr, out);
    if (verbose) {
        report.Line(HourLine("Maghrib (Sunset) at ", out.raw[Maghrib]));
        report.Line("");
    }
    out.status[Fajr] = PrayerHour(d, c, Fajr, zuhr, out);
    if (verbose) {
        report.Line(HourLine("Fajr (Twilight)=", out.raw[Fajr]));
        report.Line("");
    }
    if (c.Isha_is_Maghrib) {
        out.raw[Isha] = out.raw[Maghrib] + c.Isha_is_Maghrib_plus / 60.0;
        out.status[Isha] = out.status[Maghrib];
        if (verbose) {
            report.Line(HourLine("Isha (Maghrib_plus)=", out.raw[Isha]));
        }
    } else {
        out.status[Isha] = PrayerHour(d, c, Isha, zuhr, out);
        if (verbose) {
            report.Line(HourLine("Isha (Twilight)=", out.raw[Isha]));
        }
    }
    if (verbose) {
        report.Line("");
    }
    out.status[Asr] = PrayerHour(d, c, Asr, zuhr, out);
    if (verbose) {
        report.Line(std::string("Asr (") + (c.AsrShafi ? "Shafi" : "Hanafi") +
                    ")=" + N(out.raw[Asr]) + "h ie : " + FormatHoursDms(out.raw[Asr]));
        report.Line("");
    }

    for (int i : {Fajr, Chourouk, Asr, Maghrib, Isha}) {
        out.final[i] = out.raw[i] + c.time2add4salat[i] * kInvSixty;
    }
    if (c.ZuhrFixe) {
        out.final[Zuhr] = c.ZuhrFixeHour;
    } else {
        out.final[Zuhr] = out.raw[Zuhr] + c.time2add4salat[Zuhr] * kInvSixty;
    }
}

void ReportHeader(const DayPlace& place, const DayTimes& day, const ReportContext& report) {
    report.Line(std::string(61, '_'));
    report.Line("Lieu : " + report.country + ", " + report.town);
    report.Line("latitude=" + FormatDegrees(place.latitude) +
                "   longitude=" + FormatDegrees(place.longitude));
    report.Line(day.dstApplies ? "DST Applies" : "DST does not apply");
    report.Line("Convention " + std::to_string(place.convention));
    report.Line("____ Mawakit Salat _____");
    report.Line(" at Date=" + DateText(day.date) + "   TZ=" + ZoneText(day.tzEff));
}

void ReportSummaries(const DayPlace& place, const DuskwheelConfigStruct& c, const DayTimes& day,
                     const ReportContext& report) {
    static const char* const kLabels[kPrayerCount] = {
        "Fajr    =", "Chourouk=", "Zuhr    =", "Asr     =", "Maghrib =", "Isha    ="};
    report.Line("_______ Mawakit Salat Exactes _______");
    for (std::size_t i = 0; i < kPrayerCount; ++i) {
        if (i == Zuhr && c.ZuhrFixe) {
            report.Line("Zuhr Fixed =" + FormatHoursDms(day.final[Zuhr]));
            continue;
        }
        const double offset = c.time2add4salat[i];
        report.Line(kLabels[i] + FormatHoursDms(day.raw[i]) + (offset >= 0 ? " +" : " ") +
                    N(offset) + "mn  " + FormatHoursDms(day.final[i]));
    }
    report.Line("_______ Mawakit Salat arrondi _______");
    report.Line("__ Lieu : " + report.country + ", " + report.town + " latitude=" +
                FormatDegrees(place.latitude) + "   longitude=" + FormatDegrees(place.longitude) +
                " Convention " + std::to_string(place.convention));
    report.Line("__ Date : " + NameAt(report.dayNames, day.weekday) + " " + DateText(day.date) +
                "   " + (day.dstApplies ? "*DST Applies*" : "*DST does not apply*") +
                "  TZ (include DST)=" + ZoneText(day.tzEff));
    for (std::size_t i = 0; i < kPrayerCount; ++i) {
        report.Line(kLabels[i] + FormatHoursMinutes(day.final[i]));
    }
    report.Line(std::string(37, '_'));
}

} // namespace

DayTimes ComputeDayTimes(const DayPlace& place, const DuskwheelConfigStruct& convention,
                         CivilDate date, const ReportContext& report) {
    DayTimes out;
    out.date = date;
    out.tzEff = ZoneHoursOnDate(date.year, date.month, date.day, place.timeZone, place.dst);
    out.dstApplies = out.tzEff != place.timeZone;
    out.weekday = WeekdayOfDate(date.year, date.month, date.day);

    DayContext d;
    d.dayBase = JulianDayBase(date.day, date.month, date.year);
    d.tzEff = out.tzEff;
    d.lambda = place.longitude;
    d.phi = place.latitude;
    d.sinPhi = std::sin(place.latitude);
    d.cosPhi = std::cos(place.latitude);
    d.report = &report;

    if (report.On()) {
        ReportHeader(place, out, report);
    }
    const double zuhr = Transit(d, out);
    if (report.On()) {
        report.Line(HourLine("Passage au m\xE9ridien (Zuhr)=", zuhr));
        report.Line("");
        report.Line("Sunrise / Sunset at -" + N(convention.Sunrise_setAngle));
    }
    RawAndFinal(d, convention, zuhr, out);
    if (report.On()) {
        ReportSummaries(place, convention, out, report);
    }
    return out;
}

int ComputeMonthTimes(const DayPlace& place, const DuskwheelConfigStruct& convention, int year,
                      int month, std::span<MonthRow> table, std::span<std::int32_t> weekdays) {
    const int n = std::min({DaysInMonth(month, year), static_cast<int>(table.size()),
                            static_cast<int>(weekdays.size())});
    const ReportContext quiet;
    for (int day = 1; day <= n; ++day) {
        const DayTimes t = ComputeDayTimes(place, convention, {year, month, day}, quiet);
        table[static_cast<std::size_t>(day - 1)] = t.final;
        weekdays[static_cast<std::size_t>(day - 1)] = t.weekday;
    }
    return n;
}

} // namespace duskwheel
