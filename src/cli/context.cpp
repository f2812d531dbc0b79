/*
 * Links the parsed command line to the program state. Context stores the global option values,
 * each command's synopsis and action, and chooses the files folder once, on first need. Commands
 * load data.cfg in one of three ways: LoadState applies this run's options for computing,
 * LoadStoredState reads the file as stored, and LoadStoredStateToChange first locks it. WriteState
 * then writes the file and drops that lock. Usage and Failure print the program's messages and
 * return the exit statuses, and the free functions build the CLI11 validators the command files
 * share.
 */
#include "context.h"

#include "config/ini_settings.h"

#include "astro/civil_calendar.h"
#include "dates.h"
#include "text/date_text.h"

#include "config/town_input.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

namespace duskwheel::cli {

void Context::StreamSink::AppendLine(const std::string& line) {
    // Each line is flushed immediately, so reports appear while a command is still running.
    out_ << line << '\n' << std::flush;
}

void Context::StreamHost::ShowError(const std::string& text, const std::string& title) {
    // Written as "Title: text", the form the program's help footer describes for message boxes.
    err_ << title << ": " << text << '\n' << std::flush;
}

Context::Context(std::string exeDir, std::ostream& outStream, std::ostream& errStream)
    : out(outStream), err(errStream), exeDir_(std::move(exeDir)), sink_(outStream),
      host_(errStream) {}

Context::~Context() = default;

void Context::DecideFolders() {
    // The folders are decided only once, so --dir must already be parsed when the first command
    // asks for them.
    if (folders_) {
        return;
    }
    folders_ = DecideFileLocations(FindFileLocationInputs(exeDir_, dir));
    // A folder that cannot be prepared is reported by the reading that
    // follows (data.cfg missing), with the path the user can look at.
    std::string why;
    // A failure is only printed here; the read of data.cfg that follows is what makes the command
    // fail.
    if (!PrepareUserFiles(*folders_, &why)) {
        err << "duskwheel-cli: " << why << '\n';
    }
}

const std::string& Context::FilesDir() {
    DecideFolders();
    return folders_->dataDir;
}

std::string Context::IniPath() {
    DecideFolders();
    return (std::filesystem::path(folders_->configDir) / "Duskwheel.ini").string();
}

CLI::App* Context::AddCommand(CLI::App& app, const std::string& name, const std::string& arguments,
                              const std::string& description) {
    // The "Commands" group puts all commands in one help section. The synopsis is the name plus
    // its arguments, as in "hijri YYYY-MM-DD", or the name alone, as in "towns".
    CLI::App* command = app.add_subcommand(name, description);
    command->group("Commands");
    synopses_[command] = arguments.empty() ? name : name + " " + arguments;
    return command;
}

void Context::OnRun(CLI::App* command, Action action) {
    actions_[command] = std::move(action);
}

int Context::RunCommand(const CLI::App& app) {
    // Only the program's parsed subcommands are looked up, and the first one with a registered
    // action runs.
    for (const CLI::App* command : app.get_subcommands()) {
        auto it = actions_.find(command);
        if (it != actions_.end()) {
            return it->second();
        }
    }
    return Usage("no command given");
}

std::string Context::Synopsis(const CLI::App* command) const {
    auto it = synopses_.find(command);
    return it == synopses_.end() ? command->get_name() : it->second;
}

// Prepares the state for computing. A stored selection out of range is accepted only when --town
// replaces it, and an unknown --town index is a usage error. --verbose can only switch reporting
// on. The ini file's rules come first, and any rule option overrides them for this run only.
int Context::LoadState() {
    state_.FilesDir = FilesDir();
    state_.Sink = &sink_;
    state_.HostUi = &host_;
    state_.FillNameTables();

    const ReadStatus status = state_.ReadConfigFile();
    const bool townGiven = town >= 0;
    if (status != ReadStatus::Ok && !(status == ReadStatus::SelectionOutOfRange && townGiven)) {
        return Failure("cannot go on: " + state_.DataCfgPath() + " was not read completely");
    }
    if (townGiven && !state_.ApplyTown(town)) {
        const int count = static_cast<int>(state_.TownList.size());
        return Usage("--town " + std::to_string(town) + ": " +
                     TownEditText(TownEdit::NoSuchTown, town, count));
    }
    if (verbose) {
        state_.Verbose = 1;
    }
    // The rules the desktop program computes with, so both give the same
    // times; an option given changes them for this run only.
    const IniSettings settings = LoadIniSettings(IniPath());
    state_.Rules = settings.rules;
    state_.NightFrom = settings.nightBasis;
    if (!highLatitude.empty()) {
        // The option text was already checked while parsing, so value_or keeps the ini rule only
        // if parsing ever fails here.
        state_.Rules.highLatitude =
            ParseHighLatitudeRule(highLatitude).value_or(state_.Rules.highLatitude);
    }
    if (!polarRule.empty()) {
        state_.Rules.polar = ParsePolarRule(polarRule).value_or(state_.Rules.polar);
    }
    return kDone;
}

// Reads data.cfg as stored, with no sink and without this run's --town, --verbose or rule options.
// An out-of-range selection is accepted, so the file can still be changed.
int Context::LoadStoredState() {
    state_.FilesDir = FilesDir();
    state_.Sink = nullptr;
    state_.HostUi = &host_;
    state_.FillNameTables();
    const ReadStatus status = state_.ReadConfigFile();
    if (status != ReadStatus::Ok && status != ReadStatus::SelectionOutOfRange) {
        return Failure("nothing changed: " + state_.DataCfgPath() + " was not read completely");
    }
    return kDone;
}

int Context::LoadStoredStateToChange() {
    state_.FilesDir = FilesDir();
    // The lock comes before the read, so no other writer can change data.cfg between this read and
    // WriteState.
    LockAttempt locked = LockFile(state_.DataCfgPath(), kConfigLockWait);
    if (!locked.Held()) {
        // A folder that is not there has no lock file either: the reading's
        // own message says what is wrong.
        if (!std::filesystem::exists(state_.FilesDir)) {
            // If the missing folder somehow reads, the command still fails with the lock's error
            // below.
            if (const int status = LoadStoredState()) {
                return status;
            }
        }
        return Failure("nothing changed: " + locked.error);
    }
    // The lock stays in dataLock_ until WriteState releases it.
    dataLock_ = std::move(locked.lock);
    return LoadStoredState();
}

namespace {

// "conventions 0-8", "convention 3", "conventions 1, 4".
std::string ConventionListText(const std::array<bool, kConventionCount>& read) {
    // Lists the conventions not read. With 1 and 4 missing, this gives "conventions 1, 4".
    std::vector<int> missing;
    for (int i = 0; i < kConventionCount; ++i) {
        if (!read[static_cast<std::size_t>(i)]) {
            missing.push_back(i);
        }
    }
    if (missing.size() == static_cast<std::size_t>(kConventionCount)) {
        return "conventions 0-" + std::to_string(kConventionCount - 1);
    }
    std::string text = missing.size() == 1 ? "convention " : "conventions ";
    for (std::size_t i = 0; i < missing.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(missing[i]);
    }
    return text;
}

} // namespace

int Context::WriteState() {
    // The lock is released whether or not the write succeeded; the warning about missing
    // conventions follows only a successful write.
    const bool written = state_.WriteConfigFile();
    dataLock_.Release();
    if (!written) {
        return Failure("data.cfg was not written");
    }
    const auto& read = state_.ConventionsRead;
    if (std::find(read.begin(), read.end(), false) != read.end()) {
        err << "duskwheel-cli: " << state_.DataCfgPath() << " did not define "
            << ConventionListText(read) << ": wrote the shipped values for what was missing\n";
    }
    return kDone;
}

void Context::StartEventLoop() {
    // QCoreApplication keeps a reference to argc and argv for its lifetime.
    static int argc = 1;
    static char name[] = "duskwheel-cli";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        eventLoop_ = std::make_unique<QCoreApplication>(argc, argv);
    }
}

