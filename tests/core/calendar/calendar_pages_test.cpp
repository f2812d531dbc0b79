/*
 * Tests the HTML month and year prayer-time pages. Some tests call MonthPageBytes and
 * YearPageBytes directly with computed or hand-built tables and inspect the markup. Others go
 * through WriteMonthCalendar and WriteYearCalendar, which write into FilesDir and report failures
 * through the host. Each write test starts from the reference state, points FilesDir at a fresh
 * temporary folder and installs a Messages host when it checks errors. The helpers split pages on
 * CR LF, and YearCells finds one month's group of cells in a year page by counting quarter tables
 * and rows, so checks can be made cell group by cell group.
 */
#include "astro/civil_calendar.h"
#include "astro/formatters.h"
#include "calendar/calendar_data.h"
#include "calendar/html_calendar.h"
#include "state/program_state.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace duskwheel {
namespace {

namespace fs = std::filesystem;

// Records each ShowError call as "title: text", so tests can check both how many errors were
// reported and their exact wording; the failure tests expect the title "Error".
struct Messages : Host {
    std::vector<std::string> texts;
    void ShowError(const std::string& text, const std::string& title) override {
        texts.push_back(title + ": " + text);
    }
};

using Folder = test::TempDir;
using Lines = test::RecordingSink;
using test::ReadFile;

// Copies the shared reference state and only changes FilesDir; the empty default suits tests that
// build page bytes and never touch the disk.
ProgramState ParisState(const std::string& dir = {}) {
    ProgramState s = test::ReferenceState();
    s.FilesDir = dir;
    return s;
}

// Counts non-overlapping matches, because each new search starts past the end of the previous one:
// "aaaa" with needle "aa" gives 2, not 3.
std::size_t Count(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (auto pos = text.find(needle); pos != std::string::npos;
         pos = text.find(needle, pos + needle.size())) {
        ++n;
    }
    return n;
}

// Splits on CR LF only, so a bare LF stays inside a line. The text after the last CR LF is always
// pushed, so a page ending in "</html>\r\n" yields a final empty element, and n separators always
// give n + 1 elements.
std::vector<std::string> SplitLines(const std::string& page) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (auto pos = page.find("\r\n"); pos != std::string::npos; pos = page.find("\r\n", start)) {
        out.push_back(page.substr(start, pos - start));
        start = pos + 2;
    }
    out.push_back(page.substr(start));
    return out;
}

// The line of the year page that holds month `month` (1..12) on day `day`.
std::string YearCells(const std::string& page, int month, int day) {
    // Each line containing "<table" opens the next quarter, numbered from 0, and restarts the row
    // count. The wanted row is the day-th "<tr>" of quarter (month - 1) / 3, and the month's group
    // is line (month - 1) % 3 + 1 after it. For example, month 5, day 3 is the third row of the
    // second table, and lines[i + 2] is returned. An empty string is returned when the row is not
    // found.
    const std::vector<std::string> lines = SplitLines(page);
    int quarter = -1;
    int row = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("<table") != std::string::npos) {
            ++quarter;
            row = 0;
        } else if (lines[i] == "<tr>" && ++row == day && quarter == (month - 1) / 3) {
            return lines[i + 1 + static_cast<std::size_t>((month - 1) % 3)];
        }
    }
    return {};
}

// The exact group text the year page writes for a day a month does not have: eight empty cells,
// each led by eight tabs and followed by a blank except the last.
const std::string kEmptyCells =
    "\t\t\t\t\t\t\t\t<td></td> \t\t\t\t\t\t\t\t<td></td> \t\t\t\t\t\t\t\t<td></td> "
    "\t\t\t\t\t\t\t\t<td></td> \t\t\t\t\t\t\t\t<td></td> \t\t\t\t\t\t\t\t<td></td> "
    "\t\t\t\t\t\t\t\t<td></td> \t\t\t\t\t\t\t\t<td></td>";

