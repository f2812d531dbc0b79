// The day engine shares work between the prayers of a day and evaluates them
// side by side; none of that may move a single bit of a result. These tests
// hold it to a plain transcription of the method (one prayer after the other,
// every Sun position computed afresh) over places, dates and conventions that
// reach every branch: polar days and nights, Isha after Maghrib, a fixed
// Zuhr, equal twilight angles, zones far from Greenwich and with fractions.

#include "astro/civil_calendar.h"
#include "astro/dst_rules.h"
#include "astro/prayer_times.h"
#include "astro/solar_model.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace duskwheel {
namespace {

// Doubles compared by their bits: -0 against 0 or two NaNs must be told apart
// or matched exactly, as a byte-for-byte output would.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One prayer by the hour angle: three iterations, each with the Sun at the
// instant found the time before; stops on an altitude the Sun does not reach.
PrayerStatus ReferencePrayer(const DayPlace& place, const DuskwheelConfigStruct& c, CivilDate date,
                             double tz, double zuhr, int prayer, DayTimes& out) {
    const auto p = static_cast<std::size_t>(prayer);
    double h0 = 0;
    double r = 1;
    if (prayer == Fajr) {
        h0 = -c.FajrTwilightAngle * kDegToRad;
        r = -1;
    } else if (prayer == Chourouk) {
        h0 = -c.Sunrise_setAngle * kDegToRad;
        r = -1;
    } else if (prayer == Maghrib) {
        h0 = -c.Sunrise_setAngle * kDegToRad;
    } else if (prayer == Isha) {
        h0 = -c.IshaTwilightAngle * kDegToRad;
    }
    out.raw[p] = 0;
    double ut = zuhr - tz;
    for (int iter = 1; iter <= 3; ++iter) {
        if (iter > 1) {
            ut = out.raw[p] - tz;
        }
        const double T = JulianCentury(date.day, date.month, date.year, ut);
        const double delta = SunDeclination(T, SunTrueLongitude(T));
        out.lastT[p] = T;
        if (prayer == Asr) {
            h0 =
                std::atan(1 / (std::tan(std::fabs(place.latitude - delta)) + (c.AsrShafi ? 1 : 2)));
        }
        out.altitude[p] = h0;
        const double cosTau = (std::sin(h0) - std::sin(delta) * std::sin(place.latitude)) /
                              std::cos(place.latitude) / std::cos(delta);
        if (cosTau > 1) {
            return PrayerStatus::AlwaysBelow;
        }
        if (cosTau < -1) {
            return PrayerStatus::AlwaysAbove;
        }
        double tau = std::acos(cosTau);
        if (iter == 1) {
            tau = tau / 1.002738;
        }
        out.hourAngle[p] = tau;
        out.raw[p] = r * RadiansToHours(tau) + zuhr;
    }
    return PrayerStatus::Found;
}

DayTimes ReferenceDay(const DayPlace& place, const DuskwheelConfigStruct& c, CivilDate date) {
    DayTimes out;
    out.date = date;
    out.tzEff = ZoneHoursOnDate(date.year, date.month, date.day, place.timeZone, place.dst);
    out.dstApplies = out.tzEff != place.timeZone;
    out.weekday = WeekdayOfDate(date.year, date.month, date.day);
    const double tz = out.tzEff;

    double T = JulianCentury(date.day, date.month, date.year, 12.0);
    double RA = SunRightAscension(T, SunTrueLongitude(T));
    double theta0 = SiderealTime(T);
    double e = RadiansToHours(RA - (theta0 - HoursToRadians(12)) - place.longitude);
    if (e < 0) {
        e = e + 24;
    }
    T = JulianCentury(date.day, date.month, date.year, e);
    RA = SunRightAscension(T, SunTrueLongitude(T));
    theta0 = SiderealTime(T);
    out.transitFirstEstimate = e;
    out.transitT = T;
    out.transitRA = RA;
    out.transitTheta0 = theta0;
    double zuhr = RadiansToHours(RA - (theta0 - HoursToRadians(e)) - place.longitude) + tz;
    if (zuhr < 0) {
        zuhr += 24;
    }
    out.raw[Zuhr] = zuhr;
    out.status[Zuhr] = PrayerStatus::Found;

    for (int p : {Chourouk, Maghrib, Fajr}) {
        out.status[static_cast<std::size_t>(p)] = ReferencePrayer(place, c, date, tz, zuhr, p, out);
    }
    if (c.Isha_is_Maghrib) {
        out.raw[Isha] = out.raw[Maghrib] + c.Isha_is_Maghrib_plus / 60.0;
        out.status[Isha] = out.status[Maghrib];
    } else {
        out.status[Isha] = ReferencePrayer(place, c, date, tz, zuhr, Isha, out);
    }
    out.status[Asr] = ReferencePrayer(place, c, date, tz, zuhr, Asr, out);

    for (int i : {Fajr, Chourouk, Asr, Maghrib, Isha}) {
        const auto p = static_cast<std::size_t>(i);
        out.final[p] = out.raw[p] + c.time2add4salat[p] * (1.0 / 60);
    }
    out.final[Zuhr] =
        c.ZuhrFixe ? c.ZuhrFixeHour : out.raw[Zuhr] + c.time2add4salat[Zuhr] * (1.0 / 60);
    return out;
}

// Every field of the day value, bit for bit; the message names the field.
std::string Difference(const DayTimes& a, const DayTimes& b) {
    auto arrays = [](const char* name, const std::array<double, kPrayerCount>& x,
                     const std::array<double, kPrayerCount>& y) -> std::string {
        for (std::size_t i = 0; i < kPrayerCount; ++i) {
            if (!SameBits(x[i], y[i])) {
                char text[160];
                std::snprintf(text, sizeof text, "%s[%zu]: %.17g against %.17g", name, i, x[i],
                              y[i]);
                return text;
            }
        }
        return "";
    };
    std::string d;
    for (const std::string& s :
         {arrays("raw", a.raw, b.raw), arrays("final", a.final, b.final),
          arrays("altitude", a.altitude, b.altitude), arrays("hourAngle", a.hourAngle, b.hourAngle),
          arrays("lastT", a.lastT, b.lastT)}) {
        d += s.empty() ? "" : s + "; ";
    }
    if (a.status != b.status) {
        d += " status";
    }
    if (!SameBits(a.transitFirstEstimate, b.transitFirstEstimate) ||
        !SameBits(a.transitT, b.transitT) || !SameBits(a.transitRA, b.transitRA) ||
        !SameBits(a.transitTheta0, b.transitTheta0)) {
        d += " transit";
    }
    if (!SameBits(a.tzEff, b.tzEff) || a.dstApplies != b.dstApplies || a.weekday != b.weekday) {
        d += " zone or weekday";
    }
    return d;
}

struct NamedConvention {
    const char* name;
    DuskwheelConfigStruct c;
};

std::vector<NamedConvention> Conventions() {
    std::vector<NamedConvention> all;
    all.push_back({"reference (Shafi, 18/17)", test::ReferenceConvention()});
    DuskwheelConfigStruct hanafi = test::ReferenceConvention();
    hanafi.AsrShafi = false;
    hanafi.time2add4salat = {-3, 2, 5, 1.5, 3, -0.25};
    all.push_back({"Hanafi with offsets", hanafi});
    DuskwheelConfigStruct plus = test::ReferenceConvention();
    plus.Isha_is_Maghrib = true;
    plus.Isha_is_Maghrib_plus = 90;
    plus.FajrTwilightAngle = 19.5;
    all.push_back({"Isha 90 min after Maghrib", plus});
    // Equal angles let one prayer's first hour angle serve another.
    DuskwheelConfigStruct equal = test::ReferenceConvention();
    equal.IshaTwilightAngle = 18;
    equal.Sunrise_setAngle = 0;
    equal.ZuhrFixe = true;
    equal.ZuhrFixeHour = 13.5;
    all.push_back({"equal twilights, fixed Zuhr", equal});
    DuskwheelConfigStruct sunset = test::ReferenceConvention();
    sunset.FajrTwilightAngle = 0.833;
    sunset.IshaTwilightAngle = 0.833;
    all.push_back({"twilights at the horizon", sunset});
    return all;
}

TEST(DayEngineIdentity, EqualsThePlainMethodBitForBit) {
    struct Place {
        const char* name;
        DayPlace at;
    };
    auto at = [](double lat, double lon, double tz, int dst) {
        return DayPlace{lat * kDegToRad, lon * kDegToRad, tz, dst, 3};
    };
    const Place places[] = {
        {"Paris, Sunday rule", at(48.85, 2.35, 1, 1)},
        {"Mecca", at(21.42, 39.83, 3, 0)},
        {"Cairo, Friday rule", at(30.05, 31.25, 2, 2)},
        {"Jakarta", at(-6.2, 106.8, 7, 0)},
        {"Tehran, half hour", at(35.7, 51.4, 3.5, 0)},
        {"Kathmandu, quarter hour", at(27.7, 85.3, 5.75, 0)},
        {"Auckland, Sunday rule", at(-36.85, 174.76, 12, 1)},
        {"Apia, far east of its meridian", at(-13.8, -171.8, 13, 0)},
        {"Honolulu", at(21.3, -157.9, -10, 0)},
        {"Ushuaia", at(-54.8, -68.3, -3, 0)},
        {"Oslo: twilight all night in summer", at(59.9, 10.75, 1, 1)},
        {"Tromso: midnight sun and polar night", at(69.65, 18.96, 1, 1)},
        {"Longyearbyen", at(78.2, 15.6, 1, 0)},
        {"near the South Pole", at(-89.5, 0, 0, 0)},
        {"the equator at Greenwich", at(0, 0, 0, 0)},
    };
    // Every fifth day of a leap year and a common one, and the ends of the
    // range the model holds for.
    std::vector<CivilDate> dates{kFirstModelDate, kLastModelDate};
    for (int year : {2008, 2031}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= DaysInMonth(month, year); day += 5) {
                dates.push_back({year, month, day});
            }
        }
    }

    const ReportContext quiet;
    for (const NamedConvention& c : Conventions()) {
        for (const Place& p : places) {
            for (const CivilDate& date : dates) {
                const std::string diff = Difference(ComputeDayTimes(p.at, c.c, date, quiet),
                                                    ReferenceDay(p.at, c.c, date));
                EXPECT_EQ(diff, "") << c.name << ", " << p.name << ", " << date.year << "-"
                                    << date.month << "-" << date.day;
            }
        }
    }
}

// The report only describes the computation: with it on, every value is the
// one computed with it off, in the days where each prayer's block ends
// differently (found, always above, always below).
TEST(DayEngineIdentity, TheReportChangesNoValue) {
    const DayPlace tromso{69.65 * kDegToRad, 18.96 * kDegToRad, 1, 1, 0};
    const DayPlace paris{48.85 * kDegToRad, 2.35 * kDegToRad, 1, 1, 0};
    for (const NamedConvention& c : Conventions()) {
        for (const DayPlace& place : {tromso, paris}) {
            for (const CivilDate date : {CivilDate{2008, 12, 21}, CivilDate{2008, 6, 21},
                                         CivilDate{2008, 4, 10}, CivilDate{2008, 8, 20}}) {
                test::RecordingSink sink;
                ReportContext report;
                report.sink = &sink;
                const DayTimes loud = ComputeDayTimes(place, c.c, date, report);
                const DayTimes quiet = ComputeDayTimes(place, c.c, date, ReportContext{});
                EXPECT_FALSE(sink.lines.empty());
                EXPECT_EQ(Difference(loud, quiet), "") << c.name << ", " << date.month;
            }
        }
    }
}

} // namespace
} // namespace duskwheel
