// lookup: a town's coordinates from the web lookup service, as the town
// window's lookup panel asks them; about and check-version: the Help menu's
// About box and update check.

#include "commands.h"

#include "astro/formatters.h"
#include "context.h"
#include "location/html_text.h"

#include "lookup_client.h"

#include "calendar/html_calendar.h"
#include "config/ini_settings.h"
#include "config/town_input.h"
#include "location/coordinate_search.h"
#include "state/about.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <ostream>

namespace duskwheel::cli {

namespace {

// A message of the core without its closing line break.
std::string Line(std::string text) {
    // Strips every trailing line break, not just one, so the message never ends with an empty
    // line.
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

struct LookupArgs {
    std::string country, town, service, format;
    int timeZone = 0, dst = 0, convention = 0;
    // In seconds, as the option takes them; RunLookup turns them back into milliseconds.
    int timeoutSeconds = kLookupTimeoutMs / 1000;
};

// The settings of Duskwheel.ini; `unreadable` gets why one that exists
// could not be read (a folder, a file too large, no permission): every
// setting then has its default.
IniSettings ReadIni(Context& ctx, std::string& unreadable) {
    // When the load fails, every setting comes from an empty IniFile, that is its defaults, and
    // unreadable keeps Load's reason; on success unreadable is emptied.
    IniFile file(ctx.IniPath());
    if (!file.Load(&unreadable)) {
        return SettingsFromIni(IniFile());
    }
    unreadable.clear();
    return SettingsFromIni(file);
}

std::string FormatCheck(const std::string& text) {
    // Passes exactly the texts ParseLookupFormat reads, so the value() taken on --format in
    // RunLookup always has one.
    return ParseLookupFormat(text) ? "" : "the format is 'osm' or 'line', not '" + text + "'";
}

int RunLookup(Context& ctx, const LookupArgs& args) {
    // The names as town add stores them (Latin-1); a character beyond it
    // could only reach the service as a '?'.
    const std::optional<std::string> country = ArgumentToLatin1(args.country);
    const std::optional<std::string> town = ArgumentToLatin1(args.town);
    // Both names are checked before returning, so a user who typed two bad names sees both
    // messages at once; the status is kCouldNot whichever one failed.
    if (!country || !town) {
        if (!country) {
            ctx.Failure(NotLatin1Text(RecordField::Country, args.country));
        }
        if (!town) {
            ctx.Failure(NotLatin1Text(RecordField::TownName, args.town));
        }
        return kCouldNot;
    }
    std::string unreadable;
    const IniSettings ini = ReadIni(ctx, unreadable);
    // The user chose a service there: asking another one unsaid would send
    // their towns where they did not mean them to go.
    if (!unreadable.empty() && args.service.empty()) {
        ctx.err << "duskwheel-cli: cannot read " << ctx.IniPath() << " (" << unreadable
                << "); asking the default lookup service " << ini.lookupService << '\n';
    }
    // A service or format given on the command line wins over Duskwheel.ini's; an unreadable file
    // leaves its defaults.
    const std::string service = args.service.empty() ? ini.lookupService : args.service;
    const LookupFormat format =
        args.format.empty() ? ini.lookupFormat : ParseLookupFormat(args.format).value();
    // The fields themselves, each encoded once: a name holding "&" or "=" stays
    // one value.
    const LookupQuery query = LookupQuery::FromFields(
        MakeLookupRequest(*country, *town, args.timeZone, args.dst, args.convention));

    // The request delivers through Qt's event loop, which starts here, after every check that can
    // end the command without using the network.
    ctx.StartEventLoop();
    io::LookupTiming timing;
    // WholeNumberCheck keeps this from 1 to 300 s, so at most 300000 ms.
    timing.timeoutMs = args.timeoutSeconds * 1000;
    const io::LookupResult result = io::LookupAndWait(service, format, query, timing);
    // Without an answer there is no page to report, so this check comes before the verbose report.
    if (!result.answered) {
        return ctx.Failure(Line(result.failure));
    }
    if (ctx.verbose) {
        ReportLookupPage(result.page, ctx.Sink());
    }
    // A page that came but could not be read as an answer fails here, after the verbose report has
    // shown what the page held.
    if (result.parsed.error != LookupAnswerError::None) {
        return ctx.Failure(Line(LookupAnswerErrorText(result.parsed.error)));
    }
    const LookupAnswer& answer = result.parsed.answer;
    const std::string explained = ExplainLookupAnswer(answer);
    // The explanation is printed with exactly one closing line break, whether or not it had one,
    // and before the status check, so a town that was not found still gets its explanation.
    ctx.out << explained << (explained.ends_with('\n') ? "" : "\n");
    if (answer.status != kLookupFound) {
        return ctx.Failure("no coordinates found (status " + std::to_string(answer.status) + ")");
    }
    // The same 'fix LATITUDE LONGITUDE' line the gps command prints.
    ctx.out << "fix " << FormatRealPoint(answer.latitude) << ' '
            << FormatRealPoint(answer.longitude) << '\n';
    return kDone;
}

int RunCheckVersion(Context& ctx) {
    std::string unreadable;
    const IniSettings ini = ReadIni(ctx, unreadable);
    // Unlike lookup, an unreadable file is a failure here rather than a fallback, because the
    // service to ask comes only from the file.
    if (!unreadable.empty()) {
        return ctx.Failure("cannot read " + ctx.IniPath() + " (" + unreadable +
                           "): its Version Service is unknown");
    }
    // A missing service is not an error: the text says so and the command ends with kDone.
    if (ini.versionService.empty()) {
        ctx.out << NoUpdateServiceText(ctx.IniPath());
        return kDone;
    }
    const QUrl url = io::WebAddress(VersionCheckAddress(ini.versionService));
    // An empty URL means the service text could not be made into an address.
    if (url.isEmpty()) {
        return ctx.Failure(BadUpdateServiceText(ini.versionService));
    }
    ctx.StartEventLoop();
    const io::FetchedPage page = io::FetchPageAndWait(url, kLookupTimeoutMs);
    if (page.outcome != io::FetchedPage::Outcome::Page) {
        // The page is read only for the failure text ReadLookupPage gives for a fetch that ended
        // without a page.
        io::LookupResult failed = io::ReadLookupPage(page, LookupFormat::Line);
        return ctx.Failure(Line(failed.failure));
    }
    // The page's text goes through Latin-1 for HtmlPageText; an HTML page is reduced to its text,
    // and a plain one is printed as it came.
    const QByteArray text = page.Text().toLatin1();
    const std::string latin1(text.constData(), static_cast<std::size_t>(text.size()));
    ctx.out << Line(page.IsHtml() ? HtmlPageText(latin1) : latin1) << '\n';
    return kDone;
}

} // namespace

void AddLookupCommands(CLI::App& app, Context& ctx) {
    auto args = std::make_shared<LookupArgs>();
    CLI::App* lookup = ctx.AddCommand(
        app, "lookup", "COUNTRY TOWN [--service URL] [--format osm|line] [--timeout S]",
        "ask the web lookup service for the coordinates of a town;\n"
        "print the explained answer and 'fix LATITUDE LONGITUDE'");
    lookup->add_option("COUNTRY", args->country, "the country")->required()->type_name("NAME");
    lookup->add_option("TOWN", args->town, "the town")->required()->type_name("NAME");
    lookup
        ->add_option("--service", args->service,
                     "base address of the service (default: Lookup Service of\n"
                     "Duskwheel.ini, else OpenStreetMap's Nominatim)")
        ->type_name("URL");
    lookup
        ->add_option("--format", args->format,
                     "osm: a Nominatim search; line: maj.php and its one-line\n"
                     "answer (default: Lookup Format of Duskwheel.ini, else osm)")
        ->type_name("osm|line")
        ->check(Check(FormatCheck));
    lookup->add_option("--timezone", args->timeZone, "time zone sent with the request (0)")
        ->type_name("H")
        ->transform(WholeNumberCheck(-12, 13));
    lookup->add_option("--dst", args->dst, "DST rule sent: 0 none, 1 Sunday, 2 Friday (0)")
        ->type_name("N")
        ->transform(WholeNumberCheck(0, 2));
    lookup->add_option("--convention", args->convention, "convention index sent (0)")
        ->type_name("N")
        ->transform(WholeNumberCheck(0, 8));
    lookup->add_option("--timeout", args->timeoutSeconds, "seconds to wait for the answer (15)")
        ->type_name("S")
        ->transform(WholeNumberCheck(1, 300));
    ctx.OnRun(lookup, [&ctx, args] { return RunLookup(ctx, *args); });

    CLI::App* about = ctx.AddCommand(app, "about", "", "the About box's text");
    // about reads neither data.cfg nor Duskwheel.ini.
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
