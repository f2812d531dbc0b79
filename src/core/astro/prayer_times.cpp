// The daily prayer-time computation, its verbose trace and the month batch.
// The arithmetic and its order are part of the result: the displayed minutes
// depend on them, so keep every expression as it stands. What several steps of
// a day share is computed once: the date's Julian day, the Sun at raw Zuhr
// (where the first iteration of every prayer starts) and the first hour angle
// of prayers with the same altitude (sunrise and sunset); sin and cos of the
// latitude and sin h0 of each fixed altitude once for all the days of a
// month. The prayers iterate side by side, so that the processor overlaps
// their independent library calls. The report is written afterwards from what
// each iteration kept: no text is built while it is off, and it cannot change
// a value.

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

// The prayers found by the hour angle: sunrise, sunset, the two twilights
// and Asr.
constexpr int kMaxRuns = 5;

// The Sun at the instants in `suns` (T filled in). Each step runs for every
// instant before the next step starts: the prayers do not depend on one
// another, and their library calls, side by side, overlap in the processor
// where one prayer's calls alone would each wait for the one before. The
// day's time is set by that latency far more than by the number of calls.
void SunAtCenturies(SunAt* suns, int n) {
    double longitude[kMaxRuns];
    for (int k = 0; k < n; ++k) {
        longitude[k] = SunTrueLongitude(suns[k].T);
    }
    for (int k = 0; k < n; ++k) {
        suns[k].delta = SunDeclination(suns[k].T, longitude[k]);
    }
    for (int k = 0; k < n; ++k) {
        suns[k].sinDelta = std::sin(suns[k].delta);
        suns[k].cosDelta = std::cos(suns[k].delta);
    }
}

// What one iteration of a prayer found, kept for the report. Left unset
// until the iteration runs: nothing reads the iterations a prayer did not
// reach, and the day need not clear them.
struct Iteration {
    double ut; // the instant the Sun was taken at, hours of UT
    double T;
    double h0;
    double cosTau;
    double tau;
    double time; // the clock time found (unset when the altitude is not reached)
};

// What a run takes from the convention, the same every day.
struct RunTarget {
    int prayer = 0;
    double r = 1;      // -1 before the transit, 1 after
    bool asr = false;  // the altitude follows the declination of each iteration
    double shadow = 0; // Asr's shadow length, in the object's heights
    double h0 = 0;     // the fixed altitude
    double sinH0 = 0;
    // An earlier run with the same fixed altitude (sunrise and sunset, equal
    // twilights): its first iteration is this one's too. -1 when none.
    int sharesFirst = -1;
};

// One prayer found by the hour angle (Meeus, equation 15.1), three times,
// each with the declination of the instant found the time before. Only the
// declination follows the prayer's instant: the equation of time stays the
// transit's.
struct HourAngleRun {
    const RunTarget* target = nullptr;
    double h0 = 0; // the altitude of the last iteration
    bool active = true;
    int iterations = 0; // that ran, the failing one included
    PrayerStatus status = PrayerStatus::Found;
    std::array<Iteration, 3> step;
};

// What every day at one place under one convention shares: a month computes
// it once.
struct DaySetup {
    double sinPhi = 0;
    double cosPhi = 0;
    std::array<RunTarget, kMaxRuns> runs{};
    int runCount = 0;
};

// What every evaluation of one day shares.
struct DayContext {
    const DaySetup* setup = nullptr;
    double dayBase = 0; // JulianDayBase of the date
    double tzEff = 0;
    double lambda = 0;
    double phi = 0;
    double sinPhi = 0;
    double cosPhi = 0;
    double noonT = 0; // T at 12:00 UT, where the transit's estimate starts
    double zuhr = 0;
    SunAt atZuhr; // every prayer's first iteration evaluates raw Zuhr
    std::array<HourAngleRun, kMaxRuns> runs;
    int runCount = 0;
};

