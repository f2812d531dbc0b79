/*
 * Tests ProgramState's reading and writing of data.cfg end to end. Each test builds its own
 * Fixture or TempDir, writes a file, then calls ReadConfigFile, which parses the records, applies
 * conventions, towns and the selected town, writes the read_echo.cfg transcript, and reports
 * through the RecordingHost and RecordingSink the state points to. WriteConfigFile and
 * SaveConfigFile go the other way: they serialise the state, refuse records that would not read
 * back, and keep the previous file whenever they fail. Cases that could block, loop or leave a
 * process holding a lock run in child processes.
 */
#include "config/atomic_file.h"
#include "config/config_file.h"
#include "config/file_lock.h"
#include "config/record_checks.h"
#include "config/shipped_conventions.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace duskwheel {
namespace {

using test::Message;
using test::RecordingHost;
using test::RecordingSink;
using test::TempDir;

// Owns the temporary folder, the recording host and sink, and a state whose HostUi and Sink point
// at them. A copy would keep pointing at the original's host and sink, so tests use each Fixture
// in place.
struct Fixture {
    TempDir dir;
    RecordingHost host;
    RecordingSink sink;
    ProgramState state;
    Fixture() {
        state.FilesDir = dir.Path().string();
        state.HostUi = &host;
        state.Sink = &sink;
    }
    // Replaces data.cfg on each call and reads it into the same state, so a second call reads on
    // top of whatever the first left behind.
    ReadStatus Read(const std::string& file) {
        dir.Write("data.cfg", file);
        return state.ReadConfigFile();
    }
};

// A state that exercises every field: fractions, negative values, flags.
ProgramState RichState() {
    // Built from the reference convention, then varied per index so that no two conventions
    // compare equal and every column of the written file carries a distinct value.
    ProgramState s;
    for (int i = 0; i < kConventionCount; ++i) {
        DuskwheelConfigStruct& c = s.Conventions[static_cast<std::size_t>(i)];
        c = test::ReferenceConvention();
        c.Name = "Convention number " + std::to_string(i);
        // Convention 4 gets 12 + 4 × 0.75 = 15 and AsrShafi 1, the values WriterLayout expects on
        // its "3 4" line.
        c.FajrTwilightAngle = 12 + i * 0.75;
        c.AsrShafi = i % 2 == 0;
    }
    // Only convention 4 sets the flags, the fixed Zuhr hour and non-zero offsets, so a single line
    // of the written file covers each of those fields.
    DuskwheelConfigStruct& odd = s.Conventions[4];
    odd.Isha_is_Maghrib = true;
    odd.Isha_is_Maghrib_plus = 90;
    odd.ZuhrFixe = true;
    odd.ZuhrFixeHour = 13.5;
    odd.time2add4salat = {-3, 0.5, 2, -1.25, 1e-05, 7};
    odd.Sunrise_setAngle = 0.8333333333;
    odd.Name = "Union des Organisations Islamiques de France \xE9t\xE9";
    // Braces give longitude, latitude, time zone, convention and then DST. The file writes
    // latitude, longitude, time zone, DST and convention, so Sydney {151.21, -33.87, 10, 8, 0}
    // becomes "-33.87 151.21 10 0 8".
    s.TownList = {test::ReferenceParis(), TownData{"USA", "New_York", -73.98, 40.75, -5, 4, 1},
                  TownData{"Australia", "Sydney", 151.21, -33.87, 10, 8, 0},
                  TownData{"Egypt", "Cairo", 31.2357, 30.0444, 2, 2, 2}};
    // Kept equal to the list size; otherwise reading the file back ends in CountMismatch.
    s.NumberOfTowns = 4;
    // Selection counts from 0, so 2 is Sydney. A one-town file needs "1 1 0 0", and "1 1 1 0" is
    // out of range.
    s.TownSelected = 2;
    s.Verbose = 1;
    return s;
}

// Write, read into a fresh state, write again: the state has to survive the round trip, and the
// second file has to match the first byte for byte.
TEST(DataCfg, WrittenFileReadsBackToTheSameStateAndBytes) {
    TempDir dir;
    ProgramState original = RichState();
    original.FilesDir = dir.Path().string();
    ASSERT_TRUE(original.WriteConfigFile());
    const std::string first = dir.Read("data.cfg");

    RecordingHost host;
    ProgramState loaded;
    loaded.FilesDir = dir.Path().string();
    loaded.HostUi = &host;
    ASSERT_EQ(loaded.ReadConfigFile(), ReadStatus::Ok);
    // A clean reading sends the host no message at all, not even a warning.
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(loaded.Conventions, original.Conventions);
    EXPECT_EQ(loaded.TownList, original.TownList);
    EXPECT_EQ(loaded.NumberOfTowns, 4);
    EXPECT_EQ(loaded.TownSelected, 2);
    EXPECT_EQ(loaded.Verbose, 1);
    // A reading that succeeds refills the host's convention list exactly once.
    EXPECT_EQ(host.conventionListRefills, 1);
    // The selected town was applied.
    EXPECT_EQ(loaded.CurrentTimeZone, 10);
    EXPECT_EQ(loaded.CurrentConvention, 8);
    EXPECT_NEAR(loaded.CurrentLatitude, -33.87 * 0.017453292519943295, 1e-15);

    // A second write must reproduce the first exactly, so the writer cannot depend on anything the
    // reader fails to restore.
    ASSERT_TRUE(loaded.WriteConfigFile());
    EXPECT_EQ(dir.Read("data.cfg"), first);
}

// A real written with ten significant digits comes back as that decimal, not as the value it
// started from.
TEST(DataCfg, RealsKeepTenSignificantDigits) {
    TempDir dir;
    ProgramState s = RichState();
    s.FilesDir = dir.Path().string();
    s.Conventions[1].IshaTwilightAngle = 1.0 / 3;
    ASSERT_TRUE(s.WriteConfigFile());
    ProgramState back;
    back.FilesDir = s.FilesDir;
    ASSERT_EQ(back.ReadConfigFile(), ReadStatus::Ok);
    // 1/3 is written as 0.3333333333, and what reads back is the double nearest that decimal, so
    // the comparison uses it exactly.
    EXPECT_EQ(back.Conventions[1].IshaTwilightAngle, 0.3333333333);
}

// Each section is a comment header followed by records whose fields are left-aligned in the
// columns under it. Blank lines separate sections, and each convention's name, parameter and
// offset lines come together.
TEST(DataCfg, WriterLayout) {
    TempDir dir;
    ProgramState s = RichState();
    s.FilesDir = dir.Path().string();
    ASSERT_TRUE(s.WriteConfigFile());
    const std::string file = dir.Read("data.cfg");
    const char* const expectedLines[] = {
        "8 ------------------------------------------------------------------\r\n"
        "8 --------- Config file for Salat and Sun position program ---------\r\n"
        "8 ------------------------------------------------------------------\r\n"
        "8 - Conventions\r\n"
        "8 Convention Name\r\n"
        "5 0          \"Convention number 0\"\r\n",
        "\r\n5 4          \"Union des Organisations Islamiques de France \xE9t\xE9\"\r\n"
        "8 Convention AsrSahfi/Hanafi FajrTwilightAngle IshaTwilightAngle Sunrise/SetAngle "
        "Isha_is_Maghrib_plus xx mn ZuhrFixe ZuhrHour(h)\r\n"
        "3 4          1               15                17                0.8333333333     "
        "1                    90    1        13.5           \r\n"
        "8 - Time (mn) to add to get Salat\r\n"
        "8 Convention Fajr     Chourouk Zuhr     Asr      Maghrib  Isha\r\n"
        "4 4          -3       0.5      2        -1.25    1e-05    7      \r\n",
        "\r\n8 NumberOfTowns  TownSelected  Verbose\r\n"
        "1 4              2             1      \r\n",
        "\r\n8 Country          Name             latitude    longitude   TimeZone DST "
        "Convention\r\n"
        "2 France           Paris            48.85       2.35        1        1   0 \r\n"
        "2 USA              New_York         40.75       -73.98      -5       1   4 \r\n"
        "2 Australia        Sydney           -33.87      151.21      10       0   8 \r\n"
        "2 Egypt            Cairo            30.0444     31.2357     2        2   2 \r\n"
        "8 ------------------------------------------------------------------\r\n",
        "8 - sources :\r\n",
    };
    // Each piece has to appear whole somewhere in the file. The order between pieces is not
    // checked here; only the file's end is pinned exactly below.
    for (const char* piece : expectedLines) {
        EXPECT_NE(file.find(piece), std::string::npos) << piece;
    }
    // The last town is followed only by the closing rule line, so nothing is written after the
    // town list.
    EXPECT_TRUE(file.ends_with("2 Egypt            Cairo            30.0444     31.2357     2   "
                               "     2   2 \r\n8 -----------------------------------------------"
                               "-------------------\r\n"));
}

// The shipped file has to be exactly what the writer produces from what it reads out of that same
// file, so saving it unchanged leaves its bytes as they are.
TEST(DataCfg, ShippedDefaultFileIsWhatTheWriterWrites) {
    TempDir dir;
    RecordingHost host;
    ProgramState s;
    s.HostUi = &host;
    s.FilesDir = DUSKWHEEL_SOURCE_DATA_DIR;
    // Read the shipped file in place would rewrite read_echo.cfg there: copy it.
    std::filesystem::copy_file(std::string(DUSKWHEEL_SOURCE_DATA_DIR) + "/data.cfg",
                               dir.File("data.cfg"));
    // Kept before reading, because a reading or the later write could otherwise change the copy
    // being compared.
    const std::string shipped = dir.Read("data.cfg");
    s.FilesDir = dir.Path().string();
    ASSERT_EQ(s.ReadConfigFile(), ReadStatus::Ok);
    EXPECT_TRUE(host.messages.empty());
    // The shipped list holds 17 towns, and the selection it stores is Paris.
    ASSERT_EQ(s.TownList.size(), 17u);
    // TownLabel joins country and town name with " : ".
    EXPECT_EQ(TownLabel(*s.SelectedTown()), "France : Paris");
    EXPECT_EQ(s.Conventions[3].Name, "Umm al-Qura University, Makkah");
    EXPECT_TRUE(s.Conventions[3].Isha_is_Maghrib);
    EXPECT_EQ(s.Conventions[3].Isha_is_Maghrib_plus, 90);
    EXPECT_EQ(s.Conventions[8].Name, "Kuwait");
    ASSERT_TRUE(s.WriteConfigFile());
    // An identical write proves the shipped file is laid out the way the writer lays it out.
    EXPECT_EQ(dir.Read("data.cfg"), shipped);
}

// The conventions built into the program are those of the shipped file, line
// for line: a file without convention lines computes as the shipped one does.
TEST(DataCfg, BuiltInConventionsAreThoseOfTheShippedFile) {
    std::string shipped;
    // Reads the shipped source directly through the parser, without going through ProgramState.
    ASSERT_TRUE(ReadWholeFile(std::string(DUSKWHEEL_SOURCE_DATA_DIR) + "/data.cfg", shipped));
    const ParsedConfig parsed = ParseConfig(shipped);
    ASSERT_EQ(parsed.status, ParseStatus::Complete);
    for (std::size_t i = 0; i < kConventionCount; ++i) {
        const ConventionLines& lines = parsed.conventions[i];
        // Every shipped convention defines all three line types: name, parameters and offsets.
        ASSERT_TRUE(lines.hasName && lines.hasParameters && lines.hasOffsets) << i;
        DuskwheelConfigStruct fromFile;
        lines.ApplyTo(fromFile);
        EXPECT_EQ(fromFile, ShippedConventions()[i]) << "convention " << i;
    }
    // A default-built state already holds the shipped conventions, before any file is read.
    EXPECT_EQ(ProgramState().Conventions, ShippedConventions());
}

// What the file does not define starts from the shipped values, never from
// blank angles (Fajr at sunrise, Isha at sunset); what it defines, line type
// by line type, replaces them.
TEST(DataCfg, ConventionsTheFileLacksKeepTheShippedValues) {
    // A count line of one town, with selection 0, followed by that one town: the smallest file
    // that reads Ok.
    const std::string paris = "1 1 0 0\r\n2 France Paris 48.85 2.35 1 1 0\r\n";
    struct Case {
        const char* what;
        std::string file;
        ReadStatus status;
        // The test leaves this index out of the comparison with the shipped values.
        int changed; // the one convention the file touches; -1: none
    };
    // The empty file ends in SelectionOutOfRange because it holds no towns, yet its conventions
    // still stay shipped.
    const Case cases[] = {
        {"an empty file", "", ReadStatus::SelectionOutOfRange, -1},
        {"towns only", paris, ReadStatus::Ok, -1},
        {"one name line", "5 2 \"Renamed\"\r\n" + paris, ReadStatus::Ok, 2},
        {"one parameter line", "3 7 0 16 15 0.5 0 0 1 13\r\n" + paris, ReadStatus::Ok, 7},
    };
    for (const Case& c : cases) {
        Fixture f;
        EXPECT_EQ(f.Read(c.file), c.status) << c.what;
        for (int i = 0; i < kConventionCount; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // Neither a lone name line nor a lone parameter line marks a convention as read. The
            // full file below marks all nine.
            EXPECT_FALSE(f.state.ConventionsRead[at]) << c.what << ", convention " << i;
            if (i != c.changed) {
                EXPECT_EQ(f.state.Conventions[at], ShippedConventions()[at])
                    << c.what << ", convention " << i;
            }
        }
    }
    // Renaming leaves every other field of convention 2 as shipped.
    Fixture named;
    named.Read(cases[2].file);
    DuskwheelConfigStruct renamed = ShippedConventions()[2];
    renamed.Name = "Renamed";
    EXPECT_EQ(named.state.Conventions[2], renamed);
    Fixture angles;
    // "3 7 0 16 15 0.5 0 0 1 13" reads as index 7, AsrShafi 0, Fajr 16, Isha 15, sunrise/set 0.5,
    // Isha_is_Maghrib 0, plus 0, ZuhrFixe 1, Zuhr hour 13. The name line is absent, so the shipped
    // name stays.
    angles.Read(cases[3].file);
    const DuskwheelConfigStruct& seven = angles.state.Conventions[7];
    EXPECT_EQ(seven.Name, ShippedConventions()[7].Name);
    EXPECT_EQ(seven.FajrTwilightAngle, 16);
    EXPECT_FALSE(seven.AsrShafi);
    EXPECT_TRUE(seven.ZuhrFixe);

    // A file defining all nine is read as before; a later reading without
    // convention lines keeps what the program holds by then.
    Fixture full;
    // A serialised file defines all nine conventions with all three line types each.
    ASSERT_EQ(full.Read(SerializeConfig(RichState().Conventions, {test::ReferenceParis()}, 0, 0)),
              ReadStatus::Ok);
    EXPECT_EQ(full.state.Conventions, RichState().Conventions);
    EXPECT_EQ(
        full.state.ConventionsRead,
        (std::array<bool, kConventionCount>{true, true, true, true, true, true, true, true, true}));
    // A later file without convention lines neither resets the conventions to the shipped values
    // nor clears what the earlier file set.
    ASSERT_EQ(full.Read(paris), ReadStatus::Ok);
    EXPECT_EQ(full.state.Conventions, RichState().Conventions);
}

// The transcript rewrites each line from the values it read. Blanks inside a comment stay, names
// and numbers are realigned into columns, and reals are shortened.
TEST(DataCfg, TranscriptOfAReading) {
    Fixture f;
    ASSERT_EQ(f.Read("8 a comment  with blanks\n"
                     "5 2   \"Two words\"\n"
                     "3 2 2 18.123456 17 0.833 1 90 7 13.25\n"
                     "4 2 -3 0 0 0 0 1.5\n"
                     "1 1 0 0\n"
                     "2 France Paris 48.85341 2.3488 1 1 2\n"),
              ReadStatus::Ok);
    // Reals in the transcript keep five significant digits: 18.123456 becomes 18.123 and 48.85341
    // becomes 48.853. The state keeps the full value, as the last check shows.
    EXPECT_EQ(f.dir.Read("read_echo.cfg"),
              "8 -----------------  File reading transcription  ---------------\r\n"
              "8 a comment  with blanks\r\n"
              "5 2          \"Two words\"\r\n"
              "3 2          2               18.123            17                0.833            "
              "1                    90    7        13.25          \r\n"
              "4 2          -3       0        0        0        0        1.5    \r\n"
              "1 1              0             0      \r\n"
              "2 France           Paris            48.853      2.3488      1        1   2 \r\n");
    // Flags other than 1 read as false.
    EXPECT_FALSE(f.state.Conventions[2].AsrShafi);
    // Flags of 2 and 7 read as false, while Isha_is_Maghrib's 1 reads as true.
    EXPECT_TRUE(f.state.Conventions[2].Isha_is_Maghrib);
    EXPECT_FALSE(f.state.Conventions[2].ZuhrFixe);
    EXPECT_EQ(f.state.Conventions[2].FajrTwilightAngle, 18.123456);
}

// The name runs from the first quote to the next quote, or to the end of the line when none closes
// it. Blanks must come between the index and the opening quote.
TEST(DataCfg, ConventionNameExtraction) {
    struct Case {
        const char* line;
        const char* name;
    };
    const Case cases[] = {
        {"5 0  \"Muslim World League\"", "Muslim World League"},
        {"5 0    \"A B\"", "A B"},
        {"5 0\"Glued\"", ""}, // nothing before the opening quote
        {"5 0  no quotes at all", ""},
        {"5 0  \"\"", ""},
        {"5 0  \"Unclosed name", "Unclosed name"},
        {"5 0  \"First\" \"Second\"", "First"},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Set beforehand so each case shows that the line overwrites the name, even with an empty
        // result.
        f.state.Conventions[0].Name = "previous";
        // A count line and a town follow, so the reading goes on past the name line.
        f.Read(std::string(c.line) + "\r\n1 1 0 0\r\n2 A B 1 2 0 0 0\r\n");
        EXPECT_EQ(f.state.Conventions[0].Name, c.name) << c.line;
    }
}

// Blank lines, CRLF or LF endings, tabs as separators, comments between one convention's lines,
// and a town record spread over two lines all read the same way.
TEST(DataCfg, GrammarIsTokensExceptCommentsAndNames) {
    Fixture f;
    // The file never names convention 5, so these values have to stay untouched.
    f.state.Conventions[5].Name = "kept";
    f.state.Conventions[5].FajrTwilightAngle = 12;
    ASSERT_EQ(f.Read("\n\n8 header\n"
                     "5 0 \"Zero\"\n"
                     "8 a comment between the lines of one convention\n"
                     "\n"
                     "3 0 1 18 17 0.833 0 0 0 0\r\n"
                     "1 2 1 0\n"
                     "2 France Paris 48.85 2.35\n   1 1 0\n" // a town across two lines
                     "2\tBelgium\tBrussels\t50.85\t4.35\t1\t1\t0\n"
                     "\n"),
              ReadStatus::Ok);
    EXPECT_EQ(f.state.Conventions[0].Name, "Zero");
    EXPECT_TRUE(f.state.Conventions[0].AsrShafi);
    EXPECT_EQ(f.state.Conventions[5].Name, "kept");
    EXPECT_EQ(f.state.Conventions[5].FajrTwilightAngle, 12);
    ASSERT_EQ(f.state.TownList.size(), 2u);
    EXPECT_EQ(f.state.TownList[0].DST, 1);
    EXPECT_EQ(f.state.TownList[1].Name, "Brussels");
    // The count line selects index 1, so Brussels is applied rather than Paris.
    EXPECT_EQ(f.state.TownSelected, 1);
    // The applied longitude is the file's value times the same factor used for latitude in the
    // round-trip test.
    EXPECT_EQ(f.state.CurrentLongitude, 4.35 * 0.017453292519943295);
}

TEST(DataCfg, FileWithoutCountLineAppendsItsTowns) {
    // This first file sets NumberOfTowns to 1 and holds Paris.
    Fixture f;
    ASSERT_EQ(f.Read("1 1 0 0\n2 France Paris 48.85 2.35 1 1 0\n"), ReadStatus::Ok);
    // Cleared so the comparison below sees only the second reading's messages.
    f.host.messages.clear();
    // Without a count line Cairo is appended to Paris. The list then holds 2 while NumberOfTowns
    // still says 1, which is a count mismatch.
    EXPECT_EQ(f.Read("2 Egypt Cairo 30 31 2 2 0\n"), ReadStatus::CountMismatch);
    EXPECT_EQ(f.state.TownList.size(), 2u);
    EXPECT_EQ(f.state.NumberOfTowns, 1);
    EXPECT_EQ(f.host.messages,
              (std::vector<Message>{{"Number of towns does not match NTowns", "Error"}}));
}

// Cairo, read before the count line, is dropped when that line arrives, so only Paris remains.
TEST(DataCfg, CountLineDiscardsTownsReadBeforeIt) {
    Fixture f;
    ASSERT_EQ(f.Read("2 Egypt Cairo 30 31 2 2 0\n1 1 0 0\n2 France Paris 48.85 2.35 1 1 0\n"),
              ReadStatus::Ok);
    ASSERT_EQ(f.state.TownList.size(), 1u);
    EXPECT_EQ(f.state.TownList[0].Name, "Paris");
}

// Each malformed file is a read error: what came before stays, nothing past
// it is stored, and the transcript ends on the offending line's type.
TEST(DataCfg, MalformedFilesAreReadErrors) {
    struct Case {
        const char* what;
        std::string body; // after a valid first convention name line
        const char* transcriptTail;
    };
    // One character past the 31 a town word may hold.
    const std::string longWord(32, 'x');
    // The rest after the type is the blank plus 199 dashes, 200 characters. LimitsThatStillRead
    // shows that 199 is accepted.
    const std::string longComment = "8 " + std::string(199, '-'); // a rest of 200
    const Case cases[] = {
        {"type 0", "0 1 2\n", "\r\n0 "},
        {"type 6", "6\n", "\r\n6 "},
        {"type 7", "7 comment\n", "\r\n7 "},
        {"type 9", "9 x\n", "\r\n9 "},
        {"type 12", "12\n", "\r\n12"},
        {"negative type", "-8 text\n", "\r\n-8"},
        {"type not a number", "x 1 2\n", "\r\n"},
        {"convention index 9", "3 9 1 18 17 0.833 0 0 0 0\n", "\r\n3 "},
        {"convention index -1", "4 -1 0 0 0 0 0 0\n", "\r\n4 "},
        {"name index 10", "5 10 \"Ten\"\n", "\r\n5 "},
        {"word instead of a number", "3 1 1 eighteen 17 0.833 0 0 0 0\n", "\r\n3 "},
        {"number glued to text", "4 1 0 0 0 0 0 5mn\n", "\r\n4 "},
        {"infinity", "4 1 0 0 0 0 0 inf\n", "\r\n4 "},
        {"plus then minus", "2 France Paris +-48.85 2.35 1 1 0\n", "\r\n2 "},
        {"integer overflow", "1 99999999999 0 0\n", "\r\n1 "},
        {"town word of 32 characters", "2 " + longWord + " Paris 48 2 1 1 0\n", "\r\n2 "},
        {"town convention 9", "2 France Paris 48 2 1 1 9\n", "\r\n2 "},
        {"comment of 200 characters", longComment + "\n", "\r\n8 "},
        {"file ends inside a line", "3 1 1 18 17", "\r\n3 "},
    };
    for (const Case& c : cases) {
        Fixture f;
        // A value no case can produce. Bodies that would set convention 1 must leave it at 99,
        // which shows nothing at or past the bad line is applied.
        f.state.Conventions[1].FajrTwilightAngle = 99;
        const ReadStatus status = f.Read("5 0 \"Before\"\n" + c.body + "5 1 \"After\"\n");
        EXPECT_EQ(status, ReadStatus::ReadError) << c.what;
        ASSERT_EQ(f.host.messages.size(), 1u) << c.what;
        EXPECT_TRUE(f.host.messages[0].text.starts_with("ReadError !!! " + f.state.DataCfgPath() +
                                                        ", line 2: "))
            << c.what << ": " << f.host.messages[0].text;
        EXPECT_EQ(f.host.messages[0].title, "Error") << c.what;
        EXPECT_EQ(f.state.Conventions[0].Name, "Before") << c.what;
        EXPECT_EQ(f.state.Conventions[1].Name, ShippedConventions()[1].Name) << c.what;
        EXPECT_EQ(f.state.Conventions[1].FajrTwilightAngle, 99) << c.what;
        // The transcript holds the good lines, then the bad line's type alone. A type that is not
        // a number leaves only the line break, and types of two characters such as 12 and -8 end
        // without a blank.
        EXPECT_TRUE(f.dir.Read("read_echo.cfg").ends_with(c.transcriptTail)) << c.what;
        // A read error refills no convention list.
        EXPECT_EQ(f.host.conventionListRefills, 0) << c.what;
    }
}

// At the limits: a 199-character rest, a 31-character word, a leading plus and exponents are all
// accepted. -2e-1 reads as -0.2.
TEST(DataCfg, LimitsThatStillRead) {
    Fixture f;
    const std::string word31(31, 'w');
    const std::string comment199 = "8" + std::string(199, '-');
    ASSERT_EQ(f.Read(comment199 + "\n1 1 0 0\n2 " + word31 + " B +1.5 -2e-1 +3 0 0\n"),
              ReadStatus::Ok);
    EXPECT_EQ(f.state.TownList[0].Country, word31);
    EXPECT_EQ(f.state.TownList[0].latitude, 1.5);
    EXPECT_EQ(f.state.TownList[0].longitude, -0.2);
    EXPECT_EQ(f.state.TownList[0].TimeZone, 3);
}

// A count that disagrees with the list is an error with no refill. A selection outside 0..count-1
// still refills the conventions, but applies no town.
TEST(DataCfg, SelectionAndCountChecks) {
    struct Case {
        const char* file;
        ReadStatus status;
        std::vector<Message> messages;
        int refills;
    };
    const Case cases[] = {
        {"1 2 0 0\n2 A B 1 2 0 0 0\n",
         ReadStatus::CountMismatch,
         {{"Number of towns does not match NTowns", "Error"}},
         0},
        {"1 1 1 0\n2 A B 1 2 0 0 0\n",
         ReadStatus::SelectionOutOfRange,
         {{"Selected town out of range", "Error"}},
         1},
        {"1 1 -1 0\n2 A B 1 2 0 0 0\n",
         ReadStatus::SelectionOutOfRange,
         {{"Selected town out of range", "Error"}},
         1},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Set beforehand, so an unchanged 7 shows that no town's location was applied.
        f.state.CurrentTimeZone = 7; // a location applied earlier stays
        EXPECT_EQ(f.Read(c.file), c.status) << c.file;
        EXPECT_EQ(f.host.messages, c.messages) << c.file;
        EXPECT_EQ(f.host.conventionListRefills, c.refills) << c.file;
        EXPECT_EQ(f.state.CurrentTimeZone, 7) << c.file;
        // No town is left in use, unless the selection is index 0.
        EXPECT_FALSE(f.state.HasTown() && f.state.TownSelected != 0) << c.file;
    }
}

// When the file is missing, the reading stops at once: no transcript is created and no stored
// value changes.
TEST(DataCfg, MissingFilesChangeNothing) {
    Fixture f;
    f.state.NumberOfTowns = 3;
    EXPECT_EQ(f.state.ReadConfigFile(), ReadStatus::OpenFailed);
    EXPECT_EQ(f.host.messages,
              (std::vector<Message>{{"File open error " + f.state.DataCfgPath(), "Error"}}));
    EXPECT_FALSE(std::filesystem::exists(f.dir.File("read_echo.cfg")));
    EXPECT_EQ(f.state.NumberOfTowns, 3);
}

TEST(DataCfg, EscapeStopsTheReading) {
    Fixture f;
    // The host answers an escape on its second poll, after the count line and the first town have
    // been read. The count check still runs, so two towns announced and one read gives
    // CountMismatch rather than a read error.
    f.host.escapeAfterPolls = 2; // two lines are read
    EXPECT_EQ(f.Read("1 2 0 0\n2 A B 1 2 0 0 0\n2 C D 1 2 0 0 0\n"), ReadStatus::CountMismatch);
    EXPECT_EQ(f.state.TownList.size(), 1u);
}

TEST(DataCfg, VerboseEchoAfterAReading) {
    Fixture f;
    ASSERT_EQ(f.Read("1 1 0 1\n2 France Paris 48.85 2.35 1 1 3\n"), ReadStatus::Ok);
    EXPECT_EQ(f.sink.lines, (std::vector<std::string>{"Lieu actuel : ", "Lieu : France, Paris",
                                                      "latitude= 48\xB0"
                                                      "51'00\"   longitude=  "
                                                      "2\xB0"
                                                      "21'00\"",
                                                      "Convention 3"}));
    Fixture quiet;
    ASSERT_EQ(quiet.Read("1 1 0 0\n2 France Paris 48.85 2.35 1 1 3\n"), ReadStatus::Ok);
    // With that field at 0, the sink receives nothing.
    EXPECT_TRUE(quiet.sink.lines.empty());
}

TEST(DataCfg, FailedWriteKeepsThePreviousFile) {
    Fixture f;
    // Assigning RichState also replaces FilesDir and HostUi, so both are set again on the next
    // lines. The sink pointer is not restored.
    f.state = RichState();
    f.state.FilesDir = f.dir.Path().string();
    f.state.HostUi = &f.host;
    f.dir.Write("data.cfg", "precious towns\n");
    // A folder in place of the file: the write cannot even start.
    f.state.FilesDir = f.dir.File("sub");
    std::filesystem::create_directories(f.dir.Path() / "sub" / "data.cfg");
    EXPECT_FALSE(f.state.WriteConfigFile());
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_TRUE(f.host.messages[0].text.starts_with("File open error " + f.state.DataCfgPath()));
    EXPECT_EQ(f.host.messages[0].title, "Error");
    EXPECT_TRUE(std::filesystem::is_directory(f.state.DataCfgPath()));
    // The file in the test folder's root is a different path from the failed target, and it keeps
    // its bytes.
    EXPECT_EQ(f.dir.Read("data.cfg"), "precious towns\n");

    // A folder that does not exist.
    Fixture g;
    // The folder named here is never created, so the write has nowhere to go.
    g.state.FilesDir = g.dir.File("missing");
    EXPECT_FALSE(g.state.WriteConfigFile());
    EXPECT_FALSE(g.host.messages.empty());
}

// Messages are Latin-1 text while the file system names folders in UTF-8:
// "T\xC3\xA9l\xC3\xA9chargements" must show as "T\xE9l\xE9chargements", not as
// two letters for each accented one.
void ReadInFolder(Fixture& f, const std::string& file) {
    std::ofstream(f.state.DataCfgPath(), std::ios::binary) << file;
    f.state.ReadConfigFile();
}

// Each case makes one kind of failure in a folder whose name has accented letters, then compares
// the host's last message against the same path spelt in Latin-1.
TEST(DataCfg, MessagesShowAnAccentedFolderInLatin1) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> act;
        std::function<std::string(const std::string& latin1Path)> expected;
    };
    const Case cases[] = {
        {"folder in place of the file, read",
         [](Fixture& f) {
             // A folder at the file's path gives an open error with the suffix "(a folder)".
             std::filesystem::create_directory(f.state.DataCfgPath());
             f.state.ReadConfigFile();
         },
         [](const std::string& p) { return "File open error " + p + " (a folder)"; }},
        {"folder in place of the file, write",
         [](Fixture& f) {
             std::filesystem::create_directory(f.state.DataCfgPath());
             f.state.TownList = {test::ReferenceParis()};
             f.state.WriteConfigFile();
         },
         [](const std::string& p) {
             return "File open error " + p + " (cannot replace " + p +
                    ": it is a folder); the previous file is unchanged";
         }},
        {"unreadable line", [](Fixture& f) { ReadInFolder(f, "x\r\n"); },
         [](const std::string& p) {
             return "ReadError !!! " + p + ", line 1: the line type is not an integer";
         }},
        {"no towns", [](Fixture& f) { ReadInFolder(f, ""); },
         [](const std::string& p) { return "The file " + p + " holds no towns"; }},
        {"record that would not read back",
         [](Fixture& f) {
             TownData town = test::ReferenceParis();
             // Outside -90..90, so the save refuses the record before it writes anything.
             town.latitude = 91;
             f.state.TownList = {town};
             f.state.WriteConfigFile();
         },
         [](const std::string& p) {
             // Only country and name go into TownLabel, so the unchanged reference town gives the
             // same label.
             return "File write error " + p + " (town 0 (" + TownLabel(test::ReferenceParis()) +
                    "): latitude 91 is outside -90..90); the previous file is unchanged";
         }},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The folder name in UTF-8 bytes, which is how the file system stores it.
        const std::string folder = "T\xC3\xA9l\xC3\xA9"
                                   "chargements";
        std::filesystem::create_directory(f.dir.Path() / folder);
        f.state.FilesDir = f.dir.File(folder);
        c.act(f);
        ASSERT_FALSE(f.host.messages.empty()) << c.what;
        // Dir() returns the test folder as a string; the accented part is appended in Latin-1 for
        // the expected text.
        EXPECT_EQ(f.host.messages.back().text, c.expected(f.dir.Dir() + "/T\xE9l\xE9"
                                                                        "chargements/data.cfg"))
            << c.what;
    }
}

