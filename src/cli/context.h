#pragma once
// What every command of duskwheel-cli shares: the options given before the
// command, the streams, the program state read from data.cfg, and the exit
// statuses. Each group of commands registers its subcommands on the parser
// with an action that runs once the arguments have been checked.

#include "config/file_locations.h"
#include "config/file_lock.h"
#include "state/host.h"
#include "state/program_state.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QCoreApplication;

namespace CLI {
class App;
class Validator;
} // namespace CLI

namespace duskwheel::cli {

enum ExitStatus : int {
    kDone = 0,     // the command did what was asked
    kCouldNot = 1, // a file could not be read or written, or the data does not allow it
    kUsage = 2,    // the command line itself is wrong
};

// Returns the exit status.
using Action = std::function<int()>;

class Context {
  public:
    Context(std::string exeDir, std::ostream& out, std::ostream& err);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // --- the options before the command
    std::string dir; // --dir: folder of data.cfg and of the files written; empty: not given
    int town = -1;   // a town index instead of the selected town; -1: the selected one
    bool verbose = false;
    // --high-latitude, --polar-rule: rules for this run instead of
    // Duskwheel.ini's; empty: not given.
    std::string highLatitude;
    std::string polarRule;

    std::ostream& out;
    std::ostream& err;

    // A subcommand with the synopsis of its arguments ("YYYY-MM-DD",
    // "FROM TO") that the help shows after its name, and what it runs.
    CLI::App* AddCommand(CLI::App& app, const std::string& name, const std::string& arguments,
                         const std::string& description);
    void OnRun(CLI::App* command, Action action);
    // The action of the command given; kUsage when there is none.
    int RunCommand(const CLI::App& app);
    // "day YYYY-MM-DD" for the help's list of commands.
    std::string Synopsis(const CLI::App* command) const;

    // Folder of data.cfg, read_echo.cfg and the pages written: --dir when
    // given, else beside the program when it runs from a portable folder,
    // else the user's data folder, made and given the installed defaults on
    // the first use.
    const std::string& FilesDir();
    // Duskwheel.ini: in --dir, beside a portable program, else in the
    // user's configuration folder.
    std::string IniPath();

    // Reads data.cfg from FilesDir(), the computation rules from Duskwheel.ini
    // (or --high-latitude and --polar-rule) and applies --town and --verbose. kDone when
    // the state is ready to compute for a town, else the status to exit with
    // (the reason already written).
    int LoadState();
    // Reads data.cfg as stored, for a command that changes it and writes it
    // back: no report, and --town and --verbose left out, since they are for
    // one run and must never end up in the file. A file whose only fault is
    // its selected town is read (select mends it); any other failure would
    // write back less than the file holds, so it is the status to exit with.
    int LoadStoredState();
    // LoadStoredState for a command that changes data.cfg: takes the file's
    // lock first (waiting up to kConfigLockWait for another program to
    // finish its change) and keeps it until WriteState, so that the change
    // is made to the file as it is now and no other change is lost.
    int LoadStoredStateToChange();
    // Writes data.cfg from the state, then lets go of the lock. kDone, or
    // kCouldNot with the reason written. Conventions the file did not define
    // are written with the shipped values, and the user is told which.
    int WriteState();
    ProgramState& State() { return state_; }

    // The report as lines on the output stream, each as it comes.
    ReportSink& Sink() { return sink_; }
    // The serial port and the network deliver through Qt's event loop; the
    // commands that use them start it, once, for the rest of the run.
    void StartEventLoop();

    // "duskwheel-cli: message" on the error stream; return the status.
    int Usage(const std::string& message);
    int Failure(const std::string& message);

  private:
    class StreamSink : public ReportSink {
      public:
        explicit StreamSink(std::ostream& out) : out_(out) {}
        void AppendLine(const std::string& line) override;

      private:
        std::ostream& out_;
    };
    // Message boxes become "Title: text" lines on the error stream.
    class StreamHost : public Host {
      public:
        explicit StreamHost(std::ostream& err) : err_(err) {}
        void ShowError(const std::string& text, const std::string& title) override;

      private:
        std::ostream& err_;
    };

    void DecideFolders();

    std::string exeDir_;
    std::optional<FileLocations> folders_;
    StreamSink sink_;
    StreamHost host_;
    ProgramState state_;
    std::unique_ptr<QCoreApplication> eventLoop_;
    FileLock dataLock_;
    std::map<const CLI::App*, Action> actions_;
    std::map<const CLI::App*, std::string> synopses_;
};

// A CLI11 check from a function that returns an empty text or the message.
CLI::Validator Check(std::function<std::string(const std::string&)> check);
// A whole number from `low` to `high`, read as data.cfg's numbers are; the
// text is handed on in plain digits. Give it to an option with transform().
CLI::Validator WholeNumberCheck(int low, int high);
// A town index (0, 1, ...): whether the list has that town is for the
// command to tell. Give it with transform().
CLI::Validator TownIndexCheck();
// A required YYYY-MM-DD argument, a date the solar model covers.
void AddDateArgument(CLI::App* command, const std::string& name, std::string& date,
                     const std::string& description);

} // namespace duskwheel::cli
