// next, watch: the coming prayer time, and the alerts of Duskwheel.ini as
// they fall due, for a machine without a desktop (a mosque screen, a small
// server) that plays the adhan or posts a message through a command.

#include "commands.h"
#include "context.h"

#include "alerts/alert_schedule.h"
#include "alerts/alert_settings.h"
#include "alerts/countdown.h"
#include "alerts/prayer_instants.h"
#include "config/ini_file.h"
#include "config/latin1.h"
#include "state/names.h"
#include "text/date_text.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// Read in Spawn to copy this process's environment for the command.
extern char** environ;

namespace duskwheel::cli {

namespace {

// The test-only clock: an instant to start from, and how many of its seconds
// pass in one real second, so that an evening plays out in seconds.
struct ClockOptions {
    // Empty means the real clock; otherwise an ISO instant already checked by InstantCheck.
    std::string now;
    double rate = 1;
};

struct WatchArguments {
    ClockOptions clock;
    int count = 0; // 0: until stopped
    std::string exec;
};

// Returns an empty string when text parses as an instant, and otherwise the message shown to the
// user for --now.
std::string InstantCheck(const std::string& text) {
    UnixSeconds t = 0;
    return ParseIsoInstant(text, t)
               ? std::string()
               : "'" + text + "' is not an instant such as 2026-03-01T12:00:00Z";
}

// Without --now, Now is the system time. With --now, it is the given instant plus real elapsed
// steady time times the rate. For example, --now 12:00:00Z at rate 60 reads 12:02:00 after two
// real seconds.
class Clock {
  public:
    explicit Clock(const ClockOptions& options) : rate_(options.rate) {
        if (!options.now.empty()) {
            UnixSeconds start = 0;
            // The result is not tested here, because the option's check has already rejected text
            // that fails to parse.
            ParseIsoInstant(options.now, start);
            fakeStart_ = start;
            realStart_ = std::chrono::steady_clock::now();
        }
    }
    UnixSeconds Now() const {
        if (!fakeStart_) {
            return static_cast<UnixSeconds>(std::time(nullptr));
        }
        const std::chrono::duration<double> real = std::chrono::steady_clock::now() - realStart_;
        // The cast truncates, so fractions of a clock second are dropped.
        return *fakeStart_ + static_cast<UnixSeconds>(real.count() * rate_);
    }
    // Gives 1 on the real clock even if --clock-rate was given, since the rate only scales a fake
    // clock.
    double Rate() const { return fakeStart_ ? rate_ : 1; }

  private:
    double rate_;
    std::optional<UnixSeconds> fakeStart_;
    std::chrono::steady_clock::time_point realStart_;
};

void AddClockOptions(CLI::App* command, ClockOptions& clock, bool withRate) {
    // For the tests alone: hidden from the help.
    command->add_option("--now", clock.now, "start the clock at this instant")
        ->group("")
        ->check(Check(InstantCheck));
    // next reads the clock once, so only watch takes a rate.
    if (withRate) {
        command->add_option("--clock-rate", clock.rate, "clock seconds per real second")
            ->group("")
            ->check(CLI::Range(0.001, 3600.0));
    }
}

// Empty when no town is selected, so messages still read sensibly.
std::string TownName(const ProgramState& state) {
    const TownData* town = state.SelectedTown();
    return town == nullptr ? std::string() : town->Name;
}

int RunNext(Context& ctx, const ClockOptions& options) {
    // A nonzero status from LoadState becomes the command's exit status.
    if (const int status = ctx.LoadState()) {
        return status;
    }
    const UnixSeconds now = Clock(options).Now();
    // The next prayer is taken from the instants around now; if none lies ahead before the day
    // after tomorrow, the command fails.
    const std::vector<PrayerEvent> instants = PrayerInstantsAround(ctx.State(), now);
    const std::optional<NextPrayer> next = NextPrayerAfter(instants, now);
    if (!next) {
        return ctx.Failure("no prayer time is reached in " + TownName(ctx.State()) +
                           " before the day after tomorrow");
    }
    // Date and time on the town's clock, using the prayer's own UTC offset.
    const LocalClock clock = LocalClockOf(next->time.start, next->time.utcOffsetMinutes);
    ctx.out << names::kPrayers[next->time.prayer] << ' ' << IsoDateText(clock.date) << ' '
            << clock.time << " in " << next->minutesLeft << " min\n";
    return kDone;
}

// A volatile sig_atomic_t is the type a signal handler may write and the main loop may read.
volatile std::sig_atomic_t stopSignal = 0;

// C linkage because the handler is handed to sigaction, a C interface.
extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
}

// SIGINT and SIGTERM end the watch between two polls; the sleep they cut
// short is not resumed.
void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART, so a signal cuts nanosleep short and makes waitpid return with EINTR, letting
    // the loop see stopSignal at once.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

class Watch {
  public:
    // args_ is kept by reference; the shared_ptr captured in the run callback keeps it alive while
    // Run executes.
    Watch(Context& ctx, const WatchArguments& args) : ctx_(ctx), args_(args), clock_(args.clock) {}

