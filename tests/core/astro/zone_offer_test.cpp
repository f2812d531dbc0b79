#include "astro/zone_offer.h"

#include <gtest/gtest.h>

namespace duskwheel {
namespace {

// 2026-07-01 00:00 UTC: northern summer time in force, Egypt's included.
constexpr std::int64_t kJuly2026 = 1782864000;

TEST(ZoneOfferTest, CountryZonesComeFirstEachWithItsOffsetThatDay) {
    const std::vector<std::string> names = {"Africa/Cairo", "America/New_York", "Asia/Kolkata",
                                            "Europe/Paris", "Not/A_Zone"};
    const std::vector<ZoneOffer> offers =
        OfferZones(names, {"Asia/Kolkata", "Asia/Gone_Away", "Asia/Kolkata"}, kJuly2026);
    // Offsets checked against node 20.20's Intl (ICU) for that instant.
    const std::vector<ZoneOffer> expected = {
        {"Asia/Kolkata", "Asia/Kolkata  UTC+05:30", true},
        {"Africa/Cairo", "Africa/Cairo  UTC+03:00", false},
        {"America/New_York", "America/New_York  UTC-04:00", false},
        {"Europe/Paris", "Europe/Paris  UTC+02:00", false},
        // A name the database cannot give a clock for is still offered by name.
        {"Not/A_Zone", "Not/A_Zone", false},
    };
    EXPECT_EQ(offers, expected);
    // Without a country, the names in their own order.
    const std::vector<ZoneOffer> plain = OfferZones(names, {}, kJuly2026);
    ASSERT_EQ(plain.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(plain[i].name, names[i]);
        EXPECT_FALSE(plain[i].ofCountry);
    }
}

TEST(ZoneOfferTest, TypedNamesReadBackInTheDatabasesSpelling) {
    const std::vector<std::string> names = {"America/St_Johns", "Asia/Kolkata", "EST", "Etc/UTC"};
    struct Case {
        const char* typed;
        std::optional<std::string> zone;
    };
    const Case cases[] = {
        {"Asia/Kolkata", "Asia/Kolkata"},
        {"asia/KOLKATA", "Asia/Kolkata"},
        {"  Asia/Kolkata  UTC+05:30 ", "Asia/Kolkata"}, // an offered text as shown
        {"America/St_Johns\tUTC-02:30", "America/St_Johns"},
        {"est", "EST"},
        {"", ""},
        {"   ", ""},
        {"Asia/Kolkatta", std::nullopt},
        {"Kolkata", std::nullopt}, // part of a name is no name
        {"Asia/Kolkata/", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoneOfTyped(c.typed, names), c.zone) << '"' << c.typed << '"';
    }
}

} // namespace
} // namespace duskwheel
