#include "astro/time_zones.h"
#include "astro/zone_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

namespace duskwheel {
namespace {

std::int64_t UnixAt(int y, int m, int d, int hour, int minute = 0) {
    const std::chrono::sys_days day{std::chrono::year{y} / m / d};
    return std::chrono::sys_seconds{day}.time_since_epoch().count() + hour * 3600 + minute * 60;
}

TEST(TimeZones, OffsetsOfTheSystemDatabaseAtAnInstant) {
    struct Case {
        const char* zone;
        int y, m, d, hourUtc;
        int minutes;
    };
    // Half and quarter hours, both hemispheres, and the rules the two fixed
    // daylight-saving rules of a town cannot follow.
    const Case cases[] = {
        {"Asia/Kolkata", 2026, 3, 1, 6, 330},
        {"Asia/Kathmandu", 2026, 7, 1, 6, 345},
        {"America/St_Johns", 2026, 1, 15, 12, -210},
        {"America/St_Johns", 2026, 7, 15, 12, -150},
        {"Australia/Adelaide", 2026, 1, 15, 2, 630},
        {"Australia/Adelaide", 2026, 7, 15, 2, 570},
        {"Africa/Cairo", 2026, 1, 15, 10, 120},
        {"Africa/Cairo", 2026, 10, 15, 10, 180},
        {"America/Mexico_City", 2026, 7, 1, 18, -360},
        {"Europe/London", 2026, 3, 29, 0, 0},  // before the switch at 01:00 UTC
        {"Europe/London", 2026, 3, 29, 1, 60}, // the switch instant itself
        {"Etc/UTC", 2026, 6, 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UtcOffsetMinutesAt(c.zone, UnixAt(c.y, c.m, c.d, c.hourUtc)), c.minutes)
            << c.zone << " " << c.y << "-" << c.m << "-" << c.d << " " << c.hourUtc << "h UTC";
    }
}

TEST(TimeZones, UnknownNamesGiveNothing) {
    for (const char* name :
         {"Mars/Olympus_Mons", "", "asia/kolkata ", "../../etc/passwd", "posix/", "Africa/",
          "posix/Europe/Paris", "right/UTC", "localtime", "Factory"}) {
        EXPECT_FALSE(IsKnownZone(name)) << name;
        EXPECT_EQ(FindZone(name), nullptr) << name;
        EXPECT_FALSE(UtcOffsetMinutesAt(name, 0).has_value()) << name;
        EXPECT_FALSE(WholeHourApproximation(name, 2026).has_value()) << name;
    }
    EXPECT_TRUE(IsKnownZone("Africa/Cairo"));
    EXPECT_TRUE(IsKnownZone("Asia/Calcutta")); // an old name the database keeps as a link
}

TEST(TimeZones, NamesAreSortedAndFreeOfCopies) {
    const std::vector<std::string> names = ZoneNames();
    ASSERT_GT(names.size(), 300u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    for (const char* wanted : {"Africa/Cairo", "America/St_Johns", "Asia/Kathmandu", "UTC"}) {
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), wanted)) << wanted;
    }
    for (const std::string& n : names) {
        EXPECT_FALSE(n.starts_with("posix/") || n.starts_with("right/")) << n;
        EXPECT_TRUE(IsKnownZone(n)) << n;
    }
}

TEST(TimeZones, StandardOffsetLeavesSummerTimeOut) {
    EXPECT_EQ(StandardOffsetMinutesAt("Europe/Paris", UnixAt(2026, 7, 1, 12)), 60);
    EXPECT_EQ(StandardOffsetMinutesAt("Australia/Adelaide", UnixAt(2026, 1, 1, 12)), 570);
    EXPECT_EQ(StandardOffsetMinutesAt("Asia/Kolkata", UnixAt(2026, 1, 1, 12)), 330);
}

