#include "context.h"

#include <filesystem>

#include <CLI/CLI.hpp>

#include <ostream>

namespace duskwheel::cli {

void Context::StreamSink::AppendLine(const std::string& line) {
    out_ << line << '\n' << std::flush;
}

void Context::StreamHost::ShowError(const std::string& text, const std::string& title) {
    err_ << title << ": " << text << '\n' << std::flush;
}

Context::Context(std::string exeDir, std::ostream& outStream, std::ostream& errStream)
    : out(outStream), err(errStream), exeDir_(std::move(exeDir)), sink_(outStream),
      host_(errStream) {}

void Context::DecideFolders() {
    if (folders_) {
        return;
    }
    folders_ = DecideFileLocations(FindFileLocationInputs(exeDir_, dir));
    // A folder that cannot be prepared is reported by the reading that
    // follows (data.cfg missing), with the path the user can look at.
    std::string why;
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
    CLI::App* command = app.add_subcommand(name, description);
    command->group("Commands");
    synopses_[command] = arguments.empty() ? name : name + " " + arguments;
    return command;
}

void Context::OnRun(CLI::App* command, Action action) {
    actions_[command] = std::move(action);
}

int Context::RunCommand(const CLI::App& app) {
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
    readVerbose_ = state_.Verbose;
    if (townGiven) {
        const ProgramState::Selection read = state_.SaveSelection();
        if (!state_.ApplyTown(town)) {
            return Usage("--town " + std::to_string(town) + ": data.cfg has " +
                         std::to_string(state_.TownList.size()) + " towns, numbered from 0");
        }
        readSelection_ = read;
    }
    if (verbose) {
        state_.Verbose = 1;
    }
    return kDone;
}

void Context::UndoRunOptions() {
    if (readSelection_) {
        state_.RestoreSelection(*readSelection_);
        readSelection_.reset();
    }
    state_.Verbose = readVerbose_;
}

int Context::SaveConfig() {
    UndoRunOptions();
    return state_.WriteConfigFile() ? static_cast<int>(kDone) : Failure("data.cfg was not written");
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
    return CLI::Validator([check = std::move(check)](std::string& text) { return check(text); },
                          "");
}

} // namespace duskwheel::cli
