/*
 * Tests the GPS side of LocationPanels and the helpers around it. HandleGpsPacket checks a packet
 * in stages: length, readable checksum, matching checksum, status letter, then each field. It
 * returns an RmcOutcome, sets the answer and status labels, writes report lines to a sink, and
 * replaces LastValidFix only on a valid fix. SplitRmcFields, RmcReportLines and NmeaAngleToDegrees
 * are also checked on their own. ReadGps and UseAnswer are tested for how they copy the last valid
 * fix into a pending answer and format it. NmeaFramer is tested for cutting a byte stream, fed in
 * chunks of any size, into whole sentences while holding only a bounded number of pending bytes.
 */
#include "location/coordinate_search.h"
#include "location/nmea.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace duskwheel {
namespace {

// The sentences of the receiver's documentation: Munich, with checksum 6A, and
// the same body south and west, checksum 65.
const std::string kMunich =
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
const std::string kMunichSouthWest =
    "$GPRMC,123519,A,4807.038,S,01131.000,W,022.4,084.4,230394,003.1,W*65\r\n";
// Same body with status V in place of A, so the handler stops at the status check with
// RmcOutcome::NoFix.
const std::string kNoFix =
    "$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*7D\r\n";
// NMEA 2.3: an empty magnetic variation and its side, then the mode letter.
const std::string kEmptyVariation =
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,,A*7C\r\n";

// Fixture for the tests that go through LocationPanels; the NmeaFramer tests further down use
// plain TEST and so skip this SetUp.
class NmeaTest : public ::testing::Test {
  protected:
    // Forces the C numeric locale before each test, so expected labels such as "48.1173" are
    // compared with a decimal point whatever the machine's environment; the comma-locale test
    // switches away and back on its own.
    void SetUp() override { std::setlocale(LC_NUMERIC, "C"); }
};

TEST_F(NmeaTest, MunichSentenceGivesItsFixAndEveryReportLine) {
    LocationPanels panels;
    test::RecordingSink sink;
    // The sink collects every report line in the order HandleGpsPacket writes them.
    EXPECT_EQ(panels.HandleGpsPacket(kMunich, sink), RmcOutcome::Valid);
    // Six checksum lines come first: the packet without CR LF, the two received checksum
    // characters, the body between '$' and '*', then the received and the computed checksum in
    // decimal, 0x6A being 106. Then comes one indented line per field; this sentence carries
    // twelve fields, so Mode, the thirteenth, is empty.
    const std::vector<std::string> expected = {
        "re\xE7u:$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
        "1stCS:6",
        "2ndCS:A",
        "re\xE7u Extrac:GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
        "RedCheckSum:106",
        "LocalCheckSum:106",
        "  Message_ID:GPRMC",
        "  UTC_Time:123519",
        "  Status:A",
        "  Latitude:4807.038",
        "  N_S_Indicator:N",
        "  Longitude:01131.000",
        "  E_W_Indicator:E",
        "  Speed_Over_Ground:022.4",
        "  Course_Over_Ground:084.4",
        "  Date:230394",
        "  Magnetic_Variation:003.1",
        "  E_W_Magnetic_Indicator:W",
        "  Mode:",
    };
    EXPECT_EQ(sink.lines, expected);
    // 4807.038 is 48 degrees and 7.038 minutes: 48 + 7.038 / 60 = 48.1173.
    EXPECT_NEAR(panels.LastValidFix().latitude, 48.1173, 1e-12);
    EXPECT_NEAR(panels.LastValidFix().longitude, 11.0 + 31.0 / 60.0, 1e-12);
    // substr(5) drops the label bytes and their colon, leaving the packet as received minus its CR
    // LF.
    EXPECT_EQ(panels.GpsAnswerLabel(), expected[0].substr(5));
    EXPECT_EQ(panels.GpsStatusLabel(), "Coord valid");
    // The fix is printed with up to fifteen significant digits, so 11 + 31/60 shows as
    // 11.5166666666667.
    EXPECT_EQ(panels.GpsLastValidLabel(),
              "Last valid : Latitude:48.1173  Longitude:11.5166666666667");
}

// Each case follows a valid Munich fix, to show what the packet does to it.
TEST_F(NmeaTest, PacketOutcomesAndTheLastValidFix) {
    struct Case {
        const char* name;
        std::string packet;
        RmcOutcome outcome;
        const char* status;
        std::optional<GeoPoint> newFix; // empty: the Munich fix must stay
    };
    // The cases cover every RmcOutcome. Lowercase hex digits are accepted. A '*' must stand before
    // the checksum, so two hex characters at the end of a body are not read as one. "$*00\r\n",
    // six bytes carrying the checksum of an empty body, already passes every check up to the
    // status.
    const Case cases[] = {
        {"south and west", kMunichSouthWest, RmcOutcome::Valid, "Coord valid",
         GeoPoint{-48.1173, -(11.0 + 31.0 / 60.0)}},
        {"checksum digits changed",
         "$GPRMC,123519,A,4807.038,S,01131.000,W,022.4,084.4,230394,003.1,W*6A\r\n",
         RmcOutcome::ChecksumMismatch, "CheckSum invalide", std::nullopt},
        {"status V", kNoFix, RmcOutcome::NoFix, "Not valid", std::nullopt},
        {"small hexadecimal letters",
         "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a\r\n",
         RmcOutcome::Valid, "Coord valid", GeoPoint{48.1173, 11.0 + 31.0 / 60.0}},
        {"latitude with a letter O",
         "$GPRMC,123519,A,48O7.038,N,01131.000,E,022.4,084.4,230394,003.1,W*15\r\n",
         RmcOutcome::BadField, "Not valid: bad Latitude field", std::nullopt},
        {"empty latitude shifts N into its place",
         "$GPRMC,123519,A,,N,01131.000,E,022.4,084.4,230394,003.1,W*74\r\n", RmcOutcome::BadField,
         "Not valid: bad Latitude field", std::nullopt},
        {"latitude beyond the pole", "$GPRMC,123519,A,9507.038,N,01131.000,E,,,230394,,,A*70\r\n",
         RmcOutcome::BadField, "Not valid: bad Latitude field", std::nullopt},
        {"longitude beyond 180", "$GPRMC,123519,A,4807.038,N,18131.000,E,,,230394,,,A*78\r\n",
         RmcOutcome::BadField, "Not valid: bad Longitude field", std::nullopt},
        {"checksum digit G",
         "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6G\r\n",
         RmcOutcome::ChecksumUnreadable, "CheckSum invalide", std::nullopt},
        // Read by position alone, "47" would match the body "GPRMC,1,A,4807.038,N,01131.000,".
        {"no asterisk: the last body bytes are no checksum",
         "$GPRMC,1,A,4807.038,N,01131.000,E47\r\n", RmcOutcome::ChecksumUnreadable,
         "CheckSum invalide", std::nullopt},
        {"start and stop only", "$GPRMC,\r\n", RmcOutcome::ChecksumUnreadable, "CheckSum invalide",
         std::nullopt},
        {"empty body with its checksum", "$*00\r\n", RmcOutcome::NoFix, "Not valid", std::nullopt},
        {"five bytes", "$*6A\r", RmcOutcome::TooShort, "Not valid", std::nullopt},
        {"nothing", "", RmcOutcome::TooShort, "Not valid", std::nullopt},
        {"binary bytes", std::string("$\0\xFF*\r\n", 6), RmcOutcome::ChecksumUnreadable,
         "CheckSum invalide", std::nullopt},
    };
    // Each case starts from fresh panels holding the Munich fix, so a case can only show whether
    // its own packet moved that fix.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocationPanels panels;
        test::RecordingSink sink;
        ASSERT_EQ(panels.HandleGpsPacket(kMunich, sink), RmcOutcome::Valid);
        const GeoPoint munich = panels.LastValidFix();
        const std::string lastValidLabel = panels.GpsLastValidLabel();

        EXPECT_EQ(panels.HandleGpsPacket(c.packet, sink), c.outcome);
        EXPECT_EQ(panels.GpsStatusLabel(), c.status);
        // The answer label shows any packet as it came, with a trailing CR LF cut only when both
        // bytes are there: "$*6A\r" keeps its CR and the empty packet stays empty.
        std::string shown = c.packet;
        if (shown.size() >= 2 && shown.ends_with("\r\n")) {
            shown.resize(shown.size() - 2);
        }
        EXPECT_EQ(panels.GpsAnswerLabel(), shown);
        if (c.newFix) {
            EXPECT_NEAR(panels.LastValidFix().latitude, c.newFix->latitude, 1e-12);
            EXPECT_NEAR(panels.LastValidFix().longitude, c.newFix->longitude, 1e-12);
        } else {
            EXPECT_EQ(panels.LastValidFix(), munich);
            EXPECT_EQ(panels.GpsLastValidLabel(), lastValidLabel);
        }
    }
}

