/*
 * Tests the alert pipeline from shown clock times to handed-out events. Instants turns a day's
 * times into UTC PrayerEvents, PlanAlerts expands them with the settings into timed AlertEvents,
 * and an AlertScheduler is re-planned and polled as a simulated clock runs. Play drives stretches
 * of polls, including sleeps and a clock set back, and logs each due event and missed notice as a
 * line compared with the expected ones. Further tests cover daylight-saving instants, switching on
 * a passed prayer, the missed-notice wording, and the local-clock and ISO-instant readers.
 */
#include "alerts/alert_schedule.h"
#include "alerts/prayer_instants.h"
#include "astro/civil_calendar.h"
#include "calendar/prayer_export.h"
#include "state/names.h"
#include "text/date_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace duskwheel {
namespace {

// One day of a town as the program shows it: the six clock times ("" for a
// time the Sun never reaches) on a clock `offset` minutes ahead of UTC.
struct Day {
    CivilDate date;
    int offset;
    std::array<const char*, kPrayerCount> times;
};

// Empty texts are skipped, so a time the Sun never reaches gives no event. The hour may pass 23:
// "25:07" is 25*60+7 = 1507 minutes, which LocalMinuteToUtc carries into the next day.
std::vector<PrayerEvent> Instants(const Day& day) {
    std::vector<PrayerEvent> out;
    for (int p = 0; p < kPrayerCount; ++p) {
        const std::string text = day.times[static_cast<std::size_t>(p)];
        if (text.empty()) {
            continue;
        }
        const long long minutes = std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3, 2));
        PrayerEvent e;
        e.prayer = static_cast<Prayer>(p);
        e.date = day.date;
        // The start is the local minute less the offset: "16:12" on UTC+1 is 972 minutes, which is
        // 15:12 UTC.
        e.start = LocalMinuteToUtc(day.date, minutes, day.offset);
        e.shownTime = text;
        e.utcOffsetMinutes = day.offset;
        out.push_back(e);
    }
    return out;
}

// A text that fails to parse is reported as a failure that names it, so a typo in a case cannot
// pass unnoticed.
UnixSeconds At(const char* iso) {
    UnixSeconds t = 0;
    EXPECT_TRUE(ParseIsoInstant(iso, t)) << iso;
    return t;
}

// A stretch of the clock as the program sees it: polls every `step` seconds
// from `from` to `to` (UTC texts). A stretch starting before the last one
// ended is the clock set back; one starting later is a sleep or a jump ahead.
struct Stretch {
    const char* from;
    const char* to;
    int step;
};

struct ScheduleCase {
    const char* name;
    std::vector<Day> days;
    std::vector<Stretch> clock;
    std::vector<std::string>
        expected; // "HH:MM Asr", "HH:MM Asr -15", "missed Asr 15:42", sound "*"
    // One reminder text per prayer, read by ParseReminderList; an empty text means no reminders.
    std::array<const char*, kPrayerCount> reminders = {"", "", "", "", "", ""};
    std::array<AlertSoundKind, kPrayerCount> sounds{};
};

std::string Local(UnixSeconds t, int offset) {
    return LocalClockOf(t, offset).time;
}

