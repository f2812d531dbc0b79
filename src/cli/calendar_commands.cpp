// month, year: the HTML calendars, the same pages as the menu commands write.

#include "context.h"
#include "dates.h"

#include "calendar/html_calendar.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>

namespace duskwheel::cli {

namespace {

// The page's path as the user can reuse it from any folder.
std::string FullPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

int ReportPage(Context& ctx, const PageWriteResult& page) {
    if (!page.ok) {
        return ctx.Failure("the page was not written");
    }
    ctx.out << FullPath(page.path) << '\n';
    return kDone;
}

} // namespace

void AddCalendarCommands(CLI::App& app, Context& ctx) {
    auto monthText = std::make_shared<std::string>();
    CLI::App* month = ctx.AddCommand(app, "month", "YYYY-MM",
                                     "write the HTML calendar of that month into DIR and print\n"
                                     "its path (Town_MonthYYYY.html, month name in French)");
    month->add_option("MONTH", *monthText, "the month")
        ->required()
        ->type_name("YYYY-MM")
        ->check(Check([](const std::string& text) {
            Date d{};
            return ParseMonth(text, d);
        }));
    ctx.OnRun(month, [&ctx, monthText] {
        Date d{};
        ParseMonth(*monthText, d);
        if (const int status = ctx.LoadState()) {
            return status;
        }
        return ReportPage(ctx, WriteMonthCalendar(ctx.State(), d.year, d.month));
    });

    auto yearText = std::make_shared<std::string>();
    CLI::App* year = ctx.AddCommand(app, "year", "YYYY",
                                    "write the HTML calendar of that year into DIR and print\n"
                                    "its path (Town_YYYY.html)");
    year->add_option("YEAR", *yearText, "the year")
        ->required()
        ->type_name("YYYY")
        ->check(Check([](const std::string& text) {
            Date d{};
            return ParseYear(text, d);
        }));
    ctx.OnRun(year, [&ctx, yearText] {
        Date d{};
        ParseYear(*yearText, d);
        if (const int status = ctx.LoadState()) {
            return status;
        }
        return ReportPage(ctx, WriteYearCalendar(ctx.State(), d.year));
    });
}

} // namespace duskwheel::cli
