// sun, qibla, moon, hijri: the Sun's and the Moon's position at a local
// instant of the town, the town's Qibla with the Sun's bearing, and the Hijri
// date of a date, as the desktop program's reports write them.

#include "commands.h"

#include "astro/civil_calendar.h"
#include "context.h"
#include "dates.h"
#include "text/date_text.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <functional>
#include <memory>
#include <ostream>

namespace duskwheel::cli {

namespace {

struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

bool TwoDigits(const std::string& text, std::size_t pos, int& value) {
    if (pos + 2 > text.size() || text[pos] < '0' || text[pos] > '9' || text[pos + 1] < '0' ||
        text[pos + 1] > '9') {
        return false;
    }
    return std::from_chars(text.data() + pos, text.data() + pos + 2, value).ec == std::errc();
}

// HH:MM:SS, or HH:MM for a whole minute, a local clock time of one day.
std::string ParseTime(const std::string& text, ClockTime& t) {
    t = {};
    const bool withSeconds = text.size() == 8;
    if ((text.size() != 5 && !withSeconds) || text[2] != ':' || !TwoDigits(text, 0, t.hour) ||
        !TwoDigits(text, 3, t.minute) ||
        (withSeconds && (text[5] != ':' || !TwoDigits(text, 6, t.second)))) {
        return "'" + text + "' is not a time of the form HH:MM:SS";
    }
    if (t.hour > 23 || t.minute > 59 || t.second > 59) {
        return "'" + text + "' is not a time of the day (00:00:00 .. 23:59:59)";
    }
    return {};
}

std::string TimeCheck(const std::string& text) {
    ClockTime t;
    return ParseTime(text, t);
}

// The arguments DATE TIME of a command computing for a local instant.
struct InstantArguments {
    std::string date;
    std::string time;

    void AddTo(CLI::App* command) {
        AddDateArgument(command, "DATE", date, "the local date");
        command->add_option("TIME", time, "the local clock time, summer time included")
            ->required()
            ->type_name("HH:MM:SS")
            ->check(Check(TimeCheck));
    }
    // Checked by the parser already.
    LocalDateTime Value() const {
        Date d{};
        ParseIsoDate(date, d);
        ClockTime t;
        ParseTime(time, t);
        return {d.year, d.month, d.day, t.hour, t.minute, t.second};
    }
};

// A command that computes for a local instant of the town: DATE TIME as its
// arguments, then data.cfg, then `compute` on the state and the instant.
void AddInstantCommand(CLI::App& app, Context& ctx, const std::string& name,
                       const std::string& description,
                       std::function<void(ProgramState&, const LocalDateTime&)> compute) {
    auto args = std::make_shared<InstantArguments>();
    CLI::App* command = ctx.AddCommand(app, name, "YYYY-MM-DD HH:MM:SS", description);
    args->AddTo(command);
    ctx.OnRun(command, [&ctx, args, compute = std::move(compute)] {
        if (const int status = ctx.LoadState()) {
            return status;
        }
        compute(ctx.State(), args->Value());
        return static_cast<int>(kDone);
    });
}

SunPosition SunReport(const ProgramState& state, const LocalDateTime& at) {
    return state.Calc_haz(at.year, at.month, at.day, at.hour, at.minute, at.second);
}

} // namespace

void AddAstroCommands(CLI::App& app, Context& ctx) {
    // The Sun and Moon reports are what their commands are for: on, always.
    AddInstantCommand(app, ctx, "sun", "the Sun's position report for that local date and time",
                      [](ProgramState& state, const LocalDateTime& at) {
                          state.Verbose = 1;
                          SunReport(state, at);
                      });
    AddInstantCommand(app, ctx, "qibla",
                      "the compass's date, Qibla, Sun and angle lines for that local date\n"
                      "and time (after the Sun and Qibla reports with --verbose)",
                      [&ctx](ProgramState& state, const LocalDateTime& at) {
                          const QiblaView view = state.CalculKibla(SunReport(state, at));
                          for (const std::string* line :
                               {&view.dateText, &view.qiblaText, &view.sunText, &view.angleText}) {
                              ctx.out << *line << '\n';
                          }
                      });
    AddInstantCommand(app, ctx, "moon", "the Moon's position report for that local date and time",
                      [](ProgramState& state, const LocalDateTime& at) {
                          state.Verbose = 1;
                          state.Moonposition(at.year, at.month, at.day, at.hour, at.minute,
                                             at.second);
                      });

    auto hijriDate = std::make_shared<std::string>();
    CLI::App* hijri = ctx.AddCommand(app, "hijri", "YYYY-MM-DD",
                                     "that date in words and its Hijri (Umm al-Qura) date");
    AddDateArgument(hijri, "DATE", *hijriDate, "the date");
    ctx.OnRun(hijri, [&ctx, hijriDate] {
        Date d{};
        ParseIsoDate(*hijriDate, d);
        // The names are all the conversion needs: no town, so no data.cfg.
        ProgramState& state = ctx.State();
        state.FillNameTables();
        state.Verbose = 0;
        const std::optional<HijriConversion> c = state.Hidjraconversion(d.year, d.month, d.day);
        if (!c) {
            return ctx.Failure("no Hijri date could be computed for " + *hijriDate);
        }
        ctx.out << c->miladiLine << '\n' << c->hijriLine << '\n';
        return static_cast<int>(kDone);
    });
}

} // namespace duskwheel::cli