// With no towns, the writer warns under the title "Read config file Error", then writes anyway
// with a count line of 0 towns.
TEST(DataCfg, WritingWithoutTownsWarnsAndStillWrites) {
    Fixture f;
    EXPECT_TRUE(f.state.WriteConfigFile());
    EXPECT_EQ(f.host.messages,
              (std::vector<Message>{{"Invalid number of towns", "Read config file Error"}}));
    EXPECT_NE(f.dir.Read("data.cfg").find("1 0              0             0      \r\n"),
              std::string::npos);
}

// The current location stays that of the selected town only while no
// reading has changed the towns or conventions without applying one again.
TEST(DataCfg, TownInUseAcrossReadings) {
    Fixture f;
    ASSERT_EQ(f.Read("1 1 0 0\n2 France Paris 48.85 2.35 1 1 0\n"), ReadStatus::Ok);
    EXPECT_TRUE(f.state.HasTown());

    // Removing the file makes the next reading fail to open, and nothing in the state changes.
    std::filesystem::remove(f.dir.File("data.cfg"));
    EXPECT_EQ(f.state.ReadConfigFile(), ReadStatus::OpenFailed);
    EXPECT_TRUE(f.state.HasTown()); // nothing was read: Paris is still in use

    // A file of comments alone changes neither towns nor conventions, so Paris stays in use.
    EXPECT_EQ(f.Read("8 only comments\n"), ReadStatus::Ok);
    EXPECT_TRUE(f.state.HasTown());

    struct Case {
        const char* file;
        ReadStatus status;
    };
    // Each file changes the towns or the conventions and then fails. In the last one, convention
    // 0's line is applied before the bad type 9.
    const Case cases[] = {
        {"1 1 0 0\n2 Egypt Cairo 30 31 2 2 0\n7\n", ReadStatus::ReadError},
        {"1 2 0 0\n2 Egypt Cairo 30 31 2 2 0\n", ReadStatus::CountMismatch},
        {"1 1 4 0\n2 Egypt Cairo 30 31 2 2 0\n", ReadStatus::SelectionOutOfRange},
        {"3 0 1 18 17 0.833 0 0 0 0\n9\n", ReadStatus::ReadError},
    };
    for (const Case& c : cases) {
        Fixture g;
        ASSERT_EQ(g.Read("1 1 0 0\n2 France Paris 48.85 2.35 1 1 0\n"), ReadStatus::Ok);
        EXPECT_EQ(g.Read(c.file), c.status) << c.file;
        EXPECT_FALSE(g.state.HasTown()) << c.file;
        // The location values stay as Paris left them, but HasTown reports none in use.
        EXPECT_EQ(g.state.CurrentTimeZone, 1) << c.file; // Paris's location, no longer named
        // Applying a town again puts one back in use, provided the failed reading left any towns
        // in the list.
        g.state.ApplyTown(0);
        EXPECT_EQ(g.state.HasTown(), !g.state.TownList.empty()) << c.file;
    }
}