// Compares a page with its golden file. DUSKWHEEL_UPDATE_GOLDEN=1 rewrites the
// golden file instead: inspect the result line by line before committing it.
void ExpectGolden(const std::string& bytes, const std::string& goldenName) {
    // DUSKWHEEL_TEST_DATA_DIR is a compile-time definition naming the test data folder; the golden
    // pages live in its calendar subfolder.
    const std::string path = std::string(DUSKWHEEL_TEST_DATA_DIR) + "/calendar/" + goldenName;
    // Only a value starting with '1' rewrites the file, and it does so before the read, so in that
    // mode the comparison that follows always passes.
    if (const char* update = std::getenv("DUSKWHEEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    const std::string golden = ReadFile(path);
    // An ASSERT in a void helper ends only this helper, so the calling test goes on with its later
    // checks.
    ASSERT_FALSE(golden.empty()) << "missing golden file " << path;
    if (bytes == golden) {
        return;
    }
    // On a mismatch the pages are compared line by line, so the failure names the first differing
    // line, counted from 1. If every shared line is equal, only the line counts can differ, and
    // FAIL reports them.
    const std::vector<std::string> got = SplitLines(bytes);
    const std::vector<std::string> want = SplitLines(golden);
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
        ASSERT_EQ(got[i], want[i]) << goldenName << ", line " << i + 1;
    }
    FAIL() << goldenName << ": " << got.size() << " lines instead of " << want.size();
}

// Writes a month page through the full path: it must succeed, take the expected French file name,
// report no error and match the golden bytes.
TEST(CalendarPages, MonthPageMatchesItsGoldenFile) {
    Folder folder;
    Messages host;
    ProgramState s = ParisState(folder.Dir());
    s.HostUi = &host;
    const PageWriteResult r = WriteMonthCalendar(s, 2008, 3);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.path, folder.File("Paris_Mars2008.html"));
    EXPECT_TRUE(host.texts.empty());
    ExpectGolden(ReadFile(r.path), "Paris_Mars2008.html");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Paris_Mars2008.html"}); // no temporary left
}

// Writes the year page with no host installed; this succeeds because a successful write reports
// nothing.
TEST(CalendarPages, YearPageMatchesItsGoldenFile) {
    Folder folder;
    ProgramState s = ParisState(folder.Dir());
    const PageWriteResult r = WriteYearCalendar(s, 2008);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.path, folder.File("Paris_2008.html"));
    ExpectGolden(ReadFile(r.path), "Paris_2008.html");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Paris_2008.html"});
}

// Covers a leap and a common February, 30- and 31-day months, and the first and last months the
// model accepts.
TEST(CalendarPages, MonthPageHasOneRowPerDay) {
    struct Case {
        int year, month, days;
    };
    for (const Case c : {Case{2008, 2, 29}, Case{2009, 2, 28}, Case{2008, 4, 30},
                         Case{2008, 12, 31}, Case{1900, 3, 31}, Case{2100, 1, 31}}) {
        ProgramState s = ParisState();
        const std::string page = MonthPageBytes(
            s, *s.SelectedTown(),
            ComputeMonthTables(s.CurrentPlace(), s.CurrentConventionRecord(), c.year, c.month));
        // Each day's row opens with "<tr bgcolor=", so the count of those openings is the number
        // of days in the month.
        EXPECT_EQ(Count(page, "<tr bgcolor="), static_cast<std::size_t>(c.days))
            << c.month << "/" << c.year;
        // Day numbers are in bold. The month's last day must appear exactly once and the day after
        // it never; for February 2008 that means "<b>29</b>" once and "<b>30</b>" not at all.
        const std::string last = "<b>" + std::to_string(c.days) + "</b>";
        const std::string next = "<b>" + std::to_string(c.days + 1) + "</b>";
        EXPECT_EQ(Count(page, last), 1u) << c.month << "/" << c.year;
        EXPECT_EQ(Count(page, next), 0u) << c.month << "/" << c.year;
        // Every line break is CR LF.
        EXPECT_EQ(Count(page, "\n"), Count(page, "\r\n"));
        // "</html>\r\n" is 9 bytes long, so the page must end with it.
        EXPECT_EQ(page.substr(page.size() - 9), "</html>\r\n");
    }
}

