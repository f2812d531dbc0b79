/*
 * Checks the Hijri conversion on fixed Umm al-Qura dates, including a month boundary and a year
 * boundary. It checks the two report lines that Hidjraconversion writes, and shows they are
 * returned whether or not reporting is on. Dates outside 1900-03-01 to 2100-02-28, or not in the
 * calendar, must give nothing and leave the state's date alone. Finally every day in that range is
 * converted in turn to check that the Hijri days follow on and the months average a lunar month.
 */
#include "astro/civil_calendar.h"
#include "astro/hijri.h"
#include "astro_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace duskwheel {
namespace {

using test::Latin1;
using HijriReporter = test::ReportingState;

TEST(Hijri, UmmAlQuraDates) {
    struct Case {
        CivilDate date;
        HijriDate hijri;
    };
    const Case cases[] = {
        {{2000, 1, 1}, {1420, 9, 24}},
        {{2008, 3, 15}, {1429, 3, 7}},
        {{2026, 12, 12}, {1448, 7, 3}},
        // A month boundary (the start of RamaDHaan 1445) and a year boundary
        // (1 MuHarram 1446), each with the day before.
        {{2024, 3, 10}, {1445, 8, 29}},
        {{2024, 3, 11}, {1445, 9, 1}},
        {{2024, 7, 6}, {1445, 12, 30}},
        {{2024, 7, 7}, {1446, 1, 1}},
    };
    for (const Case& c : cases) {
        const auto h = ToHijri(c.date.year, c.date.month, c.date.day);
        ASSERT_TRUE(h.has_value()) << c.date.year << "-" << c.date.month << "-" << c.date.day;
        EXPECT_EQ(*h, c.hijri) << c.date.year << "-" << c.date.month << "-" << c.date.day
                               << ": got " << h->day << "/" << h->month << "/" << h->year;
    }
}

TEST(Hijri, LinesAsTheReportWritesThem) {
    struct Case {
        CivilDate date;
        const char* miladi;
        const char* hijri;
    };
    const Case cases[] = {
        {{2008, 3, 15},
         "Miladi date =  le Samedi 15 Mars (3) 2008",
         "Hijri date = 7 Raby` al-awal (3) 1429"},
        {{2000, 1, 1},
         "Miladi date =  le Samedi 1 Janvier (1) 2000",
         "Hijri date = 24 RamaDHaan (9) 1420"},
        {{2026, 12, 12},
         "Miladi date =  le Samedi 12 Décembre (12) 2026",
         "Hijri date = 3 Rajab (7) 1448"},
        {{2024, 7, 6},
         "Miladi date =  le Samedi 6 Juillet (7) 2024",
         "Hijri date = 30 Thw al-Hijjah (12) 1445"},
        {{1900, 3, 1},
         "Miladi date =  le Jeudi 1 Mars (3) 1900",
         "Hijri date = 29 SHawwal (10) 1317"},
    };
    for (const Case& c : cases) {
        HijriReporter r;
        // One call writes both lines to the sink, returns them, and sets the state's Year, Month
        // and Day to the date converted.
        const auto conv = r.state.Hidjraconversion(c.date.year, c.date.month, c.date.day);
        ASSERT_TRUE(conv.has_value());
        // Expected text goes through Latin1 before comparison; note the two spaces after "=" in
        // the Miladi line.
        const std::vector<std::string> expected = {Latin1(c.miladi), Latin1(c.hijri)};
        EXPECT_EQ(r.sink.lines, expected);
        EXPECT_EQ(conv->miladiLine, expected[0]);
        EXPECT_EQ(conv->hijriLine, expected[1]);
        EXPECT_EQ(r.state.Year, c.date.year);
        EXPECT_EQ(r.state.Month, c.date.month);
        EXPECT_EQ(r.state.Day, c.date.day);
    }
}

TEST(Hijri, ReportOffStillReturnsTheLines) {
    // Built with 0, the reporter writes nothing, yet the returned lines are the same as with
    // reporting on.
    HijriReporter off(0);
    HijriReporter on;
    const auto a = off.state.Hidjraconversion(2026, 12, 12);
    const auto b = on.state.Hidjraconversion(2026, 12, 12);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(off.sink.lines.empty());
    EXPECT_EQ(on.sink.lines.size(), 2u);
    EXPECT_EQ(a->hijriLine, b->hijriLine);
    EXPECT_EQ(a->miladiLine, b->miladiLine);
}

TEST(Hijri, DatesOutsideTheRangeOrCalendarGiveNothing) {
    const CivilDate bad[] = {
        {2008, 2, 30}, {2007, 2, 29}, {1900, 2, 28}, {2100, 3, 1}, {2008, 13, 1},
        {2008, 0, 10}, {2008, 4, 31}, {2008, 4, 0},  {-5, 1, 1},   {100000, 1, 1},
    };
    for (const CivilDate& d : bad) {
        HijriReporter r;
        // A known date is set first, so a rejected call can be seen to leave it untouched.
        r.state.SetDate(2008, 12, 21);
        EXPECT_FALSE(ToHijri(d.year, d.month, d.day).has_value())
            << d.year << "-" << d.month << "-" << d.day;
        EXPECT_FALSE(r.state.Hidjraconversion(d.year, d.month, d.day).has_value());
        EXPECT_TRUE(r.sink.lines.empty());
        EXPECT_EQ(r.state.Day, 21) << "the computation date stays";
    }
    // Both ends of the range and a leap day are accepted.
    EXPECT_TRUE(ToHijri(1900, 3, 1).has_value());
    EXPECT_TRUE(ToHijri(2100, 2, 28).has_value());
    EXPECT_TRUE(ToHijri(2008, 2, 29).has_value());
}

// Every day of the range follows the one before: the next day of the same
// month, or the 1st of the next month after a 29th or 30th.
TEST(Hijri, ConsecutiveAcrossTheWholeRange) {
    using namespace std::chrono;
    const sys_days first{year{1900} / 3 / 1};
    const sys_days last{year{2100} / 2 / 28};
    std::optional<HijriDate> previous;
    int months = 0;
    sys_days firstNewMonth{};
    sys_days lastNewMonth{};
    // std::chrono steps one civil day at a time, and year_month_day gives the fields ToHijri
    // takes.
    for (sys_days d = first; d <= last; d += days{1}) {
        const year_month_day ymd{d};
        const int y = static_cast<int>(ymd.year());
        const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int dd = static_cast<int>(static_cast<unsigned>(ymd.day()));
        const auto h = ToHijri(y, m, dd);
        ASSERT_TRUE(h.has_value()) << y << "-" << m << "-" << dd;
        if (previous) {
            const HijriDate& p = *previous;
            const bool nextDay = h->year == p.year && h->month == p.month && h->day == p.day + 1;
            // A new month may start only after a 29th or 30th, either in the same year or from
            // month 12 into month 1 of the next year.
            const bool nextMonth = h->day == 1 && p.day >= 29 &&
                                   ((h->year == p.year && h->month == p.month + 1) ||
                                    (h->year == p.year + 1 && h->month == 1 && p.month == 12));
            ASSERT_TRUE(nextDay || nextMonth)
                << y << "-" << m << "-" << dd << " is " << h->day << "/" << h->month << "/"
                << h->year << " after " << p.day << "/" << p.month << "/" << p.year;
            // The first and the last month starts are recorded so the span between them can be
            // measured.
            if (nextMonth) {
                if (months == 0) {
                    firstNewMonth = d;
                }
                lastNewMonth = d;
                ++months;
            }
        }
        previous = h;
    }
    // The months keep step with the Moon: 29.530589 days on average.
    ASSERT_GT(months, 2000);
    // Counting N month starts gives N - 1 whole months between the first and the last. With more
    // than 2000 of them, the 0.001-day margin tests the long-run mean.
    const double meanMonth =
        static_cast<double>((lastNewMonth - firstNewMonth).count()) / (months - 1);
    EXPECT_NEAR(meanMonth, 29.530589, 0.001);
}

} // namespace
} // namespace duskwheel