// The transit: an estimate from 12:00 UT, then the same formula at that
// estimate (Meeus, chapter 15, without the interpolation). Returns raw Zuhr.
double Transit(DayContext& d, DayTimes& out) {
    double T = JulianCenturyAt(d.dayBase, 12.0);
    d.noonT = T;
    double RA = SunRightAscension(T, SunTrueLongitude(T));
    double theta0 = SiderealTime(T);

    // Theta0 - 12 h stands for the sidereal time at 0 h UT.
    double e = RadiansToHours(RA - (theta0 - HoursToRadians(12)) - d.lambda);
    if (e < 0) {
        e = e + 24;
    }
    // The second evaluation is at the transit of the computation date itself.
    T = JulianCenturyAt(d.dayBase, e);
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

// The prayers found by the hour angle, in the order the report follows, with
// the sine of each fixed altitude, and the sine and cosine of the latitude.
DaySetup SetUp(const DayPlace& place, const DuskwheelConfigStruct& c) {
    DaySetup setup;
    setup.sinPhi = std::sin(place.latitude);
    setup.cosPhi = std::cos(place.latitude);
    auto add = [&setup](int prayer, double r, double h0, bool asr) {
        RunTarget& run = setup.runs[static_cast<std::size_t>(setup.runCount++)];
        run.prayer = prayer;
        run.r = r;
        run.asr = asr;
        run.h0 = h0;
    };
    add(Chourouk, -1, -c.Sunrise_setAngle * kDegToRad, false);
    add(Maghrib, 1, -c.Sunrise_setAngle * kDegToRad, false);
    add(Fajr, -1, -c.FajrTwilightAngle * kDegToRad, false);
    if (!c.Isha_is_Maghrib) {
        add(Isha, 1, -c.IshaTwilightAngle * kDegToRad, false);
    }
    add(Asr, 1, 0, true);
    setup.runs[static_cast<std::size_t>(setup.runCount - 1)].shadow = c.AsrShafi ? 1 : 2;
    for (int k = 0; k < setup.runCount; ++k) {
        RunTarget& run = setup.runs[static_cast<std::size_t>(k)];
        if (run.asr) {
            continue;
        }
        for (int j = 0; j < k && run.sharesFirst < 0; ++j) {
            const RunTarget& other = setup.runs[static_cast<std::size_t>(j)];
            if (!other.asr && other.h0 == run.h0) {
                run.sharesFirst = j;
            }
        }
        run.sinH0 = run.sharesFirst >= 0
                        ? setup.runs[static_cast<std::size_t>(run.sharesFirst)].sinH0
                        : std::sin(run.h0);
    }
    return setup;
}

// One iteration of one run with the Sun at its instant. A run whose altitude
// the Sun does not reach stops there.
void Iterate(DayContext& d, HourAngleRun& run, int iter, double ut, const SunAt& sun,
             const HourAngleRun* sameFirst, DayTimes& out) {
    const RunTarget& target = *run.target;
    const auto p = static_cast<std::size_t>(target.prayer);
    Iteration& it = run.step[static_cast<std::size_t>(iter - 1)];
    run.iterations = iter;
    it.ut = ut;
    it.T = sun.T;
    out.lastT[p] = sun.T;
    if (target.asr) {
        run.h0 = std::atan(1 / (std::tan(std::fabs(d.phi - sun.delta)) + target.shadow));
    }
    it.h0 = run.h0;
    out.altitude[p] = run.h0;
    // A run with the same fixed altitude already found the first hour angle.
    if (sameFirst != nullptr) {
        it.cosTau = sameFirst->step[0].cosTau;
    } else {
        const double sinH0 = target.asr ? std::sin(run.h0) : target.sinH0;
        it.cosTau = (sinH0 - sun.sinDelta * d.sinPhi) / d.cosPhi / sun.cosDelta;
    }
    if (it.cosTau > 1) {
        run.status = PrayerStatus::AlwaysBelow;
        run.active = false;
        return;
    }
    if (it.cosTau < -1) {
        run.status = PrayerStatus::AlwaysAbove;
        run.active = false;
        return;
    }
    double tau = 0;
    if (sameFirst != nullptr) {
        tau = sameFirst->step[0].tau;
    } else {
        tau = std::acos(it.cosTau);
        if (iter == 1) {
            tau = tau / 1.002738;
        }
    }
    it.tau = tau;
    out.hourAngle[p] = tau;
    it.time = target.r * RadiansToHours(tau) + d.zuhr;
    out.raw[p] = it.time;
}

// Every run, iteration by iteration: the first from the Sun at raw Zuhr, the
// next two from the Sun at the instants the one before found, taken for all
// runs together.
void RunAll(DayContext& d, DayTimes& out) {
    const double ut1 = d.zuhr - d.tzEff;
    d.runCount = d.setup->runCount;
    for (int k = 0; k < d.runCount; ++k) {
        HourAngleRun& run = d.runs[static_cast<std::size_t>(k)];
        run.target = &d.setup->runs[static_cast<std::size_t>(k)];
        run.h0 = run.target->h0;
        const int shares = run.target->sharesFirst;
        const HourAngleRun* sameFirst =
            shares >= 0 ? &d.runs[static_cast<std::size_t>(shares)] : nullptr;
        Iterate(d, run, 1, ut1, d.atZuhr, sameFirst, out);
    }
    for (int iter = 2; iter <= 3; ++iter) {
        SunAt suns[kMaxRuns];
        double ut[kMaxRuns];
        int index[kMaxRuns];
        int n = 0;
        for (int k = 0; k < d.runCount; ++k) {
            const HourAngleRun& run = d.runs[static_cast<std::size_t>(k)];
            if (run.active) {
                index[n] = k;
                ut[n] = run.step[static_cast<std::size_t>(iter - 2)].time - d.tzEff;
                suns[n].T = JulianCenturyAt(d.dayBase, ut[n]);
                ++n;
            }
        }
        SunAtCenturies(suns, n);
        for (int i = 0; i < n; ++i) {
            Iterate(d, d.runs[static_cast<std::size_t>(index[i])], iter, ut[i], suns[i], nullptr,
                    out);
        }
    }
}

// Isha after Maghrib, then the convention's offsets and rules.
void RawAndFinal(const DayContext& d, const DuskwheelConfigStruct& c, DayTimes& out) {
    out.raw[Zuhr] = d.zuhr;
    out.status[Zuhr] = PrayerStatus::Found;
    for (int k = 0; k < d.runCount; ++k) {
        const HourAngleRun& run = d.runs[static_cast<std::size_t>(k)];
        out.status[static_cast<std::size_t>(run.target->prayer)] = run.status;
    }
    if (c.Isha_is_Maghrib) {
        out.raw[Isha] = out.raw[Maghrib] + c.Isha_is_Maghrib_plus / 60.0;
        out.status[Isha] = out.status[Maghrib];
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

// One prayer's iterations as the report tells them.
void ReportRun(const HourAngleRun& run, const ReportContext& report) {
    report.Line(" 1st iter " + FormatHoursDms(run.step[0].ut));
    for (int iter = 1; iter <= run.iterations; ++iter) {
        const Iteration& it = run.step[static_cast<std::size_t>(iter - 1)];
        if (iter == 2) {
            report.Line("** corrected values ** :");
            report.Line(" 2nd iter \xE0 " + FormatHoursDms(it.ut));
        } else if (iter == 3) {
            report.Line("3rd iter \xE0 " + FormatHoursDms(it.ut));
        }
        report.Line(" T=" + N(it.T) + " JC \xE0 " + FormatHoursDms(it.ut));
        if (run.target->asr && iter == 3) {
            report.Line("h=" + N(it.h0 * kRadToDeg) + "\xB0  ie altitude " + FormatDegrees(it.h0));
        }
        report.Line(" costau=" + N(it.cosTau));
        if (iter == run.iterations && run.status != PrayerStatus::Found) {
            report.Line(run.status == PrayerStatus::AlwaysBelow ? kAlwaysBelow : kAlwaysAbove);
            return;
        }
        report.Line(HourLine(" SalatHour=", it.time));
    }
}

// The run of a prayer found by the hour angle (Asr is always the last run).
const HourAngleRun& RunOf(const DayContext& d, int prayer) {
    const auto last = d.runs.begin() + (d.runCount - 1);
    return *std::find_if(d.runs.begin(), last, [prayer](const HourAngleRun& run) {
        return run.target->prayer == prayer;
    });
}

void ReportHeader(const DayPlace& place, const DayTimes& day, const ReportContext& report) {
    report.Line(std::string(61, '_'));
    report.Line("Lieu : " + report.country + ", " + report.town);
    report.Line("latitude=" + FormatDegrees(place.latitude) +
                "   longitude=" + FormatDegrees(place.longitude));
    report.Line(day.dstApplies ? "DST Applies" : "DST does not apply");
    report.Line("Convention " + std::to_string(place.convention));
    report.Line("____ Mawakit Salat _____");
    report.Line(" at Date=" + DateText(day.date) + "   TZ=" + FormatZoneHours(day.tzEff));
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
                "  TZ (include DST)=" + FormatZoneHours(day.tzEff));
    for (std::size_t i = 0; i < kPrayerCount; ++i) {
        report.Line(kLabels[i] + FormatHoursMinutes(day.final[i]));
    }
    report.Line(std::string(37, '_'));
}

// Each time read on the clock in force at its own instant: a time after the
// day's switch of clock is on the new offset, as a clock on the wall shows it.
// A fixed Zuhr is a clock time already.
void OnTheClockOfEachInstant(ZoneHandle zone, const DuskwheelConfigStruct& c, DayTimes& out) {
    const std::int64_t midnightUtc =
        DayStartUnixSeconds(out.date.year, out.date.month, out.date.day);
    auto shift = [&](double& t) {
        if (!std::isfinite(t) || std::fabs(t) > 1e5) {
            return;
        }
        const double ut = t - out.tzEff;
        const auto at = midnightUtc + static_cast<std::int64_t>(std::floor(ut * 3600));
        t = ut + UtcOffsetMinutesAt(zone, at) / 60.0;
    };
    for (std::size_t i = 0; i < kPrayerCount; ++i) {
        shift(out.raw[i]);
        if (!(i == Zuhr && c.ZuhrFixe)) {
            shift(out.final[i]);
        }
    }
}

// The day at a place under a convention whose shared part is `setup`.
DayTimes Day(const DayPlace& place, const DuskwheelConfigStruct& convention, const DaySetup& setup,
             CivilDate date, const ReportContext& report) {
    DayTimes out;
    out.date = date;
    if (place.zone == nullptr) {
        out.tzEff = ZoneHoursOnDate(date.year, date.month, date.day, place.timeZone, place.dst);
        out.dstApplies = out.tzEff != place.timeZone;
    } else {
        // The computation runs on the clock of the day's noon; the times are
        // moved to the clock of their own instant afterwards.
        const int noon = UtcOffsetMinutesAtLocalNoon(place.zone, date.year, date.month, date.day);
        out.tzEff = noon / 60.0;
        out.dstApplies =
            IsDaylightSavingAt(place.zone, DayStartUnixSeconds(date.year, date.month, date.day) +
                                               12 * 3600 - std::int64_t{noon} * 60);
    }
    out.weekday = WeekdayOfDate(date.year, date.month, date.day);

    DayContext d;
    d.setup = &setup;
    d.dayBase = JulianDayBase(date.day, date.month, date.year);
    d.tzEff = out.tzEff;
    d.lambda = place.longitude;
    d.phi = place.latitude;
    d.sinPhi = setup.sinPhi;
    d.cosPhi = setup.cosPhi;

    d.zuhr = Transit(d, out);
    d.atZuhr = SunAtCentury(JulianCenturyAt(d.dayBase, d.zuhr - d.tzEff));
    RunAll(d, out);
    RawAndFinal(d, convention, out);
    if (place.zone != nullptr) {
        OnTheClockOfEachInstant(place.zone, convention, out);
    }

    // The report tells the computation afterwards, from what it kept.
    if (report.On()) {
        ReportHeader(place, out, report);
        report.Line("T=" + N(d.noonT) + " JC \xE0 12h GMT");
        report.Line("T=" + N(out.transitT) + " JC \xE0 " +
                    FormatHoursDms(out.transitFirstEstimate));
        report.Line(HourLine("Passage au m\xE9ridien (Zuhr)=", d.zuhr));
        report.Line("");
        report.Line("Sunrise / Sunset at -" + N(convention.Sunrise_setAngle));
        ReportRun(RunOf(d, Chourouk), report);
        report.Line(HourLine("Chourouk (Sunrise) at ", out.raw[Chourouk]));
        report.Line("");
        ReportRun(RunOf(d, Maghrib), report);
        report.Line(HourLine("Maghrib (Sunset) at ", out.raw[Maghrib]));
        report.Line("");
        ReportRun(RunOf(d, Fajr), report);
        report.Line(HourLine("Fajr (Twilight)=", out.raw[Fajr]));
        report.Line("");
        if (convention.Isha_is_Maghrib) {
            report.Line(HourLine("Isha (Maghrib_plus)=", out.raw[Isha]));
        } else {
            ReportRun(RunOf(d, Isha), report);
            report.Line(HourLine("Isha (Twilight)=", out.raw[Isha]));
        }
        report.Line("");
        ReportRun(RunOf(d, Asr), report);
        report.Line(std::string("Asr (") + (convention.AsrShafi ? "Shafi" : "Hanafi") +
                    ")=" + N(out.raw[Asr]) + "h ie : " + FormatHoursDms(out.raw[Asr]));
        report.Line("");
        ReportSummaries(place, convention, out, report);
    }
    return out;
}

} // namespace

DayTimes ComputeDayTimes(const DayPlace& place, const DuskwheelConfigStruct& convention,
                         CivilDate date, const ReportContext& report) {
    return Day(place, convention, SetUp(place, convention), date, report);
}

int ComputeMonthTimes(const DayPlace& place, const DuskwheelConfigStruct& convention, int year,
                      int month, std::span<MonthRow> table, std::span<std::int32_t> weekdays) {
    const int n = std::min({DaysInMonth(month, year), static_cast<int>(table.size()),
                            static_cast<int>(weekdays.size())});
    const ReportContext quiet;
    const DaySetup setup = SetUp(place, convention);
    for (int day = 1; day <= n; ++day) {
        const DayTimes t = Day(place, convention, setup, {year, month, day}, quiet);
        table[static_cast<std::size_t>(day - 1)] = t.final;
        weekdays[static_cast<std::size_t>(day - 1)] = t.weekday;
    }
    return n;
}

} // namespace duskwheel