TEST(CalendarPages, MonthPageRowColoursAndDayNumbers) {
    ProgramState s = ParisState();
    const std::string page =
        MonthPageBytes(s, *s.SelectedTown(),
                       ComputeMonthTables(s.CurrentPlace(), s.CurrentConventionRecord(), 2008, 3));
    const std::vector<std::string> lines = SplitLines(page);
    // March 2008: Fridays on the 7th (odd) and the 14th (even).
    struct Case {
        int day;
        const char* opening;
        const char* dayName;
    };
    // Fridays take #FFD5D5 whatever their parity. The other days alternate with the day number: 8
    // and 30 (even) take #F5F5F5, 9 and 17 (odd) take #F0F0E0.
    const Case cases[] = {
        {7, "<tr bgcolor=\"#FFD5D5\">", "Vendredi"}, {14, "<tr bgcolor=\"#FFD5D5\">", "Vendredi"},
        {8, "<tr bgcolor=\"#F5F5F5\">", "Samedi"},   {9, "<tr bgcolor=\"#F0F0E0\">", "Dimanche"},
        {17, "<tr bgcolor=\"#F0F0E0\">", "Lundi"},   {30, "<tr bgcolor=\"#F5F5F5\">", "Dimanche"},
    };
    for (const Case& c : cases) {
        // Single-digit days are padded with a trailing blank, so "7 " takes up as many characters
        // as a two-digit number.
        const std::string number = c.day < 10 ? std::to_string(c.day) + " " : std::to_string(c.day);
        // Prefix of a day's cell line: the bold number, the bold French day name, then the opening
        // of the first time cell.
        const std::string cells = "\t\t\t<td width=10 align=\"right\"><b>" + number +
                                  "</b></td> \t\t\t<td width=60><b>" + c.dayName +
                                  "</b></td> \t\t\t<td width=40>&nbsp;";
        bool found = false;
        // The search starts at 1 because the row's colour opening sits on the line just before its
        // cells.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].starts_with(cells)) {
                found = true;
                EXPECT_EQ(lines[i - 1], c.opening) << "day " << c.day;
                EXPECT_TRUE(lines[i].ends_with("</td></tr>")) << "day " << c.day;
            }
        }
        EXPECT_TRUE(found) << "day " << c.day;
    }
    // Every Friday and only Fridays carry the Friday colour.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i - 1].starts_with("<tr bgcolor=")) {
            // Compares two booleans, so the check fails both for a Friday row without the Friday
            // colour and for a non-Friday row that has it.
            EXPECT_EQ(lines[i - 1] == "<tr bgcolor=\"#FFD5D5\">",
                      lines[i].find("<b>Vendredi</b>") != std::string::npos)
                << lines[i];
        }
    }
}