int Context::Usage(const std::string& message) {
    err << "duskwheel-cli: " << message << '\n'
        << "Run 'duskwheel-cli --help' for the commands, 'duskwheel-cli COMMAND --help' for one.\n";
    return kUsage;
}

int Context::Failure(const std::string& message) {
    err << "duskwheel-cli: " << message << '\n';
    return kCouldNot;
}

CLI::Validator Check(std::function<std::string(const std::string&)> check) {
    // The empty description keeps CLI11 from adding text to the help.
    return CLI::Validator([check = std::move(check)](std::string& text) { return check(text); },
                          "");
}

namespace {

// `message` tells what was wanted when the text is not a whole number in
// low..high; a valid text is rewritten in plain digits ("+5", " 5" -> "5")
// for CLI11's own conversion.
CLI::Validator WholeNumber(int low, int high,
                           std::function<std::string(const std::string&)> message) {
    // A text that is not a number, or is outside the range, gets the caller's message. With a
    // range of 1 to 31, "40" is rejected.
    return CLI::Validator(
        [low, high, message = std::move(message)](std::string& text) -> std::string {
            const std::optional<int> value = ReadWholeNumber(text);
            if (!value || *value < low || *value > high) {
                return message(text);
            }
            text = std::to_string(*value);
            return {};
        },
        "");
}

std::string DateCheck(const std::string& text) {
    Date d{};
    return ParseIsoDate(text, d);
}

} // namespace

CLI::Validator WholeNumberCheck(int low, int high) {
    return WholeNumber(low, high, [low, high](const std::string& text) {
        // For example, "needs a whole number from 1 to 31, not '40'".
        return "needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
               ", not '" + text + "'";
    });
}

CLI::Validator TownIndexCheck() {
    // The upper bound is the largest int, so only negative and non-numeric texts are rejected
    // here; ApplyTown checks the index against the town list.
    return WholeNumber(0, std::numeric_limits<int>::max(), [](const std::string& text) {
        return "needs a town index (0, 1, ...), not '" + text + "'";
    });
}

void AddDateArgument(CLI::App* command, const std::string& name, std::string& date,
                     const std::string& description) {
    // A required positional argument, checked as an ISO date while parsing.
    command->add_option(name, date, description)
        ->required()
        ->type_name("YYYY-MM-DD")
        ->check(Check(DateCheck));
}

} // namespace duskwheel::cli
