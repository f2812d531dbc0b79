#include "astro/convention.h"
#include "state/names.h"
#include "state/program_state.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace duskwheel {
namespace {

TEST(Names, TheThreeTablesInLatin1) {
    EXPECT_EQ(names::kMonths[0], "Janvier");
    EXPECT_EQ(names::kMonths[1], "F\xE9vrier");
    EXPECT_EQ(names::kMonths[7], std::string("Ao\xFBt"));
    EXPECT_EQ(names::kMonths[11], std::string("D\xE9") + "cembre");
    EXPECT_EQ(names::kDays[0], "Lundi");
    EXPECT_EQ(names::kDays[4], "Vendredi");
    EXPECT_EQ(names::kDays[6], "Dimanche");
    EXPECT_EQ(names::kHijriMonths[0], "MuHarram");
    EXPECT_EQ(names::kHijriMonths[8], "RamaDHaan");
    EXPECT_EQ(names::kHijriMonths[10], "Thw al-Qi\x60"
                                       "dah");
    // One byte per accented letter.
    EXPECT_EQ(names::kMonths[1].size(), 7u);
}

// The program state's run of 31 is the same three tables, in that order, and
// each lookup stays inside its own table.
TEST(Names, TheStateFillsItsRunOf31FromTheTables) {
    ProgramState s;
    s.FillNameTables();
    for (int m = 0; m < 12; ++m) {
        const auto i = static_cast<std::size_t>(m);
        EXPECT_EQ(s.MonthName(m), names::kMonths[i]) << m;
        EXPECT_EQ(s.HijriMonthName(m), names::kHijriMonths[i]) << m;
        EXPECT_EQ(s.Names[19 + i], names::kHijriMonths[i]) << m;
    }
    for (int d = 0; d < 7; ++d) {
        const auto i = static_cast<std::size_t>(d);
        EXPECT_EQ(s.DayName(d), names::kDays[i]) << d;
        EXPECT_EQ(s.Names[12 + i], names::kDays[i]) << d;
    }
}

TEST(Names, AnIndexOutsideATableGivesAnEmptyName) {
    ProgramState s;
    s.FillNameTables();
    for (int bad : {-1, 12, 100}) {
        EXPECT_EQ(s.MonthName(bad), "") << bad;
        EXPECT_EQ(s.HijriMonthName(bad), "") << bad;
    }
    // Past the days would be the first Hijri month of the run.
    EXPECT_EQ(s.DayName(7), "");
    EXPECT_EQ(s.DayName(-1), "");
}

TEST(Names, ThePrayersFajrFirstAndTheirArabicCaptionsInUtf8) {
    EXPECT_EQ(names::kPrayers[Fajr], "Fajr");
    EXPECT_EQ(names::kPrayers[Chourouk], "Chourouk");
    EXPECT_EQ(names::kPrayers[Zuhr], "Zuhr");
    EXPECT_EQ(names::kPrayers[Asr], "Asr");
    EXPECT_EQ(names::kPrayers[Maghrib], "Maghrib");
    EXPECT_EQ(names::kPrayers[Isha], "Isha");
    // Fajr is FEH JEEM REH, two bytes each in UTF-8.
    EXPECT_EQ(names::kArabicPrayers[Fajr], "\xD9\x81\xD8\xAC\xD8\xB1");
    for (std::string_view arabic : names::kArabicPrayers) {
        EXPECT_FALSE(arabic.empty());
        for (char c : arabic) {
            EXPECT_GE(static_cast<unsigned char>(c), 0x80) << arabic; // Arabic letters only
        }
    }
}

} // namespace
} // namespace duskwheel