TEST(CalendarPages, RolloverTextAndTimesAfterMidnightStayInTheirCells) {
    ProgramState s = ParisState();
    // Hand-built tables make every day identical, with all weekdays set to 0, so that only the two
    // Isha values set below can produce the texts being looked for.
    MonthTables month;
    month.year = 2008;
    month.month = 6;
    month.days = 30;
    month.weekdays.fill(0);
    for (auto& row : month.times) {
        row = {3.5, 5.75, 13.9, 18.2, 21.95, 23.5};
    }
    // 23 h 59.5 min rounds up to 24:00, which the page replaces with kRoundingOverflowText.
    month.times[20][Isha] = 23 + 59.5 / 60; // rounds to 24:00
    // 25.1 h is printed as 25:06, because 0.1 h is 6 minutes; it is not reduced by 24.
    month.times[21][Isha] = 25.1;           // after midnight, not reduced
    const std::string page = MonthPageBytes(s, *s.SelectedTown(), month);
    // The overflow text and the after-midnight time must both stay inside the last cell of their
    // row, with the row closing right after them.
    EXPECT_NE(page.find("</td>\t\t\t<td width=40>&nbsp;erreur : arrondi au jour suivant</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("</td>\t\t\t<td width=40>&nbsp;25:06</td></tr>"), std::string::npos);
    // Only day 21 overflows, so the text appears exactly once.
    EXPECT_EQ(Count(page, kRoundingOverflowText), 1u);

    YearTables year;
    for (int m = 0; m < 12; ++m) {
        // Twelve copies of the same month, each relabelled with its own month number, so the
        // overflow text must appear once per month: 12 times.
        year[static_cast<std::size_t>(m)] = month;
        year[static_cast<std::size_t>(m)].month = m + 1;
    }
    const std::string yearPage = YearPageBytes(s, *s.SelectedTown(), 2008, year);
    // In the year page the last cell of a group ends the physical line with CR LF, because "</tr>"
    // has a line of its own there.
    EXPECT_NE(yearPage.find("width=40>&nbsp;erreur : arrondi au jour suivant</td>\r\n"),
              std::string::npos);
    EXPECT_EQ(Count(yearPage, kRoundingOverflowText), 12u);
}

TEST(CalendarPages, YearPageQuartersAndPageBreaks) {
    ProgramState s = ParisState();
    const std::string page =
        YearPageBytes(s, *s.SelectedTown(), 2008,
                      ComputeYearTables(s.CurrentPlace(), s.CurrentConventionRecord(), 2008));
    // Four quarter tables with three break markers between them; the first "</table>" comes before
    // any marker, so no break precedes the first quarter.
    EXPECT_EQ(Count(page, "<div class=\"sautpage\"></div>"), 3u);
    EXPECT_EQ(Count(page, "<table "), 4u);
    EXPECT_LT(page.find("</table>"), page.find("sautpage")); // none before the first table
    // The marker runs straight into the quarter's heading.
    EXPECT_EQ(Count(page, "<div class=\"sautpage\"></div>\t\t<h1>"), 3u);

    // Checks the layout of each table: skip to its first "<tr>", then read five-line rows made of
    // "<tr>", one group line for each of the quarter's three months, and "</tr>". Every table has
    // 31 rows whatever its months' lengths and ends with "</table>".
    const std::vector<std::string> lines = SplitLines(page);
    int tables = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("<table") == std::string::npos) {
            continue;
        }
        ++tables;
        std::size_t j = i + 1;
        while (j < lines.size() && lines[j] != "<tr>") {
            ++j;
        }
        int rows = 0;
        while (j < lines.size() && lines[j] == "<tr>") {
            ++rows;
            for (std::size_t k = 1; k <= 3; ++k) {
                // A group line is either the coloured cells of a real day or the exact empty-group
                // text.
                EXPECT_TRUE(lines[j + k].starts_with("<td bgcolor=") || lines[j + k] == kEmptyCells)
                    << "table " << tables << ", row " << rows << ", group " << k;
            }
            EXPECT_EQ(lines[j + 4], "</tr>") << "table " << tables << ", row " << rows;
            j += 5;
        }
        EXPECT_EQ(rows, 31) << "table " << tables;
        EXPECT_EQ(lines[j], "</table>") << "table " << tables;
    }
    EXPECT_EQ(tables, 4);
}

TEST(CalendarPages, YearPageWritesEmptyCellsPastTheEndOfEachMonth) {
    ProgramState s = ParisState();
    // A leap year and a common year, so that February 29 falls on both sides of the month's end.
    for (const int year : {2008, 2009}) {
        const std::string page =
            YearPageBytes(s, *s.SelectedTown(), year,
                          ComputeYearTables(s.CurrentPlace(), s.CurrentConventionRecord(), year));
        for (int month = 1; month <= 12; ++month) {
            const int days = DaysInMonth(month, year);
            for (int day = 28; day <= 31; ++day) {
                // Days 28 to 31 are checked in every month: a day beyond DaysInMonth must give the
                // empty group, and any other day must carry its bold number.
                const std::string cells = YearCells(page, month, day);
                if (day > days) {
                    EXPECT_EQ(cells, kEmptyCells) << day << "/" << month << "/" << year;
                } else {
                    EXPECT_NE(cells.find("<b>" + std::to_string(day) + "</b>"), std::string::npos)
                        << day << "/" << month << "/" << year;
                }
            }
        }
        // February 29 is empty only in the common year.
        EXPECT_EQ(YearCells(page, 2, 29) == kEmptyCells, year == 2009);
    }
}

