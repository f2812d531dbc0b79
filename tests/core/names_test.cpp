/*
 * Checks the three name tables: their sizes (12 months, 7 days, 12 Hijri months), sample entries
 * stored as single-byte Latin-1 strings, an empty name for any index outside a table, and that
 * ProgramState::FillNameTables copies the same names into its Names array.
 */
#include "state/names.h"
#include "state/program_state.h"

#include <gtest/gtest.h>

#include <string>

namespace duskwheel {
namespace {

TEST(Names, TheThreeTablesInLatin1) {
    EXPECT_EQ(names::kMonths.size(), 12u);
    EXPECT_EQ(names::kDays.size(), 7u);
    EXPECT_EQ(names::kHijriMonths.size(), 12u);
    EXPECT_EQ(names::Month(0), "Janvier");
    EXPECT_EQ(names::Month(1), "F\xE9vrier");
    EXPECT_EQ(names::Month(7), std::string("Ao\xFBt"));
    EXPECT_EQ(names::Month(11), std::string("D\xE9") + "cembre");
    EXPECT_EQ(names::Day(0), "Lundi");
    EXPECT_EQ(names::Day(4), "Vendredi");
    EXPECT_EQ(names::Day(6), "Dimanche");
    EXPECT_EQ(names::HijriMonth(0), "MuHarram");
    EXPECT_EQ(names::HijriMonth(8), "RamaDHaan");
    // The literal is split in two because the hex escape would otherwise take the following 'd'
    // and 'a' as more hex digits.
    EXPECT_EQ(names::HijriMonth(10), "Thw al-Qi\x60"
                                     "dah");
    // One byte per accented letter.
    EXPECT_EQ(names::Month(1).size(), 7u);
}

TEST(Names, AnIndexOutsideATableGivesAnEmptyName) {
    for (int bad : {-1, 12, 100}) {
        EXPECT_TRUE(names::Month(bad).empty()) << bad;
        EXPECT_TRUE(names::HijriMonth(bad).empty()) << bad;
    }
    EXPECT_TRUE(names::Day(7).empty());
    EXPECT_TRUE(names::Day(-1).empty());
}

// The program state's run of 31 is the same three tables, in that order.
TEST(Names, TheStateFillsItsRunOf31FromTheTables) {
    ProgramState s;
    s.FillNameTables();
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(s.MonthName(m), names::Month(m)) << m;
        EXPECT_EQ(s.HijriMonthName(m), names::HijriMonth(m)) << m;
        // Names holds the 12 months from index 0, the 7 days from 12 and the Hijri months from 19,
        // so 12 + 7 + 12 = 31.
        EXPECT_EQ(s.Names[static_cast<std::size_t>(19 + m)], names::HijriMonth(m)) << m;
    }
    for (int d = 0; d < 7; ++d) {
        EXPECT_EQ(s.Names[static_cast<std::size_t>(12 + d)], names::Day(d)) << d;
    }
}

} // namespace
} // namespace duskwheel
