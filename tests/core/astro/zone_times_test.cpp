// The engine on the clocks of tz-database zones, against an independent
// library computed with the same angles (tests/data/astro/zone_times.txt names
// its source and tolerance), and against the fixed whole-hour path it must
// agree with wherever the offsets agree.

#include "astro/formatters.h"
#include "astro/prayer_times.h"
#include "astro/solar_model.h"
#include "astro/time_zones.h"
#include "astro_support.h"
#include "reference_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace duskwheel {
namespace {

const char* const kPrayerNames[kPrayerCount] = {"Fajr", "Chourouk", "Zuhr",
                                                "Asr",  "Maghrib",  "Isha"};

DayPlace ZonedPlace(double latDeg, double lonDeg, const char* zone) {
    const ZoneHandle z = FindZone(zone);
    EXPECT_NE(z, nullptr) << zone;
    return DayPlace{latDeg * kDegToRad, lonDeg * kDegToRad, 0, 0, 0, z};
}

int ClockMinutes(const std::string& hhmm) {
    return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(3, 2));
}

// The table's tolerance is 1 minute; a line "# known deviation: PRAYER up to N
// min: why" allows N for that prayer, and the test then expects the
// deviation to be there, so the note cannot outlive the fault.
TEST(ZoneTimes, TheClockInForceAgreesWithTheReferenceTable) {
    std::ifstream in(DUSKWHEEL_TEST_DATA_DIR "/astro/zone_times.txt");
    ASSERT_TRUE(in) << "zone_times.txt is missing";
    const DuskwheelConfigStruct convention = test::ReferenceConvention();
    constexpr int kTolerance = 1;
    std::array<int, kPrayerCount> allowed;
    allowed.fill(kTolerance);
    std::array<int, kPrayerCount> largest{};
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        const std::string note = "# known deviation: ";
        if (line.starts_with(note)) {
            std::istringstream words(line.substr(note.size()));
            std::string prayer, up, to;
            int minutes = 0;
            words >> prayer >> up >> to >> minutes;
            for (std::size_t p = 0; p < kPrayerCount; ++p) {
                if (prayer == kPrayerNames[p]) {
                    allowed[p] = minutes;
                }
            }
            continue;
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string place, zone, date;
        double lat = 0, lon = 0;
        std::array<std::string, kPrayerCount> expected;
        fields >> place >> zone >> lat >> lon >> date;
        for (std::string& t : expected) {
            fields >> t;
        }
        ASSERT_FALSE(fields.fail()) << line;
        const CivilDate day{std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)),
                            std::stoi(date.substr(8, 2))};
        const DayTimes times =
            ComputeDayTimes(ZonedPlace(lat, lon, zone.c_str()), convention, day, {});
        for (std::size_t p = 0; p < kPrayerCount; ++p) {
            const std::string actual = FormatHoursMinutes(times.final[p]);
            const int diff = std::abs(ClockMinutes(actual) - ClockMinutes(expected[p]));
            largest[p] = std::max(largest[p], diff);
            EXPECT_LE(diff, allowed[p])
                << place << " (" << zone << ") " << date << " " << kPrayerNames[p] << ": expected "
                << expected[p] << ", actual " << actual;
        }
        ++rows;
    }
    EXPECT_GT(rows, 0) << "no rows read";
    for (std::size_t p = 0; p < kPrayerCount; ++p) {
        if (allowed[p] > kTolerance) {
            EXPECT_GT(largest[p], kTolerance)
                << kPrayerNames[p] << ": the known deviation is gone, remove its note";
        }
    }
}