TEST(CalendarPages, YearPageColoursEvenOddPerRowFridayPerMonth) {
    ProgramState s = ParisState();
    const std::string page =
        YearPageBytes(s, *s.SelectedTown(), 2008,
                      ComputeYearTables(s.CurrentPlace(), s.CurrentConventionRecord(), 2008));
    // 1 February 2008 is a Friday; 1 January a Tuesday, 1 March a Saturday.
    EXPECT_TRUE(
        YearCells(page, 2, 1)
            .starts_with("<td bgcolor=\"#FFD5D5\"\t\t\t\t\t\t\t\t\t\twidth=10 align=\"right\"><b>1 "
                         "</b></td> "
                         "\t\t\t\t\t\t\t\t<td bgcolor=\"#FFD5D5\"width=60><b>Vendredi</b></td> "))
        << YearCells(page, 2, 1);
    // The first of January and the first of March are not Fridays, so they take the odd-row colour
    // #E0FFD0.
    EXPECT_TRUE(YearCells(page, 1, 1).starts_with("<td bgcolor=\"#E0FFD0\"\t"));
    EXPECT_TRUE(YearCells(page, 3, 1).starts_with("<td bgcolor=\"#E0FFD0\"\t"));
    // 2 January, February and March 2008: Wednesday, Saturday, Sunday, all even.
    for (int month = 1; month <= 3; ++month) {
        EXPECT_TRUE(YearCells(page, month, 2).starts_with("<td bgcolor=\"#E5FFE5\"\t")) << month;
    }
    // The colour attribute is repeated before every cell of the group.
    const std::string friday = YearCells(page, 2, 1);
    // A Friday group repeats the attribute on all eight cells: the number, the name and six time
    // cells. The attribute runs straight into "width" with no blank between them.
    EXPECT_EQ(Count(friday, "bgcolor=\"#FFD5D5\""), 8u);
    EXPECT_EQ(Count(friday, "bgcolor=\"#FFD5D5\"width=40>&nbsp;"), 6u);
    // 7 March 2008 (a Friday) in the first quarter's third group, 7 without a blank before it.
    EXPECT_TRUE(
        YearCells(page, 3, 7)
            .starts_with(
                "<td bgcolor=\"#FFD5D5\"\t\t\t\t\t\t\t\t\t\twidth=10 align=\"right\"><b>7 </b>"));
    // A two-digit day gets no padding blank.
    EXPECT_NE(YearCells(page, 3, 17).find("<b>17</b>"), std::string::npos);
}

TEST(CalendarPages, TownAndCountryNamesAreEscaped) {
    ProgramState s = ParisState();
    // Both text fields of the town hold HTML-special characters, so that each field's escaping is
    // checked on its own.
    TownData town{"\"Quoted\"", "Ivry&Co<script>", 2.35, 48.85, 1, 0, 1};
    const std::string place = "&quot;Quoted&quot; : Ivry&amp;Co&lt;script&gt;";
    // The tables still come from the selected place; the town passed in provides the heading text
    // under test.
    const std::string month = MonthPageBytes(
        s, town, ComputeMonthTables(s.CurrentPlace(), s.CurrentConventionRecord(), 2008, 3));
    const std::string year = YearPageBytes(
        s, town, 2008, ComputeYearTables(s.CurrentPlace(), s.CurrentConventionRecord(), 2008));
    EXPECT_NE(month.find("\t\t<h1>Mars 2008 - " + place + "</h1>\r\n"), std::string::npos);
    // The year heading appears once per quarter, hence four times. The literal is split after
    // "\xE9" because a hex escape would otherwise swallow the following "e".
    EXPECT_EQ(Count(year, "\t\t<h1>Ann\xE9"
                          "e 2008 - " +
                              place + "</h1>\r\n"),
              4u);
    // Neither page may contain the raw tag or the raw quote.
    for (const std::string* page : {&month, &year}) {
        EXPECT_EQ(page->find("<script"), std::string::npos);
        EXPECT_EQ(page->find("\"Quoted"), std::string::npos);
    }
    // HtmlEscape replaces <, >, & and the double quote, and leaves the apostrophe and Latin-1
    // bytes unchanged.
    EXPECT_EQ(HtmlEscape("a<b>&\"c\"'\xE9"), "a&lt;b&gt;&amp;&quot;c&quot;'\xE9");
}

