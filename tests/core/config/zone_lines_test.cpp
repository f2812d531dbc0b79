// Towns' tz-database zones in data.cfg's comment lines: written after the
// towns, matched back by index and names, and a file without them unchanged.

#include "astro/dst_rules.h"
#include "astro/time_zones.h"
#include "config/config_file.h"
#include "reference_state.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace duskwheel {
namespace {

using test::RecordingHost;
using test::TempDir;

const std::string kTowns = "1 3 0 0\r\n"
                           "2 France Paris 48.85 2.35 1 1 0\r\n"
                           "2 Egypt Cairo 30.0444 31.2357 2 1 2\r\n"
                           "2 India Delhi 28.6139 77.209 5 0 0\r\n";

// A zone line reads "8 zone <index> <country> <town> <zone>". Index 1 and the names Egypt Cairo
// agree, so Cairo takes its zone. Index 0 points at Paris but names India Delhi, and the names
// win: Delhi gets the zone and Paris none, with no warning.
TEST(ZoneLines, AreMatchedByIndexOrByTheTownsNames) {
    const ParsedConfig p = ParseConfig(kTowns + "8 - Time zones (tz database)\r\n"
                                                "8 zone 1 Egypt Cairo Africa/Cairo\r\n"
                                                // the list was reordered by hand: names win
                                                "8 zone 0 India Delhi Asia/Kolkata\r\n");
    ASSERT_EQ(p.status, ParseStatus::Complete);
    ASSERT_EQ(p.towns.size(), 3u);
    EXPECT_EQ(p.towns[0].Zone, "");
    EXPECT_EQ(p.towns[1].Zone, "Africa/Cairo");
    EXPECT_EQ(p.towns[2].Zone, "Asia/Kolkata");
    EXPECT_TRUE(p.warnings.empty());
}

TEST(ZoneLines, BadLinesAreToldByLineNumberAndDropped) {
    const ParsedConfig p = ParseConfig(kTowns + "8 zone 1 Egypt Alexandria Africa/Cairo\r\n"
                                                "8 zone 2 India Delhi\r\n"
                                                "8 zone 2 India Delhi ../../etc/passwd\r\n"
                                                "8 zone x France Paris Europe/Paris\r\n"
                                                "8 zone 0 France Paris Europe/Paris\r\n");
    ASSERT_EQ(p.status, ParseStatus::Complete);
    EXPECT_EQ(p.towns[0].Zone, "Europe/Paris");
    EXPECT_EQ(p.towns[1].Zone, "");
    EXPECT_EQ(p.towns[2].Zone, "");
    // All the bad lines are reported together in a single warning text.
    ASSERT_EQ(p.warnings.size(), 1u);
    const std::string& w = p.warnings[0];
    for (const char* told : {"line 5: no town Egypt Alexandria", "line 6: not a time zone line",
                             "line 7: not a time zone line", "line 8: not a time zone line"}) {
        EXPECT_NE(w.find(told), std::string::npos) << told << " in " << w;
    }
    EXPECT_EQ(w.find("line 9"), std::string::npos) << w;
    // The comments themselves are copied into the transcript as they are.
    EXPECT_NE(p.transcript.find("8 zone 1 Egypt Alexandria Africa/Cairo\r\n"), std::string::npos);
}

// Only town 1 has a zone, so the block holds a heading, Delhi's line and a dashed closing line.
// Reading the result back and writing it again gives the same towns and the same bytes.
TEST(ZoneLines, OnlyZonedTownsAddABlockAndItReadsBack) {
    TownDataArray towns = {test::ReferenceParis(),
                           TownData{"India", "Delhi", 77.209, 28.6139, 5, 0, 0, "Asia/Kolkata"}};
    ProgramState s;
    const std::string zoned = SerializeConfig(s.Conventions, towns, 1, 0);
    EXPECT_TRUE(zoned.ends_with("8 - Time zones (tz database)\r\n"
                                "8 zone 1 India Delhi Asia/Kolkata\r\n"
                                "8 ------------------------------------------------------------"
                                "------\r\n"))
        << zoned;
    const ParsedConfig back = ParseConfig(zoned);
    EXPECT_EQ(back.towns, towns);
    EXPECT_EQ(SerializeConfig(s.Conventions, back.towns, 1, 0), zoned);

    // With no zoned town left, the block disappears completely.
    towns[1].Zone.clear();
    const std::string plain = SerializeConfig(s.Conventions, towns, 1, 0);
    EXPECT_EQ(plain.find("zone"), std::string::npos);
    // Everything before the block is the same as the file without zones, so a file that never had
    // zones is written unchanged.
    EXPECT_EQ(zoned.substr(0, plain.size()), plain);
}

// The file names a zone the system does not know. Reading reports it once through the host, naming
// both the zone and the town's label, and the read still succeeds.
TEST(ZoneLines, AZoneUnknownToTheSystemIsToldOnceAndKept) {
    TempDir dir;
    dir.Write("data.cfg", kTowns + "8 zone 2 India Delhi Asia/Atlantis\r\n");
    RecordingHost host;
    ProgramState s;
    s.FilesDir = dir.Path().string();
    s.HostUi = &host;
    ASSERT_EQ(s.ReadConfigFile(), ReadStatus::Ok);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("Asia/Atlantis"), std::string::npos);
    EXPECT_NE(host.messages[0].text.find("India : Delhi"), std::string::npos);
    // The town computes on its whole-hour fields, and the file keeps the name.
    ASSERT_TRUE(s.ApplyTown(2));
    // An unknown zone leaves CurrentZone null, so times come from the town's whole-hour fields.
    // tzEff is 5, which is Delhi's time-zone field.
    EXPECT_EQ(s.CurrentZone, nullptr);
    s.SetDate(2026, 3, 1);
    EXPECT_EQ(s.ComputePrayerTimes().tzEff, 5);
    // Writing keeps the unknown zone name as it was read.
    ASSERT_TRUE(s.WriteConfigFile());
    EXPECT_NE(dir.Read("data.cfg").find("8 zone 2 India Delhi Asia/Atlantis\r\n"),
              std::string::npos);
}

// Each default town follows its country's zone: known to the system, and on
// its whole-hour clock in mid-winter and mid-summer (a zone given to the wrong
// town would be hours off).
TEST(ZoneLines, TheDefaultTownsFollowTheirZones) {
    // The shipped data.cfg must parse with all 17 towns and no warnings.
    const ParsedConfig p =
        ParseConfig(test::ReadFile(std::string(DUSKWHEEL_SOURCE_DATA_DIR) + "/data.cfg"));
    ASSERT_EQ(p.status, ParseStatus::Complete);
    ASSERT_EQ(p.towns.size(), 17u);
    EXPECT_TRUE(p.warnings.empty());
    for (const TownData& town : p.towns) {
        // Every town's zone must be known to the system.
        const ZoneHandle zone = FindZone(town.Zone);
        ASSERT_NE(zone, nullptr) << TownLabel(town) << " " << town.Zone;
        // January 15 and July 15 fall on opposite sides of any DST change. The whole-hour offset
        // is multiplied by 60 so it can be compared in minutes with the zone's offset at local
        // noon.
        for (const int month : {1, 7}) {
            EXPECT_EQ(UtcOffsetMinutesAtLocalNoon(zone, 2026, month, 15),
                      60 * ZoneOnDate(2026, month, 15, town.TimeZone, town.DST))
                << TownLabel(town) << " " << town.Zone << " month " << month;
        }
    }
}

} // namespace
} // namespace duskwheel