// Where the zone keeps the offset of a fixed town all day, the zoned day is
// the fixed day: Cairo in October 2026 is on UTC+3, in January on UTC+2.
TEST(ZoneTimes, AZoneEqualsTheFixedTownOfTheSameOffset) {
    const DuskwheelConfigStruct convention = test::ReferenceConvention();
    struct Case {
        double lat, lon;
        const char* zone;
        CivilDate date;
        double fixedHours;
    };
    // Cairo, and two days that begin with a switch of clock at night.
    const Case cases[] = {
        {30.0444, 31.2357, "Africa/Cairo", {2026, 10, 15}, 3},
        {30.0444, 31.2357, "Africa/Cairo", {2026, 1, 15}, 2},
        {43.6532, -79.3832, "America/Toronto", {2026, 3, 8}, -4},
        {47.5615, -52.7126, "America/St_Johns", {2026, 11, 1}, -3.5},
    };
    for (const Case& c : cases) {
        const DayPlace fixed{c.lat * kDegToRad, c.lon * kDegToRad, c.fixedHours, 0, 0};
        const DayTimes a = ComputeDayTimes(fixed, convention, c.date, {});
        const DayTimes b =
            ComputeDayTimes(ZonedPlace(c.lat, c.lon, c.zone), convention, c.date, {});
        EXPECT_EQ(b.tzEff, c.fixedHours);
        for (std::size_t p = 0; p < kPrayerCount; ++p) {
            EXPECT_NEAR(a.final[p], b.final[p], 1e-9) << c.zone << " " << kPrayerNames[p];
            EXPECT_EQ(FormatHoursMinutes(a.final[p]), FormatHoursMinutes(b.final[p]));
        }
    }
}

TEST(ZoneTimes, TheDaysOffsetAndSummerTimeAreTheZones) {
    const DuskwheelConfigStruct convention = test::ReferenceConvention();
    struct Case {
        double lat, lon;
        const char* zone;
        CivilDate date;
        double tzEff;
        bool dst;
    };
    const Case cases[] = {
        {28.6139, 77.209, "Asia/Kolkata", {2026, 3, 1}, 5.5, false},
        {47.5615, -52.7126, "America/St_Johns", {2026, 1, 15}, -3.5, false},
        {47.5615, -52.7126, "America/St_Johns", {2026, 7, 15}, -2.5, true},
        {27.7172, 85.324, "Asia/Kathmandu", {2026, 3, 1}, 5.75, false},
        {-33.8688, 151.2093, "Australia/Sydney", {2026, 1, 15}, 11, true},
    };
    for (const Case& c : cases) {
        const DayTimes t =
            ComputeDayTimes(ZonedPlace(c.lat, c.lon, c.zone), convention, c.date, {});
        EXPECT_EQ(t.tzEff, c.tzEff) << c.zone;
        EXPECT_EQ(t.dstApplies, c.dst) << c.zone;
    }
}

// A fixed Zuhr is a clock time: the zone's switch must not move it.
TEST(ZoneTimes, AFixedZuhrStaysOnItsClockTime) {
    DuskwheelConfigStruct convention = test::ReferenceConvention();
    convention.ZuhrFixe = true;
    convention.ZuhrFixeHour = 13.5;
    const DayTimes t = ComputeDayTimes(ZonedPlace(47.5615, -52.7126, "America/St_Johns"),
                                       convention, {2026, 3, 8}, {});
    EXPECT_EQ(t.final[Zuhr], 13.5);
}

// The verbose report prints the real offset of a half-hour zone.
TEST(ZoneTimes, TheReportPrintsTheRealOffset) {
    test::ReportingState s;
    s.Town(TownData{"India", "Delhi", 77.209, 28.6139, 5, 0, 0, "Asia/Kolkata"});
    s.state.SetDate(2026, 3, 1);
    s.state.ComputePrayerTimes();
    std::string report;
    for (const std::string& line : s.sink.lines) {
        report += line + "\n";
    }
    EXPECT_NE(report.find("TZ=5.5"), std::string::npos) << report;
    EXPECT_NE(report.find("TZ (include DST)=5.5"), std::string::npos) << report;
}

} // namespace
} // namespace duskwheel