// Plays the clock through a scheduler that is re-planned at every poll from
// the days around the town's date then, as the programs do, and logs what it
// hands out.
std::vector<std::string> Play(const ScheduleCase& c) {
    AlertSettings settings;
    for (std::size_t p = 0; p < kPrayerCount; ++p) {
        const ReminderParse r = ParseReminderList(c.reminders[p]);
        EXPECT_EQ(r.problem, "");
        settings.prayers[p].reminders = r.minutes;
        settings.prayers[p].sound.kind = c.sounds[p];
    }
    // One scheduler lives through every stretch, so it keeps its record of what it has already
    // handed out when the clock jumps back or ahead.
    AlertScheduler scheduler;
    std::vector<std::string> log;
    for (const Stretch& s : c.clock) {
        for (UnixSeconds now = At(s.from); now <= At(s.to); now += s.step) {
            const int offset = c.days.front().offset;
            // The local day number since the epoch, taken on the first day's offset. On UTC+5:30,
            // 23:50 UTC already falls on the next local day.
            const long long today = (now + offset * 60LL) / 86400;
            std::vector<PrayerEvent> instants;
            for (const Day& d : c.days) {
                // Each town day is keyed by the day number of its UTC midnight. Days within one of
                // today are planned, so an Isha shown past midnight and tomorrow's Fajr are both
                // within reach.
                const long long day = LocalMinuteToUtc(d.date, 0, 0) / 86400;
                if (day >= today - 1 && day <= today + 1) {
                    const std::vector<PrayerEvent> more = Instants(d);
                    instants.insert(instants.end(), more.begin(), more.end());
                }
            }
            // Plan is given a fresh list at every poll; the expected logs hold only if the
            // scheduler keeps its record of fired events across these replans.
            scheduler.Plan(PlanAlerts(instants, settings), now);
            const AlertPoll poll = scheduler.Poll(now);
            for (const AlertEvent& e : poll.due) {
                // Each due event must come at or after its instant, and at most kAlertGraceSeconds
                // late.
                EXPECT_LE(now - e.at, kAlertGraceSeconds) << c.name;
                EXPECT_GE(now, e.at) << c.name;
                std::string line =
                    Local(e.at, e.utcOffsetMinutes) + " " + std::string(names::kPrayers[e.prayer]);
                if (e.kind == AlertKind::Reminder) {
                    line += " -" + std::to_string(e.minutesBefore);
                    // A reminder sits exactly its minutes before the prayer: Asr at 16:12 with a
                    // 15-minute reminder fires at 15:57.
                    EXPECT_EQ(e.at, e.prayerAt - e.minutesBefore * 60) << c.name;
                }
                if (e.playsSound) {
                    line += " *";
                }
                log.push_back(line);
            }
            // Adding to 0u makes the bound unsigned for comparison with size(). One poll reports
            // at most six missed events.
            EXPECT_LE(poll.missed.size(), 0u + kPrayerCount) << c.name;
            if (!poll.missed.empty()) {
                std::string line = "missed";
                for (const AlertEvent& e : poll.missed) {
                    // Only prayer times are reported as missed; reminders that passed unseen are
                    // dropped without notice.
                    EXPECT_EQ(e.kind, AlertKind::Time) << c.name;
                    line += " " + std::string(names::kPrayers[e.prayer]) + " " + e.shownTime;
                }
                log.push_back(line);
            }
        }
    }
    return log;
}

constexpr CivilDate kMar1{2026, 3, 1};
constexpr CivilDate kMar2{2026, 3, 2};

const Day kParis1{kMar1, 60, {"06:21", "07:55", "13:08", "16:12", "18:23", "19:51"}};
const Day kParis2{kMar2, 60, {"06:19", "07:53", "13:08", "16:13", "18:25", "19:53"}};

