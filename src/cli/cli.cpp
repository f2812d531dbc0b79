#include "cli.h"

#include "commands.h"
#include "context.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <exception>
#include <ostream>
#include <sstream>

namespace duskwheel::cli {

namespace {

constexpr const char* kSynopsis = "[--dir DIR] [--town N] [--verbose]";

// CLI11's help with a usage line first, the way people read a man page
// synopsis, and each command listed with its arguments.
class HelpFormatter : public CLI::Formatter {
  public:
    explicit HelpFormatter(const Context& ctx) : ctx_(ctx) {
        column_width(25);
        label("OPTIONS", "options");
        label("Positionals", "Arguments");
    }

    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        if (mode == CLI::AppFormatMode::Sub) {
            return make_expanded(app);
        }
        std::ostringstream out;
        out << make_usage(app, name) << '\n';
        if (!app->get_description().empty()) {
            out << app->get_description() << "\n";
        }
        out << make_positionals(app) << make_groups(app, mode) << make_subcommands(app, mode);
        if (!app->get_footer().empty()) {
            out << '\n' << app->get_footer() << '\n';
        }
        return out.str();
    }

    std::string make_usage(const CLI::App* app, std::string) const override {
        if (app->get_parent() == nullptr) {
            return std::string("usage: duskwheel-cli ") + kSynopsis + " COMMAND [ARGS]\n";
        }
        // A command within a command ("town add") is named with its parents.
        std::string words = ctx_.Synopsis(app);
        for (const CLI::App* parent = app->get_parent(); parent->get_parent() != nullptr;
             parent = parent->get_parent()) {
            words = parent->get_name() + " " + words;
        }
        return std::string("usage: duskwheel-cli ") + kSynopsis + " " + words + "\n";
    }

    std::string make_subcommand(const CLI::App* sub) const override {
        std::ostringstream out;
        CLI::detail::format_help(out, ctx_.Synopsis(sub), sub->get_description(),
                                 get_column_width());
        return out.str();
    }

  private:
    const Context& ctx_;
};

// An empty name would silently mean the current folder.
std::string FolderCheck(const std::string& text) {
    return text.empty() ? "needs a folder name, not an empty text" : std::string();
}

// CLI11 says a command is required when the first word is none of ours.
std::string UsageMessage(const CLI::App& app, const CLI::ParseError& e) {
    const std::vector<std::string> rest = app.remaining();
    if (app.get_subcommands().empty() && !rest.empty() && !rest.front().starts_with("-")) {
        return "unknown command '" + rest.front() + "'";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr && !rest.empty() &&
        rest.front().starts_with("-")) {
        return "unknown option '" + rest.front() + "'";
    }
    if (app.get_subcommands().empty() && rest.empty()) {
        return "no command given";
    }
    return e.what();
}

} // namespace

int Run(const std::vector<std::string>& argv, const std::string& exeDir, std::ostream& out,
        std::ostream& err) {
    Context ctx(exeDir, out, err);
    CLI::App app("Prayer times of the towns of data.cfg (a day, a run of days, HTML calendars),\n"
                 "the town list, the Sun, Moon, Qibla and Hijri reports, and a town's\n"
                 "coordinates from a GPS receiver or a web lookup: the same computations\n"
                 "as the desktop program.",
                 "duskwheel-cli");
    app.formatter(std::make_shared<HelpFormatter>(ctx));
    app.set_help_flag("-h,--help", "this help; 'COMMAND --help' tells about one command");
    // Options given after the command belong to the program all the same.
    app.fallthrough();
    app.require_subcommand(1);
    app.footer("Messages go to standard error as 'Title: text'. Exit status: 0 done,\n"
               "1 could not be done, 2 usage error. Dates run from 1900-03-01 to\n"
               "2100-02-28, the range of the solar model.");

    app.add_option("--dir", ctx.dir,
                   "folder of data.cfg; read_echo.cfg and written files go there too\n"
                   "(default: this program's folder when it holds a data.cfg and may be\n"
                   "written, else ~/.local/share/duskwheel)")
        ->type_name("DIR")
        ->check(Check(FolderCheck));
    app.add_option("--town", ctx.town,
                   "use town N (0-based, see 'towns') instead of the selected one")
        ->type_name("N")
        ->transform(TownIndexCheck());
    app.add_flag("--verbose", ctx.verbose, "write the detailed computation report");

    AddDayCommands(app, ctx);
    AddConfigCommands(app, ctx);
    AddCalendarCommands(app, ctx);
    AddTownCommands(app, ctx);
    AddAstroCommands(app, ctx);
    AddGpsCommands(app, ctx);
    AddLookupCommands(app, ctx);

    // CLI11 takes the arguments last first.
    std::vector<std::string> args(argv.rbegin(), argv.rend());
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kDone;
    } catch (const CLI::ParseError& e) {
        return ctx.Usage(UsageMessage(app, e));
    }
    try {
        return ctx.RunCommand(app);
    } catch (const std::exception& e) {
        // Nothing the commands do is meant to throw; should anything still
        // (memory exhausted), say so instead of aborting.
        return ctx.Failure(std::string("the command could not be done: ") + e.what());
    }
}

} // namespace duskwheel::cli
