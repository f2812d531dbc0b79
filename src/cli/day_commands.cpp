// today, day, days: the six prayer times of one date or of a run of dates.

#include "astro/civil_calendar.h"
#include "astro/night_times.h"
#include "commands.h"
#include "context.h"
#include "dates.h"
#include "text/date_text.h"

#include "state/display_text.h"
#include "state/names.h"

#include <CLI/CLI.hpp>

#include <array>
#include <ctime>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace duskwheel::cli {

namespace {

// The date on this machine's clock in its local time zone; localtime_r fills the struct given
// rather than a static one.
Date Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The six times of `d` for the town read, as the main window shows them.
std::array<std::string, kPrayerCount> TimesOf(ProgramState& state, const Date& d) {
    // Each call sets the shared state to d and computes anew, so a caller that loops over dates
    // reads one day at a time from it.
    state.SetDate(d.year, d.month, d.day);
    state.ComputePrayerTimes();
    return ShownTimes(state);
}

// One line per prayer: the name, a blank, hh:mm.
void PrintDay(Context& ctx, const Date& d) {
    const std::array<std::string, kPrayerCount> times = TimesOf(ctx.State(), d);
    for (std::size_t p = 0; p < times.size(); ++p) {
        ctx.out << names::kPrayers[p] << ' ' << times[p] << '\n';
    }
}

// The date and the six times on one line.
void PrintDays(Context& ctx, const Date& from, const Date& to) {
    // Dates are compared by serial, so a run whose first and last dates are equal prints one line;
    // each day is computed afresh on the shared state.
    for (Date d = from; DateSerial(d) <= DateSerial(to); d = NextDay(d)) {
        ctx.out << IsoDateText(d);
        for (const std::string& time : TimesOf(ctx.State(), d)) {
            ctx.out << ' ' << time;
        }
        ctx.out << '\n';
    }
}

// Midnight and the last third of the night that starts on `d`, with the date
// when they come after midnight.
int PrintNight(Context& ctx, const Date& d) {
    ProgramState& state = ctx.State();
    state.SetDate(d.year, d.month, d.day);
    state.ComputePrayerTimes();
    // The night's times come from the same state, computed for d just before.
    const std::optional<NightTimes> night = state.ComputeNight();
    if (!night) {
        return ctx.Failure("the night of " + IsoDateText(d) +
                           " has no end here: the Sun does not set, or the next Fajr is not "
                           "reached (--high-latitude chooses a rule)");
    }
    // The evening's date, against which NightTimeText marks a time that falls after midnight on
    // the next day.
    const CivilDate evening{d.year, d.month, d.day};
    ctx.out << kNightTimeNames[0] << ' ' << NightTimeText(night->midnight, evening) << '\n';
    ctx.out << kNightTimeNames[1] << ' ' << NightTimeText(night->lastThird, evening) << '\n';
    return kDone;
}

} // namespace

void AddDayCommands(CLI::App& app, Context& ctx) {
    CLI::App* today = ctx.AddCommand(app, "today", "", "the six prayer times of today");
    // ctx is captured by reference, so the Context must outlive the parser's run of this action.
    // The cast gives every return of the lambda the type int, since LoadState's status is an int
    // and kDone is an ExitStatus.
    ctx.OnRun(today, [&ctx] {
        if (const int status = ctx.LoadState()) {
            return status;
        }
        PrintDay(ctx, Today());
        return static_cast<int>(kDone);
    });

    // The string lives in a shared_ptr because the parser writes into *date while parsing, after
    // this function has returned, and the action reads it later; both hold the pointer and so keep
    // the string alive.
    auto date = std::make_shared<std::string>();
    CLI::App* day = ctx.AddCommand(app, "day", "YYYY-MM-DD", "the six prayer times of that date");
    AddDateArgument(day, "DATE", *date, "the date");
    ctx.OnRun(day, [&ctx, date] {
        Date d{};
        // The result is not read: AddDateArgument's check has already refused any text that is not
        // a date the model covers.
        ParseIsoDate(*date, d);
        if (const int status = ctx.LoadState()) {
            return status;
        }
        PrintDay(ctx, d);
        return static_cast<int>(kDone);
    });

    auto nightDate = std::make_shared<std::string>();
    CLI::App* night =
        ctx.AddCommand(app, "night", "YYYY-MM-DD",
                       "midnight and the start of the last third of the night after that date");
    AddDateArgument(night, "DATE", *nightDate, "the date whose evening starts the night");
    ctx.OnRun(night, [&ctx, nightDate] {
        Date d{};
        ParseIsoDate(*nightDate, d);
        if (const int status = ctx.LoadState()) {
            return status;
        }
        return PrintNight(ctx, d);
    });

    auto from = std::make_shared<std::string>();
    auto to = std::make_shared<std::string>();
    CLI::App* days = ctx.AddCommand(app, "days", "FROM TO",
                                    "one line per date from FROM to TO (YYYY-MM-DD, inclusive)");
    AddDateArgument(days, "FROM", *from, "the first date");
    AddDateArgument(days, "TO", *to, "the last date");
    ctx.OnRun(days, [&ctx, from, to] {
        Date first{}, last{};
        ParseIsoDate(*from, first);
        ParseIsoDate(*to, last);
        // Checked before LoadState, so a reversed range is a usage error even when data.cfg cannot
        // be read.
        if (DateSerial(first) > DateSerial(last)) {
            return ctx.Usage("the first date comes after the second");
        }
        if (const int status = ctx.LoadState()) {
            return status;
        }
        PrintDays(ctx, first, last);
        return static_cast<int>(kDone);
    });
}

} // namespace duskwheel::cli
