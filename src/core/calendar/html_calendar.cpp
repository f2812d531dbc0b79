/*
 * Builds the printable month and year prayer-calendar pages as byte strings and writes them to
 * disk. WriteMonthCalendar and WriteYearCalendar first check the requested range and the selected
 * town. They then compute the tables, build the page with MonthPageBytes or YearPageBytes, and
 * hand the bytes to WritePageFile. That function writes the file atomically and reports any
 * failure through ShowError. The row builders emit one day each from the precomputed tables, at
 * row d-1, and the page builders take only names from the state.
 */
#include "calendar/html_calendar.h"

#include "astro/civil_calendar.h"
#include "astro/formatters.h"
#include "config/atomic_file.h"

#include <cstddef>

namespace duskwheel {

namespace {

// Every line break of a page is CR LF, as the pages were always written.
constexpr const char* kNl = "\r\n";

// The pages' bytes are fixed: the Latin-1 letters are written as escapes
// (split where a hex digit follows) so no editor can re-encode them.
constexpr const char* kPageHeadTail =
    "\t\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"/>\r\n"
    "\t\t<link rel=\"stylesheet\" href=\"style.css\" type=\"text/css\" />\r\n"
    "\t</head>\r\n\t<body>\r\n";

// Opens the table on both pages; the year page opens one table per quarter with it.
constexpr const char* kTableOpen =
    "\t\t\t<table cellpadding=0 cellspacing=1 border=1 class=tb>\r\n";

// The month page's header row is deliberately left open: the first day row follows it.
constexpr const char* kMonthHeaderRow =
    "<tr align='center' bgcolor=\"#00F0F0\">"
    "\t\t\t<td width=10></td> "
    "\t\t\t<td width=60><b> Jour </b></td> "
    "\t\t\t<td width=40><b>&#1601;&#1580;&#1585;<br />Fajr</b></td> "
    "\t\t\t<td width=40><b>&#1588;&#1585;&#1608;&#1602;<br /> Chourouk</b></td> "
    "\t\t\t<td width=40><b>&#1592;&#1607;&#1585;<br /> Zuhr </b></td> "
    "\t\t\t<td width=40><b>&#1593;&#1589;&#1585;<br /> Asr </b></td> "
    "\t\t\t<td width=40><b>&#1605;&#1594;&#1585;&#1576;<br /> Maghrib </b></td> "
    "\t\t\t<td width=40><b>&#1593;&#1588;&#1575;&#1569;<br /> Isha</b></td>\r\n";

// The year page repeats this block three times in its header row, once for each month of the
// quarter, so each month gets its own eight column headings.
constexpr const char* kYearColumnHeaders =
    "\t\t\t\t\t\t<td width=10></td> "
    "\t\t\t\t\t\t<td width=60><b> Jour </b></td> "
    "\t\t\t\t\t\t<td width=40><b>&#1601;&#1580;&#1585;<br />Fajr</b></td> "
    "\t\t\t\t\t\t<td width=40><b>&#1588;&#1585;&#1608;&#1602;<br /> Chourouk</b></td>  "
    "\t\t\t\t\t\t<td width=40><b>&#1592;&#1607;&#1585;<br /> Zuhr </b></td> "
    "\t\t\t\t\t\t<td width=40><b>&#1593;&#1589;&#1585;<br /> Asr </b></td> "
    "\t\t\t\t\t\t<td width=40><b>&#1605;&#1594;&#1585;&#1576;<br /> Maghrib </b></td> "
    "\t\t\t\t\t\t<td width=40><b>&#1593;&#1588;&#1575;&#1569;<br /> Isha</b></td>\r\n";

// Eight blank cells, one per column of a day (number, name and six times), so the three months of
// a quarter stay aligned when a month has fewer than 31 days.
constexpr const char* kYearEmptyDay =
    "\t\t\t\t\t\t\t\t<td></td> \t\t\t\t\t\t\t\t<td></td> \t\t\t\t\t\t\t\t<td></td> "
    "\t\t\t\t\t\t\t\t<td></td> \t\t\t\t\t\t\t\t<td></td> \t\t\t\t\t\t\t\t<td></td> "
    "\t\t\t\t\t\t\t\t<td></td> \t\t\t\t\t\t\t\t<td></td>\r\n";

// Compared against the values in month.weekdays; on both pages this weekday takes the pink colour.
constexpr int kFriday = 4;

// Day numbers are left-adjusted in two columns: "7 " but "17".
std::string DayNumber(int d) {
    std::string s = std::to_string(d);
    if (s.size() < 2) {
        s += ' ';
    }
    return s;
}

// The place as the heading shows it, escaped: "Country : Name".
std::string HeadingPlace(const TownData& town) {
    return HtmlEscape(town.Country) + " : " + HtmlEscape(town.Name);
}

// Emits one whole <tr> for day d, counted from 1, on the month page. The tables are read at index
// d-1, so the caller must keep d within 1..month.days.
void AppendMonthRow(std::string& out, const ProgramState& state, const MonthTables& month, int d) {
    const auto row = static_cast<std::size_t>(d - 1);
    const int weekday = month.weekdays[row];
    // The weekday test comes first, so it wins over the alternating colours: day 14 falling on
    // that weekday gets #FFD5D5, not the even-day #F5F5F5.
    if (weekday == kFriday) {
        out += "<tr bgcolor=\"#FFD5D5\">\r\n";
    } else if (d % 2 == 0) {
        out += "<tr bgcolor=\"#F5F5F5\">\r\n";
    } else {
        out += "<tr bgcolor=\"#F0F0E0\">\r\n";
    }
    out += "\t\t\t<td width=10 align=\"right\"><b>";
    out += DayNumber(d);
    out += "</b></td> \t\t\t<td width=60><b>";
    out += state.DayName(weekday);
    // Fajr's cell is opened here. Each pass of the loop closes the previous cell and opens the
    // next, and the last cell is closed after the loop.
    out += "</b></td> \t\t\t<td width=40>&nbsp;";
    out += FormatHoursMinutes(month.times[row][Fajr]);
    for (int p = Chourouk; p <= Isha; ++p) {
        out += "</td>\t\t\t<td width=40>&nbsp;";
        out += FormatHoursMinutes(month.times[row][static_cast<std::size_t>(p)]);
    }
    out += "</td></tr>\r\n";
}

// Emits the eight cells of day d for one month, without <tr>; the caller puts three such calls
// into one row. Because the caller runs d up to 31 for every month, a day past month.days gives
// blanks. For example, d = 31 in a 30-day month writes kYearEmptyDay.
void AppendYearDayCells(std::string& out, const ProgramState& state, const MonthTables& month,
                        int d) {
    if (d > month.days) {
        out += kYearEmptyDay;
        return;
    }
    const auto row = static_cast<std::size_t>(d - 1);
    const int weekday = month.weekdays[row];
    // Each cell carries its own colour because the three months in one row can differ: one may be
    // on the pink weekday while the others alternate between the two greens.
    const char* colour = weekday == kFriday ? "bgcolor=\"#FFD5D5\""
                         : d % 2 == 0       ? "bgcolor=\"#E5FFE5\""
                                            : "bgcolor=\"#E0FFD0\"";
    out += "<td ";
    out += colour;
    out += "\t\t\t\t\t\t\t\t\t\twidth=10 align=\"right\"><b>";
    out += DayNumber(d);
    out += "</b></td> \t\t\t\t\t\t\t\t<td ";
    out += colour;
    out += "width=60><b>";
    out += state.DayName(weekday);
    out += "</b></td> \t\t\t\t\t\t\t\t<td ";
    out += colour;
    out += "width=40>&nbsp;";
    out += FormatHoursMinutes(month.times[row][Fajr]);
    for (int p = Chourouk; p <= Isha; ++p) {
        out += "</td>\t\t\t\t\t\t\t\t<td ";
        out += colour;
        out += "width=40>&nbsp;";
        out += FormatHoursMinutes(month.times[row][static_cast<std::size_t>(p)]);
    }
    out += "</td>\r\n";
}

// Resolves the bare file name into the program's file folder through state.FilePath, then writes
// as WritePageFile does.
PageWriteResult WritePage(ProgramState& state, const std::string& fileName,
                          const std::string& bytes) {
    return WritePageFile(state, state.FilePath(fileName), bytes);
}

} // namespace

// result.path is set before the write, so a caller sees the intended path even on failure. The
// failure text comes from WriteFailureText and is both shown and returned.
PageWriteResult WritePageFile(ProgramState& state, const std::string& path,
                              std::string_view bytes) {
    PageWriteResult result;
    result.path = path;
    const WriteResult written = WriteFileAtomically(result.path, bytes, WriteOptions{});
    if (written) {
        result.ok = true;
        return result;
    }
    result.message = WriteFailureText(result.path, written);
    state.ShowError(result.message, "Error");
    return result;
}

// path stays empty, which tells a caller that nothing was attempted on disk.
PageWriteResult RefusePage(ProgramState& state, const std::string& message) {
    PageWriteResult result;
    result.message = message;
    state.ShowError(message, "Error");
    return result;
}

// Replaces characters one for one, so the length is unchanged: "A/B" becomes "A_B". Every other
// byte passes as it is.
std::string SafeFileStem(const std::string& townName) {
    std::string stem = townName;
    for (char& c : stem) {
        if (c == '/' || c == '\0') {
            c = '_';
        }
    }
    return stem;
}

// Works byte by byte, which suits Latin-1 where each byte is one character. For example, "A&B"
// becomes "A&amp;B".
std::string HtmlEscape(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (char c : latin1) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// month counts from 1 but MonthName takes a 0-based index. For example, town "Paris", 2030 and
// month 3 give "Paris_" + MonthName(2) + "2030.html", which is then converted to UTF-8.
std::string MonthPageFileName(const ProgramState& state, const std::string& townName, int year,
                              int month) {
    return Latin1ToUtf8(SafeFileStem(townName) + "_" + state.MonthName(month - 1) +
                        std::to_string(year) + ".html");
}

std::string YearPageFileName(const std::string& townName, int year) {
    return Latin1ToUtf8(SafeFileStem(townName) + "_" + std::to_string(year) + ".html");
}

std::string MonthPageBytes(const ProgramState& state, const TownData& town,
                           const MonthTables& month) {
    // month.month counts from 1, so it is shifted to the 0-based index that MonthName takes.
    const std::string monthYear =
        state.MonthName(month.month - 1) + " " + std::to_string(month.year);
    std::string out;
    // Only a capacity hint; the page grows past it if needed.
    out.reserve(8192);
    out += "<html><!-- Generateur de calendrier de pri\xE8res - " + monthYear + " -->\r\n";
    out += "\t<head>\r\n";
    out += "\t\t<title>Calendrier de pri\xE8res - " + monthYear + " </title>\r\n";
    out += kPageHeadTail;
    // Only the place is escaped; monthYear is built from the state's month names and digits.
    out += "\t\t<h1>" + monthYear + " - " + HeadingPlace(town) + "</h1>" + kNl;
    out += kTableOpen;
    out += kMonthHeaderRow;
    for (int d = 1; d <= month.days; ++d) {
        AppendMonthRow(out, state, month, d);
    }
    // Closes the table and the document.
    out += "</table><BR>\t</body>\r\n</html>\r\n";
    return out;
}

std::string YearPageBytes(const ProgramState& state, const TownData& town, int year,
                          const YearTables& months) {
    const std::string y = std::to_string(year);
    std::string out;
    out.reserve(256 * 1024);
    out += "<html><!-- Generateur de calendrier de pri\xE8res - Ann\xE9"
           "e " +
           y + " -->\r\n";
    out += "\t<head>\r\n";
    out += "\t\t<title>Calendrier de pri\xE8res - Ann\xE9"
           "e " +
           y + " </title>\r\n";
    out += kPageHeadTail;
    // Four quarters, each with its own heading and table. Quarter q covers month indices 3q to
    // 3q+2; for example, q = 2 covers indices 6, 7 and 8.
    for (int q = 0; q < 4; ++q) {
        if (q != 0) {
            // No line break: the quarter's heading follows on the same line.
            out += "<div class=\"sautpage\"></div>";
        }
        out += "\t\t<h1>Ann\xE9"
               "e " +
               y + " - " + HeadingPlace(town) + "</h1>" + kNl;
        out += kTableOpen;
        // Title row of eight cells per month: the month name goes in the fourth cell and the year
        // in the sixth, above that month's eight day columns.
        out += "<tr align='center' bgcolor=\"#F0FFF0\">\r\n";
        for (int k = 0; k < 3; ++k) {
            out += "\t\t\t\t\t\t\t<td></td><td></td><td></td><td> <b>";
            out += state.MonthName(3 * q + k);
            out += "</b></td><td>&nbsp;</td><td><b>";
            out += y;
            out += "</b></td><td></td><td></td>\r\n";
        }
        out += "</tr>\r\n <tr align='center' bgcolor=\"#00F0F0\">\r\n";
        for (int k = 0; k < 3; ++k) {
            out += kYearColumnHeaders;
        }
        out += "</tr>\r\n";
        // Always 31 rows; shorter months are padded by AppendYearDayCells.
        for (int d = 1; d <= 31; ++d) {
            out += "<tr>\r\n";
            for (int k = 0; k < 3; ++k) {
                // months is read at indices 0 to 11 through 3q + k, so it must hold twelve months
                // in calendar order.
                AppendYearDayCells(out, state, months[static_cast<std::size_t>(3 * q + k)], d);
            }
            out += "</tr>\r\n";
        }
        out += "</table>\r\n";
        out += "<br><br>\r\n";
    }
    out += "</body>\r\n</html>\r\n";
    return out;
}

// The range check and the town check both come before any computation, so a refused request
// computes and writes nothing. The page is built from a copy of the selected town.
PageWriteResult WriteMonthCalendar(ProgramState& state, int year, int month) {
    if (!CalendarMonthInRange(year, month)) {
        return RefusePage(state, "No calendar for " + std::to_string(month) + "/" +
                                     std::to_string(year) +
                                     ": the months run from March 1900 to January 2100");
    }
    const TownData* selected = state.SelectedTown();
    if (selected == nullptr) {
        return RefusePage(state, "No town selected: choose a town before making a calendar");
    }
    const TownData town = *selected;
    // Tables come from the current place, convention record and rules for the requested month.
    const MonthTables tables = ComputeMonthTables(
        state.CurrentPlace(), state.CurrentConventionRecord(), year, month, state.Rules);
    // The page is fully built in memory and then passed to a single write, so the file gets its
    // bytes in one step.
    return WritePage(state, MonthPageFileName(state, town.Name, year, month),
                     MonthPageBytes(state, town, tables));
}

// Same flow as WriteMonthCalendar, with the year range instead of the month range and all twelve
// months in one page.
PageWriteResult WriteYearCalendar(ProgramState& state, int year) {
    if (!CalendarYearInRange(year)) {
        return RefusePage(state, "No calendar for " + std::to_string(year) +
                                     ": the years run from 1901 to 2099");
    }
    const TownData* selected = state.SelectedTown();
    if (selected == nullptr) {
        return RefusePage(state, "No town selected: choose a town before making a calendar");
    }
    const TownData town = *selected;
    // All twelve months are computed before the first byte is written.
    const YearTables tables =
        ComputeYearTables(state.CurrentPlace(), state.CurrentConventionRecord(), year, state.Rules);
    return WritePage(state, YearPageFileName(town.Name, year),
                     YearPageBytes(state, town, year, tables));
}

} // namespace duskwheel
