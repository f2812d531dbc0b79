// The high-latitude and polar rules: the night bound on synthetic days where
// the expected time is plain arithmetic, the rule words, the engine left
// untouched without a rule, and the rules against the adhan library's times
// for London, Oslo, Reykjavik and Tromso (tests/data/astro/high_latitude_times.txt).

#include "astro/high_latitude.h"
#include "astro/solar_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace duskwheel {
namespace {

// Builds the reference convention with Fajr at 18 and Isha at 17 degrees by default, the horizon
// at 0.833 degrees and Shafi Asr. The 'twilight angle' portions in the first test, 18/60 and
// 17/60, come from these defaults, so changing them changes those expectations.
DuskwheelConfigStruct Convention(double fajr = 18, double isha = 17) {
    DuskwheelConfigStruct c;
    c.FajrTwilightAngle = fajr;
    c.IshaTwilightAngle = isha;
    c.Sunrise_setAngle = 0.833;
    c.AsrShafi = true;
    c.Name = "Reference";
    return c;
}

// A summer day: sunrise 04:00, sunset 22:00, the next sunrise at 28:00 (04:00
// tomorrow): a night of 6 h. Fajr and Isha as given, found or not.
DayTimes SummerDay(PrayerStatus fajr, double fajrAt, PrayerStatus isha, double ishaAt) {
    DayTimes d;
    // The order is Fajr, sunrise, Zuhr, Asr, Maghrib, Isha, as in the names used against the
    // reference table. Final starts equal to raw, so the offsets are zero unless a test sets them.
    d.raw = {fajrAt, 4.0, 13.0, 17.5, 22.0, ishaAt};
    d.final = d.raw;
    d.status.fill(PrayerStatus::Found);
    d.status[Fajr] = fajr;
    d.status[Isha] = isha;
    return d;
}

// The night runs from Maghrib at 22.0 to the next sunrise at 28.0. These two constants must stay
// in step with SummerDay.
constexpr double kNight = 6.0;
constexpr double kNextSunrise = 28.0;

TEST(BoundByNight, EachRuleBoundsFajrAndIshaByItsPortionOfTheNight) {
    struct Case {
        HighLatitudeRule rule;
        double portionFajr, portionIsha;
    };
    const Case cases[] = {
        {HighLatitudeRule::MiddleOfTheNight, 0.5, 0.5},
        {HighLatitudeRule::OneSeventh, 1.0 / 7.0, 1.0 / 7.0},
        {HighLatitudeRule::TwilightAngle, 18.0 / 60.0, 17.0 / 60.0},
    };
    const DuskwheelConfigStruct c = Convention();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(RuleName(k.rule)));
        // Both twilights are unreached, so each rule supplies them. Middle of the night gives Fajr
        // 4 - 3 = 1.0 and Isha 22 + 3 = 25.0, past midnight and above 24. One seventh gives 6/7 h,
        // about 0.857. Twilight angle gives Fajr 4 - 1.8 = 2.2 and Isha 22 + 1.7 = 23.7.
        DayTimes d = SummerDay(PrayerStatus::AlwaysAbove, 0, PrayerStatus::AlwaysAbove, 0);
        const AdjustedTimes adjusted = BoundByNight(d, kNextSunrise, k.rule, c);
        EXPECT_DOUBLE_EQ(d.raw[Fajr], 4.0 - k.portionFajr * kNight);
        EXPECT_DOUBLE_EQ(d.raw[Isha], 22.0 + k.portionIsha * kNight);
        EXPECT_EQ(d.status[Fajr], PrayerStatus::Found);
        EXPECT_EQ(d.status[Isha], PrayerStatus::Found);
        // The flags are indexed like the prayers, so only the first (Fajr) and the last (Isha) are
        // set.
        EXPECT_EQ(adjusted, (AdjustedTimes{true, false, false, false, false, true}));
    }
}