TEST(AlertSchedule, EveryEventOnceAtItsInstant) {
    using K = AlertSoundKind;
    // Asr at 16:12 on UTC+1 is 15:12 UTC. The sleep stops the polls at 14:00 and resumes them at
    // 17:00, so Asr and both of its reminders pass unseen, and only Asr is named as missed. Waking
    // at 15:14 is two minutes late, within the grace, so Asr still plays; starting ten minutes
    // after Maghrib is past the grace and reports nothing. After the clock is set back, the
    // reminders' instants come round again without firing twice. Of Maghrib and Isha in the same
    // minute, only Maghrib carries the sound mark.
    const std::vector<ScheduleCase> cases = {
        {"a normal day: the five prayers, sunrise quiet",
         {kParis1, kParis2},
         {{"2026-02-28T23:00:00Z", "2026-03-01T22:59:30Z", 30}},
         {"06:21 Fajr", "13:08 Zuhr", "16:12 Asr", "18:23 Maghrib", "19:51 Isha"}},
        {"reminders 15 and 5 before Asr",
         {kParis1},
         {{"2026-03-01T14:00:00Z", "2026-03-01T16:00:00Z", 20}},
         {"15:57 Asr -15", "16:07 Asr -5", "16:12 Asr"},
         {"", "", "", "15, 5", "", ""}},
        {"Isha at 25:07 fires after midnight, once, with tomorrow's Fajr after it",
         {{{2026, 6, 20}, 120, {"03:05", "05:20", "13:50", "17:58", "22:10", "25:07"}},
          {{2026, 6, 21}, 120, {"03:06", "05:20", "13:50", "17:58", "22:10", "25:07"}}},
         {{"2026-06-20T19:00:00Z", "2026-06-21T02:00:00Z", 60}},
         {"22:10 Maghrib", "01:07 Isha", "03:06 Fajr"}},
        {"a daylight-saving night: tomorrow's times on tomorrow's clock",
         {{{2026, 3, 28}, 60, {"05:40", "07:10", "13:20", "16:40", "19:30", "21:00"}},
          {{2026, 3, 29}, 120, {"06:38", "08:08", "14:20", "17:41", "20:31", "22:02"}}},
         {{"2026-03-28T19:00:00Z", "2026-03-29T07:00:00Z", 30}},
         {"21:00 Isha", "06:38 Fajr"}},
        {"a half-hour zone: Fajr falls on the UTC day before",
         {{{2026, 3, 1}, 330, {"05:21", "06:44", "12:34", "15:58", "18:24", "19:47"}},
          {{2026, 3, 2}, 330, {"05:20", "06:43", "12:34", "15:58", "18:24", "19:48"}}},
         {{"2026-03-01T12:30:00Z", "2026-03-02T01:00:00Z", 15}},
         {"18:24 Maghrib", "19:47 Isha", "05:20 Fajr"}},
        {"a sleep of three hours across Asr and its reminders: one missed notice",
         {kParis1},
         {{"2026-03-01T13:00:00Z", "2026-03-01T14:00:00Z", 30},
          {"2026-03-01T17:00:00Z", "2026-03-01T17:30:00Z", 30}},
         {"missed Asr 16:12", "18:23 Maghrib"},
         {"", "", "", "15, 5", "", ""}},
        {"waking two minutes after Asr still plays it, not its reminders",
         {kParis1},
         {{"2026-03-01T13:00:00Z", "2026-03-01T14:00:00Z", 30},
          {"2026-03-01T15:14:00Z", "2026-03-01T15:20:00Z", 30}},
         {"16:12 Asr *"},
         {"", "", "", "15, 5", "", ""},
         {K::None, K::None, K::None, K::DefaultChime, K::None, K::None}},
        {"started ten minutes after Maghrib: nothing of the past, Isha on time",
         {kParis1},
         {{"2026-03-01T17:33:00Z", "2026-03-01T19:00:00Z", 30}},
         {"19:51 Isha"}},
        {"started a minute after Maghrib: Maghrib is within the grace",
         {kParis1},
         {{"2026-03-01T17:24:00Z", "2026-03-01T17:30:00Z", 30}},
         {"18:23 Maghrib"}},
        {"the clock set back an hour after Asr: nothing fires twice",
         {kParis1},
         {{"2026-03-01T14:50:00Z", "2026-03-01T15:20:00Z", 30},
          {"2026-03-01T14:20:00Z", "2026-03-01T15:30:00Z", 30}},
         {"15:57 Asr -15", "16:07 Asr -5", "16:12 Asr"},
         {"", "", "", "15, 5", "", ""}},
        {"two prayers in one minute play one sound",
         {{kMar1, 60, {"06:21", "07:55", "13:08", "16:12", "18:23", "18:23"}}},
         {{"2026-03-01T17:00:00Z", "2026-03-01T17:30:00Z", 30}},
         {"18:23 Maghrib *", "18:23 Isha"},
         {"", "", "", "", "", ""},
         {K::None, K::None, K::None, K::None, K::DefaultChime, K::File}},
        {"a time never reached has no event",
         {{{2026, 6, 20}, 120, {"", "04:45", "13:50", "17:58", "22:10", ""}}},
         {{"2026-06-20T00:00:00Z", "2026-06-20T23:59:00Z", 60}},
         {"13:50 Zuhr", "17:58 Asr", "22:10 Maghrib"}},
    };
    // Whole logs are compared, so a wrong order, a duplicate or a missing line all fail.
    for (const ScheduleCase& c : cases) {
        EXPECT_EQ(Play(c), c.expected) << c.name;
    }
}

// Chourouk is off by default, which leaves five events a day and ten in all. Index 4 is the first
// day's Isha and index 5 the next Fajr, each converted on its own day's offset: 21:00 on UTC+1 is
// 20:00 UTC, and 06:38 on UTC+2 is 04:38 UTC.
TEST(AlertSchedule, DaylightSavingNightGivesTheRealInstant) {
    const Day before{{2026, 3, 28}, 60, {"05:40", "07:10", "13:20", "16:40", "19:30", "21:00"}};
    const Day after{{2026, 3, 29}, 120, {"06:38", "08:08", "14:20", "17:41", "20:31", "22:02"}};
    std::vector<PrayerEvent> instants = Instants(before);
    const std::vector<PrayerEvent> more = Instants(after);
    instants.insert(instants.end(), more.begin(), more.end());
    const std::vector<AlertEvent> events = PlanAlerts(instants, AlertSettings{});
    ASSERT_EQ(events.size(), 10u);
    EXPECT_EQ(events[4].at, At("2026-03-28T20:00:00Z")); // Isha, UTC+1
    EXPECT_EQ(events[5].at, At("2026-03-29T04:38:00Z")); // Fajr, UTC+2
}

