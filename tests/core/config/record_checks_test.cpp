/*
 * Checks the record checks: CheckTown, CheckConvention and its parts CheckConventionName and
 * CheckConventionOffsets. It also checks the wording of each FieldProblem's Text(), that the
 * shipped data.cfg parses complete, and how InRecordOrder merges unread and checked problems. Each
 * table case starts from a good record (GoodTown or test::ReferenceConvention), changes one field
 * to a limit or just past it, and expects no problem or exactly one with a given text.
 */
#include "config/config_file.h"
#include "config/record_checks.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace duskwheel {
namespace {

// Range checks must refuse NaN and infinity too. Their messages print these values as "nan", "inf"
// and "-inf".
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// No problem when `expected` is empty, else exactly that one.
void ExpectOneProblem(const FieldProblems& problems, const std::string& expected,
                      const std::string& what) {
    // An empty expected text means the record must pass with no problem at all.
    if (expected.empty()) {
        // gtest evaluates the streamed message only when the expectation fails, and then problems
        // is not empty, so front() always has an element to read.
        EXPECT_TRUE(problems.empty()) << what << ": " << problems.front().Text();
    } else {
        // On a size mismatch, ASSERT_EQ returns from this helper before problems[0] is read. The
        // caller's loop still goes on to the next case.
        ASSERT_EQ(problems.size(), 1u) << what;
        EXPECT_EQ(problems[0].Text(), expected) << what;
    }
}

// Every field here is within its limits, so each case's single change is the only possible source
// of a problem.
TownData GoodTown() {
    return TownData{"France", "Paris", 2.35, 48.85, 1, 0, 1};
}

// Words are 1..31 bytes with no blank and no byte up to 0x1F or at 0x7F. Bytes from 0x80 up, such
// as Latin-1 letters, pass. Refused control bytes appear in the message as \xNN. Each numeric
// limit is inclusive: -12 and 13 pass as time zones, 14 fails.
TEST(CheckTown, EachFieldAtAndPastItsLimits) {
    struct Case {
        const char* what;
        std::function<void(TownData&)> change;
        const char* problem; // "" when the town is fine
    };
    const Case cases[] = {
        {"as is", [](TownData&) {}, ""},
        {"31-byte word", [](TownData& t) { t.Country = std::string(31, 'x'); }, ""},
        {"Latin-1 word", [](TownData& t) { t.Name = "Besan\xE7on"; }, ""},
        {"32-byte word", [](TownData& t) { t.Name = std::string(32, 'x'); },
         "town name \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\" is not one word of 1..31 characters "
         "without control characters"},
        {"empty country", [](TownData& t) { t.Country = ""; },
         "country \"\" is not one word of 1..31 characters without control characters"},
        {"blank inside", [](TownData& t) { t.Name = "New York"; },
         "town name \"New York\" is not one word of 1..31 characters without control characters"},
        {"tab inside", [](TownData& t) { t.Country = "A\tB"; },
         "country \"A\tB\" is not one word of 1..31 characters without control characters"},
        // Control bytes would act in a terminal or a file name instead of
        // showing: refused, and the message shows them as \xNN.
        {"escape sequence", [](TownData& t) { t.Name = "Paris\x1B[2J"; },
         "town name \"Paris\\x1B[2J\" is not one word of 1..31 characters without control "
         "characters"},
        {"bell", [](TownData& t) { t.Country = "\aFrance"; },
         "country \"\\x07France\" is not one word of 1..31 characters without control characters"},
        {"unit separator", [](TownData& t) { t.Name = "A\x1F"; },
         "town name \"A\\x1F\" is not one word of 1..31 characters without control characters"},
        {"delete", [](TownData& t) { t.Name = "A\x7F"; },
         "town name \"A\\x7F\" is not one word of 1..31 characters without control characters"},
        {"byte above delete", [](TownData& t) { t.Name = "\xA0\xFF"; }, ""},
        {"latitude limits", [](TownData& t) { t.latitude = -90; }, ""},
        {"latitude 90", [](TownData& t) { t.latitude = 90; }, ""},
        {"latitude past", [](TownData& t) { t.latitude = 90.5; },
         "latitude 90.5 is outside -90..90"},
        {"latitude NaN", [](TownData& t) { t.latitude = kNaN; }, "latitude nan is outside -90..90"},
        {"longitude limits", [](TownData& t) { t.longitude = -180; }, ""},
        {"longitude past", [](TownData& t) { t.longitude = 180.0001; },
         "longitude 180.0001 is outside -180..180"},
        {"longitude inf", [](TownData& t) { t.longitude = -kInf; },
         "longitude -inf is outside -180..180"},
        {"time zone -12", [](TownData& t) { t.TimeZone = -12; }, ""},
        {"time zone 13", [](TownData& t) { t.TimeZone = 13; }, ""},
        {"time zone 14", [](TownData& t) { t.TimeZone = 14; }, "time zone 14 is outside -12..13"},
        {"time zone huge", [](TownData& t) { t.TimeZone = 2147483647; },
         "time zone 2147483647 is outside -12..13"},
        {"DST 2", [](TownData& t) { t.DST = 2; }, ""},
        {"DST 3", [](TownData& t) { t.DST = 3; }, "DST rule 3 is outside 0..2"},
        {"DST -1", [](TownData& t) { t.DST = -1; }, "DST rule -1 is outside 0..2"},
        {"convention 8", [](TownData& t) { t.Convention = 8; }, ""},
        {"convention 9", [](TownData& t) { t.Convention = 9; }, "convention 9 is outside 0..8"},
    };
    // A fresh good town for every case keeps one case's change from leaking into the next.
    for (const Case& c : cases) {
        TownData town = GoodTown();
        c.change(town);
        ExpectOneProblem(CheckTown(town), c.problem, c.what);
    }
}

TEST(CheckTown, NamesEveryFailingFieldInOrder) {
    // Every field of this town fails. Problems come in record-field order, not in this
    // initializer's order. Here 200 is the longitude and kNaN the latitude, so the longitude
    // problem lands at index 3, after Country, TownName and Latitude.
    const TownData bad{"", "Two words", 200, kNaN, 20, 9, 5};
    const FieldProblems problems = CheckTown(bad);
    std::vector<RecordField> fields;
    for (const FieldProblem& p : problems) {
        fields.push_back(p.field);
    }
    EXPECT_EQ(fields, (std::vector<RecordField>{RecordField::Country, RecordField::TownName,
                                                RecordField::Latitude, RecordField::Longitude,
                                                RecordField::TimeZone, RecordField::DST,
                                                RecordField::Convention}));
    // Each problem also keeps its value and allowed range as separate texts, apart from the full
    // message.
    EXPECT_EQ(problems[3].value, "200");
    EXPECT_EQ(problems[3].allowed, "-180..180");
}

// Convention limits: twilight and sunrise/set angles -90..90, prayer offsets -1440..1440 minutes,
// fixed Zuhr hour 0..24, and Isha-after-Maghrib minutes 0..1440. A name may hold up to 187
// characters, or none, with no double quote, CR or LF. Refused CR and LF show as \x0D and \x0A.
TEST(CheckConvention, EachFieldAtAndPastItsLimits) {
    struct Case {
        const char* what;
        std::function<void(DuskwheelConfigStruct&)> change;
        const char* problem;
    };
    const Case cases[] = {
        {"reference", [](DuskwheelConfigStruct&) {}, ""},
        {"angles at the limits",
         [](DuskwheelConfigStruct& c) {
             // Both ends of the angle range are allowed, one on each angle.
             c.FajrTwilightAngle = 90;
             c.IshaTwilightAngle = -90;
         },
         ""},
        {"Fajr angle past", [](DuskwheelConfigStruct& c) { c.FajrTwilightAngle = 91; },
         "Fajr twilight angle 91 is outside -90..90"},
        {"Isha angle NaN", [](DuskwheelConfigStruct& c) { c.IshaTwilightAngle = kNaN; },
         "Isha twilight angle nan is outside -90..90"},
        {"sunrise angle inf", [](DuskwheelConfigStruct& c) { c.Sunrise_setAngle = kInf; },
         "sunrise/set angle inf is outside -90..90"},
        {"offsets a day either way",
         [](DuskwheelConfigStruct& c) { c.time2add4salat = {-1440, 0, 1440, 0, 0, 0}; }, ""},
        {"offset past a day", [](DuskwheelConfigStruct& c) { c.time2add4salat[Maghrib] = 1440.5; },
         "Maghrib offset 1440.5 is outside -1440..1440"},
        {"offset huge", [](DuskwheelConfigStruct& c) { c.time2add4salat[Fajr] = -1e12; },
         "Fajr offset -1e+12 is outside -1440..1440"},
        {"fixed Zuhr hour 24", [](DuskwheelConfigStruct& c) { c.ZuhrFixeHour = 24; }, ""},
        {"fixed Zuhr hour past", [](DuskwheelConfigStruct& c) { c.ZuhrFixeHour = 24.25; },
         "fixed Zuhr hour 24.25 is outside 0..24"},
        {"fixed Zuhr hour negative", [](DuskwheelConfigStruct& c) { c.ZuhrFixeHour = -0.5; },
         "fixed Zuhr hour -0.5 is outside 0..24"},
        {"Isha after Maghrib a day",
         [](DuskwheelConfigStruct& c) { c.Isha_is_Maghrib_plus = 1440; }, ""},
        {"Isha after Maghrib negative",
         [](DuskwheelConfigStruct& c) { c.Isha_is_Maghrib_plus = -1; },
         "Isha after Maghrib minutes -1 is outside 0..1440"},
        {"name with a quote", [](DuskwheelConfigStruct& c) { c.Name = "Say \"hi\""; },
         "convention name \"Say \"hi\"\" is not a text of at most 187 characters without double "
         "quotes or line breaks"},
        {"name with a line break", [](DuskwheelConfigStruct& c) { c.Name = "Two\nlines"; },
         "convention name \"Two\\x0Alines\" is not a text of at most 187 characters without double "
         "quotes or line breaks"},
        {"name with a CR", [](DuskwheelConfigStruct& c) { c.Name = "Two\rlines"; },
         "convention name \"Two\\x0Dlines\" is not a text of at most 187 characters without double "
         "quotes or line breaks"},
        {"empty name", [](DuskwheelConfigStruct& c) { c.Name = ""; }, ""},
        {"longest name", [](DuskwheelConfigStruct& c) { c.Name = std::string(187, 'n'); }, ""},
    };
    for (const Case& c : cases) {
        DuskwheelConfigStruct convention = test::ReferenceConvention();
        c.change(convention);
        ExpectOneProblem(CheckConvention(convention), c.problem, c.what);
    }
    // 188 is one past the name limit. It is checked apart from the table because its message has a
    // different form.
    DuskwheelConfigStruct longName = test::ReferenceConvention();
    longName.Name = std::string(188, 'n');
    // A long name gives exactly one problem, tagged with the ConventionName field.
    ASSERT_EQ(CheckConventionName(longName.Name).size(), 1u);
    EXPECT_EQ(CheckConventionName(longName.Name)[0].field, RecordField::ConventionName);
    // A long text is cut in the message, with its length.
    EXPECT_EQ(CheckConventionName(longName.Name)[0].Text(),
              "convention name \"" + std::string(32, 'n') +
                  "...\" (188 characters) is not a text of at most 187 characters without "
                  "double quotes or line breaks");
    // The sixth offset slot is Isha's. A NaN there gives one Offset problem whose prayer is Isha.
    const FieldProblems offset = CheckConventionOffsets({0, 0, 0, 0, 0, kNaN});
    ASSERT_EQ(offset.size(), 1u);
    EXPECT_EQ(offset[0].field, RecordField::Offset);
    EXPECT_EQ(offset[0].prayer, Isha);
}

// The checks must not refuse what the program ships: every town and
// convention of the default data.cfg passes.
// The reader checks every record: the shipped file reads whole.
TEST(RecordChecks, DefaultDataPasses) {
    // Reads the data.cfg shipped with the sources, from the folder that DUSKWHEEL_SOURCE_DATA_DIR
    // names.
    const std::string bytes = test::ReadFile(std::string(DUSKWHEEL_SOURCE_DATA_DIR) + "/data.cfg");
    const ParsedConfig parsed = ParseConfig(bytes);
    // ParseConfig checks every record it reads, so Complete means no shipped town or convention
    // was refused. On failure, the message gives the line and reason.
    EXPECT_EQ(parsed.status, ParseStatus::Complete)
        << "line " << parsed.errorLine << ": " << parsed.errorReason;
}

// A field whose text gave no value is told once, as such, before the checks
// of the fields after it; checks of fields before it come first.
TEST(InRecordOrder, UnreadFieldsReplaceTheirChecksAndEverythingFollowsTheRecord) {
    // A prayer of -1 marks a field that belongs to no prayer. Offset problems carry their prayer.
    const std::vector<TypedProblem> unread = {
        {RecordField::Convention, -1, "convention unread"},
        {RecordField::Latitude, -1, "latitude unread"},
        {RecordField::Offset, Isha, "Isha offset unread"},
    };
    // The Latitude and Isha-offset entries match unread fields, so they are dropped from the
    // result.
    const std::vector<TypedProblem> checked = {
        {RecordField::Country, -1, "country checked"},
        {RecordField::Latitude, -1, "latitude checked (its old value)"},
        {RecordField::Offset, Fajr, "Fajr offset checked"},
        {RecordField::Offset, Isha, "Isha offset checked (its old value)"},
        {RecordField::TimeZone, -1, "time zone checked"},
    };
    std::vector<std::string> told;
    // The merge walks the record's field order, and for offsets also the prayer. An unread field's
    // problem replaces any check of the same field. Worked through: 3 unread plus 5 checked, minus
    // the 2 replaced, gives 6. The order shows Convention after TimeZone and before the offsets.
    for (const TypedProblem& p : InRecordOrder(unread, checked)) {
        told.push_back(p.text);
    }
    EXPECT_EQ(told, (std::vector<std::string>{"country checked", "latitude unread",
                                              "time zone checked", "convention unread",
                                              "Fajr offset checked", "Isha offset unread"}));
    // With no problems on either side the result is empty. The template argument is spelled out
    // because a bare {} cannot be deduced.
    EXPECT_TRUE(InRecordOrder<TypedProblem>({}, {}).empty());
}

} // namespace
} // namespace duskwheel
