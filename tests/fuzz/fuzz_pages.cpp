// The calendar pages: no '<', '>' or '"' of a town or country name ever
// reaches the page unescaped, whatever the names and the times (NaN and
// infinities included) hold; file names stay in their folder.

#include "calendar/html_calendar.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace duskwheel;

namespace {

std::size_t Markup(const std::string& page) {
    return static_cast<std::size_t>(std::count_if(
        page.begin(), page.end(), [](char c) { return c == '<' || c == '>' || c == '"'; }));
}

std::string WithoutMarkup(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != '<' && c != '>' && c != '"' && c != '&') {
            out += c;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // country \n town \n then the table's bytes: days, year, month, weekdays, times.
    std::string_view parts[3];
    fuzz::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size), parts);
    const std::string_view raw = parts[2];
    auto byte = [&raw](std::size_t i) {
        return i < raw.size() ? static_cast<unsigned char>(raw[i]) : 0;
    };

    MonthTables month;
    month.days = 28 + byte(0) % 4;
    month.year = 1900 + byte(1) % 200;
    month.month = 1 + byte(2) % 12;
    std::size_t at = 3;
    for (int d = 0; d < kMaxMonthDays; ++d) {
        // Any weekday value, not only 0..6: the page must not index past its names.
        month.weekdays[static_cast<std::size_t>(d)] = static_cast<std::int8_t>(byte(at++));
    }
    for (MonthRow& row : month.times) {
        for (double& t : row) {
            std::uint64_t bits = 0;
            for (int k = 0; k < 8; ++k) {
                bits = bits << 8 | byte(at++);
            }
            std::memcpy(&t, &bits, sizeof t);
        }
    }
    YearTables year;
    year.fill(month);

    ProgramState state;
    state.FillNameTables();
    const TownData town{std::string(parts[0]), std::string(parts[1]), 0, 0, 0, 0, 0};
    const TownData plain{WithoutMarkup(parts[0]), WithoutMarkup(parts[1]), 0, 0, 0, 0, 0};

    const std::string monthPage = MonthPageBytes(state, town, month);
    fuzz::Check(Markup(monthPage) == Markup(MonthPageBytes(state, plain, month)),
                "the month page escapes the names");
    fuzz::Check(monthPage.find(HtmlEscape(town.Country) + " : " + HtmlEscape(town.Name)) !=
                    std::string::npos,
                "the month page names the town");
    // The year page is twenty times the month page: one input in four builds
    // it, so the run keeps its pace.
    if (byte(0) % 16 < 4) {
        const std::string yearPage = YearPageBytes(state, town, month.year, year);
        fuzz::Check(Markup(yearPage) == Markup(YearPageBytes(state, plain, month.year, year)),
                    "the year page escapes the names");
    }

    for (const std::string& name : {MonthPageFileName(state, town.Name, month.year, month.month),
                                    YearPageFileName(town.Name, month.year)}) {
        fuzz::Check(name.find('/') == std::string::npos && name.find('\0') == std::string::npos,
                    "a page's name stays in its folder", name);
    }
    return 0;
}