    int Run() {
        if (const int status = ctx_.LoadState()) {
            return status;
        }
        if (!ReadSettings()) {
            return kCouldNot;
        }
        // Checked only at start; if a later reload switches every alert off, the watch keeps
        // running.
        if (!AnyAlertOn()) {
            return ctx_.Failure("no prayer has its alerts switched on (" + ctx_.IniPath() +
                                ", section Alerts)");
        }
        CatchStopSignals();
        town_ = TownName(ctx_.State());
        ctx_.err << "duskwheel-cli: watching the prayer times of " << town_ << "; Ctrl-C stops"
                 << std::endl;
        // Counts announced alerts across all polls, for --count.
        int given = 0;
        while (stopSignal == 0) {
            ReloadSettingsIfChanged();
            const UnixSeconds now = clock_.Now();
            // The plan is rebuilt on each poll from the current settings and the instants around
            // now; the scheduler keeps its own record between polls.
            scheduler_.Plan(PlanAlerts(PrayerInstantsAround(ctx_.State(), now), settings_), now);
            const AlertPoll poll = scheduler_.Poll(now);
            if (!poll.missed.empty()) {
                ctx_.out << MissedNoticeText(poll.missed) << std::endl;
            }
            for (const AlertEvent& e : poll.due) {
                Announce(e);
                // Once the count is reached, the rest of this poll's due events are not announced.
                // Started commands are waited for before returning.
                if (args_.count > 0 && ++given >= args_.count) {
                    WaitForCommands();
                    return kDone;
                }
            }
            // Reaps without blocking, so a running command never delays the next poll.
            ReapCommands(false);
            Sleep();
        }
        return kDone;
    }

  private:
    bool ReadSettings() {
        IniFile file(ctx_.IniPath());
        std::string why;
        if (!file.Load(&why)) {
            ctx_.Failure("cannot read " + ctx_.IniPath() + " (" + why + ")");
            return false;
        }
        settings_ = AlertSettingsFromIni(file);
        // The file's time is recorded here so that ReloadSettingsIfChanged can detect a later
        // write.
        iniTime_ = IniTime();
        return true;
    }

    // The desktop program's Alerts window may change the settings while
    // the watch runs: they apply from the next poll.
    void ReloadSettingsIfChanged() {
        // If the file disappears, the time becomes nullopt, which differs from the recorded one.
        // The reload then fails and the old settings stay. The stored time is still updated, so
        // the reload is not retried on every poll.
        if (IniTime() != iniTime_) {
            IniFile file(ctx_.IniPath());
            if (file.Load()) {
                settings_ = AlertSettingsFromIni(file);
            }
            iniTime_ = IniTime();
        }
    }

    std::optional<std::filesystem::file_time_type> IniTime() const {
        std::error_code ec;
        const auto time = std::filesystem::last_write_time(ctx_.IniPath(), ec);
        // nullopt when the file is missing or its time cannot be read.
        return ec ? std::nullopt : std::optional(time);
    }

    bool AnyAlertOn() const {
        for (const PrayerAlert& a : settings_.prayers) {
            if (a.notify) {
                return true;
            }
        }
        return false;
    }

    void Announce(const AlertEvent& e) {
        const LocalClock clock = LocalClockOf(e.prayerAt, e.utcOffsetMinutes);
        const std::string prayer(names::kPrayers[e.prayer]);
        ctx_.out << IsoDateText(clock.date) << ' ' << clock.time << ' ' << prayer << ' ' << town_;
        if (e.kind == AlertKind::Reminder) {
            ctx_.out << " (reminder: in " << e.minutesBefore << " min)";
        }
        ctx_.out << std::endl;
        if (!args_.exec.empty()) {
            std::vector<std::string> env = {
                "DUSKWHEEL_PRAYER=" + prayer,
                "DUSKWHEEL_TIME=" + clock.time,
                "DUSKWHEEL_DATE=" + IsoDateText(clock.date),
                "DUSKWHEEL_TOWN=" + Latin1ToUtf8(town_),
                std::string("DUSKWHEEL_EVENT=") +
                    (e.kind == AlertKind::Reminder ? "reminder" : "time"),
                "DUSKWHEEL_MINUTES_BEFORE=" + std::to_string(e.minutesBefore),
                "DUSKWHEEL_SOUND=" + (e.playsSound && e.sound.kind == AlertSoundKind::File
                                          ? e.sound.path
                                          : std::string()),
            };
            Spawn(env);
        }
    }

