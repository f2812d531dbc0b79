/*
 * Builds the program's command-line parser, parses the arguments and runs the one command they
 * name. Run creates a Context that receives the global option values, and each group's Add
 * function registers its commands on the parser and their actions on that Context. Parsing either
 * prints help, turns a CLI11 error into a usage message through UsageMessage, or succeeds, after
 * which Context::RunCommand runs the action of the command reached. HelpFormatter takes every
 * command's synopsis from the same Context, so help and usage lines show the arguments each
 * command was registered with.
 */
#include "cli.h"

#include "commands.h"
#include "context.h"

#include "astro/high_latitude.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace duskwheel::cli {

namespace {

// The global options, repeated in every usage line, whether for the program or for one command.
constexpr const char* kSynopsis = "[--dir DIR] [--town N] [--verbose]";

// CLI11's help with a usage line first, the way people read a man page
// synopsis, and each command listed with its arguments.
class HelpFormatter : public CLI::Formatter {
  public:
    // Column 25 aligns the names with their descriptions; the labels rename CLI11's section
    // headings in the help.
    explicit HelpFormatter(const Context& ctx) : ctx_(ctx) {
        column_width(25);
        label("OPTIONS", "options");
        label("Positionals", "Arguments");
    }

    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        // A command listed inside another's help is shown in full, not as a single summary line.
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

    // The program itself gets a fixed "COMMAND [ARGS]" tail; a command gets its registered
    // synopsis with its ancestors' names before it, and the loop stops below the program. For
    // "town add", the parent is "town", whose parent is the program, so words becomes "town add
    // ..." and the loop ends.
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

    // Lists each command by its synopsis (name and arguments) rather than by its bare name.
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
    // For a CLI11 validator an empty result accepts the value, and any other text is the error
    // shown.
    return text.empty() ? "needs a folder name, not an empty text" : std::string();
}

// Accepts exactly the texts the rule parser recognises; the message lists the valid choices.
std::string HighLatitudeRuleCheck(const std::string& text) {
    return ParseHighLatitudeRule(text)
               ? std::string()
               : "'" + text + "' is not a high-latitude rule: choose " + HighLatitudeRuleChoices();
}

std::string PolarRuleCheck(const std::string& text) {
    return ParsePolarRule(text)
               ? std::string()
               : "'" + text + "' is not a polar rule: choose " + PolarRuleChoices();
}

// The command the parse reached ("town set" when it got that far), and its
// words as the user typed them.
const CLI::App* ReachedCommand(const CLI::App& app) {
    // At each level the first parsed subcommand is followed, down to the deepest command the parse
    // reached.
    const CLI::App* at = &app;
    while (!at->get_subcommands().empty()) {
        at = at->get_subcommands().front();
    }
    return at;
}

std::string CommandWords(const CLI::App* command) {
    std::string words;
    // Names are collected from the deepest command upward, and the program's own name is left out,
    // so the program alone gives "".
    for (; command->get_parent() != nullptr; command = command->get_parent()) {
        words = command->get_name() + (words.empty() ? "" : " " + words);
    }
    return words;
}

// "add, set or delete".
std::string CommandChoices(const CLI::App* command) {
    std::vector<std::string> names;
    // An empty filter returns every registered subcommand, not only parsed ones. With add, set and
    // delete: i=0 gives "add", i=1 gives ", set", and the last gives " or delete".
    for (const CLI::App* sub : command->get_subcommands({})) {
        names.push_back(sub->get_name());
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    }
    return text;
}

// CLI11's messages speak of its own workings ("A subcommand is required",
// "The following argument was not expected", "1 required N missing"): say
// instead what is wrong on the command line, at the command it concerns.
std::string UsageMessage(const CLI::App& app, const CLI::ParseError& e) {
    // The checks run in order from the most specific message to CLI11's own text as the fallback.
    const CLI::App* command = ReachedCommand(app);
    const std::string words = CommandWords(command);
    const std::vector<std::string> rest = app.remaining(true);
    const bool needsCommand = command->get_require_subcommand_min() > 0;
    // "--town: 1 required N missing": an option given last, without its value.
    const std::string what = e.what();
    // For example, "--town: 1 required N missing" becomes "--town needs a value".
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr && what.ends_with(" missing")) {
        return what.substr(0, what.find(':')) + " needs a value";
    }
    // A leftover word without a dash, where a command was required, is reported as an unknown
    // command under its parent's words.
    if (needsCommand && !rest.empty() && !rest.front().starts_with("-")) {
        return "unknown command '" + (words.empty() ? "" : words + " ") + rest.front() + "'";
    }
    // When nothing is left, the program says no command was given, while a command with
    // subcommands lists them.
    if (needsCommand && rest.empty()) {
        return words.empty() ? "no command given"
                             : "'" + words + "' needs a command: " + CommandChoices(command);
    }
    // Extra words are named as an unknown option when they start with a dash, otherwise as a
    // surplus argument.
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr && !rest.empty()) {
        if (rest.front().starts_with("-")) {
            return "unknown option '" + rest.front() + "'";
        }
        return "too many arguments for '" + words + "': '" + rest.front() + "'";
    }
    return what;
}

} // namespace