TEST(CalendarPages, FileNames) {
    ProgramState s = ParisState();
    struct Case {
        const char* town;
        int month; // 0: the year page
        const char* expected;
    };
    // Town names come in as Latin-1 and file names come out as UTF-8, with French month names;
    // dots and '&' are kept in the town part.
    const Case cases[] = {
        {"Paris", 3, "Paris_Mars2008.html"},
        {"Paris", 2, "Paris_F\xC3\xA9vrier2008.html"},
        {"Paris", 8, "Paris_Ao\xC3\xBBt2008.html"},
        {"Paris", 12,
         "Paris_D\xC3\xA9"
         "cembre2008.html"},
        {"Besan\xE7on", 1, "Besan\xC3\xA7on_Janvier2008.html"},
        {"Paris", 0, "Paris_2008.html"},
        {"Besan\xE7on", 0, "Besan\xC3\xA7on_2008.html"},
        // A separator would send the page out of the files' folder.
        {"../../etc/x", 0, ".._.._etc_x_2008.html"},
        {"Ivry&Co", 5, "Ivry&Co_Mai2008.html"},
    };
    for (const Case& c : cases) {
        // Month 0 selects the year page name, which needs no state; the month page name takes the
        // state.
        const std::string name = c.month == 0 ? YearPageFileName(c.town, 2008)
                                              : MonthPageFileName(s, c.town, 2008, c.month);
        EXPECT_EQ(name, c.expected);
    }
}

TEST(CalendarPages, FailedWriteIsReportedAndNeverLeavesAHalfPage) {
    // The folder does not exist: nothing can be created.
    {
        Folder folder;
        Messages host;
        // FilesDir names a subfolder that does not exist; the write must fail without creating it.
        ProgramState s = ParisState(folder.File("missing"));
        s.HostUi = &host;
        const PageWriteResult r = WriteMonthCalendar(s, 2008, 3);
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(host.texts.size(), 1u);
        // The shown text is the "Error" title, then "File open error" and the full target path;
        // r.message is that same text without the title prefix.
        EXPECT_TRUE(host.texts[0].starts_with("Error: File open error " +
                                              folder.File("missing/Paris_Mars2008.html")))
            << host.texts[0];
        // The result message and the message shown to the user must be the same text.
        EXPECT_EQ("Error: " + r.message, host.texts[0]);
        EXPECT_FALSE(fs::exists(folder.File("missing")));
    }
    // The disk fills while the page is written: an older page stays exactly
    // as it was, and nothing else is left behind.
    {
        Folder folder;
        Messages host;
        ProgramState s = ParisState(folder.Dir());
        s.HostUi = &host;
        // An older page already sits under the target name.
        std::ofstream(folder.File("Paris_2008.html"), std::ios::binary) << "older page";
        // The lambda returns 0 only when the write failed and reported a single "File write error"
        // naming the page. It returns 1 for an unexpected success or a wrong message count, and 2
        // for the wrong wording.
        EXPECT_EQ(test::InChild([&] {
                      test::LimitFileSize(4096); // the year page is about 150 kB
                      const PageWriteResult r = WriteYearCalendar(s, 2008);
                      if (r.ok || host.texts.size() != 1) {
                          return 1;
                      }
                      return host.texts[0].starts_with("Error: File write error " +
                                                       folder.File("Paris_2008.html"))
                                 ? 0
                                 : 2;
                  }),
                  0);
        // The older page must keep its exact bytes, and the folder must hold only that file.
        EXPECT_EQ(ReadFile(folder.File("Paris_2008.html")), "older page");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"Paris_2008.html"});
    }
    // The page's name is taken by a folder: it is left as it is, and no
    // temporary file is left behind.
    {
        Folder folder;
        Messages host;
        ProgramState s = ParisState(folder.Dir());
        s.HostUi = &host;
        // A directory takes the page's UTF-8 name, so opening the page must fail.
        fs::create_directory(folder.File("Paris_F\xC3\xA9vrier2008.html"));
        const PageWriteResult r = WriteMonthCalendar(s, 2008, 2);
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(host.texts.size(), 1u);
        // Messages are Latin-1: the path's UTF-8 month name is shown as such.
        EXPECT_TRUE(host.texts[0].starts_with("Error: File open error " + folder.Dir() +
                                              "/Paris_F\xE9vrier2008.html"))
            << host.texts[0];
        // The directory must survive the failed write, and no other entry may appear beside it.
        EXPECT_TRUE(fs::is_directory(folder.File("Paris_F\xC3\xA9vrier2008.html")));
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"Paris_F\xC3\xA9vrier2008.html"});
    }
}