// The report lines that make sense for each kind of packet: only what could be read.
// A sentence with a matching checksum built around `body`.
std::string Sentence(const std::string& body) {
    // XORs every body byte. The cast to unsigned char keeps a byte above 127 from sign-extending
    // where char is signed, so sum stays in 0..255 and both nibble indexes below stay in 0..15.
    unsigned sum = 0;
    for (const char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    const char* hex = "0123456789ABCDEF";
    // High nibble first, in upper case: a sum of 0x6A gives "*6A".
    return "$" + body + "*" + hex[sum >> 4] + hex[sum & 15] + "\r\n";
}

// Each field is judged where the sentence puts it: a receiver that sends
// something else in a field's place gives no fix, and the label names the
// field; the forms real receivers send, empty optional fields included, still
// give theirs.
TEST_F(NmeaTest, FieldsAreCheckedWhereTheyStand) {
    struct Case {
        const char* body;
        const char* badField; // nullptr: a valid fix
    };
    // The first six must give a fix, including edge values such as second 60, latitude 9000.000
    // and longitude 18000.000, while 9000.001 and 18000.500 already fail. The last case fails as
    // Extra because its trailing comma opens a field past the navigational status.
    const Case cases[] = {
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", nullptr},
        {"GPRMC,123519.00,A,4807.03812,N,01131.00000,E,,,230394,,,A", nullptr},
        {"GPRMC,123519,A,4807,S,01131,W,0.0,359.9,010100,,,D,V", nullptr}, // NMEA 4.1
        {"GPRMC,,A,4807.038,N,01131.000,E,,,,,", nullptr},                 // no time or date yet
        {"GPRMC,235960,A,9000.000,N,18000.000,W,,,311299,,", nullptr},
        {"GPRMC,123519,A,4807.038,N,01131.000,E", nullptr}, // a receiver stopping at the fix
        // Minutes of 60 or more.
        {"GPRMC,123519,A,4875.000,N,01131.000,E,022.4,084.4,230394,003.1,W", "Latitude"},
        {"GPRMC,123519,A,4807.038,N,01160.000,E,022.4,084.4,230394,003.1,W", "Longitude"},
        // Hemispheres other than N/S and E/W.
        {"GPRMC,123519,A,4807.038,X,01131.000,E,022.4,084.4,230394,003.1,W", "N_S_Indicator"},
        {"GPRMC,123519,A,4807.038,N,01131.000,N,022.4,084.4,230394,003.1,W", "E_W_Indicator"},
        {"GPRMC,123519,A,4807.038,n,01131.000,e,022.4,084.4,230394,003.1,W", "N_S_Indicator"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,Q",
         "E_W_Magnetic_Indicator"},
        // Signed numbers, exponents, blanks, missing or extra digits.
        {"GPRMC,123519,A,-4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", "Latitude"},
        {"GPRMC,123519,A,+4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", "Latitude"},
        {"GPRMC,123519,A,4807.038,N,-1131.000,E,022.4,084.4,230394,003.1,W", "Longitude"},
        {"GPRMC,123519,A,4807.038,N,1131.000,E,022.4,084.4,230394,003.1,W", "Longitude"},
        {"GPRMC,123519,A,04807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", "Latitude"},
        {"GPRMC,123519,A,4807.038e0,N,01131.000,E,022.4,084.4,230394,003.1,W", "Latitude"},
        {"GPRMC,123519,A,4807. ,N,01131.000,E,022.4,084.4,230394,003.1,W", "Latitude"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,-22.4,084.4,230394,003.1,W", "Speed_Over_Ground"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,361.0,230394,003.1,W", "Course_Over_Ground"},
        {"GPRMC,123519,A,9000.001,N,01131.000,E,022.4,084.4,230394,003.1,W", "Latitude"},
        {"GPRMC,123519,A,4807.038,N,18000.500,E,022.4,084.4,230394,003.1,W", "Longitude"},
        // An empty field in the fix, or an extra one, that would move the others up.
        {"GPRMC,123519,A,,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", "Latitude"},
        {"GPRMC,123519,A,4807.038,,N,01131.000,E,022.4,084.4,230394,003.1,W", "N_S_Indicator"},
        {"GPRMC,123519,A,4807.038,N,,01131.000,E,022.4,084.4,230394,003.1,W", "Longitude"},
        {"GPRMC,123519,A,4807.038,N,01131.000,,E,022.4,084.4,230394,003.1,W", "E_W_Indicator"},
        {"GPRMC,123519,A,4807.038,N,01131.000", "E_W_Indicator"},
        // Time and date in their forms.
        {"GPRMC,243519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", "UTC_Time"},
        {"GPRMC,1235,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", "UTC_Time"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,231394,003.1,W", "Date"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,2303944,003.1,W", "Date"},
        // Mode and status letters, and no more fields than the sentence has.
        {"GPRMC,123519,A,4807.038,N,01131.000,E,,,230394,,,X", "Mode"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,,,230394,,,A,Z", "Navigational_Status"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,,,230394,,,A,V,", "Extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        LocationPanels panels;
        test::RecordingSink sink;
        // Sentence supplies a matching checksum, so every case gets past the checksum checks and
        // reaches the field checks.
        const RmcOutcome outcome = panels.HandleGpsPacket(Sentence(c.body), sink);
        if (c.badField == nullptr) {
            EXPECT_EQ(outcome, RmcOutcome::Valid);
            EXPECT_EQ(panels.GpsStatusLabel(), "Coord valid");
            continue;
        }
        EXPECT_EQ(outcome, RmcOutcome::BadField);
        // The label names the rejected field, spelled as in the report lines.
        EXPECT_EQ(panels.GpsStatusLabel(), std::string("Not valid: bad ") + c.badField + " field");
        // These panels never had a fix, so a rejected packet leaves HasValidFix false and
        // LastValidFix at a default GeoPoint.
        EXPECT_FALSE(panels.HasValidFix());
        EXPECT_EQ(panels.LastValidFix(), GeoPoint{});
        // The report still shows the fields as they came.
        EXPECT_EQ(sink.lines.size(), 6 + kRmcFieldCount);
    }
}

// heads keeps each report line up to and including its first colon, so the comparisons below check
// which lines appear, not their values.
TEST_F(NmeaTest, ReportStopsWhereThePacketStopsMakingSense) {
    const auto heads = [](const std::string& packet) {
        std::vector<std::string> out;
        for (const std::string& line : RmcReportLines(DecodeRmcPacket(packet))) {
            // With no colon, find gives npos and npos + 1 wraps to 0, leaving an empty head.
            out.push_back(line.substr(0, line.find(':') + 1));
        }
        return out;
    };
    const std::vector<std::string> checksumLines = {
        "re\xE7u:", "1stCS:", "2ndCS:", "re\xE7u Extrac:", "RedCheckSum:", "LocalCheckSum:"};
    std::vector<std::string> allLines = checksumLines;
    // Entries of kRmcFieldLabels are compared with heads as they stand, so each must carry its
    // two-space indent and its colon, as in "  Message_ID:".
    for (const char* label : kRmcFieldLabels) {
        allLines.emplace_back(label);
    }
    std::vector<std::string> unreadable = checksumLines;
    unreadable.erase(unreadable.begin() + 4); // no received checksum to show

    // Five bytes fail the length check, and only the received line is written.
    EXPECT_EQ(heads("$*6A\r"), std::vector<std::string>{"re\xE7u:"});
    // The last four bytes "6A\r\n" become "XY\r\n". The checksum is then unreadable, so the
    // received checksum line is missing while the computed one is still shown.
    EXPECT_EQ(heads(kMunich.substr(0, kMunich.size() - 4) + "XY\r\n"), unreadable);
    // Here the checksum reads but does not match the southern body, so all six checksum lines
    // appear and no field line.
    EXPECT_EQ(heads(kMunichSouthWest.substr(0, kMunichSouthWest.size() - 4) + "6A\r\n"),
              checksumLines);
    // Status V and a bad field are both judged after the checksum, and in both cases the report
    // lists every field.
    EXPECT_EQ(heads(kNoFix), allLines);
    EXPECT_EQ(heads("$GPRMC,123519,A,48O7.038,N,01131.000,E,022.4,084.4,230394,003.1,W*15\r\n"),
              allLines);
}

// 0x8E is 142, and 142 − 256 = −114 once the sum is read as a signed byte; the received and the
// computed values use the same reading.
TEST_F(NmeaTest, ChecksumsAreReportedAsSignedBytes) {
    // A Latin-1 byte in the body takes the exclusive or above 127.
    const std::vector<std::string> lines = RmcReportLines(DecodeRmcPacket("$GPRMC,\xE9*8E\r\n"));
    // ASSERT stops the test before lines[4] and lines[5] are indexed if the report is shorter.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[4], "RedCheckSum:-114");
    EXPECT_EQ(lines[5], "LocalCheckSum:-114");
}

TEST_F(NmeaTest, FieldSplitCollapsesEmptyFields) {
    struct Case {
        const char* name;
        std::string body;
        std::array<std::string, kRmcFieldCount> fields;
    };
    // A run of commas acts as one separator, so in "230394,,,A" the mode letter lands in field 11,
    // Magnetic_Variation. The thirteenth field keeps the rest of the body, commas included. Fields
    // past the end of the body are empty, and so are all of them for a body of commas only.
    const Case cases[] = {
        {"empty magnetic variation: the mode letter moves up",
         "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,,A",
         {"GPRMC", "123519", "A", "4807.038", "N", "01131.000", "E", "022.4", "084.4", "230394",
          "A", "", ""}},
        {"variation empty, its side given",
         "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,W,A",
         {"GPRMC", "123519", "A", "4807.038", "N", "01131.000", "E", "022.4", "084.4", "230394",
          "W", "A", ""}},
        {"all thirteen",
         "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A",
         {"GPRMC", "123519", "A", "4807.038", "N", "01131.000", "E", "022.4", "084.4", "230394",
          "003.1", "W", "A"}},
        {"the thirteenth is the rest",
         "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,,A,extra,",
         {"GPRMC", "123519", "A", "4807.038", "N", "01131.000", "E", "022.4", "084.4", "230394",
          "003.1", "W", "A,extra,"}},
        {"identifier only", "GPRMC", {"GPRMC", "", "", "", "", "", "", "", "", "", "", "", ""}},
        {"commas only", ",,,,", {"", "", "", "", "", "", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fields = SplitRmcFields(c.body);
        for (std::size_t i = 0; i < kRmcFieldCount; ++i) {
            EXPECT_EQ(fields[i], c.fields[i]) << "field " << i + 1;
        }
    }
}

TEST_F(NmeaTest, EmptyMagneticVariationReportsTheModeLetterInItsPlace) {
    test::RecordingSink sink;
    LocationPanels panels;
    EXPECT_EQ(panels.HandleGpsPacket(kEmptyVariation, sink), RmcOutcome::Valid);
    // Nineteen lines: the six checksum lines plus thirteen field lines.
    ASSERT_EQ(sink.lines.size(), 19u);
    // The report uses the collapsed split, so the mode letter shows under Magnetic_Variation,
    // while the fields are still judged where the sentence puts them and the fix stays valid.
    EXPECT_EQ(sink.lines[16], "  Magnetic_Variation:A");
    EXPECT_EQ(sink.lines[17], "  E_W_Magnetic_Indicator:");
    EXPECT_EQ(sink.lines[18], "  Mode:");
}

// Whole degrees are the value divided by 100 and truncated, and the remainder is minutes over 60:
// 4807.038 gives 48 and 7.038, so 48.1173.
TEST_F(NmeaTest, AngleConversion) {
    struct Case {
        const char* field;
        std::optional<double> degrees;
    };
    // A leading minus is accepted here though the Latitude field rejects it, so the field checks
    // are stricter than this conversion. A comma, a leading blank, nan, inf and the overflowing
    // 1e999 give no value.
    const Case cases[] = {
        {"4807.038", 48.1173},
        {"01131.000", 11.0 + 31.0 / 60.0},
        {"00000.000", 0.0},
        {"9000.000", 90.0},
        {"17959.999", 179.0 + 59.999 / 60.0},
        {"-4807.038", -48.1173}, // truncation toward zero keeps the minutes' sign
        {"4807", 48.0 + 7.0 / 60.0},
        {"", std::nullopt},
        {"48O7.038", std::nullopt},
        {"4807,038", std::nullopt},
        {" 4807.038", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = NmeaAngleToDegrees(c.field);
        // ASSERT stops on a presence mismatch before c.degrees would be dereferenced while empty.
        ASSERT_EQ(got.has_value(), c.degrees.has_value()) << '"' << c.field << '"';
        if (got) {
            EXPECT_NEAR(*got, *c.degrees, 1e-12) << '"' << c.field << '"';
        }
    }
}

TEST_F(NmeaTest, NmeaNumbersKeepTheirPointUnderACommaLocale) {
    // setlocale returns nullptr when a locale is not installed, so two comma locales are tried
    // before the test is skipped.
    if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    }
    LocationPanels panels;
    test::RecordingSink sink;
    // The packet is still parsed with its points, while the labels print with the locale's comma.
    EXPECT_EQ(panels.HandleGpsPacket(kMunich, sink), RmcOutcome::Valid);
    EXPECT_EQ(panels.GpsLastValidLabel(),
              "Last valid : Latitude:48,1173  Longitude:11,5166666666667");
    panels.ReadGps();
    // UseAnswer writes its six decimals in the current locale too.
    EXPECT_EQ(panels.UseAnswer().latitude, "48,117300");
    // Back to C, so later tests in the process, including those without this fixture's SetUp, read
    // and print with a point.
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(NmeaTest, ReadTakesTheLastValidFixAndUseAnswerWritesSixDecimals) {
    LocationPanels panels;
    test::RecordingSink sink;
    int changes = 0;
    // The callback counts each change of the pending answer; it must not fire until ReadGps takes
    // a fix.
    panels.WatchPendingAnswer([&] { ++changes; });
    // Before any fix, and after sentences without one, there is nothing to take.
    EXPECT_FALSE(panels.ReadGps());
    panels.HandleGpsPacket(kNoFix, sink);
    EXPECT_FALSE(panels.ReadGps());
    EXPECT_EQ(panels.GpsReadLabel(), "Read : no valid fix yet");
    EXPECT_FALSE(panels.HasPendingAnswer());
    EXPECT_EQ(changes, 0);

    panels.HandleGpsPacket(kMunich, sink);
    // A NoFix after Munich leaves the last valid fix in place, and the ReadGps below still takes
    // it.
    panels.HandleGpsPacket(kNoFix, sink);
    EXPECT_FALSE(panels.HasPendingAnswer()); // only Read takes the fix
    EXPECT_TRUE(panels.ReadGps());
    // One change, from the single successful ReadGps.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(panels.HasPendingAnswer());
    EXPECT_EQ(panels.GpsReadLabel(), "Read :  Latitude:48.1173  Longitude:11.5166666666667");
    EXPECT_EQ(panels.Pending(), panels.LastValidFix());
    const UseAnswerTexts texts = panels.UseAnswer();
    // 48.1173 is padded to 48.117300, and 11 + 31/60 rounds to 11.516667 at six decimals.
    EXPECT_EQ(texts.latitude, "48.117300");
    EXPECT_EQ(texts.longitude, "11.516667");
}

TEST_F(NmeaTest, ClosingTheWindowResetsThePacketLabelsButKeepsTheFix) {
    LocationPanels panels;
    // Before any packet both labels read "Not Valid" with a capital V; after GpsWindowClosed the
    // packet labels read "Not valid".
    EXPECT_EQ(panels.GpsAnswerLabel(), "Not Valid");
    EXPECT_EQ(panels.GpsReadLabel(), "Not Valid");
    test::RecordingSink sink;
    panels.HandleGpsPacket(kMunich, sink);
    panels.ReadGps();
    const std::string readLabel = panels.GpsReadLabel();
    // Closing resets the three packet labels but neither the read label nor LastValidFix.
    panels.GpsWindowClosed();
    EXPECT_EQ(panels.GpsAnswerLabel(), "Not valid");
    EXPECT_EQ(panels.GpsStatusLabel(), "Not valid");
    EXPECT_EQ(panels.GpsLastValidLabel(), "Not valid");
    EXPECT_EQ(panels.GpsReadLabel(), readLabel);
    EXPECT_NEAR(panels.LastValidFix().latitude, 48.1173, 1e-12);
}

// Whatever the bytes, the handler reads only inside the packet (the sanitizer
// build watches) and only a valid fix on the Earth replaces the last one.
TEST_F(NmeaTest, RandomPacketsNeverTouchTheFixUnlessValid) {
    // A fixed seed makes the 20000 packets the same on every run, so a failure repeats.
    std::mt19937 rng(20240611);
    // Bytes drawn from the sentence's own characters, plus one byte above 127, reach later stages
    // of the handler more often than uniform bytes do.
    const std::string alphabet = "$GPRMC,*\r\n0123456789ABCDEF.NSEWAV-\xE9";
    LocationPanels panels;
    test::RecordingSink sink;
    panels.HandleGpsPacket(kMunich, sink);
    std::map<int, int> seen;
    for (int i = 0; i < 20000; ++i) {
        std::string packet;
        // Lengths run from 0 to 90 inclusive, so empty and too-short packets come up too.
        const auto length = std::uniform_int_distribution<std::size_t>(0, 90)(rng);
        // Even i draws from the alphabet, odd i from all 256 byte values.
        const bool fromAlphabet = i % 2 == 0;
        for (std::size_t k = 0; k < length; ++k) {
            packet += fromAlphabet
                          ? alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() -
                                                                                       1)(rng)]
                          : static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
        }
        // A quarter of them change a byte of a real sentence and carry the
        // checksum of the changed body, so they reach the fields.
        if (i % 4 == 1) {
            // These i are odd, so the uniform-byte packet just built is replaced.
            packet = kMunich;
            // kMunich ends in "*6A\r\n", five bytes, so bodyEnd is the index of '*'.
            const std::size_t bodyEnd = packet.size() - 5;
            // Starting at index 7 keeps "$GPRMC," intact, and ending at bodyEnd - 1 keeps the '*';
            // the new byte may itself be a comma, '*' or CR.
            packet[std::uniform_int_distribution<std::size_t>(7, bodyEnd - 1)(rng)] =
                alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
            unsigned sum = 0;
            // Checksum over the bytes between '$' and '*', written into the two characters after
            // '*'.
            for (std::size_t k = 1; k < bodyEnd; ++k) {
                sum ^= static_cast<unsigned char>(packet[k]);
            }
            const char* hex = "0123456789ABCDEF";
            packet[bodyEnd + 1] = hex[sum >> 4];
            packet[bodyEnd + 2] = hex[sum & 15];
        }
        const GeoPoint before = panels.LastValidFix();
        const RmcOutcome outcome = panels.HandleGpsPacket(packet, sink);
        // Outcomes are counted by the enum's integer value, so the check after the loop can look
        // up each one.
        ++seen[static_cast<int>(outcome)];
        if (outcome == RmcOutcome::Valid) {
            EXPECT_TRUE(IsOnEarth(panels.LastValidFix().latitude, panels.LastValidFix().longitude));
        } else {
            // ASSERT stops at the first packet that moves the fix without being valid, and prints
            // that packet.
            ASSERT_EQ(panels.LastValidFix(), before) << packet;
        }
        // Clearing keeps the sink from growing over 20000 packets.
        sink.lines.clear();
    }
    // The mix reached every stage of the handler.
    for (const RmcOutcome o :
         {RmcOutcome::TooShort, RmcOutcome::ChecksumUnreadable, RmcOutcome::ChecksumMismatch,
          RmcOutcome::NoFix, RmcOutcome::BadField, RmcOutcome::Valid}) {
        // A zero count means some stage of the handler was never reached by the mix.
        EXPECT_GT(seen[static_cast<int>(o)], 0) << static_cast<int>(o);
    }
}

// A receiver's stream: noise, a sentence of another kind, a sentence cut short
// by a new one, a partial start string, and sentences split anywhere.
std::string ReceiverStream() {
    // Only the three whole RMC sentences must come out. None of these is delivered: the noise, the
    // GGA sentence, "$GP" and "$GPRM" followed by a new start, "$GPRMC,123520,A,48" followed by
    // the '$' of kNoFix, the lone "$GPRMC" before kMunichSouthWest, and the unfinished tail.
    return "garbage at power-up \x01\x02\xFF$GP$GPRM\r\n" + kMunich +
           "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n" +
           "$GPRMC,123520,A,48" + kNoFix + "\r\n\r\n$GPRMC" + kMunichSouthWest + "tail $GPRMC,12";
}

TEST(NmeaFramer, SameSentencesWhateverTheChunkSize) {
    const std::vector<std::string> expected = {kMunich, kNoFix, kMunichSouthWest};
    const std::string stream = ReceiverStream();
    // One byte at a time; an odd size that splits sentences at varying points; and one chunk
    // larger than the whole stream.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
        SCOPED_TRACE(chunk);
        NmeaFramer framer;
        std::vector<std::string> packets;
        for (std::size_t pos = 0; pos < stream.size(); pos += chunk) {
            // Feed returns the sentences completed by this chunk, each with its CR LF, as the
            // expected strings show.
            for (std::string& p : framer.Feed(std::string_view(stream).substr(pos, chunk))) {
                packets.push_back(std::move(p));
            }
        }
        EXPECT_EQ(packets, expected);
        // The unfinished "$GPRMC,12" waits for the rest of its sentence.
        EXPECT_EQ(framer.PendingBytes(), 9u);
        // Reset drops the nine pending bytes, so ",A*00\r\n" has no start to join and yields
        // nothing.
        framer.Reset();
        EXPECT_EQ(framer.PendingBytes(), 0u);
        EXPECT_EQ(framer.Feed(",A*00\r\n"), std::vector<std::string>{});
    }
}

TEST(NmeaFramer, NoiseForMegabytesKeepsMemoryBounded) {
    std::mt19937 rng(7);
    // Random bytes, then a start string never followed by its stop string.
    std::string noise(4u << 20, '\0');
    for (char& c : noise) {
        c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    }
    std::string endless = "$GPRMC,";
    endless.append(4u << 20, 'x');
    for (const std::string* source : {&noise, &endless}) {
        NmeaFramer framer;
        std::size_t most = 0;
        std::size_t delivered = 0;
        for (std::size_t pos = 0; pos < source->size(); pos += 4096) {
            delivered += framer.Feed(std::string_view(*source).substr(pos, 4096)).size();
            // most records the largest buffer seen after any 4096-byte chunk.
            most = std::max(most, framer.PendingBytes());
        }
        // The buffer never grows past kMaxPacketBytes, whether the bytes hold no start string or
        // one start that never ends.
        EXPECT_LE(most, NmeaFramer::kMaxPacketBytes);
        // Neither source yields a sentence.
        EXPECT_EQ(delivered, 0u);
        // The receiver comes back to its senses: the next sentence gets through.
        EXPECT_EQ(framer.Feed("\r\n" + kMunich), std::vector<std::string>{kMunich});
    }
}

} // namespace
} // namespace duskwheel