// Zuhr, at 12:08 UTC, is already past at 14:00. Plan returns true for a changed plan and false for
// an identical one. Switching Zuhr on changes the plan, yet the passed Zuhr is neither due nor
// missed, and Asr is next.
TEST(AlertSchedule, SwitchingOnAPassedPrayerDoesNotReportIt) {
    AlertSettings settings;
    settings.prayers[Zuhr].notify = false;
    AlertScheduler scheduler;
    const std::vector<PrayerEvent> day = Instants(kParis1);
    const UnixSeconds now = At("2026-03-01T14:00:00Z");
    EXPECT_TRUE(scheduler.Plan(PlanAlerts(day, settings), now));
    EXPECT_FALSE(scheduler.Plan(PlanAlerts(day, settings), now)) << "the same plan twice";
    settings.prayers[Zuhr].notify = true;
    EXPECT_TRUE(scheduler.Plan(PlanAlerts(day, settings), now + 30));
    const AlertPoll poll = scheduler.Poll(now + 30);
    EXPECT_TRUE(poll.due.empty());
    EXPECT_TRUE(poll.missed.empty());
    ASSERT_TRUE(scheduler.NextEvent(now + 30).has_value());
    EXPECT_EQ(scheduler.NextEvent(now + 30)->prayer, Asr);
}

// The fixed sentence is followed by each prayer name and its shown time, joined by ", "; an empty
// list gives the empty text.
TEST(AlertSchedule, MissedNoticeNamesThePrayers) {
    AlertEvent asr;
    asr.prayer = Asr;
    asr.shownTime = "16:12";
    AlertEvent maghrib;
    maghrib.prayer = Maghrib;
    maghrib.shownTime = "18:23";
    EXPECT_EQ(MissedNoticeText(std::vector<AlertEvent>{asr, maghrib}),
              "Missed while the computer slept or its clock moved: Asr 16:12, Maghrib 18:23");
    EXPECT_EQ(MissedNoticeText({}), "");
}

TEST(PrayerInstants, LocalClockAndIsoInstants) {
    // 25:07 on 1 March, shown on a UTC+2 clock, is 01:07 on 2 March.
    const UnixSeconds isha = LocalMinuteToUtc(kMar1, 25 * 60 + 7, 120);
    const LocalClock clock = LocalClockOf(isha, 120);
    EXPECT_EQ(IsoDateText(clock.date), "2026-03-02");
    EXPECT_EQ(clock.time, "01:07");
    // 23:50 UTC on UTC+5:30 is 05:20 on the following day.
    EXPECT_EQ(LocalClockOf(At("2026-03-01T23:50:00Z"), 330).time, "05:20");

    struct IsoCase {
        const char* text;
        std::optional<const char*> same; // the same instant written in UTC, or refused
    };
    // One instant is written many ways. The seconds are optional, a space may stand for T, and
    // offsets are subtracted, so 17:30+05:30 and 08:30-03:30 are both 12:00 UTC. A missing zone, a
    // day that does not exist, hour 24, trailing text and an empty text are refused.
    const IsoCase cases[] = {
        {"2026-03-01T12:00:00Z", "2026-03-01T12:00:00Z"},
        {"2026-03-01T12:00Z", "2026-03-01T12:00:00Z"},
        {"2026-03-01T17:30:00+05:30", "2026-03-01T12:00:00Z"},
        {"2026-03-01T08:30-03:30", "2026-03-01T12:00:00Z"},
        {"2026-03-01 12:00:00Z", "2026-03-01T12:00:00Z"},
        {"2026-03-01T12:00:00", std::nullopt},
        {"2026-02-30T12:00:00Z", std::nullopt},
        {"2026-03-01T24:00:00Z", std::nullopt},
        {"2026-03-01T12:00:00Zx", std::nullopt},
        {"tomorrow", std::nullopt},
        {"", std::nullopt},
    };
    for (const IsoCase& c : cases) {
        UnixSeconds t = 0;
        EXPECT_EQ(ParseIsoInstant(c.text, t), c.same.has_value()) << c.text;
        if (c.same) {
            EXPECT_EQ(t, 1772366400) << c.text; // 2026-03-01T12:00:00Z
        }
    }
}

} // namespace
} // namespace duskwheel