    // The command runs beside the watch, so a long adhan does not hold back
    // the next poll.
    void Spawn(const std::vector<std::string>& extra) {
        std::vector<std::string> env;
        // Inherited DUSKWHEEL_ variables are dropped, so the command sees only this alert's
        // values.
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "DUSKWHEEL_", 10) != 0) {
                env.emplace_back(*e);
            }
        }
        env.insert(env.end(), extra.begin(), extra.end());
        std::vector<char*> envp;
        // envp points into the strings of env, which stay alive until posix_spawn has returned.
        for (std::string& s : env) {
            envp.push_back(s.data());
        }
        envp.push_back(nullptr);
        std::string sh = "/bin/sh";
        std::string dashC = "-c";
        std::string command = args_.exec;
        char* argv[] = {sh.data(), dashC.data(), command.data(), nullptr};
        pid_t pid = 0;
        // posix_spawn returns its error number instead of setting errno, hence strerror(error).
        const int error = posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, envp.data());
        if (error != 0) {
            ctx_.err << "duskwheel-cli: the command could not be started: " << std::strerror(error)
                     << std::endl;
            return;
        }
        // Counts started commands not yet reaped; ReapCommands stops calling waitpid when it
        // reaches zero.
        ++running_;
    }

    void ReapCommands(bool wait) {
        while (running_ > 0) {
            int status = 0;
            // Waits for any child of this process. With WNOHANG a result of 0 means none has ended
            // yet.
            const pid_t pid = waitpid(-1, &status, wait ? 0 : WNOHANG);
            if (pid == 0) {
                return;
            }
            if (pid < 0) {
                // An interrupted wait is retried unless the interruption was a stop signal.
                if (errno == EINTR && stopSignal == 0) {
                    continue;
                }
                return;
            }
            --running_;
            // Only failures are reported: a nonzero exit status or death by a signal; a clean exit
            // is silent.
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
                ctx_.err << "duskwheel-cli: the command ended with status " << WEXITSTATUS(status)
                         << std::endl;
            } else if (WIFSIGNALED(status)) {
                ctx_.err << "duskwheel-cli: the command was ended by signal " << WTERMSIG(status)
                         << std::endl;
            }
        }
    }

    void WaitForCommands() { ReapCommands(true); }

    // A quarter of a second, or less on a fast test clock, so that no event
    // is found later than the grace allows.
    void Sleep() const {
        double seconds = 0.25;
        const double rate = clock_.Rate();
        if (rate > 1) {
            // At rate 600 the sleep becomes 30/600 = 0.05 s, which is 30 clock seconds. At rate
            // 60, 0.5 s is more than 0.25, so 0.25 stays.
            seconds = std::min(seconds, 30.0 / rate);
        }
        timespec ts{};
        ts.tv_sec = 0;
        // The sleep is always under one second, so all of it fits in tv_nsec.
        ts.tv_nsec = static_cast<long>(seconds * 1e9);
        nanosleep(&ts, nullptr);
    }

    Context& ctx_;
    const WatchArguments& args_;
    Clock clock_;
    AlertSettings settings_;
    std::optional<std::filesystem::file_time_type> iniTime_;
    AlertScheduler scheduler_;
    std::string town_;
    int running_ = 0;
};

} // namespace

void AddAlertCommands(CLI::App& app, Context& ctx) {
    // Held by shared_ptr so the parsed values outlive this function; the run callback captures the
    // same object the option writes into.
    auto nextClock = std::make_shared<ClockOptions>();
    CLI::App* next = ctx.AddCommand(app, "next", "",
                                    "the next prayer time of the town, its date and time on\n"
                                    "the town's clock, and the minutes left");
    AddClockOptions(next, *nextClock, false);
    ctx.OnRun(next, [&ctx, nextClock] { return RunNext(ctx, *nextClock); });

    auto args = std::make_shared<WatchArguments>();
    CLI::App* watch = ctx.AddCommand(app, "watch", "[--count N] [--exec CMD]",
                                     "print each alert of Duskwheel.ini (section Alerts) as it\n"
                                     "falls due: date, time, prayer, town, reminders marked; one\n"
                                     "found over 150 s late (a sleep, a clock set ahead) is named\n"
                                     "as missed instead; stops on Ctrl-C or SIGTERM");
    watch->add_option("--count", args->count, "stop after N alerts")
        ->type_name("N")
        ->transform(WholeNumberCheck(1, 1000000));
    watch
        ->add_option("--exec", args->exec,
                     "run CMD through /bin/sh at each alert, with\n"
                     "DUSKWHEEL_PRAYER, DUSKWHEEL_TIME, DUSKWHEEL_DATE,\n"
                     "DUSKWHEEL_TOWN, DUSKWHEEL_EVENT (time or reminder),\n"
                     "DUSKWHEEL_MINUTES_BEFORE and DUSKWHEEL_SOUND (the\n"
                     "prayer's sound file, when one is to be played)")
        ->type_name("CMD");
    AddClockOptions(watch, args->clock, true);
    // The Watch is built only when the command runs, from the arguments parsed by then.
    ctx.OnRun(watch, [&ctx, args] { return Watch(ctx, *args).Run(); });
}

} // namespace duskwheel::cli
