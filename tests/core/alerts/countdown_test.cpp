/*
 * Tests the countdown helpers over lists of prayer instants that span several days.
 * NextPrayerAfter finds the next start, CountdownText words the wait, and CurrentPrayerAt names
 * the prayer in progress together with its date.
 */
#include "alerts/countdown.h"
#include "alerts/prayer_instants.h"
#include "calendar/prayer_export.h"
#include "state/names.h"
#include "text/date_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace duskwheel {
namespace {

struct Day {
    CivilDate date;
    int offset;
    std::array<const char*, kPrayerCount> times;
};

std::vector<PrayerEvent> Instants(const std::vector<Day>& days) {
    std::vector<PrayerEvent> out;
    for (const Day& day : days) {
        for (int p = 0; p < kPrayerCount; ++p) {
            const std::string text = day.times[static_cast<std::size_t>(p)];
            const long long minutes =
                std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3, 2));
            // The braced fields follow PrayerEvent's order: prayer, date, UTC start, shown text,
            // offset.
            out.push_back({static_cast<Prayer>(p), day.date,
                           LocalMinuteToUtc(day.date, minutes, day.offset), text, day.offset});
        }
    }
    return out;
}

TEST(Countdown, NextAndCurrentPrayer) {
    // Paris on UTC+1, and a northern summer on UTC+2 with Isha shown as 25:07.
    const std::vector<PrayerEvent> paris = Instants({
        {{2026, 2, 28}, 60, {"06:23", "07:57", "13:08", "16:10", "18:21", "19:49"}},
        {{2026, 3, 1}, 60, {"06:21", "07:55", "13:08", "16:12", "18:23", "19:51"}},
        {{2026, 3, 2}, 60, {"06:19", "07:53", "13:08", "16:13", "18:25", "19:53"}},
    });
    const std::vector<PrayerEvent> summer = Instants({
        {{2026, 6, 20}, 120, {"03:05", "05:20", "13:50", "17:58", "22:10", "25:07"}},
        {{2026, 6, 21}, 120, {"03:06", "05:20", "13:50", "17:58", "22:10", "25:07"}},
    });
    struct Case {
        const std::vector<PrayerEvent>* instants;
        const char* now;
        const char* countdown;
        const char* current; // "" for none
        const char* currentDate;
    };
    // Zuhr at 13:08 on UTC+1 is 12:08 UTC. At 12:07:30 the 30 s left show as 1 min, and at
    // 12:06:59 the 61 s show as 2 min, so the wait rounds up. Between Chourouk and Zuhr no prayer
    // is current, and before Fajr the previous date's Isha still is. In summer, Isha at 25:07 on
    // UTC+2 is 23:07 UTC, 37 min after 22:30. At 23:30 that Isha keeps the date of its own day,
    // while Fajr at 01:06 UTC is 96 min away.
    const Case cases[] = {
        {&paris, "2026-03-01T11:04:00Z", "Zuhr in 1 h 04 min", "", ""},
        {&paris, "2026-03-01T05:14:00Z", "Fajr in 7 min", "Isha", "2026-02-28"},
        {&paris, "2026-03-01T06:30:00Z", "Chourouk in 25 min", "Fajr", "2026-03-01"},
        {&paris, "2026-03-01T12:08:00Z", "Asr in 3 h 04 min", "Zuhr", "2026-03-01"},
        {&paris, "2026-03-01T12:07:30Z", "Zuhr in 1 min", "", ""},
        {&paris, "2026-03-01T12:06:59Z", "Zuhr in 2 min", "", ""},
        {&paris, "2026-03-01T22:00:00Z", "Fajr in 7 h 19 min", "Isha", "2026-03-01"},
        {&summer, "2026-06-20T22:30:00Z", "Isha in 37 min", "Maghrib", "2026-06-20"},
        {&summer, "2026-06-20T23:30:00Z", "Fajr in 1 h 36 min", "Isha", "2026-06-20"},
    };
    for (const Case& c : cases) {
        UnixSeconds now = 0;
        ASSERT_TRUE(ParseIsoInstant(c.now, now));
        const std::optional<NextPrayer> next = NextPrayerAfter(*c.instants, now);
        ASSERT_TRUE(next.has_value()) << c.now;
        EXPECT_EQ(CountdownText(*next), c.countdown) << c.now;
        const std::optional<CurrentPrayer> current = CurrentPrayerAt(*c.instants, now);
        if (std::string(c.current).empty()) {
            EXPECT_FALSE(current.has_value()) << c.now;
        } else {
            ASSERT_TRUE(current.has_value()) << c.now;
            EXPECT_EQ(names::kPrayers[current->prayer], c.current) << c.now;
            EXPECT_EQ(IsoDateText(current->date), c.currentDate) << c.now;
        }
    }
}

TEST(Countdown, NothingAheadOrBehind) {
    const std::vector<PrayerEvent> none;
    EXPECT_FALSE(NextPrayerAfter(none, 0).has_value());
    EXPECT_FALSE(CurrentPrayerAt(none, 0).has_value());
    // Before the first time of the instants nothing has begun.
    const std::vector<PrayerEvent> day =
        Instants({{{2026, 3, 1}, 60, {"06:21", "07:55", "13:08", "16:12", "18:23", "19:51"}}});
    EXPECT_FALSE(CurrentPrayerAt(day, day.front().start - 1).has_value());
    // At the last start itself nothing is next; only a start strictly later counts.
    EXPECT_FALSE(NextPrayerAfter(day, day.back().start).has_value());
}

} // namespace
} // namespace duskwheel
