// The engine against reference timetables kept as data in tests/data/reference:
// the model's own reference days, and timetables published by religious
// authorities. Each table names its source, place, method and tolerance; the
// rows are a date, six times and, where the table has no fixed time zone, the
// UTC offset of that day.
//
// A difference beyond the tolerance is a finding, never a number to tune: a
// table documents it with a line
//   # known deviation: PRAYER up to N min: why
// and the test then expects it (the largest difference of that prayer must lie
// above the tolerance and within N), so the note cannot outlive the fault.

#include "astro/formatters.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace duskwheel {
namespace {

// Indexed by prayer number, the same index Row.minutes, Table.deviations and the engine's
// s.Times.final use; these are also the spellings PrayerIndex accepts in table lines.
const char* const kPrayerNames[kPrayerCount] = {"Fajr", "Chourouk", "Zuhr",
                                                "Asr",  "Maghrib",  "Isha"};

// One data row: the date text kept for failure messages, its parsed parts, and the expected clock
// of each prayer in minutes after midnight.
struct Row {
    std::string date;
    int year = 0, month = 0, day = 0;
    std::array<std::optional<int>, kPrayerCount> minutes; // none: not checked
    // Present only when the row has a column after the six times; it gives the day's zone when the
    // table has no fixed one.
    std::optional<int> utcOffset;
};

// A documented gap for one prayer: upTo replaces the tolerance as that prayer's bound, and why is
// printed if the gap no longer shows.
struct Deviation {
    int upTo = 0; // minutes
    std::string why;
};

// Everything one file holds, filled line by line by ReadTable; a field left unset is not an error
// here but is caught by the assertions at the start of the test.
struct Table {
    std::string place;
    std::string source;
    // NaN until a place line sets them, so std::isfinite tells a missing coordinate from a real
    // zero.
    double latitude = NAN, longitude = NAN;
    DuskwheelConfigStruct convention;
    // Set only when the method line parsed in full and when the sunrise angle parsed as a number.
    bool hasMethod = false, hasSunriseAngle = false;
    // When empty, every row must carry its own UTC offset.
    std::optional<int> timeZone;
    // DST rule number handed to the town, 0 when the table has no time zone line.
    int dst = 0;
    // Minutes; stays unset when the tolerance line is absent or its first word is not a number.
    std::optional<int> tolerance;
    std::array<std::optional<Deviation>, kPrayerCount> deviations;
    std::vector<Row> rows;
    std::vector<std::string> errors; // lines the reader did not understand
};

// Strips spaces, tabs and carriage returns at both ends, so CRLF files read like LF ones; an
// all-blank text becomes empty.
std::string Trim(std::string s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Each piece is trimmed; an empty text gives no pieces at all, and a trailing separator adds no
// empty last piece, because std::getline fails once nothing is left to extract.
std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(s);
    while (std::getline(in, piece, by)) {
        out.push_back(Trim(piece));
    }
    return out;
}

// std::from_chars rejects a leading plus, so one is stepped over here; the whole text must be
// consumed, so "5 min" or "" fail and callers cut units off first.
bool Number(const std::string& text, double& value) {
    const char* begin = text.data() + (text.starts_with("+") ? 1 : 0);
    const char* end = text.data() + text.size();
    const auto res = std::from_chars(begin, end, value);
    return res.ec == std::errc() && res.ptr == end;
}

// "sunrise" is accepted as another name for Chourouk, as method lines write it; an unknown name
// gives -1, which every caller checks.
int PrayerIndex(const std::string& name) {
    if (name == "sunrise" || name == "Chourouk") {
        return Chourouk;
    }
    for (int p = 0; p < kPrayerCount; ++p) {
        if (name == kPrayerNames[p]) {
            return p;
        }
    }
    return -1;
}

// "hh:mm" (hours may pass 24) as minutes.
std::optional<int> ClockMinutes(const std::string& text) {
    const auto colon = text.find(':');
    double h = 0, m = 0;
    // The part after the colon must be exactly two characters, so "5:7" and "-1:-30" fail while
    // "25:07" gives 1507.
    if (colon == std::string::npos || !Number(text.substr(0, colon), h) ||
        !Number(text.substr(colon + 1), m) || text.size() - colon != 3) {
        return std::nullopt;
    }
    return static_cast<int>(h) * 60 + static_cast<int>(m);
}

// "Fajr 20, Isha 18, Asr Shafi; sunrise -7, Zuhr +5 min (a remark)": the
// angles and Asr rule before the semicolon, the minute offsets after it.
bool ParseMethod(std::string text, DuskwheelConfigStruct& c) {
    // Everything from the first parenthesis on is a remark and dropped; without one, find gives
    // npos and the whole text is kept.
    text = Trim(text.substr(0, text.find('(')));
    const auto semicolon = text.find(';');
    const std::string angles = text.substr(0, semicolon);
    // With no semicolon there are no offsets, and Split of the empty text then loops zero times.
    std::string offsets = semicolon == std::string::npos ? "" : text.substr(semicolon + 1);
    // The unit is cut so the last offset parses as a bare number.
    if (offsets.ends_with(" min")) {
        offsets.resize(offsets.size() - 4);
    }
    // A method line without an Asr rule is rejected even when every item in it parsed.
    bool asrGiven = false;
    for (const std::string& item : Split(angles, ',')) {
        const auto blank = item.find(' ');
        const std::string key = item.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : Trim(item.substr(blank));
        double v = 0;
        // Any other key, or a value that is not a number, fails the whole line, which ParseHeader
        // then records as an error.
        if (key == "Asr" && (value == "Shafi" || value == "Hanafi")) {
            c.AsrShafi = value == "Shafi";
            asrGiven = true;
        } else if (key == "Fajr" && Number(value, v)) {
            c.FajrTwilightAngle = v;
        } else if (key == "Isha" && Number(value, v)) {
            c.IshaTwilightAngle = v;
        } else {
            return false;
        }
    }
    // Example: " sunrise -7, Zuhr +5" splits into "sunrise -7" and "Zuhr +5", so
    // time2add4salat[Chourouk] becomes -7 and time2add4salat[Zuhr] 5, Number skipping the plus.
    for (const std::string& item : Split(offsets, ',')) {
        const auto blank = item.find(' ');
        double v = 0;
        const int p = PrayerIndex(item.substr(0, blank));
        if (p < 0 || blank == std::string::npos || !Number(Trim(item.substr(blank)), v)) {
            return false;
        }
        c.time2add4salat[static_cast<std::size_t>(p)] = v;
    }
    return asrGiven;
}

// Called for each line starting with "#"; lines without a colon are remarks, and keys it does not
// know are passed over without an error.
void ParseHeader(Table& t, const std::string& line) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) {
        return; // a remark
    }
    // Starting at 1 skips the "#"; colon is at least 1 here because the line begins with "#".
    const std::string key = Trim(line.substr(1, colon - 1));
    const std::string value = Trim(line.substr(colon + 1));
    double v = 0;
    // The first colon line names the place whatever its key is, so the place line must come before
    // every other header.
    if (t.place.empty()) {
        t.place = key; // the first line: "Place: what the table is"
    } else if (key == "source") {
        t.source = value;
    } else if (key == "place") {
        // Items other than latitude and longitude are ignored; a missing or unreadable coordinate
        // stays NaN and stops the test later.
        for (const std::string& item : Split(value, ',')) {
            if (item.starts_with("latitude ") && Number(Trim(item.substr(9)), v)) {
                t.latitude = v;
            } else if (item.starts_with("longitude ") && Number(Trim(item.substr(10)), v)) {
                t.longitude = v;
            }
        }
    } else if (key == "method") {
        t.hasMethod = ParseMethod(value, t.convention);
        if (!t.hasMethod) {
            t.errors.push_back(line);
        }
    } else if (key == "sunrise angle") {
        // Only the text before the first blank must be a number, so a unit or remark may follow
        // it.
        t.hasSunriseAngle = Number(value.substr(0, value.find(' ')), v);
        t.convention.Sunrise_setAngle = v;
    } else if (key == "time zone") {
        // "1, DST rule 1"
        const auto parts = Split(value, ',');
        // Example: "1, DST rule 1" gives timeZone 1 and dst 1; any other shape is recorded as an
        // error.
        double dst = 0;
        if (parts.size() == 2 && Number(parts[0], v) && parts[1].starts_with("DST rule ") &&
            Number(parts[1].substr(9), dst)) {
            t.timeZone = static_cast<int>(v);
            t.dst = static_cast<int>(dst);
        } else {
            t.errors.push_back(line);
        }
    } else if (key == "tolerance") {
        // As for the sunrise angle, only the first word counts: "2 min" gives 2.
        if (Number(value.substr(0, value.find(' ')), v)) {
            t.tolerance = static_cast<int>(v);
        }
    } else if (key == "known deviation") {
        // "Isha up to 3 min: why"
        const auto reason = value.find(':');
        // Example: "Isha up to 3 min: why" gives prayer Isha, minutes 3 and the text after the
        // colon as the reason; a missing colon or a word out of place is an error.
        std::istringstream in(value.substr(0, reason));
        std::string prayer, up, to, unit;
        int minutes = 0;
        in >> prayer >> up >> to >> minutes >> unit;
        const int p = PrayerIndex(prayer);
        if (p < 0 || up != "up" || to != "to" || unit != "min" || reason == std::string::npos) {
            t.errors.push_back(line);
        } else {
            // A second deviation line for the same prayer replaces the first.
            t.deviations[static_cast<std::size_t>(p)] =
                Deviation{minutes, Trim(value.substr(reason + 1))};
        }
    }
}

