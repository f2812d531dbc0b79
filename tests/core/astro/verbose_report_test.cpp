/*
 * Runs the engine's verbose report into a recording sink and checks its lines. Reporter sets up
 * one town with one convention and turns the report on, and each Day call sets the date and
 * computes, leaving the report in the sink. The tests compare the lines with a golden file, find
 * blocks by exact line, or check that turning the report off leaves every computed value as it
 * was.
 */
#include "astro/formatters.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <iterator>
#include <sstream>

namespace duskwheel {
namespace {

using test::RecordingSink;

struct Reporter {
    RecordingSink sink;
    ProgramState state;
    explicit Reporter(const DuskwheelConfigStruct& convention = test::ReferenceConvention(),
                      TownData town = test::ReferenceParis()) {
        // Golden lines use a decimal point, and an earlier test in the same process may have left
        // a comma locale in force.
        std::setlocale(LC_NUMERIC, "C");
        state.FillNameTables();
        state.Sink = &sink;
        // The town is pointed at slot 0, where the chosen convention has just been stored, before
        // ApplyTown makes it the town in use.
        state.Conventions[0] = convention;
        town.Convention = 0;
        state.TownList.push_back(town);
        state.NumberOfTowns = 1;
        state.ApplyTown(0);
        state.Verbose = 1;
    }
    const std::vector<std::string>& Day(int year, int month, int day) {
        state.SetDate(year, month, day);
        state.ComputePrayerTimes();
        return sink.lines;
    }
    // Returns sink.lines.size() when the line is absent, so callers compare the index with the
    // size before they index with it.
    std::size_t Find(const std::string& line) const {
        return static_cast<std::size_t>(std::find(sink.lines.begin(), sink.lines.end(), line) -
                                        sink.lines.begin());
    }
    bool Has(const std::string& line) const { return Find(line) < sink.lines.size(); }
};

std::vector<std::string> GoldenLines(const std::string& name) {
    // Binary mode hands the report's Latin-1 bytes to the comparison unchanged.
    std::ifstream in(std::string(DUSKWHEEL_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(VerboseReport, ReferenceDayLineForLine) {
    Reporter r;
    const auto& lines = r.Day(2008, 12, 21);
    const auto golden = GoldenLines("verbose_paris_2008-12-21.txt");
    // Checking the golden size first makes a missing or empty file fail here, instead of passing
    // with zero lines compared.
    ASSERT_EQ(golden.size(), 105u);
    ASSERT_EQ(lines.size(), golden.size());
    for (std::size_t i = 0; i < golden.size(); ++i) {
        EXPECT_EQ(lines[i], golden[i]) << "line " << i + 1;
    }
}

TEST(VerboseReport, UnreachedFajrEndsItsBlockOnTheError) {
    Reporter r;
    const auto& lines = r.Day(2008, 6, 21);
    const std::size_t fajr = r.Find("Fajr (Twilight)=0h ie : 00h00'00\"");
    ASSERT_LT(fajr, lines.size());
    // The Fajr block is cut short: the first iteration, T, costau=-1 and then the error, right
    // before the result line.
    EXPECT_EQ(lines[fajr - 1],
              "ERROR : then the Sun is always above our altitude limit. If we were computing "
              "rise/set times, the Sun is then aboute the horizon continuously; we have Midnight "
              "Sun.");
    EXPECT_TRUE(lines[fajr - 2].starts_with(" costau=-1."));
    EXPECT_TRUE(lines[fajr - 3].starts_with(" T="));
    EXPECT_TRUE(lines[fajr - 4].starts_with(" 1st iter "));
    EXPECT_EQ(lines[fajr - 5], ""); // after the Maghrib result
    EXPECT_TRUE(r.Has("DST Applies"));
    EXPECT_TRUE(r.Has("Fajr    =00:00"));
    // An Isha after midnight is written as 25:07, not wrapped round to 01:07.
    EXPECT_TRUE(r.Has("Isha    =25:07"));
    // 12 header lines, 4 full blocks, Asr's 14, the short Fajr block, results and summaries.
    EXPECT_EQ(lines.size(), 12u + 4 * 13 + 14 - (13 - 4) + 10 + 7 + 10);
}

TEST(VerboseReport, PolarNightWritesTheAlwaysBelowLine) {
    // Longitude 15.6, latitude 78.2: on 21 December the Sun stays below the altitude limit all day
    // there.
    TownData north{"Norway", "Longyearbyen", 15.6, 78.2, 1, 0, 0};
    Reporter r(test::ReferenceConvention(), north);
    r.Day(2008, 12, 21);
    EXPECT_TRUE(r.Has("ERROR : then the Sun is always below our altitude limit. One example is "
                      "midwinter in the arctics, when the Sun never gets above the horizon.."));
}

TEST(VerboseReport, ConventionVariants) {
    DuskwheelConfigStruct c = test::ReferenceConvention();
    c.AsrShafi = false;
    c.ZuhrFixe = true;
    c.ZuhrFixeHour = 13.5;
    c.Isha_is_Maghrib = true;
    c.Isha_is_Maghrib_plus = 90;
    // One offset per prayer, in prayer order: Fajr -2, Zuhr +5, Isha +2; the expected Zuhr line
    // shows the fixed 13:30 with no offset part.
    c.time2add4salat = {-2, 0, 5, 0, 0, 2};
    Reporter r(c);
    const auto& lines = r.Day(2008, 12, 21);
    const std::string raw = FormatHoursDms(r.state.Times.raw[Fajr]);
    const std::string final = FormatHoursDms(r.state.Times.final[Fajr]);
    EXPECT_TRUE(r.Has("Fajr    =" + raw + " -2mn  " + final));
    EXPECT_TRUE(r.Has("Zuhr Fixed =13h30'00\""));
    EXPECT_TRUE(r.Has("Zuhr    =13:30"));
    EXPECT_TRUE(r.Has("Isha    =" + FormatHoursDms(r.state.Times.raw[Isha]) + " +2mn  " +
                      FormatHoursDms(r.state.Times.final[Isha])));
    // Isha taken as Maghrib plus 90 minutes gets no iteration block; its result line comes two
    // lines after Fajr's result, with a blank line between them.
    const std::size_t isha = r.Find("Isha (Maghrib_plus)=" + FormatReal(r.state.Times.raw[Isha]) +
                                    "h ie : " + FormatHoursDms(r.state.Times.raw[Isha]));
    ASSERT_LT(isha, lines.size());
    // No Isha iterations: the Isha line follows the Fajr result and its blank.
    EXPECT_TRUE(lines[isha - 2].starts_with("Fajr (Twilight)="));
    EXPECT_EQ(lines[isha + 1], "");
    EXPECT_TRUE(lines[isha + 2].starts_with(" 1st iter ")); // Asr
    EXPECT_TRUE(r.Has("Asr (Hanafi)=" + FormatReal(r.state.Times.raw[Asr]) +
                      "h ie : " + FormatHoursDms(r.state.Times.raw[Asr])));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with(" 1st iter "); }),
              4);
}

TEST(VerboseReport, OffDoesNotChangeTheResults) {
    Reporter on;
    on.Day(2008, 6, 21);
    Reporter off;
    // Verbose is cleared before the day is computed, so an empty sink shows that no line was
    // written.
    off.state.Verbose = 0;
    off.Day(2008, 6, 21);
    EXPECT_TRUE(off.sink.lines.empty());
    const DayTimes& a = on.state.Times;
    const DayTimes& b = off.state.Times;
    // Every field of DayTimes is compared, so writing the report cannot change any computed value.
    EXPECT_EQ(a.final, b.final);
    EXPECT_EQ(a.raw, b.raw);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.transitT, b.transitT);
    EXPECT_EQ(a.lastT, b.lastT);
    EXPECT_EQ(a.altitude, b.altitude);
    EXPECT_EQ(a.hourAngle, b.hourAngle);
}

TEST(VerboseReport, NumbersUseTheLocaleDecimalSeparator) {
    if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    }
    EXPECT_EQ(FormatReal(0.833), "0,833");
    // Puts the C locale back so the tests that follow read decimal points.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(FormatReal(0.833), "0.833");
}

} // namespace
} // namespace duskwheel
