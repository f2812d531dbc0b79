// lookup: a town's coordinates from the web lookup service, as the town
// window's lookup panel asks them; about and check-version: the Help menu's
// About box and update check.

#include "lookup_command.h"

#include "context.h"

#include "lookup_client.h"

#include "astro/primitives.h"
#include "calendar/html_calendar.h"
#include "config/ini_settings.h"
#include "location/location_panels.h"
#include "state/about.h"

#include <CLI/CLI.hpp>

#include <QCoreApplication>

#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>

namespace duskwheel::cli {

namespace {

// The network needs Qt's event loop, which the command line starts only for
// the commands that use it.
class EventLoopHost {
  public:
    EventLoopHost() {
        if (QCoreApplication::instance() == nullptr) {
            app_.emplace(argc_, argv_);
        }
    }

  private:
    static inline int argc_ = 1;
    static inline char name_[] = "duskwheel-cli";
    static inline char* argv_[] = {name_, nullptr};
    std::optional<QCoreApplication> app_;
};

// A message of the core without its closing line break.
std::string Line(std::string text) {
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

struct LookupArgs {
    std::string country, town, service, format;
    int timeZone = 0, dst = 0, convention = 0;
    int timeoutSeconds = kLookupTimeoutMs / 1000;
};

// A whole number from `low` to `high`.
CLI::Validator RangeCheck(int low, int high) {
    return Check([low, high](const std::string& text) -> std::string {
        int value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) {
            return "needs a whole number from " + std::to_string(low) + " to " +
                   std::to_string(high) + ", not '" + text + "'";
        }
        return {};
    });
}

std::string FormatCheck(const std::string& text) {
    return ParseLookupFormat(text) ? "" : "the format is 'osm' or 'line', not '" + text + "'";
}

// The names as the program's texts hold them (Latin-1); a character beyond
// it could only reach the service as a '?'.
bool ToLatin1(const std::string& utf8, std::string& latin1) {
    latin1 = Utf8ToLatin1(utf8, '\0');
    return latin1.find('\0') == std::string::npos;
}

int RunLookup(Context& ctx, const LookupArgs& args) {
    std::string country, town;
    if (!ToLatin1(args.country, country) || !ToLatin1(args.town, town)) {
        return ctx.Usage("the country and the town must be written in Latin-1 characters");
    }
    const IniSettings ini = LoadIniSettings(ctx.IniPath());
    const std::string service = args.service.empty() ? ini.lookupService : args.service;
    const LookupFormat format =
        args.format.empty() ? ini.lookupFormat : ParseLookupFormat(args.format).value();
    const std::string request = LookupRequestText(
        MakeLookupRequest(country, town, args.timeZone, args.dst, args.convention));

    EventLoopHost loop;
    ui::LookupTiming timing;
    timing.timeoutMs = args.timeoutSeconds * 1000;
    const ui::LookupResult result = ui::LookupAndWait(service, format, request, timing);
    if (!result.answered) {
        return ctx.Failure(Line(result.failure));
    }
    if (ctx.verbose) {
        struct OutSink : ReportSink {
            std::ostream& out;
            explicit OutSink(std::ostream& o) : out(o) {}
            void AppendLine(const std::string& line) override { out << line << '\n'; }
        } sink(ctx.out);
        ReportLookupPage(result.page, sink);
    }
    if (result.parsed.error != LookupAnswerError::None) {
        return ctx.Failure(Line(LookupAnswerErrorText(result.parsed.error)));
    }
    const LookupAnswer& answer = result.parsed.answer;
    const std::string explained = ExplainLookupAnswer(answer);
    ctx.out << explained << (explained.ends_with('\n') ? "" : "\n");
    if (answer.status != kLookupFound) {
        return ctx.Failure("no coordinates found (status " + std::to_string(answer.status) + ")");
    }
    ctx.out << "fix " << FormatRealPoint(answer.latitude) << ' '
            << FormatRealPoint(answer.longitude) << '\n';
    return kDone;
}

int RunCheckVersion(Context& ctx) {
    const IniSettings ini = LoadIniSettings(ctx.IniPath());
    if (ini.versionService.empty()) {
        ctx.out << NoUpdateServiceText();
        return kDone;
    }
    const QUrl url = ui::WebAddress(VersionCheckAddress(ini.versionService));
    if (url.isEmpty()) {
        return ctx.Failure("the update service \"" + ini.versionService +
                           "\" of Duskwheel.ini is not a web address");
    }
    EventLoopHost loop;
    const ui::FetchedPage page = ui::FetchPageAndWait(url, kLookupTimeoutMs);
    if (page.outcome != ui::FetchedPage::Outcome::Page) {
        ui::LookupResult failed = ui::ReadLookupPage(page, LookupFormat::Line);
        return ctx.Failure(Line(failed.failure));
    }
    const QByteArray text = page.Text().toLatin1();
    const std::string latin1(text.constData(), static_cast<std::size_t>(text.size()));
    ctx.out << Line(page.IsHtml() ? HtmlPageText(latin1) : latin1) << '\n';
    return kDone;
}

} // namespace

void AddLookupCommands(CLI::App& app, Context& ctx) {
    auto args = std::make_shared<LookupArgs>();
    CLI::App* lookup =
        ctx.AddCommand(app, "lookup", "COUNTRY TOWN [--service URL] [--format osm|line]",
                       "ask the web lookup service for the coordinates of a town;\n"
                       "print the explained answer and 'fix LATITUDE LONGITUDE'");
    lookup->add_option("COUNTRY", args->country, "the country")->required();
    lookup->add_option("TOWN", args->town, "the town")->required();
    lookup
        ->add_option("--service", args->service,
                     "base address of the service (default: Lookup Service of\n"
                     "Duskwheel.ini in DIR, else OpenStreetMap's Nominatim)")
        ->type_name("URL");
    lookup
        ->add_option("--format", args->format,
                     "osm: a Nominatim search; line: maj.php and its one-line\n"
                     "answer (default: Lookup Format of Duskwheel.ini, else osm)")
        ->type_name("osm|line")
        ->check(Check(FormatCheck));
    lookup->add_option("--timezone", args->timeZone, "time zone sent with the request (0)")
        ->type_name("H")
        ->check(RangeCheck(-12, 13));
    lookup->add_option("--dst", args->dst, "DST rule sent: 0 none, 1 Sunday, 2 Friday (0)")
        ->type_name("N")
        ->check(RangeCheck(0, 2));
    lookup->add_option("--convention", args->convention, "convention index sent (0)")
        ->type_name("N")
        ->check(RangeCheck(0, 8));
    lookup->add_option("--timeout", args->timeoutSeconds, "seconds to wait for the answer (15)")
        ->type_name("S")
        ->check(RangeCheck(1, 300));
    ctx.OnRun(lookup, [&ctx, args] { return RunLookup(ctx, *args); });

    CLI::App* about = ctx.AddCommand(app, "about", "", "the About box's text");
    ctx.OnRun(about, [&ctx] {
        ctx.out << AboutText() << '\n';
        return static_cast<int>(kDone);
    });

    CLI::App* check = ctx.AddCommand(app, "check-version", "",
                                     "the update service's page for this version (Version\n"
                                     "Service of Duskwheel.ini)");
    ctx.OnRun(check, [&ctx] { return RunCheckVersion(ctx); });
}

} // namespace duskwheel::cli