int Run(const std::vector<std::string>& argv, const std::string& exeDir, std::ostream& out,
        std::ostream& err) {
    // The formatter keeps a reference to ctx, which is declared before app and so outlives it.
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
    // A count of 1 makes CLI11 require exactly one command.
    app.require_subcommand(1);
    app.footer("Messages go to standard error as 'duskwheel-cli: text', or as 'Title: text'\n"
               "where the desktop program shows a message box ('Error: File open error').\n"
               "Exit status: 0 done, 1 could not be done, 2 usage error. Dates run from\n"
               "1900-03-01 to 2100-02-28, the range of the solar model.");

    // Options write into Context fields, which are read only after parsing, when a command loads
    // its state.
    app.add_option("--dir", ctx.dir,
                   "folder of data.cfg; read_echo.cfg and written files go there too\n"
                   "(default: this program's folder when it holds a data.cfg and may be\n"
                   "written, else ~/.local/share/duskwheel)")
        ->type_name("DIR")
        ->check(Check(FolderCheck));
    // The transform rewrites the index into plain digits before CLI11 converts it into an int.
    app.add_option("--town", ctx.town,
                   "use town N (0-based, see 'towns') instead of the selected one")
        ->type_name("N")
        ->transform(TownIndexCheck());
    app.add_flag("--verbose", ctx.verbose, "write the detailed computation report");
    app.add_option("--high-latitude", ctx.highLatitude,
                   "rule for Fajr and Isha where the Sun does not go down far enough,\n"
                   "for this run: " +
                       HighLatitudeRuleChoices() + "\n(default: Duskwheel.ini's, else 'none')")
        ->type_name("RULE")
        ->check(Check(HighLatitudeRuleCheck));
    app.add_option("--polar-rule", ctx.polarRule,
                   "rule where the Sun does not rise or set, for this run:\n" + PolarRuleChoices() +
                       " (default: Duskwheel.ini's, else 'none')")
        ->type_name("RULE")
        ->check(Check(PolarRuleCheck));

    AddDayCommands(app, ctx);
    AddConfigCommands(app, ctx);
    AddCalendarCommands(app, ctx);
    AddIcsCommand(app, ctx);
    AddAlertCommands(app, ctx);
    AddTownCommands(app, ctx);
    AddAstroCommands(app, ctx);
    AddGpsCommands(app, ctx);
    AddLookupCommands(app, ctx);

    // CLI11 takes the arguments last first.
    std::vector<std::string> args(argv.rbegin(), argv.rend());
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        // CLI11's help() passes on to the command that was parsed, so 'COMMAND --help' prints that
        // command's help.
        out << app.help();
        return kDone;
    } catch (const CLI::ParseError& e) {
        // Parse errors leave the program by the usage path, never reaching any command.
        return ctx.Usage(UsageMessage(app, e));
    }
    try {
        // Runs only after a successful parse, so every option value and argument has passed its
        // check.
        return ctx.RunCommand(app);
    } catch (const std::exception& e) {
        // Nothing the commands do is meant to throw; should anything still
        // (memory exhausted), say so instead of aborting.
        return ctx.Failure(std::string("the command could not be done: ") + e.what());
    }
}

} // namespace duskwheel::cli
