/*
 * Converts a civil date to its Umm al-Qura Hijri date through an ICU calendar that each thread
 * keeps, set to GMT. ToHijri checks the date, sets the calendar to noon UTC of that date and reads
 * the year, month and day back. ConvertToHijri adds the weekday and builds the two report lines
 * from the name tables.
 */
#include "astro/hijri.h"
#include "astro/civil_calendar.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <chrono>
#include <memory>

namespace duskwheel {

namespace {

// One calendar per thread: creating it loads ICU's data and costs far more
// than a conversion.
icu::Calendar* UmmAlQura() {
    // The lambda runs once per thread. If ICU fails, the pointer stays null for the thread's
    // lifetime, and each later ToHijri call on that thread returns empty.
    thread_local std::unique_ptr<icu::Calendar> calendar = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> c(icu::Calendar::createInstance(
            icu::TimeZone::getGMT()->clone(), icu::Locale("@calendar=islamic-umalqura"), status));
        if (U_FAILURE(status)) {
            c.reset();
        }
        return c;
    }();
    return calendar.get();
}

} // namespace

std::optional<HijriDate> ToHijri(int year, int month, int day) {
    if (!IsModelDate(year, month, day)) {
        return std::nullopt;
    }
    icu::Calendar* calendar = UmmAlQura();
    if (calendar == nullptr) {
        return std::nullopt;
    }
    // Milliseconds since 1970 of noon UTC, counted in the proleptic Gregorian
    // calendar (ICU's own Gregorian calendar switches to Julian in 1582).
    const std::chrono::sys_days civil{std::chrono::year{year} /
                                      std::chrono::month{static_cast<unsigned>(month)} /
                                      std::chrono::day{static_cast<unsigned>(day)}};
    // For example, 2 January 1970 is day 1, so its noon is 1.5 x 86400000 = 129600000 ms.
    const double noon = (static_cast<double>(civil.time_since_epoch().count()) + 0.5) * 86400000.0;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(noon, status);
    HijriDate h;
    h.year = calendar->get(UCAL_YEAR, status);
    h.month = calendar->get(UCAL_MONTH, status) + 1; // ICU counts months from 0
    h.day = calendar->get(UCAL_DATE, status);
    // status gathers any failure from setTime and the three reads, so a single test covers them
    // all along with the field ranges.
    if (U_FAILURE(status) || h.month < 1 || h.month > 12 || h.day < 1 || h.day > 30) {
        return std::nullopt;
    }
    return h;
}

std::string HijriDateText(const HijriDate& date, std::span<const std::string> hijriMonthNames) {
    // Months are 1-based here, while the name table is 0-based.
    return std::to_string(date.day) + " " + NameAt(hijriMonthNames, date.month - 1) + " " +
           std::to_string(date.year);
}

std::optional<HijriConversion> ConvertToHijri(int year, int month, int day,
                                              const ReportContext& report) {
    const std::optional<HijriDate> h = ToHijri(year, month, day);
    if (!h) {
        return std::nullopt;
    }
    HijriConversion c;
    c.date = {year, month, day};
    c.weekday = WeekdayOfDate(year, month, day);
    c.hijri = *h;
    c.miladiLine = "Miladi date =  le " + NameAt(report.dayNames, c.weekday) + " " +
                   std::to_string(day) + " " + NameAt(report.monthNames, month - 1) + " (" +
                   std::to_string(month) + ") " + std::to_string(year);
    c.hijriLine = "Hijri date = " + std::to_string(h->day) + " " +
                  NameAt(report.hijriMonthNames, h->month - 1) + " (" + std::to_string(h->month) +
                  ") " + std::to_string(h->year);
    // Both lines are built before they are written, so the result carries them whether the report
    // is on or not.
    report.Line(c.miladiLine);
    report.Line(c.hijriLine);
    return c;
}

} // namespace duskwheel
