// ics: the prayer times of a run of days as an iCalendar file for calendar
// programs.

#include "astro/civil_calendar.h"
#include "commands.h"
#include "context.h"
#include "dates.h"
#include "text/date_text.h"

#include "calendar/prayer_export.h"
#include "text/ascii.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace duskwheel::cli {

namespace {

// Sunrise ends Fajr's time but is no prayer: it is exported on request only.
constexpr Prayer kDefaultPrayers[] = {Fajr, Zuhr, Asr, Maghrib, Isha};
// A reminder can come at most one day, 1440 minutes, before its prayer.
constexpr int kMaxAlarmMinutes = 24 * 60;

// Filled by the parser; alarm stays empty when --alarm is not given, and an empty output means a
// file in DIR.
struct IcsArguments {
    std::string from;
    std::string to;
    std::string prayers;
    std::optional<int> alarm;
    std::string output;
};

// "fajr,isha" (any case, in any order), or "all"; empty with a message
// when a word names no prayer.
std::vector<Prayer> ParsePrayers(const std::string& text, std::string& problem) {
    // Splits at each comma; the last word ends at the end of the text, because find returns npos
    // and min clamps it to the size. "fajr,isha" gives "fajr" (start moves to 5), then "isha"
    // (start 10 ends the loop). An empty word, from "" or "fajr,", names no prayer and is refused.
    // "all" adds all six in order, and a prayer named twice is added twice.
    std::vector<Prayer> chosen;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string word = AsciiLower(text.substr(start, comma - start));
        start = comma + 1;
        if (word == "all") {
            for (int p = 0; p < kPrayerCount; ++p) {
                chosen.push_back(static_cast<Prayer>(p));
            }
            continue;
        }
        bool known = false;
        for (int p = 0; p < kPrayerCount; ++p) {
            if (word == PrayerKeyword(static_cast<Prayer>(p))) {
                chosen.push_back(static_cast<Prayer>(p));
                known = true;
            }
        }
        if (!known) {
            problem = "'" + word +
                      "' is not a prayer: give fajr, chourouk, zuhr, asr, maghrib, isha "
                      "or all, separated by commas";
            return {};
        }
    }
    return chosen;
}

// Used only for its message, as a CLI11 check: an empty text lets the option through.
std::string PrayerListCheck(const std::string& text) {
    std::string problem;
    ParsePrayers(text, problem);
    return problem;
}

std::string OutputCheck(const std::string& text) {
    return text.empty() ? "needs a file name, not an empty text" : std::string();
}

std::string FullPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    // A path that cannot be made absolute is printed as given; otherwise . and .. are folded, so
    // "./out/../a.ics" run from /tmp prints /tmp/a.ics.
    return ec ? path : full.lexically_normal().string();
}

int RunIcs(Context& ctx, const IcsArguments& args) {
    CalendarExportRequest request;
    // The dates were checked by AddDateArgument, so the results are not read.
    ParseIsoDate(args.from, request.from);
    ParseIsoDate(args.to, request.to);
    if (DateSerial(request.from) > DateSerial(request.to)) {
        return ctx.Usage("the first date comes after the second");
    }
    // kMaxExportDays bounds the run, three years as the message says, and is checked before
    // anything is read or written.
    if (ExportDayCount(request.from, request.to) > kMaxExportDays) {
        return ctx.Usage("at most " + std::to_string(kMaxExportDays) +
                         " days (three years) can be exported at a time");
    }
    if (args.prayers.empty()) {
        request.prayers.assign(std::begin(kDefaultPrayers), std::end(kDefaultPrayers));
    } else {
        // The problem text is not read: the --prayers check has already refused any list that
        // would set it.
        std::string problem;
        request.prayers = ParsePrayers(args.prayers, problem);
    }
    request.alarmMinutes = args.alarm;
    request.stamp = static_cast<UnixSeconds>(std::time(nullptr));
    request.path = args.output;

    // data.cfg is read only after every argument has passed, so a usage error needs no readable
    // data folder.
    if (const int status = ctx.LoadState()) {
        return status;
    }
    const PageWriteResult written = WritePrayerCalendar(ctx.State(), request);
    if (!written.ok) {
        return ctx.Failure("the calendar file was not written");
    }
    // WritePrayerCalendar reports the path it used, which may be relative when --output was;
    // FullPath prints it whole.
    ctx.out << FullPath(written.path) << '\n';
    return kDone;
}

} // namespace

void AddIcsCommand(CLI::App& app, Context& ctx) {
    auto args = std::make_shared<IcsArguments>();
    CLI::App* ics =
        ctx.AddCommand(app, "ics", "FROM TO [--prayers LIST] [--alarm MINUTES] [--output FILE]",
                       "write the prayer times from FROM to TO (YYYY-MM-DD, inclusive,\n"
                       "three years at most) as an iCalendar file for calendar programs\n"
                       "and print its path (DIR/Duskwheel_Town_FROM_TO.ics): one event per\n"
                       "prayer, in UTC; a time the Sun never reaches gives no event");
    AddDateArgument(ics, "FROM", args->from, "the first date");
    AddDateArgument(ics, "TO", args->to, "the last date");
    ics->add_option("--prayers", args->prayers,
                    "the prayers, separated by commas: fajr, chourouk, zuhr,\n"
                    "asr, maghrib, isha, or all (default: the five prayers,\n"
                    "without chourouk)")
        ->type_name("LIST")
        ->check(Check(PrayerListCheck));
    ics->add_option("--alarm", args->alarm,
                    "a reminder that many minutes before each prayer (0 to\n1440)")
        ->type_name("MINUTES")
        ->transform(WholeNumberCheck(0, kMaxAlarmMinutes));
    ics->add_option("--output", args->output, "the file to write, instead of one in DIR")
        ->type_name("FILE")
        ->check(Check(OutputCheck));
    ctx.OnRun(ics, [&ctx, args] { return RunIcs(ctx, *args); });
}

} // namespace duskwheel::cli
