/*
 * Tests that check how typed text becomes values the town file can store. Town names become one
 * word, number text becomes an optional double or int, and each refusal gets its message text.
 * Command-line arguments become Latin-1, and DST rule words become rule numbers. Most tests run a
 * table of inputs through one function and compare each result with the expected one. Each failure
 * prints the input in quotes, so a case with only blanks can still be told apart.
 */
#include "config/record_checks.h"
#include "config/town_input.h"

#include <gtest/gtest.h>

#include <optional>

namespace duskwheel {
namespace {

// Any run of blanks becomes a single underscore, whether spaces, a tab or a no-break space. Blanks
// at either end are dropped, and underscores already in the name are kept.
TEST(TownWordFromInput, BlanksBecomeOneUnderscoreAndTheEndsGo) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"Saint Jean", "Saint_Jean"},
        {"United Arab Emirates", "United_Arab_Emirates"},
        {"  Paris  ", "Paris"},
        {"New  \t York", "New_York"},
        {"Saint\xA0Jean", "Saint_Jean"}, // no-break space, as copied from a web page
        {"Besan\xE7on", "Besan\xE7on"},  // Latin-1 letters stay
        {"Kuala_Lumpur", "Kuala_Lumpur"},
        {"", ""},
        {" \t ", ""}, // only blanks: empty, which the record checks refuse
    };
    for (const auto& c : cases) {
        // The input is printed between quotes on failure, so that empty and blank cases can be
        // told from each other.
        EXPECT_EQ(TownWordFromInput(c.typed), c.stored) << '"' << c.typed << '"';
    }
    // The result is what the checks want for the file: one word.
    EXPECT_TRUE(CheckTownWord(RecordField::TownName, TownWordFromInput(" Saint  Jean ")).empty());
    // Blank-only input gives an empty word, and the checks answer that with a message.
    EXPECT_FALSE(CheckTownWord(RecordField::TownName, TownWordFromInput("   ")).empty());
}

// A number is taken only when the whole text is one decimal number written with a point. Blanks
// around it, one sign and an exponent are allowed. A comma, a second sign, hex, nan, inf and
// values too large for a double all give an empty optional.
TEST(ReadNumbers, PointNumbersWholeTextOnly) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"45.5019", 45.5019},
        {"-73.5674", -73.5674},
        {"+5", 5.0},
        {" 3 ", 3.0},
        {"1e-05", 1e-05},
        {"0", 0.0},
        {"5,5", {}},
        {"4x.5", {}},
        {"", {}},
        {"+", {}},
        {"+-5", {}},
        {"--5", {}},
        {"nan", {}},
        {"inf", {}},
        {"-inf", {}},
        {"0x10", {}},
        {"1.5.2", {}},
        {"1e999", {}}, // out of a double's range
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadPointNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

// "99999999999" is larger than an int can hold (2147483647), so it is refused rather than wrapped.
// Fractions and trailing letters are refused too.
TEST(ReadNumbers, WholeNumbers) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"-5", -5},  {"+1", 1},  {"13", 13}, {" 0 ", 0},
        {"5.5", {}}, {"5x", {}}, {"", {}},   {"99999999999", {}}, // beyond an int
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadWholeNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(InputMessages, NameTheFieldAndTheText) {
    // The message gives the field's name and then the typed text in quotes.
    EXPECT_EQ(NotANumberText(RecordField::Latitude, "4x.5"), "latitude \"4x.5\" is not a number");
    // Passing true changes the wording to "whole number", for fields that take only integers.
    EXPECT_EQ(NotANumberText(RecordField::TimeZone, "5.5", true),
              "time zone \"5.5\" is not a whole number");
    // The prayer argument goes in front of the offset field's name in the message.
    EXPECT_EQ(NotANumberText(RecordField::Offset, "abc", false, Isha),
              "Isha offset \"abc\" is not a number");
    EXPECT_EQ(NotLatin1Text(RecordField::TownName, "\xE6\x9D\xB1\xE4\xBA\xAC"),
              "town name \"\xE6\x9D\xB1\xE4\xBA\xAC\" has characters that data.cfg cannot hold "
              "(Latin-1 letters only)");
}

// An argument made only of valid UTF-8 that stays within Latin-1 is decoded to Latin-1 bytes.
// Valid UTF-8 with a character beyond Latin-1 gives no result. Text that is not valid UTF-8 is
// returned byte for byte and taken as Latin-1 already: an overlong form, a cut sequence, or a
// stray byte after a valid one.
TEST(ArgumentToLatin1, Utf8IsDecodedLatin1BytesStay) {
    const struct {
        const char* what;
        const char* argument;
        std::optional<std::string> latin1;
    } cases[] = {
        {"ASCII", "Paris", "Paris"},
        {"UTF-8 e acute",
         "Montr\xC3\xA9"
         "al",
         "Montr\xE9"
         "al"},
        {"UTF-8 y diaeresis, the last of Latin-1", "\xC3\xBF", "\xFF"},
        {"beyond Latin-1", "\xE6\x9D\xB1\xE4\xBA\xAC", std::nullopt},
        {"OE ligature, Windows-1252 but not Latin-1", "\xC5\x93", std::nullopt},
        {"Latin-1 bytes",
         "Montr\xE9"
         "al",
         "Montr\xE9"
         "al"},
        {"overlong slash is no UTF-8", "\xC0\xAF", "\xC0\xAF"},
        {"cut sequence", "caf\xC3", "caf\xC3"},
        {"beyond Latin-1 then a stray byte", "\xE6\x9D\xB1\xFF", "\xE6\x9D\xB1\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArgumentToLatin1(c.argument), c.latin1) << c.what;
    }
}

// Digits are read as a number with no range check, so 7 is accepted and CheckTown judges it later.
// The words none, sunday and friday are accepted in any case and map to 0, 1 and 2. Abbreviations,
// a trailing blank, empty text and fractions are refused.
TEST(ReadDstRule, NumbersAndWordsInAnyCase) {
    struct Case {
        const char* typed;
        std::optional<int> rule;
    };
    const Case cases[] = {
        {"0", 0},      {"1", 1},        {"2", 2}, {"none", 0}, {"Sunday", 1},
        {"FRIDAY", 2}, {"7", 7}, // a number; CheckTown judges its range
        {"sun", {}},   {"friday ", {}}, {"", {}}, {"1.5", {}}, {"\xC9t\xE9", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadDstRule(c.typed), c.rule) << c.typed;
    }
    // The message lists every form the reader accepts.
    EXPECT_EQ(NotADstRuleText("dimanche"),
              "DST rule \"dimanche\" is not 0, 1, 2, none, sunday or friday");
}

} // namespace
} // namespace duskwheel