TEST(CalendarPages, RunningAgainOverwritesThePageAndLeavesOtherPages) {
    Folder folder;
    ProgramState s = ParisState(folder.Dir());
    // The old content is longer than the new page, so any of its bytes left at the end would make
    // the full comparison below fail.
    std::ofstream(folder.File("Paris_Mars2008.html"), std::ios::binary)
        << std::string(50000, 'x'); // longer than the page: nothing of it may remain
    ASSERT_TRUE(WriteMonthCalendar(s, 2008, 3).ok);
    const std::string march = ReadFile(folder.File("Paris_Mars2008.html"));
    EXPECT_EQ(march, MonthPageBytes(s, *s.SelectedTown(),
                                    ComputeMonthTables(s.CurrentPlace(),
                                                       s.CurrentConventionRecord(), 2008, 3)));

    ASSERT_TRUE(WriteYearCalendar(s, 2008).ok);
    // ApplyTown(0) makes the changed latitude the current place. The town name, and therefore the
    // file name, stays the same.
    s.TownList[0].latitude = 43.3; // same town name, other place: the second run replaces the first
    s.ApplyTown(0);
    // Read before the second write, so this still holds the first run's page.
    const std::string first = ReadFile(folder.File("Paris_2008.html"));
    ASSERT_TRUE(WriteYearCalendar(s, 2008).ok);
    const std::string second = ReadFile(folder.File("Paris_2008.html"));
    EXPECT_NE(first, second);
    EXPECT_EQ(second, YearPageBytes(
                          s, *s.SelectedTown(), 2008,
                          ComputeYearTables(s.CurrentPlace(), s.CurrentConventionRecord(), 2008)));
    // Rewriting the year page leaves the month page byte for byte as it was, and the folder still
    // holds exactly two files.
    EXPECT_EQ(ReadFile(folder.File("Paris_Mars2008.html")), march);
    EXPECT_EQ(folder.Names().size(), 2u);
}