// The bound is a limit, not a replacement: a Fajr later than it and an Isha
// earlier than it stay as computed; times beyond it are brought to it.
TEST(BoundByNight, ATimeWithinTheBoundStaysAndOneBeyondItIsBroughtBack) {
    const DuskwheelConfigStruct c = Convention();
    // The middle-of-the-night bounds are Fajr 1.0 and Isha 25.0. A Fajr at 2.5 is later and an
    // Isha at 23.5 is earlier, so nothing moves and no flag is set.
    DayTimes within = SummerDay(PrayerStatus::Found, 2.5, PrayerStatus::Found, 23.5);
    EXPECT_EQ(BoundByNight(within, kNextSunrise, HighLatitudeRule::MiddleOfTheNight, c),
              AdjustedTimes{});
    EXPECT_EQ(within.raw[Fajr], 2.5);
    EXPECT_EQ(within.raw[Isha], 23.5);

    // The one-seventh bounds are about 3.143 and 22.857. Fajr at 2.5 is earlier and Isha at 23.5
    // is later, so both are pulled back to the bound.
    DayTimes beyond = SummerDay(PrayerStatus::Found, 2.5, PrayerStatus::Found, 23.5);
    const AdjustedTimes adjusted =
        BoundByNight(beyond, kNextSunrise, HighLatitudeRule::OneSeventh, c);
    EXPECT_TRUE(adjusted[Fajr]);
    EXPECT_TRUE(adjusted[Isha]);
    EXPECT_DOUBLE_EQ(beyond.raw[Fajr], 4.0 - kNight / 7.0);
    EXPECT_DOUBLE_EQ(beyond.raw[Isha], 22.0 + kNight / 7.0);
}

TEST(BoundByNight, TheConventionsOffsetIsAddedToTheBound) {
    DuskwheelConfigStruct c = Convention();
    c.time2add4salat[Fajr] = 5;
    c.time2add4salat[Isha] = -3;
    // Offsets are in minutes and are applied to the bounded time. Fajr becomes 1.0 h plus 5
    // minutes, and Isha becomes 25.0 h minus 3 minutes.
    DayTimes d = SummerDay(PrayerStatus::AlwaysAbove, 0, PrayerStatus::AlwaysAbove, 0);
    BoundByNight(d, kNextSunrise, HighLatitudeRule::MiddleOfTheNight, c);
    EXPECT_DOUBLE_EQ(d.final[Fajr], 1.0 + 5.0 / 60.0);
    EXPECT_DOUBLE_EQ(d.final[Isha], 25.0 - 3.0 / 60.0);
}

TEST(BoundByNight, NothingIsSetWithoutANightOrForAnIshaThatFollowsMaghrib) {
    const DuskwheelConfigStruct c = Convention();
    // No rule.
    DayTimes none = SummerDay(PrayerStatus::AlwaysAbove, 0, PrayerStatus::AlwaysAbove, 0);
    EXPECT_EQ(BoundByNight(none, kNextSunrise, HighLatitudeRule::None, c), AdjustedTimes{});
    EXPECT_EQ(none.status[Fajr], PrayerStatus::AlwaysAbove);
    // No sunset (midnight sun): there is no night to divide.
    DayTimes polar = SummerDay(PrayerStatus::AlwaysAbove, 0, PrayerStatus::AlwaysAbove, 0);
    // Maghrib is never reached, so there is no sunset to start a night from, even though the next
    // sunrise is given.
    polar.status[Maghrib] = PrayerStatus::AlwaysAbove;
    EXPECT_EQ(BoundByNight(polar, kNextSunrise, HighLatitudeRule::OneSeventh, c), AdjustedTimes{});
    EXPECT_EQ(polar.raw[Fajr], 0);
    // An Isha a number of minutes after Maghrib is the convention's own rule.
    DuskwheelConfigStruct minutes = c;
    minutes.Isha_is_Maghrib = true;
    // With Isha tied to Maghrib, Isha keeps 23.5 although it lies beyond the one-seventh bound of
    // about 22.857. Fajr is still bounded.
    DayTimes d = SummerDay(PrayerStatus::AlwaysAbove, 0, PrayerStatus::Found, 23.5);
    const AdjustedTimes adjusted =
        BoundByNight(d, kNextSunrise, HighLatitudeRule::OneSeventh, minutes);
    EXPECT_TRUE(adjusted[Fajr]);
    EXPECT_FALSE(adjusted[Isha]);
    EXPECT_EQ(d.raw[Isha], 23.5);
}

