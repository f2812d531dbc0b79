// month, year: the HTML calendars, the same pages as the menu commands write.

#include "astro/civil_calendar.h"
#include "commands.h"
#include "context.h"
#include "dates.h"
#include "text/date_text.h"

#include "calendar/html_calendar.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string_view>
#include <system_error>

namespace duskwheel::cli {

namespace {

// The page's path as the user can reuse it from any folder.
std::string FullPath(const std::string& path) {
    // The error_code overload does not throw; if the path cannot be made absolute, it is printed
    // as given.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

// A written page gives kDone after its full path is printed; an unwritten one gives Failure's
// status and message.
int ReportPage(Context& ctx, const PageWriteResult& page) {
    if (!page.ok) {
        return ctx.Failure("the page was not written");
    }
    ctx.out << FullPath(page.path) << '\n';
    return kDone;
}

// A command taking one period (a month or a year) and writing its page.
void AddPageCommand(CLI::App& app, Context& ctx, const std::string& name,
                    const std::string& argument, const std::string& description,
                    std::string (*parse)(std::string_view, Date&),
                    PageWriteResult (*write)(ProgramState&, const Date&)) {
    // Shared ownership keeps the string bound to the option alive for the run lambda after this
    // function returns.
    auto text = std::make_shared<std::string>();
    CLI::App* command = ctx.AddCommand(app, name, argument, description);
    // Only "month" gets MONTH as its positional name; any other command name gets YEAR.
    command->add_option(name == "month" ? "MONTH" : "YEAR", *text, "the " + name)
        ->required()
        ->type_name(argument)
        ->check(Check([parse](const std::string& value) {
            // The check parses into a date it then discards, and the parser's message (empty when
            // valid) becomes CLI11's error.
            Date d{};
            return parse(value, d);
        }));
    ctx.OnRun(command, [&ctx, text, parse, write] {
        Date d{};
        // The parse already passed the check, so its message is ignored and only the date is used.
        parse(*text, d);
        // The state is loaded only after the argument is valid, and a non-zero status ends the
        // command before any page is written.
        if (const int status = ctx.LoadState()) {
            return status;
        }
        return ReportPage(ctx, write(ctx.State(), d));
    });
}

} // namespace

void AddCalendarCommands(CLI::App& app, Context& ctx) {
    AddPageCommand(app, ctx, "month", "YYYY-MM",
                   "write the HTML calendar of that month into DIR and print\n"
                   "its path (Town_MonthYYYY.html, month name in French)",
                   ParseIsoMonth, [](ProgramState& state, const Date& d) {
                       return WriteMonthCalendar(state, d.year, d.month);
                   });
    AddPageCommand(app, ctx, "year", "YYYY",
                   "write the HTML calendar of that year into DIR and print\n"
                   "its path (Town_YYYY.html)",
                   ParseIsoYear, [](ProgramState& state, const Date& d) {
                       return WriteYearCalendar(state, d.year);
                   });
}

} // namespace duskwheel::cli