TEST(CalendarPages, RefusedWithoutATownOrOutsideTheModel) {
    Folder folder;
    Messages host;
    ProgramState s = ParisState(folder.Dir());
    s.HostUi = &host;
    // No town is selected at index 3, so each write must be refused with one message and no file.
    s.TownSelected = 3;
    EXPECT_FALSE(WriteMonthCalendar(s, 2008, 3).ok);
    EXPECT_FALSE(WriteYearCalendar(s, 2008).ok);
    EXPECT_EQ(host.texts.size(), 2u);
    EXPECT_TRUE(folder.Names().empty());

    s.TownSelected = 0;
    host.texts.clear();
    // February 1900, February 2100, month 13 and month 0 are all outside the accepted months.
    for (const auto& [year, month] :
         {std::pair{1900, 2}, std::pair{2100, 2}, std::pair{2008, 13}, std::pair{2008, 0}}) {
        EXPECT_FALSE(WriteMonthCalendar(s, year, month).ok) << month << "/" << year;
    }
    for (const int year : {1900, 2100}) {
        EXPECT_FALSE(WriteYearCalendar(s, year).ok) << year;
    }
    // Four month refusals and two year refusals give six messages in all, and still no file.
    EXPECT_EQ(host.texts.size(), 6u);
    EXPECT_TRUE(folder.Names().empty());

    // Whole years 1900 and 2100 are refused as years, but March 1900 and January 2100 are accepted
    // as single months.
    EXPECT_TRUE(CalendarMonthInRange(1900, 3));
    EXPECT_TRUE(CalendarMonthInRange(2100, 1));
    EXPECT_TRUE(CalendarYearInRange(1901));
    EXPECT_TRUE(CalendarYearInRange(2099));
}

TEST(CalendarPages, ProgramStateAfterwards) {
    Folder folder;
    Lines sink;
    ProgramState s = ParisState(folder.Dir());
    s.Sink = &sink;
    s.Verbose = 1;
    s.TownList.push_back(TownData{"Egypt", "Cairo", 31.2357, 30.0444, 2, 0, 2});
    s.NumberOfTowns = 2;
    s.SetDate(2008, 12, 21);
    s.ComputePrayerTimes();
    // Clears the lines that ComputePrayerTimes wrote, so that only output from the batch writes
    // could be counted.
    sink.lines.clear();
    const DayTimes picked = s.Times;
    const double longitude = s.CurrentLongitude;
    ASSERT_TRUE(WriteYearCalendar(s, 2009).ok);
    ASSERT_TRUE(WriteMonthCalendar(s, 2008, 2).ok);
    EXPECT_TRUE(sink.lines.empty()); // the batch never writes into the report
    EXPECT_EQ(s.TownSelected, 0);
    // The batch runs must leave the selection and the current longitude as they were.
    EXPECT_EQ(s.CurrentLongitude, longitude);
    // The picked date and its times stay what the captions show.
    EXPECT_EQ(s.Year, 2008);
    EXPECT_EQ(s.Month, 12);
    EXPECT_EQ(s.Day, 21);
    EXPECT_EQ(s.Times.final, picked.final);
    EXPECT_EQ(s.Times.date.month, 12);
}

TEST(CalendarPages, DialogYearList) {
    // Maps 1950 to 2049 onto indexes 0 to 99 with year − 1950, so 2008 gives 58; any year outside
    // that range gives −1.
    EXPECT_EQ(DialogYearIndex(1949), -1);
    EXPECT_EQ(DialogYearIndex(1950), 0);
    EXPECT_EQ(DialogYearIndex(2008), 58);
    EXPECT_EQ(DialogYearIndex(2049), 99);
    EXPECT_EQ(DialogYearIndex(2050), -1);
}

TEST(CalendarPages, TextConversions) {
    // Each byte above 0x7F becomes a two-byte UTF-8 sequence, up to \xFF, which becomes \xC3\xBF.
    EXPECT_EQ(Latin1ToUtf8("F\xE9vrier Ao\xFBt \xFF"), "F\xC3\xA9vrier Ao\xC3\xBBt \xC3\xBF");
    EXPECT_EQ(Utf8ToLatin1("F\xC3\xA9vrier Ao\xC3\xBBt"), "F\xE9vrier Ao\xFBt");
    // Outside Latin-1, truncated and stray bytes.
    EXPECT_EQ(Utf8ToLatin1("5\xE2\x82\xAC /\xC3"), "5? /?");
    EXPECT_EQ(Utf8ToLatin1("a\x80z"), "a?z");
    EXPECT_EQ(Utf8ToLatin1("\xF0\x9F\x98\x80!"), "?!");
}

} // namespace
} // namespace duskwheel