TEST(HighLatitudeRules, RecommendedIsOneSeventhAbove48Degrees) {
    // The latitude is given in degrees. The comparison is strict: 48.0 exactly stays with the
    // middle of the night. Any rule other than Recommended is returned unchanged.
    EXPECT_EQ(RuleAt(HighLatitudeRule::Recommended, 48.5), HighLatitudeRule::OneSeventh);
    EXPECT_EQ(RuleAt(HighLatitudeRule::Recommended, 48.0), HighLatitudeRule::MiddleOfTheNight);
    EXPECT_EQ(RuleAt(HighLatitudeRule::Recommended, 21.4), HighLatitudeRule::MiddleOfTheNight);
    EXPECT_EQ(RuleAt(HighLatitudeRule::TwilightAngle, 60), HighLatitudeRule::TwilightAngle);
}

TEST(HighLatitudeRules, WordsAreReadBackAndOthersRefused) {
    // Each rule's name must parse back to that rule. Padding and capitals are accepted, but a
    // partial word or an empty string is refused.
    for (const HighLatitudeRule rule : kHighLatitudeRules) {
        EXPECT_EQ(ParseHighLatitudeRule(RuleName(rule)), rule);
    }
    for (const PolarRule rule : kPolarRules) {
        EXPECT_EQ(ParsePolarRule(RuleName(rule)), rule);
    }
    EXPECT_EQ(ParseHighLatitudeRule("  One Seventh "), HighLatitudeRule::OneSeventh);
    EXPECT_EQ(ParseHighLatitudeRule("seventh"), std::nullopt);
    EXPECT_EQ(ParseHighLatitudeRule(""), std::nullopt);
    EXPECT_EQ(ParsePolarRule("nearest"), std::nullopt);
    // The choices text is compared word for word, so adding or renaming a rule means updating this
    // string.
    EXPECT_EQ(HighLatitudeRuleChoices(), "'none', 'middle of the night', 'one seventh', "
                                         "'twilight angle' or 'recommended'");
}

DayPlace Place(double latitude, double longitude, double zone, int dst) {
    // Latitude and longitude are given in degrees and stored in radians.
    return {latitude * kDegToRad, longitude * kDegToRad, zone, dst, 0};
}

bool SameDay(const DayTimes& a, const DayTimes& b) {
    // Raw and final times are compared byte for byte, so even -0 against 0 counts as a difference.
    // Status and zone are compared by value.
    return std::memcmp(a.raw.data(), b.raw.data(), sizeof a.raw) == 0 &&
           std::memcmp(a.final.data(), b.final.data(), sizeof a.final) == 0 &&
           a.status == b.status && a.tzEff == b.tzEff;
}

// Without a rule the engine's values come out bit for bit: documented outputs
// cannot move.
TEST(HighLatitudeRules, WithoutARuleTheDayAndMonthAreTheEnginesOwn) {
    const DuskwheelConfigStruct c = Convention();
    for (const DayPlace& place :
         {Place(48.85, 2.35, 1, 1), Place(69.65, 18.96, 1, 1), Place(-33.87, 151.21, 10, 0)}) {
        for (int month : {3, 6, 12}) {
            for (int day = 1; day <= 28; day += 9) {
                const CivilDate date{2026, month, day};
                // Empty rules mean no high-latitude or polar rule. Days 1, 10, 19 and 28 are
                // checked in March, June and December, at a midnight-sun place and in both
                // hemispheres.
                EXPECT_TRUE(SameDay(ComputeRuledDay(place, c, date, {}, {}).times,
                                    ComputeDayTimes(place, c, date, {})));
            }
            MonthTable ruled{}, engine{};
            WeekdayList wr{}, we{};
            // The returned counts must match, then the whole tables must match bit for bit, and so
            // must the weekday lists.
            EXPECT_EQ(ComputeRuledMonthTimes(place, c, 2026, month, {}, ruled, wr),
                      ComputeMonthTimes(place, c, 2026, month, engine, we));
            EXPECT_EQ(std::memcmp(ruled.data(), engine.data(), sizeof ruled), 0);
            EXPECT_EQ(wr, we);
        }
    }
}