TEST(TimeZones, OffsetAtLocalNoonIsTheDaysClock) {
    const ZoneHandle cairo = FindZone("Africa/Cairo");
    ASSERT_NE(cairo, nullptr);
    // Egypt's summer time in 2026: from the last Friday of April to the last
    // Thursday of October.
    EXPECT_EQ(UtcOffsetMinutesAtLocalNoon(cairo, 2026, 4, 23), 120);
    EXPECT_EQ(UtcOffsetMinutesAtLocalNoon(cairo, 2026, 4, 24), 180);
    EXPECT_EQ(UtcOffsetMinutesAtLocalNoon(cairo, 2026, 10, 29), 180);
    EXPECT_EQ(UtcOffsetMinutesAtLocalNoon(cairo, 2026, 10, 30), 120);
    // West of Greenwich noon UTC is still the night before: the local date counts.
    const ZoneHandle auckland = FindZone("Pacific/Auckland");
    ASSERT_NE(auckland, nullptr);
    EXPECT_EQ(UtcOffsetMinutesAtLocalNoon(auckland, 2026, 4, 5), 720);
    EXPECT_EQ(UtcOffsetMinutesAtLocalNoon(auckland, 2026, 4, 4), 780);
}

TEST(TimeZones, FormatUtcOffset) {
    const std::pair<int, const char*> cases[] = {
        {330, "UTC+05:30"}, {-210, "UTC-03:30"}, {0, "UTC+00:00"},
        {345, "UTC+05:45"}, {-600, "UTC-10:00"}, {840, "UTC+14:00"},
    };
    for (const auto& [minutes, text] : cases) {
        EXPECT_EQ(FormatUtcOffset(minutes), text) << minutes;
    }
}

TEST(TimeZones, WholeHourApproximationOfTheTownFields) {
    struct Case {
        const char* zone;
        WholeHourZone expected;
    };
    const Case cases[] = {
        {"Europe/Paris", {1, 1}},  // the Sunday rule is the EU's own
        {"Africa/Cairo", {2, 1}},  // Egypt's rule is nearer to the Sunday one
        {"Europe/Dublin", {0, 1}}, // winter time is a negative summer time there
        {"Asia/Riyadh", {3, 0}},
        {"America/New_York", {-5, 1}}, // off for a few weeks, right otherwise
        {"Asia/Kolkata", {5, 0}},      // half an hour: the lower hour
        {"Asia/Kathmandu", {6, 0}},    // a quarter of an hour off
        {"Australia/Sydney", {10, 0}}, // summer time the rules cannot follow
        {"America/St_Johns", {-4, 1}},
        {"America/Mexico_City", {-6, 0}}, // no more summer time since 2022
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WholeHourApproximation(c.zone, 2026), c.expected)
            << c.zone << " gave " << WholeHourApproximation(c.zone, 2026)->timeZone << " "
            << WholeHourApproximation(c.zone, 2026)->dst;
    }
}

TEST(ZoneTable, ZonesOfACountryInTheTablesOrder) {
    const std::string table =
        "# tzdb timezone descriptions\n"
        "#codes\tcoordinates\tTZ\tcomments\n"
        "AE,OM,RE\t+2518+05518\tAsia/Dubai\n"
        "CA\t+4734-05243\tAmerica/St_Johns\tNewfoundland; Labrador (southeast)\r\n"
        "CA\t+4339-07923\tAmerica/Toronto\tEastern - ON & QC (most areas)\n"
        "\n"
        "CA broken line without tabs\n"
        "IN\t+2232+08822\tAsia/Kolkata";
    EXPECT_EQ(ZonesOfCountry(table, "CA"),
              (std::vector<std::string>{"America/St_Johns", "America/Toronto"}));
    EXPECT_EQ(ZonesOfCountry(table, "om"), std::vector<std::string>{"Asia/Dubai"});
    EXPECT_EQ(ZonesOfCountry(table, "IN"), std::vector<std::string>{"Asia/Kolkata"});
    EXPECT_TRUE(ZonesOfCountry(table, "codes").empty());
    EXPECT_TRUE(ZonesOfCountry(table, "XX").empty());
    EXPECT_TRUE(ZonesOfCountry(table, "").empty());
    EXPECT_TRUE(ZonesOfCountry("", "CA").empty());
}

} // namespace
} // namespace duskwheel