TEST(DataCfg, CountWrittenIsTheListsOwn) {
    // A reading that ended on a count mismatch must not make the next save
    // unreadable or run past the list.
    Fixture f;
    // The count line says 3 but the list holds 1.
    EXPECT_EQ(f.Read("1 3 0 0\n2 A B 1 2 0 0 0\n"), ReadStatus::CountMismatch);
    // The count line is written from the list's own size, so the saved file reads back Ok with one
    // town.
    ASSERT_TRUE(f.state.WriteConfigFile());
    ProgramState back;
    back.FilesDir = f.state.FilesDir;
    EXPECT_EQ(back.ReadConfigFile(), ReadStatus::Ok);
    EXPECT_EQ(back.TownList.size(), 1u);
}

// Values the computations cannot use are refused where they are read, with
// the line and the field named; what came before the line stays.
TEST(DataCfg, ValuesOutOfRangeAreReadErrorsNamingTheLine) {
    struct Case {
        std::string line;
        const char* problem;
    };
    const Case cases[] = {
        {"2 France Paris 91 2.35 1 1 0", "latitude 91 is outside -90..90"},
        {"2 France Paris -90.5 2.35 1 1 0", "latitude -90.5 is outside -90..90"},
        {"2 France Paris 3e9 2.35 1 1 0", "latitude 3e+09 is outside -90..90"},
        {"2 France Paris 48.85 180.01 1 1 0", "longitude 180.01 is outside -180..180"},
        {"2 France Paris 48.85 2.35 14 1 0", "time zone 14 is outside -12..13"},
        {"2 France Paris 48.85 2.35 -13 1 0", "time zone -13 is outside -12..13"},
        {"2 France Paris 48.85 2.35 2147483647 1 0", "time zone 2147483647 is outside -12..13"},
        {"2 France Paris 48.85 2.35 1 3 0", "DST rule 3 is outside 0..2"},
        {"2 France Paris 48.85 2.35 1 -1 0", "DST rule -1 is outside 0..2"},
        {"2 France Paris 48.85 2.35 1 1 -1", "convention -1 is outside 0..8"},
        {"2 France Par\x1Bis 48.85 2.35 1 1 0", "town name \"Par\\x1Bis\" is not one word"},
        {"3 1 1 90.5 17 0.833 0 0 0 0", "Fajr twilight angle 90.5 is outside -90..90"},
        {"3 1 1 18 -91 0.833 0 0 0 0", "Isha twilight angle -91 is outside -90..90"},
        {"3 1 1 18 17 1e300 0 0 0 0", "sunrise/set angle 1e+300 is outside -90..90"},
        {"3 1 1 18 17 0.833 1 1441 0 0", "Isha after Maghrib minutes 1441 is outside 0..1440"},
        {"3 1 1 18 17 0.833 1 -1 0 0", "Isha after Maghrib minutes -1 is outside 0..1440"},
        {"3 1 1 18 17 0.833 0 0 1 24.5", "fixed Zuhr hour 24.5 is outside 0..24"},
        {"3 1 1 18 17 0.833 0 0 1 -0.25", "fixed Zuhr hour -0.25 is outside 0..24"},
        {"4 1 0 0 0 0 0 1441", "Isha offset 1441 is outside -1440..1440"},
        {"4 1 -1e12 0 0 0 0 0", "Fajr offset -1e+12 is outside -1440..1440"},
        {"4 1 0 0 0 1.7976931348623157e308 0 0",
         "Asr offset 1.7976931348623157e+308 is outside -1440..1440"},
        {"5 1 \"" + std::string(188, 'n') + "\"", "convention name"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.state.Conventions[1].FajrTwilightAngle = 12;
        const ReadStatus status =
            f.Read("5 0 \"Before\"\r\n8 comment\r\n" + c.line + "\r\n5 2 \"After\"\r\n");
        EXPECT_EQ(status, ReadStatus::ReadError) << c.line;
        ASSERT_EQ(f.host.messages.size(), 1u) << c.line;
        const std::string start = "ReadError !!! " + f.state.DataCfgPath() + ", line 3: ";
        EXPECT_TRUE(f.host.messages[0].text.starts_with(start + c.problem))
            << c.line << "\n  said: " << f.host.messages[0].text;
        EXPECT_EQ(f.state.Conventions[0].Name, "Before") << c.line;
        EXPECT_EQ(f.state.Conventions[1].FajrTwilightAngle, 12) << c.line;
        EXPECT_EQ(f.state.Conventions[2].Name, ShippedConventions()[2].Name) << c.line;
        // None of these files reaches a town before its error, so the list stays empty.
        EXPECT_TRUE(f.state.TownList.empty()) << c.line;
    }
}

// Every bound is inclusive: ±90 for angles, 0..1440 for the Isha minutes, 0..24 for the Zuhr hour,
// ±1440 for offsets, -12..13 for time zones, DST 2, convention 8, and the longest name
// MaxConventionNameLength allows.
TEST(DataCfg, ValuesAtTheirLimitsStillRead) {
    Fixture g;
    ASSERT_EQ(g.Read("5 3 \"" + std::string(MaxConventionNameLength(), 'n') +
                     "\"\n"
                     "3 3 1 90 -90 -90 1 1440 1 24\n"
                     "3 4 1 -90 90 90 1 0 1 0\n"
                     "4 3 -1440 1440 0 0 0 -1440\n"
                     "1 2 0 0\n"
                     "2 North Pole 90 -180 -12 0 0\n"
                     "2 South Pole -90 180 13 2 8\n"),
              ReadStatus::Ok);
    EXPECT_TRUE(g.host.messages.empty());
    EXPECT_EQ(g.state.Conventions[3].Isha_is_Maghrib_plus, 1440);
    EXPECT_EQ(g.state.Conventions[3].ZuhrFixeHour, 24);
    EXPECT_EQ(g.state.TownList[1].TimeZone, 13);
}

// Every file the reader accepts gives a transcript that reads too.
TEST(DataCfg, TranscriptOfAnAcceptedFileReadsAsAConfigurationFile) {
    // Values the five digits of the transcript round up to their limits.
    const std::string files[] = {
        "4 1 1439.999999 -1439.999999 0 0 0 0\n1 1 0 0\n2 A B -89.999999 -179.999999 0 0 0\n",
        "4 1 -1440 1440 1e-300 -4.9e-324 0 0\n1 1 0 0\n2 A B 89.999999 179.999999 0 0 0\n",
        "3 0 1 89.9999951 -89.9999951 0.833 1 90 1 23.9999999\n1 1 0 0\n2 A B -0 -0 0 0 0\n",
    };
    for (const std::string& file : files) {
        Fixture f;
        ASSERT_EQ(f.Read(file), ReadStatus::Ok) << file;
        // The transcript is parsed on its own, straight from the folder, with no ProgramState
        // involved.
        const ParsedConfig echo = ParseConfig(f.dir.Read("read_echo.cfg"));
        EXPECT_EQ(echo.status, ParseStatus::Complete)
            << file << "\n  line " << echo.errorLine << ": " << echo.errorReason;
    }
}

// The smallest reals, below the normal range, are written with an exponent
// the reader must take back as the same numbers, not as an underflow.
TEST(DataCfg, WrittenRealsAlwaysReadBackAsNumbers) {
    // Value-initialised conventions, with only the few subnormal fields set below.
    std::array<DuskwheelConfigStruct, kConventionCount> conventions{};
    conventions[2].ZuhrFixeHour = 4.9e-324;
    conventions[2].time2add4salat[Isha] = -1e-320;
    // Longitude and latitude are set to subnormal values below, so every other field stays zero
    // and valid.
    TownData town{"A", "B", 0, 0, 0, 0, 0};
    town.latitude = 1e-320;
    town.longitude = -4.9e-324;
    const TownDataArray towns = {town};
    // The serialiser's output is parsed directly; the expected values compare exactly, with no
    // tolerance.
    const ParsedConfig p = ParseConfig(SerializeConfig(conventions, towns, 0, 0));
    ASSERT_EQ(p.status, ParseStatus::Complete) << p.errorReason;
    EXPECT_EQ(p.conventions[2].values.ZuhrFixeHour, 4.9e-324);
    EXPECT_EQ(p.conventions[2].values.time2add4salat[Isha], -1e-320);
    ASSERT_EQ(p.towns.size(), 1u);
    EXPECT_EQ(p.towns[0].latitude, 1e-320);
    EXPECT_EQ(p.towns[0].longitude, -4.9e-324);
}

// A file the reader would refuse is never written: the previous file stays.
TEST(DataCfg, SaveRefusesRecordsThatWouldNotReadBack) {
    struct Case {
        const char* what;
        std::function<void(ProgramState&)> spoil;
        const char* problem;
    };
    const Case cases[] = {
        {"latitude", [](ProgramState& s) { s.TownList[1].latitude = std::nan(""); },
         "town 1 (USA : New_York): latitude nan is outside -90..90"},
        {"town word", [](ProgramState& s) { s.TownList[0].Name = "Two words"; },
         "town 0 (France : Two words): town name \"Two words\" is not one word"},
        {"offset", [](ProgramState& s) { s.Conventions[5].time2add4salat[Zuhr] = 1e12; },
         "convention 5: Zuhr offset 1e+12 is outside -1440..1440"},
        {"name", [](ProgramState& s) { s.Conventions[0].Name = std::string(188, 'n'); },
         "convention 0: convention name"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.state = RichState();
        // Assigning RichState replaced FilesDir and HostUi, so both are set again.
        f.state.FilesDir = f.dir.Dir();
        f.state.HostUi = &f.host;
        f.dir.Write("data.cfg", "precious towns\n");
        c.spoil(f.state);
        EXPECT_FALSE(f.state.WriteConfigFile()) << c.what;
        ASSERT_EQ(f.host.messages.size(), 1u) << c.what;
        EXPECT_TRUE(f.host.messages[0].text.starts_with("File write error " +
                                                        f.state.DataCfgPath() + " (" + c.problem))
            << c.what << ": " << f.host.messages[0].text;
        EXPECT_EQ(f.dir.Read("data.cfg"), "precious towns\n") << c.what;
    }
}

// An empty file, blank lines, comments alone, and a count line of zero towns all end in
// SelectionOutOfRange. Only the last message is compared, so any earlier one does not count
// against the case.
TEST(DataCfg, AFileWithoutTownsSaysSo) {
    const char* const files[] = {"", "\r\n\r\n", "8 only a comment\r\n", "1 0 0 0\r\n"};
    for (const char* file : files) {
        Fixture f;
        EXPECT_EQ(f.Read(file), ReadStatus::SelectionOutOfRange) << file;
        ASSERT_FALSE(f.host.messages.empty()) << file;
        EXPECT_EQ(f.host.messages.back(),
                  (Message{"The file " + f.state.DataCfgPath() + " holds no towns", "Error"}))
            << file;
        EXPECT_FALSE(f.state.HasTown()) << file;
    }
}

// Something other than a regular file, put where the program expects one.
struct NotAFile {
    const char* what;
    void (*make)(const std::string& path);
};
const NotAFile kFolder{"a folder",
                       [](const std::string& p) { std::filesystem::create_directory(p); }};
// Opening a named pipe for reading waits for a writer, which is why the test runs the read in a
// child process.
const NotAFile kPipe{"a named pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }};
// /dev/zero never ends, so a reader that kept going would grow without bound.
const NotAFile kZero{"a link to /dev/zero",
                     [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }};
// Writes to /dev/full fail, which makes it a target that can be opened but not written.
const NotAFile kFull{"a link to /dev/full",
                     [](const std::string& p) { std::filesystem::create_symlink("/dev/full", p); }};

// Whatever stands where data.cfg should be, the reading ends with its open
// error: no exception, no endless wait, no memory growing without end.
TEST(DataCfg, WhatIsNotAFileIsAnOpenError) {
    // Runs each case in a child process. The codes 1 to 3 name which check failed, and 0 means all
    // of them held.
    for (const NotAFile& c : {kFolder, kPipe, kZero}) {
        Fixture f;
        c.make(f.dir.File("data.cfg"));
        EXPECT_EQ(test::InChild([&f] {
                      if (f.state.ReadConfigFile() != ReadStatus::OpenFailed) {
                          return 1;
                      }
                      if (f.host.messages.size() != 1 ||
                          !f.host.messages[0].text.starts_with("File open error " +
                                                               f.state.DataCfgPath())) {
                          return 2;
                      }
                      return std::filesystem::exists(f.dir.File("read_echo.cfg")) ? 3 : 0;
                  }),
                  0)
            << c.what;
    }
}

// The transcript is a by-product: when it cannot be written the user is told
// and the reading goes on.
TEST(DataCfg, ATranscriptThatCannotBeWrittenDoesNotStopTheReading) {
    // A folder at the transcript's path, or a link to /dev/full, makes the transcript fail. The
    // reading still returns Ok, applies the town and refills the list.
    for (const NotAFile& c : {kFolder, kFull}) {
        Fixture f;
        c.make(f.dir.File("read_echo.cfg"));
        EXPECT_EQ(f.Read("1 1 0 0\r\n2 France Paris 48.85 2.35 1 1 0\r\n"), ReadStatus::Ok)
            << c.what;
        EXPECT_EQ(f.host.messages,
                  (std::vector<Message>{{"read_echo.cfg file open error", "Error"}}))
            << c.what;
        EXPECT_TRUE(f.state.HasTown()) << c.what;
        EXPECT_EQ(f.host.conventionListRefills, 1) << c.what;
    }
    // Removing write permission on the folder stops read_echo.cfg from being created there.
    // Permission is restored right after the read, before any assertion can leave the folder
    // read-only.
    if (::geteuid() != 0) { // permissions do not hold for root
        Fixture f;
        f.dir.Write("data.cfg", "1 1 0 0\r\n2 France Paris 48.85 2.35 1 1 0\r\n");
        ::chmod(f.dir.Dir().c_str(), 0555);
        EXPECT_EQ(f.state.ReadConfigFile(), ReadStatus::Ok);
        ::chmod(f.dir.Dir().c_str(), 0755);
        EXPECT_EQ(f.host.messages,
                  (std::vector<Message>{{"read_echo.cfg file open error", "Error"}}));
    }
}

// 200 towns make a transcript longer than the 4096-byte file size limit set in the child, so its
// write fails partway through.
TEST(DataCfg, AFailedTranscriptWriteIsReportedAndLeavesNoPartialFile) {
    Fixture f;
    std::string file = "1 200 0 0\r\n";
    for (int i = 0; i < 200; ++i) {
        file += "2 France Paris" + std::to_string(i) + " 48.85 2.35 1 1 0\r\n";
    }
    f.dir.Write("data.cfg", file);
    f.dir.Write("read_echo.cfg", "previous transcript");
    EXPECT_EQ(test::InChild([&f] {
                  // Set inside the child only, so the test process can still write files.
                  test::LimitFileSize(4096); // the transcript is about 16 kB
                  if (f.state.ReadConfigFile() != ReadStatus::Ok) {
                      return 1;
                  }
                  return f.host.messages ==
                                 std::vector<Message>{{"read_echo.cfg file write error", "Error"}}
                             ? 0
                             : 2;
              }),
              0);
    // The earlier transcript is untouched, and the folder holds only data.cfg and read_echo.cfg,
    // so no temporary file was left behind.
    EXPECT_EQ(f.dir.Read("read_echo.cfg"), "previous transcript");
    EXPECT_EQ(f.dir.Names().size(), 2u);
}

// A read_echo.cfg link that another user planted is not followed; the user
// hears which link, and the reading goes on.
TEST(DataCfg, ATranscriptLinkOfAnotherUserIsNotFollowed) {
    // The link has to belong to another user, and only root can hand it over.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a link to another user needs root";
    }
    Fixture f;
    f.dir.Write("victim", "kept");
    std::filesystem::create_symlink(f.dir.File("victim"), f.dir.File("read_echo.cfg"));
    // lchown changes the owner of the link itself, not of the file it points to.
    ASSERT_EQ(::lchown(f.dir.File("read_echo.cfg").c_str(), 65534, 65534), 0);
    EXPECT_EQ(f.Read("1 1 0 0\r\n2 France Paris 48.85 2.35 1 1 0\r\n"), ReadStatus::Ok);
    EXPECT_EQ(f.host.messages,
              (std::vector<Message>{{"read_echo.cfg file open error (not following the symbolic "
                                     "link " +
                                         f.state.EchoPath() +
                                         ": it belongs to nobody (uid 65534), not to you or root)",
                                     "Error"}}));
    // The link was not followed, so the file it points to keeps its content.
    EXPECT_EQ(f.dir.Read("victim"), "kept");
}

// The desktop's save takes data.cfg's lock: it waits for a program that is
// changing the file, then writes.
TEST(DataCfg, SaveWaitsForAnotherProgramChangingTheFile) {
    Fixture f;
    ASSERT_EQ(f.Read("1 1 0 0\r\n2 France Paris 48.85 2.35 1 1 0\r\n"), ReadStatus::Ok);
    // The child writes one byte into this pipe once it has tried for the lock, so the save starts
    // only after that attempt.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::string path = f.state.DataCfgPath();
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // A zero wait makes the child either take the lock at once or report "n".
        LockAttempt held = LockFile(path, std::chrono::milliseconds(0));
        [[maybe_unused]] const ssize_t w = ::write(ready[1], held.Held() ? "y" : "n", 1);
        ::usleep(300000);
        // Its change lands while the save waits; the save then writes over it whole.
        std::string why;
        // Written while the child still holds the lock. The child holds it until _exit, and the
        // save is waiting for it the whole time.
        WriteFileAtomically(path, "changed by the other program", &why);
        ::_exit(0);
    }
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    // Without this check the save could run before the child held the lock, and the test would no
    // longer exercise waiting.
    ASSERT_EQ(said, 'y');
    EXPECT_TRUE(f.state.SaveConfigFile());
    // Reaps the child before the file is checked.
    int status = 0;
    ::waitpid(holder, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(f.host.messages.empty());
    // The file starts with the writer's header, so the save wrote after the child's change rather
    // than before it.
    EXPECT_TRUE(f.dir.Read("data.cfg").starts_with("8 ---")) << "the save did not wait";
}

// A lock never let go: after its bound the save gives up, says why, and
// leaves the file as the other program has it.
TEST(DataCfg, SaveGivesUpOnALockThatIsNeverLetGo) {
    Fixture f;
    ASSERT_EQ(f.Read("1 1 0 0\r\n2 France Paris 48.85 2.35 1 1 0\r\n"), ReadStatus::Ok);
    const std::string path = f.state.DataCfgPath();
    // Held in this same process and never released during the save, so the save's wait can only
    // run out.
    LockAttempt other = LockFile(path, std::chrono::milliseconds(0));
    ASSERT_TRUE(other.Held()) << other.error;
    EXPECT_FALSE(f.state.SaveConfigFile());
    // The message names the path of the lock file and the 5 s the save waited.
    EXPECT_EQ(f.host.messages,
              (std::vector<Message>{{"File open error " + path + ": another program is changing " +
                                         path + " (it holds " + path +
                                         ".lock; waited 5 s); the "
                                         "previous file is unchanged",
                                     "Error"}}));
    // The file still holds what the earlier Read wrote.
    EXPECT_EQ(f.dir.Read("data.cfg"), "1 1 0 0\r\n2 France Paris 48.85 2.35 1 1 0\r\n");
}

} // namespace
} // namespace duskwheel