TEST(HighLatitudeRules, TheMonthHoldsTheRuledDays) {
    const DuskwheelConfigStruct c = Convention();
    const DayPlace london = Place(51.5074, -0.1278, 0, 1);
    const DayRules rules{HighLatitudeRule::OneSeventh, PolarRule::None};
    MonthTable table{};
    WeekdayList weekdays{};
    // June has 30 days, and the return value is the number of rows filled.
    ASSERT_EQ(ComputeRuledMonthTimes(london, c, 2026, 6, rules, table, weekdays), 30);
    for (int day = 1; day <= 30; ++day) {
        const RuledDay r = ComputeRuledDay(london, c, {2026, 6, day}, rules, {});
        EXPECT_EQ(table[static_cast<std::size_t>(day - 1)], r.times.final) << "June " << day;
        // London in June has no 18-degree darkness, so every Fajr here is Found only through the
        // one-seventh rule.
        EXPECT_EQ(r.times.status[Fajr], PrayerStatus::Found) << "June " << day;
    }
    // A short span is filled to its length and no further.
    std::array<MonthRow, 3> three{};
    std::array<std::int32_t, 3> threeDays{};
    // A three-row span receives the first three days only; its third row equals day 3 of the full
    // table.
    EXPECT_EQ(ComputeRuledMonthTimes(london, c, 2026, 6, rules, three, threeDays), 3);
    EXPECT_EQ(three[2], table[2]);
}

TEST(HighLatitudeRules, APolarDayTakesTheNearestPlaceOrDayWithASunset) {
    const DuskwheelConfigStruct c = Convention();
    const DayPlace tromso = Place(69.6492, 18.9553, 1, 1);
    const CivilDate june21{2026, 6, 21};
    const RuledDay unresolved =
        ComputeRuledDay(tromso, c, june21, {HighLatitudeRule::OneSeventh, PolarRule::None}, {});
    // At Tromso on 21 June the Sun does not set. Without a polar rule the day is not marked polar
    // and Maghrib stays unfound.
    EXPECT_FALSE(unresolved.polar);
    EXPECT_NE(unresolved.times.status[Maghrib], PrayerStatus::Found);

    const RuledDay byLatitude = ComputeRuledDay(
        tromso, c, june21, {HighLatitudeRule::OneSeventh, PolarRule::NearestLatitude}, {});
    ASSERT_TRUE(byLatitude.polar);
    // The substitute latitude is reported in degrees, south of Tromso, where the Sun sets on this
    // date. All six times are then found, and the date is kept.
    EXPECT_LT(byLatitude.polarLatitude, 67.0);
    EXPECT_GT(byLatitude.polarLatitude, 64.0);
    for (const PrayerStatus s : byLatitude.times.status) {
        EXPECT_EQ(s, PrayerStatus::Found);
    }
    EXPECT_EQ(byLatitude.times.date.day, 21);
}

bool RisesAndSetsOn(const DayPlace& place, const DuskwheelConfigStruct& c, CivilDate d) {
    const DayTimes t = ComputeDayTimes(place, c, d, {});
    return t.status[Chourouk] == PrayerStatus::Found && t.status[Maghrib] == PrayerStatus::Found;
}

