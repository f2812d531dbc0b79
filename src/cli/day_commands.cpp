// today, day, days: the six prayer times of one date or of a run of dates.

#include "context.h"
#include "dates.h"

#include <CLI/CLI.hpp>

#include <ctime>
#include <memory>
#include <ostream>

namespace duskwheel::cli {

namespace {

constexpr const char* kPrayerNames[kPrayerCount] = {"Fajr", "Chourouk", "Zuhr",
                                                    "Asr",  "Maghrib",  "Isha"};

Date Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string DateCheck(const std::string& text) {
    Date d{};
    return ParseDate(text, d);
}

// One line per prayer: the name, a blank, hh:mm.
void PrintDay(Context& ctx, const Date& d) {
    ProgramState& state = ctx.State();
    state.SetDate(d.year, d.month, d.day);
    state.ComputePrayerTimes();
    for (int p = 0; p < kPrayerCount; ++p) {
        ctx.out << kPrayerNames[p] << ' '
                << FormatHoursMinutes(state.FinalTimes[static_cast<std::size_t>(p)]) << '\n';
    }
}

// The date and the six times on one line.
void PrintDays(Context& ctx, const Date& from, const Date& to) {
    ProgramState& state = ctx.State();
    for (Date d = from; Serial(d) <= Serial(to); d = NextDay(d)) {
        state.SetDate(d.year, d.month, d.day);
        state.ComputePrayerTimes();
        ctx.out << DateText(d);
        for (double t : state.FinalTimes) {
            ctx.out << ' ' << FormatHoursMinutes(t);
        }
        ctx.out << '\n';
    }
}

} // namespace

void AddDayCommands(CLI::App& app, Context& ctx) {
    CLI::App* today = ctx.AddCommand(app, "today", "", "the six prayer times of today");
    ctx.OnRun(today, [&ctx] {
        if (const int status = ctx.LoadState()) {
            return status;
        }
        PrintDay(ctx, Today());
        return static_cast<int>(kDone);
    });

    auto date = std::make_shared<std::string>();
    CLI::App* day = ctx.AddCommand(app, "day", "YYYY-MM-DD", "the six prayer times of that date");
    day->add_option("DATE", *date, "the date")
        ->required()
        ->type_name("YYYY-MM-DD")
        ->check(Check(DateCheck));
    ctx.OnRun(day, [&ctx, date] {
        Date d{};
        ParseDate(*date, d);
        if (const int status = ctx.LoadState()) {
            return status;
        }
        PrintDay(ctx, d);
        return static_cast<int>(kDone);
    });

    auto from = std::make_shared<std::string>();
    auto to = std::make_shared<std::string>();
    CLI::App* days = ctx.AddCommand(app, "days", "FROM TO",
                                    "one line per date from FROM to TO (YYYY-MM-DD, inclusive)");
    days->add_option("FROM", *from, "the first date")
        ->required()
        ->type_name("YYYY-MM-DD")
        ->check(Check(DateCheck));
    days->add_option("TO", *to, "the last date")
        ->required()
        ->type_name("YYYY-MM-DD")
        ->check(Check(DateCheck));
    ctx.OnRun(days, [&ctx, from, to] {
        Date first{}, last{};
        ParseDate(*from, first);
        ParseDate(*to, last);
        if (Serial(first) > Serial(last)) {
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