void ParseRow(Table& t, const std::string& line) {
    std::istringstream in(line);
    Row row;
    in >> row.date;
    double y = 0, m = 0, d = 0;
    // The date is read by position, characters 0-3, 5-6 and 8-9 of a ten-character YYYY-MM-DD
    // text; the separators themselves are not checked.
    if (row.date.size() != 10 || !Number(row.date.substr(0, 4), y) ||
        !Number(row.date.substr(5, 2), m) || !Number(row.date.substr(8, 2), d)) {
        t.errors.push_back(line);
        return;
    }
    row.year = static_cast<int>(y);
    row.month = static_cast<int>(m);
    row.day = static_cast<int>(d);
    // Six cells in kPrayerNames order; "-" leaves a cell empty so that prayer is skipped for this
    // row, and a missing cell reads as empty text, which ClockMinutes rejects.
    for (auto& cell : row.minutes) {
        std::string text;
        in >> text;
        if (text != "-") {
            cell = ClockMinutes(text);
            if (!cell) {
                t.errors.push_back(line);
                return;
            }
        }
    }
    std::string offset;
    double v = 0;
    if (in >> offset) {
        // A fractional offset such as 5.5 is an error, since utcOffset holds whole hours only.
        if (!Number(offset, v) || v != std::floor(v)) {
            t.errors.push_back(line);
            return;
        }
        row.utcOffset = static_cast<int>(v);
    }
    // Only a row that parsed completely is kept; a bad one goes to errors instead.
    t.rows.push_back(row);
}