// The nearest day is checked against its definition on this solar model: the
// day the Sun first rises and sets again differs by a day between two models,
// so another library's times are no reference there.
TEST(HighLatitudeRules, NearestDayIsTheClosestDateWithASunriseAndASunset) {
    const DuskwheelConfigStruct c = Convention();
    const DayPlace tromso = Place(69.6492, 18.9553, 1, 1);
    // These dates cover a midnight-sun day and a polar-night day.
    for (const CivilDate date : {CivilDate{2026, 6, 21}, CivilDate{2026, 12, 21}}) {
        const DayRules rules{HighLatitudeRule::OneSeventh, PolarRule::NearestDay};
        const RuledDay r = ComputeRuledDay(tromso, c, date, rules, {});
        ASSERT_TRUE(r.polar);
        const CivilDate at = r.polarDate;
        SCOPED_TRACE(std::to_string(at.year) + "-" + std::to_string(at.month) + "-" +
                     std::to_string(at.day));
        // It and its next day have a sunrise and a sunset ...
        EXPECT_TRUE(RisesAndSetsOn(tromso, c, at));
        // The day after must also rise and set, because the night runs from sunset to the next
        // sunrise.
        EXPECT_TRUE(RisesAndSetsOn(tromso, c, NextDay(at.year, at.month, at.day)));
        // ... and no closer date does, on either side; at the same distance
        // the later date wins.
        // DateSerial orders dates but does not count days: count them.
        long away = 0;
        // This walks one day at a time from the requested date toward the found one, counting a
        // signed distance: positive when the found day is later. The 400-step cap ends the loop if
        // the two dates never meet.
        for (CivilDate d = date; DateSerial(d) != DateSerial(at) && std::labs(away) < 400;) {
            const bool later = DateSerial(at) > DateSerial(date);
            d = later ? NextDay(d.year, d.month, d.day) : PreviousDay(d.year, d.month, d.day);
            away += later ? 1 : -1;
        }
        // The found day must differ from the requested one, since a polar date has no sunrise and
        // sunset of its own.
        ASSERT_NE(away, 0);
        CivilDate before = date, after = date;
        // Every date closer on either side must fail the test. At the last step the found day is
        // skipped. When the found day is later, the earlier date at the same distance is also
        // skipped, since it would tie and lose. When the found day is earlier, the later date at
        // that distance must fail, or it would have won the tie.
        for (long k = 1; k <= std::labs(away); ++k) {
            before = PreviousDay(before.year, before.month, before.day);
            after = NextDay(after.year, after.month, after.day);
            const bool lastStep = k == std::labs(away);
            for (const CivilDate& d : {before, after}) {
                if (lastStep && (DateSerial(d) == DateSerial(at) || away > 0)) {
                    continue; // the day found, or a tie it wins
                }
                EXPECT_FALSE(RisesAndSetsOn(tromso, c, d) &&
                             RisesAndSetsOn(tromso, c, NextDay(d.year, d.month, d.day)))
                    << d.year << "-" << d.month << "-" << d.day;
            }
        }
        // The times are that day's under the same night rule, on the date's
        // clock (both dates keep the same summer time here).
        const RuledDay there =
            ComputeRuledDay(tromso, c, at, {rules.highLatitude, PolarRule::None}, {});
        // The final times must equal those computed directly on the found date with no polar rule,
        // while the day number stays the requested one.
        EXPECT_EQ(r.times.final, there.times.final);
        EXPECT_EQ(r.times.date.day, date.day);
    }
}

// --- the reference table

struct ReferenceRow {
    // The whole line is kept for failure messages.
    std::string line;
    std::string town;
    double latitude = 0, longitude = 0;
    int zone = 0, dst = 0;
    CivilDate date{};
    std::string rule, polar;
    std::array<std::string, kPrayerCount> expected;
};

// The tolerance is read in minutes and stays at -1 when the file has no tolerance line. Each row
// has a head of town, latitude, longitude, zone, DST rule, ISO date and rule words, then " | ",
// then the polar rule and six times.
std::vector<ReferenceRow> ReadReference(int& tolerance) {
    std::ifstream in(std::filesystem::path(DUSKWHEEL_TEST_DATA_DIR) / "astro" /
                     "high_latitude_times.txt");
    std::vector<ReferenceRow> rows;
    tolerance = -1;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("# tolerance: ")) {
            // Thirteen is the length of the prefix "# tolerance: ". The line is then skipped as a
            // comment by the next check.
            tolerance = std::stoi(line.substr(13));
        }
        if (line.empty() || line.starts_with("#")) {
            continue;
        }
        ReferenceRow r;
        r.line = line;
        const std::size_t bar = line.find(" | ");
        std::istringstream head(line.substr(0, bar));
        std::string iso;
        // The town must be a single word, because >> stops at whitespace. The rule is the rest of
        // the head, so it may be several words.
        head >> r.town >> r.latitude >> r.longitude >> r.zone >> r.dst >> iso;
        std::getline(head >> std::ws, r.rule);
        // The ISO date is read from fixed positions: YYYY-MM-DD.
        r.date = {std::stoi(iso.substr(0, 4)), std::stoi(iso.substr(5, 2)),
                  std::stoi(iso.substr(8, 2))};
        // The polar rule is one or two words, then the six times.
        std::istringstream tail(line.substr(bar + 3));
        std::vector<std::string> words;
        for (std::string w; tail >> w;) {
            words.push_back(w);
        }
        // A line needs at least one polar word and six times. A shorter line fails the test, but
        // reading goes on.
        if (words.size() < kPrayerCount + 1) {
            ADD_FAILURE() << "unreadable line: " << line;
            continue;
        }
        // All words before the last six are joined with single spaces into the polar rule.
        for (std::size_t i = 0; i + kPrayerCount < words.size(); ++i) {
            r.polar += (i == 0 ? "" : " ") + words[i];
        }
        for (std::size_t p = 0; p < kPrayerCount; ++p) {
            r.expected[p] = words[words.size() - kPrayerCount + p];
        }
        rows.push_back(r);
    }
    return rows;
}

