#pragma once
// Gregorian (Miladi) date to Hijri date in the Umm al-Qura calendar of Saudi
// Arabia, through ICU's islamic-umalqura calendar.

#include "astro/civil_calendar.h"
#include "astro/observer.h"

#include <optional>
#include <span>
#include <string>

namespace duskwheel {

struct HijriDate {
    int year = 0;  // anno Hegirae
    int month = 0; // 1 = MuHarram ... 12 = Thw al-Hijjah
    int day = 0;   // 1 .. 30
    bool operator==(const HijriDate&) const = default;
};

// The Hijri date of a civil date of the model's range (1 March 1900 to 28
// February 2100, proleptic Gregorian), taken at noon UTC of that date; empty
// for a date that does not exist or lies outside the range, or should ICU fail.
std::optional<HijriDate> ToHijri(int year, int month, int day);

// The short form people read a Hijri date in: "3 Rajab 1448".
std::string HijriDateText(const HijriDate& date, std::span<const std::string> hijriMonthNames);

struct HijriConversion {
    CivilDate date{};
    int weekday = 0; // of date, 0 = Monday
    HijriDate hijri;
    std::string miladiLine; // "Miladi date =  le Samedi 15 Mars (3) 2008"
    std::string hijriLine;  // "Hijri date = 7 Raby` al-awal (3) 1429"
};

// Both lines of the Hidjra conversion, written to the report when it is on
// and returned either way; empty under the same conditions as ToHijri.
std::optional<HijriConversion> ConvertToHijri(int year, int month, int day,
                                              const ReportContext& report);

} // namespace duskwheel