// A file that cannot be opened reads as no lines, giving an empty table that the test stops at for
// its missing source line.
Table ReadTable(const std::filesystem::path& path) {
    Table t;
    std::ifstream in(path);
    // Blank lines are skipped after trimming; "#" lines are headers and every other line is a data
    // row.
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (line.empty()) {
            continue;
        }
        if (line.starts_with("#")) {
            ParseHeader(t, line);
        } else {
            ParseRow(t, line);
        }
    }
    return t;
}

// Returns file stems, sorted because directory_iterator has no fixed order, so test names and
// their order match on every run.
std::vector<std::string> TableFiles() {
    std::vector<std::string> out;
    const std::filesystem::path dir = std::filesystem::path(DUSKWHEEL_TEST_DATA_DIR) / "reference";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".txt") {
            out.push_back(entry.path().stem().string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Turns expected minutes back into hh:mm for failure messages: 1507 gives "25:07".
std::string Clock(int minutes) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes / 60, minutes % 60);
    return buf;
}

// The parameter is a table's file stem; one test runs per file.
class ReferenceTable : public testing::TestWithParam<std::string> {};

TEST_P(ReferenceTable, EngineAgreesWithinTheTolerance) {
    const Table t = ReadTable(std::filesystem::path(DUSKWHEEL_TEST_DATA_DIR) / "reference" /
                              (GetParam() + ".txt"));
    // gtest evaluates a streamed message only on failure, so front() is reached only when errors
    // is not empty.
    ASSERT_TRUE(t.errors.empty()) << "unreadable line: " << t.errors.front();
    ASSERT_FALSE(t.source.empty()) << t.place << ": no source line";
    ASSERT_TRUE(t.hasMethod) << t.place << ": no method line";
    ASSERT_TRUE(t.hasSunriseAngle) << t.place << ": no sunrise angle";
    ASSERT_TRUE(t.tolerance.has_value()) << t.place << ": no tolerance";
    ASSERT_TRUE(std::isfinite(t.latitude) && std::isfinite(t.longitude)) << t.place;
    ASSERT_FALSE(t.rows.empty()) << t.place;

    // A fresh state per table: the town list holds the single reference town at index 0, and
    // convention 0 gets the table's method.
    ProgramState s;
    s.FillNameTables();
    s.Conventions[0] = t.convention;
    // Its time zone is set per row below; the DST rule number comes from the table.
    s.AppendTown(TownData{"Reference", "Place", t.longitude, t.latitude, 0, 0, t.dst});

    std::array<int, kPrayerCount> largest{}; // largest |difference| per prayer, minutes
    // Date of the first row reaching each largest difference, since a tie does not replace it.
    std::array<std::string, kPrayerCount> largestAt;
    for (const Row& row : t.rows) {
        // Stops the test at the first row that has neither a fixed zone nor its own offset.
        ASSERT_TRUE(t.timeZone || row.utcOffset) << t.place << " " << row.date << ": no time zone";
        // A copy of the town with the day's zone goes through ChangeTown and ApplyTown before the
        // date is set and the times computed, the order every row repeats.
        TownData town = s.TownList[0];
        town.TimeZone = t.timeZone ? *t.timeZone : *row.utcOffset;
        s.ChangeTown(0, town);
        s.ApplyTown(0);
        s.SetDate(row.year, row.month, row.day);
        s.ComputePrayerTimes();
        for (std::size_t p = 0; p < kPrayerCount; ++p) {
            if (!row.minutes[p]) {
                continue;
            }
            // The engine's time passes through the program's own minute rounding and back, so
            // differences are in whole displayed minutes; a text that is no clock, such as a
            // placeholder or the rounding error text, fails the assertion.
            const std::string actual = FormatHoursMinutes(s.Times.final[p]);
            const std::optional<int> got = ClockMinutes(actual);
            ASSERT_TRUE(got.has_value())
                << t.place << " " << row.date << " " << kPrayerNames[p] << ": expected "
                << Clock(*row.minutes[p]) << ", actual " << actual;
            // Positive when the engine is later than the table.
            const int difference = *got - *row.minutes[p];
            // Example: tolerance 2 and a note "Isha up to 3 min" let each Isha differ by up to 3,
            // while the check after the loop needs at least one Isha difference above 2, so
            // exactly 3.
            const int allowed = t.deviations[p] ? t.deviations[p]->upTo : *t.tolerance;
            EXPECT_LE(std::abs(difference), allowed)
                << t.place << " " << row.date << " " << kPrayerNames[p] << ": expected "
                << Clock(*row.minutes[p]) << ", actual " << actual << " (" << std::showpos
                << difference << std::noshowpos << " min; tolerance " << *t.tolerance << ")";
            if (std::abs(difference) > largest[p]) {
                largest[p] = std::abs(difference);
                largestAt[p] = row.date;
            }
        }
    }

    std::ostringstream summary;
    summary << t.place << ", largest difference per prayer (min):";
    for (std::size_t p = 0; p < kPrayerCount; ++p) {
        summary << ' ' << kPrayerNames[p] << ' ' << largest[p];
        if (largest[p] > 0) {
            summary << " (" << largestAt[p] << ")";
        }
        // A documented deviation must still be there, or its note is stale.
        if (t.deviations[p]) {
            EXPECT_GT(largest[p], *t.tolerance)
                << t.place << " " << kPrayerNames[p] << ": the known deviation ("
                << t.deviations[p]->why << ") no longer occurs; remove its note";
        }
    }
    // RecordProperty puts the summary into gtest's XML report, and the console line shows it in
    // plain output.
    RecordProperty("largest_differences", summary.str());
    std::cout << summary.str() << '\n';
}

// An empty or missing folder would leave the engine unchecked without a word.
TEST(ReferenceTables, FolderHoldsTables) {
    EXPECT_FALSE(TableFiles().empty());
}

// Each test is named by its file stem, so a failure names the table.
INSTANTIATE_TEST_SUITE_P(Tables, ReferenceTable, testing::ValuesIn(TableFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

} // namespace
} // namespace duskwheel