int Minutes(const std::string& hhmm) {
    // Converts a time to minutes: "04:35" gives 4*60 + 35 = 275.
    return std::stoi(hhmm.substr(0, hhmm.find(':'))) * 60 +
           std::stoi(hhmm.substr(hhmm.find(':') + 1));
}

// Inverse of Minutes for messages: 275 gives "04:35".
std::string Clock(int minutes) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

TEST(HighLatitudeRules, AgreeWithTheAdhanLibrary) {
    int tolerance = -1;
    const std::vector<ReferenceRow> rows = ReadReference(tolerance);
    ASSERT_GE(tolerance, 0) << "no tolerance line";
    // At least 32 rows are required, so a truncated or missing file fails instead of passing with
    // nothing checked.
    ASSERT_GE(rows.size(), 32u);
    const DuskwheelConfigStruct c = Convention();
    const char* names[] = {"Fajr", "sunrise", "Zuhr", "Asr", "Maghrib", "Isha"};
    for (const ReferenceRow& r : rows) {
        const std::optional<HighLatitudeRule> rule = ParseHighLatitudeRule(r.rule);
        const std::optional<PolarRule> polar = ParsePolarRule(r.polar);
        ASSERT_TRUE(rule && polar) << r.line;
        const RuledDay day = ComputeRuledDay(Place(r.latitude, r.longitude, r.zone, r.dst), c,
                                             r.date, {*rule, *polar}, {});
        for (std::size_t p = 0; p < kPrayerCount; ++p) {
            const std::string where = r.town + " " + std::to_string(r.date.year) + "-" +
                                      std::to_string(r.date.month) + "-" +
                                      std::to_string(r.date.day) + ", rule '" + r.rule +
                                      "' / polar '" + r.polar + "', " + names[p];
            const bool found = day.times.status[p] == PrayerStatus::Found;
            // "-" in the table means the library gives no time, so this engine must not find one
            // either, even under the rules.
            if (r.expected[p] == "-") {
                EXPECT_FALSE(found)
                    << where << ": expected no time, got "
                    << Clock(static_cast<int>(std::lround(day.times.final[p] * 60)));
                continue;
            }
            if (!found) {
                ADD_FAILURE() << where << ": expected " << r.expected[p] << ", got no time";
                continue;
            }
            // Hours are rounded to the nearest minute, for example 4.5833 h × 60 = 275.0, which
            // gives 275, before the comparison within the file's tolerance.
            const int actual = static_cast<int>(std::lround(day.times.final[p] * 60));
            EXPECT_LE(std::abs(actual - Minutes(r.expected[p])), tolerance)
                << where << ": expected " << r.expected[p] << ", actual " << Clock(actual);
        }
    }
}

TEST(NotReachedReason, SaysWhichAngleIsNotReached) {
    // Isha at 17.5 checks that a fractional angle is written as 17.5 in the message.
    const DuskwheelConfigStruct c = Convention(18, 17.5);
    const DayTimes d = SummerDay(PrayerStatus::AlwaysAbove, 0, PrayerStatus::AlwaysAbove, 0);
    EXPECT_EQ(NotReachedReason(d, c, Fajr),
              "The Sun does not go down to 18 degrees below the horizon tonight");
    EXPECT_EQ(NotReachedReason(d, c, Isha),
              "The Sun does not go down to 17.5 degrees below the horizon tonight");
    // Zuhr is always reached, so it has no reason text.
    EXPECT_EQ(NotReachedReason(d, c, Zuhr), "");
    DayTimes polar = d;
    polar.status[Chourouk] = PrayerStatus::AlwaysBelow;
    // A sunrise that stays below the horizon is reported as polar night.
    EXPECT_EQ(NotReachedReason(polar, c, Chourouk), "The Sun does not rise today (polar night)");
}

} // namespace
} // namespace duskwheel
