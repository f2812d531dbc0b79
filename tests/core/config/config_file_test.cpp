// The data.cfg parser and serialiser on their own: bytes in, a value out.

#include "config/config_file.h"
#include "config/record_checks.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace duskwheel {
namespace {

TEST(ParseConfig, WhatTheFileSays) {
    const ParsedConfig p = ParseConfig("8 header\r\n"
                                       "5 1  \"One\"\r\n"
                                       "4 1 -3 0 0 0 0 1.5\r\n"
                                       "\r\n"
                                       "1 0 0 0\r\n"
                                       "2 Egypt Cairo 30 31 2 2 0\r\n"
                                       "1 2 1 1\r\n"
                                       "2 France Paris 48.85 2.35\r\n 1 1 1\r\n"
                                       "2 Belgium Brussels 50.85 4.35 1 1 0\r\n");
    EXPECT_EQ(p.status, ParseStatus::Complete);
    EXPECT_TRUE(p.changesState);
    // Only the lines present are marked: convention 1 has a name and offsets, no parameters.
    EXPECT_TRUE(p.conventions[1].hasName);
    EXPECT_FALSE(p.conventions[1].hasParameters);
    EXPECT_TRUE(p.conventions[1].hasOffsets);
    EXPECT_EQ(p.conventions[1].values.Name, "One");
    EXPECT_EQ(p.conventions[1].values.time2add4salat[Isha], 1.5);
    EXPECT_FALSE(p.conventions[0].hasName || p.conventions[0].hasParameters ||
                 p.conventions[0].hasOffsets);

    // Each count line empties the towns read before it; the last one counts.
    ASSERT_TRUE(p.count.has_value());
    EXPECT_EQ(p.count->numberOfTowns, 2);
    EXPECT_EQ(p.count->townSelected, 1);
    EXPECT_EQ(p.count->verbose, 1);
    ASSERT_EQ(p.towns.size(), 2u);
    EXPECT_EQ(p.towns[0], (TownData{"France", "Paris", 2.35, 48.85, 1, 1, 1}));
    EXPECT_EQ(p.towns[1].Name, "Brussels");

    // The count of zero is a warning; the reading goes on.
    EXPECT_EQ(p.warnings, std::vector<std::string>{"Invalid number of towns"});

    EXPECT_TRUE(p.transcript.starts_with(
        "8 -----------------  File reading transcription  ---------------\r\n8 header\r\n"));
    EXPECT_TRUE(p.transcript.ends_with(
        "2 Belgium          Brussels         50.85       4.35        1        1   0 \r\n"));
}

TEST(ParseConfig, WithoutACountLineTheTownsAreAppended) {
    const ParsedConfig p = ParseConfig("2 Egypt Cairo 30 31 2 2 0\n8 only towns\n");
    EXPECT_FALSE(p.count.has_value());
    EXPECT_EQ(p.towns.size(), 1u);

    const ParsedConfig comments = ParseConfig("8 a\n\n8 b\n");
    EXPECT_FALSE(comments.changesState);
    EXPECT_EQ(comments.transcript,
              "8 -----------------  File reading transcription  ---------------\r\n8 a\r\n8 b\r\n");
}

// The failing record's first line is named, whatever field fails; what came
// before it is in the value, nothing after it.
TEST(ParseConfig, ReadErrorsNameTheLineWhereTheRecordStarts) {
    struct Case {
        std::string file;
        int line;
        const char* reason;
        bool changesState;
    };
    const Case cases[] = {
        {"1 1 0 0\n8 c\n7 x\n", 3, "line type 7 is not allowed", true},
        {"8 c\n\n\nabc\n", 4, "the line type is not an integer", false},
        {"1 1 0 0\n2 France Paris 48.85\n  2.35 1 x 0\n", 2,
         "a town field is missing or not a number", true},
        {"1 1 0 0\n3 9 1 18 17 0.833 0 0 0 0\n", 2, "convention index 9 is outside 0..8", true},
        {"8 c\n3 1 1 18 17", 2, "a convention parameter is missing or not a number", true},
        {"2 " + std::string(32, 'w') + " B 1 2 0 0 0\n", 1,
         "the country or town name is missing or longer than 31 characters", true},
        {"8 ok\n8 " + std::string(199, '-') + "\n", 2,
         "the line is longer than 199 characters after its type", false},
        {"2 A B 1 2 0 0 12\n", 1, "convention 12 is outside 0..8", true},
    };
    for (const Case& c : cases) {
        const ParsedConfig p = ParseConfig(c.file);
        EXPECT_EQ(p.status, ParseStatus::ReadError) << c.file;
        EXPECT_EQ(p.errorLine, c.line) << c.file;
        EXPECT_EQ(p.errorReason, c.reason) << c.file;
        EXPECT_EQ(p.changesState, c.changesState) << c.file;
        EXPECT_TRUE(p.towns.empty()) << c.file;
    }
    const ParsedConfig kept =
        ParseConfig("1 2 0 0\n2 A B 1 2 0 0 0\n5 3 \"Three\"\n6\n2 C D 1 2 0 0 0\n");
    EXPECT_EQ(kept.towns.size(), 1u);
    EXPECT_TRUE(kept.conventions[3].hasName);
    EXPECT_TRUE(kept.transcript.ends_with("\"Three\"\r\n6 "));
}

TEST(ParseConfig, StopPredicateIsAskedBeforeEachLine) {
    int asked = 0;
    const ParsedConfig p = ParseConfig("1 2 0 0\n2 A B 1 2 0 0 0\n2 C D 1 2 0 0 0\n",
                                       [&asked] { return asked++ == 2; });
    EXPECT_EQ(p.status, ParseStatus::Stopped);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(p.towns.size(), 1u);
    EXPECT_EQ(p.errorLine, 0);
}

// What the serialiser writes the parser reads back to the same records, and
// the same records serialise to the same bytes.
TEST(SerializeConfig, ReadsBackToTheSameRecordsAndBytes) {
    std::array<DuskwheelConfigStruct, kConventionCount> conventions{};
    for (int i = 0; i < kConventionCount; ++i) {
        DuskwheelConfigStruct& c = conventions[static_cast<std::size_t>(i)];
        c = test::ReferenceConvention();
        c.Name = "Convention " + std::to_string(i);
        c.FajrTwilightAngle = 12 + i / 3.0;
        c.time2add4salat = {-1440, 0.25, 1e-05, -2.5, 1440, static_cast<double>(i)};
        c.Isha_is_Maghrib = i % 2 == 1;
        c.Isha_is_Maghrib_plus = i * 15;
    }
    // The longest name the reader takes back from the written line.
    conventions[7].Name = std::string(MaxConventionNameLength(), 'n');
    const TownDataArray towns = {test::ReferenceParis(),
                                 TownData{"USA", "New_York", -73.98, 40.75, -5, 4, 1},
                                 TownData{std::string(31, 'c'), "Far", -180, -90, -12, 8, 2}};
    const std::string bytes = SerializeConfig(conventions, towns, 1, 1);

    const ParsedConfig p = ParseConfig(bytes);
    ASSERT_EQ(p.status, ParseStatus::Complete);
    EXPECT_TRUE(p.warnings.empty());
    std::array<DuskwheelConfigStruct, kConventionCount> back{};
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_TRUE(p.conventions[i].hasName && p.conventions[i].hasParameters &&
                    p.conventions[i].hasOffsets);
        p.conventions[i].ApplyTo(back[i]);
        // Reals keep ten significant digits.
        EXPECT_NEAR(back[i].FajrTwilightAngle, conventions[i].FajrTwilightAngle, 1e-8) << i;
        back[i].FajrTwilightAngle = conventions[i].FajrTwilightAngle;
    }
    EXPECT_EQ(back, conventions);
    EXPECT_EQ(p.towns, towns);
    EXPECT_EQ(p.count->numberOfTowns, 3);
    EXPECT_EQ(p.count->townSelected, 1);
    EXPECT_EQ(SerializeConfig(back, p.towns, 1, 1), bytes);

    // One character more and the written name line is past what the reader takes.
    conventions[7].Name += "n";
    EXPECT_EQ(ParseConfig(SerializeConfig(conventions, towns, 1, 1)).status,
              ParseStatus::ReadError);
}

} // namespace
} // namespace duskwheel
