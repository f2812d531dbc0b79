// town add / set / delete, select, conventions: the town editor and the
// convention list for scripts and machines without a display. Each reads
// data.cfg as it is on disk (the --town and --verbose options are for one
// run and must never end up in the file), checks the whole change, and
// writes the file back only when the change is valid: a refused change
// leaves data.cfg byte for byte as it was. A change holds data.cfg's lock
// from the reading to the writing, so that changes made at once by several
// programs all arrive.

#include "commands.h"

#include "astro/formatters.h"
#include "context.h"

#include "astro/time_zones.h"
#include "astro/zone_table.h"
#include "config/atomic_file.h"
#include "config/config_file.h"
#include "config/record_checks.h"
#include "config/town_input.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace duskwheel::cli {

namespace {

// What the user typed for each field of a town; empty where nothing was given.
struct TownArguments {
    // Each stays nullopt when the argument was not given; for `town add` all seven are required,
    // so each is set before its run callback.
    std::optional<std::string> country, name, latitude, longitude, timeZone, dst, convention;
};

// The seven fields of a town: the argument of `town add`, the option of
// `town set` with the form its value takes in the synopsis, where the text
// goes, and what it is.
struct TownField {
    const char* label;
    const char* flag;
    const char* form;
    // A pointer to member, so one loop serves both add's positional arguments and set's options,
    // each writing into a shared TownArguments.
    std::optional<std::string> TownArguments::*member;
    const char* description;
};

// The order of this table is also the positional order of `town add`'s arguments.
constexpr std::array<TownField, 7> kTownFields = {{
    {"COUNTRY", "--country", "C", &TownArguments::country,
     "country name (\"Saint Jean\" is stored Saint_Jean)"},
    {"NAME", "--name", "N", &TownArguments::name, "town name"},
    {"LATITUDE", "--latitude", "X", &TownArguments::latitude, "degrees, -90..90, negative south"},
    {"LONGITUDE", "--longitude", "X", &TownArguments::longitude,
     "degrees, -180..180, negative west"},
    {"TIMEZONE", "--timezone", "Z", &TownArguments::timeZone, "whole hours from UTC, -12..13"},
    {"DST", "--dst", "D", &TownArguments::dst, "0 none, 1 sunday, 2 friday (or the word)"},
    {"CONVENTION", "--convention", "C", &TownArguments::convention, "0..8, see 'conventions'"},
}};

// "COUNTRY NAME ... CONVENTION".
std::string AddSynopsis() {
    std::string words;
    for (const TownField& field : kTownFields) {
        // Gives "COUNTRY NAME LATITUDE LONGITUDE TIMEZONE DST CONVENTION".
        words += (words.empty() ? "" : " ") + std::string(field.label);
    }
    return words;
}

// "N [--country C] ... [--convention C]".
std::string SetSynopsis() {
    std::string words = "N";
    for (const TownField& field : kTownFields) {
        words += std::string(" [") + field.flag + " " + field.form + "]";
    }
    return words;
}

// The given fields laid over `town`; every problem as one line, in the
// record's order, and nothing stored when there is one.
std::vector<std::string> ApplyArguments(const TownArguments& args, TownData& town) {
    // A field whose text cannot be read keeps its old value in `town`, and CheckTown then checks
    // that old value. `town` is changed even when problems are found, so callers throw it away
    // whenever the result is not empty.
    std::vector<TypedProblem> unread; // fields whose text gave no value
    auto word = [&unread](const std::optional<std::string>& typed, RecordField field,
                          std::string& target) {
        if (!typed) {
            return;
        }
        // Text that cannot be put into the core's Latin-1 is refused, not stored.
        const std::optional<std::string> latin1 = ArgumentToLatin1(*typed);
        if (!latin1) {
            unread.push_back({field, -1, NotLatin1Text(field, *typed)});
            return;
        }
        target = TownWordFromInput(*latin1);
    };
    auto real = [&unread](const std::optional<std::string>& typed, RecordField field,
                          double& target) {
        if (!typed) {
            return;
        }
        // An unreadable number leaves the target as it was and adds one problem line naming the
        // field.
        if (const std::optional<double> value = ReadPointNumber(*typed)) {
            target = *value;
        } else {
            unread.push_back({field, -1, NotANumberText(field, *typed)});
        }
    };
    auto whole = [&unread](const std::optional<std::string>& typed, RecordField field,
                           std::int32_t& target) {
        if (!typed) {
            return;
        }
        if (const std::optional<int> value = ReadWholeNumber(*typed)) {
            target = *value;
        } else {
            unread.push_back({field, -1, NotANumberText(field, *typed, true)});
        }
    };

    word(args.country, RecordField::Country, town.Country);
    word(args.name, RecordField::TownName, town.Name);
    real(args.latitude, RecordField::Latitude, town.latitude);
    real(args.longitude, RecordField::Longitude, town.longitude);
    whole(args.timeZone, RecordField::TimeZone, town.TimeZone);
    // DST has its own reader because it takes a rule word as well as a number.
    if (args.dst) {
        if (const std::optional<int> dst = ReadDstRule(*args.dst)) {
            town.DST = *dst;
        } else {
            unread.push_back({RecordField::DST, -1, NotADstRuleText(*args.dst)});
        }
    }
    whole(args.convention, RecordField::Convention, town.Convention);

    std::vector<TypedProblem> checked;
    // CheckTown sees the merged record, so range faults (a latitude of 95, say) are reported
    // together with any unreadable texts.
    for (const FieldProblem& p : CheckTown(town)) {
        checked.push_back({p.field, p.prayer, p.Text()});
    }
    std::vector<std::string> problems;
    // Merges both lists into the record's field order, so the output order does not depend on
    // which check found a problem.
    for (const TypedProblem& p : InRecordOrder(unread, checked)) {
        problems.push_back(p.text);
    }
    return problems;
}

// The year the whole-hour fields of a zoned town are matched over.
int ThisYear() {
    // The date is taken in UTC, so near New Year the year can differ from the local one.
    const std::chrono::year_month_day today{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    return static_cast<int>(today.year());
}

// Why a zone name cannot be used, or empty.
std::string ZoneProblem(const std::string& zone) {
    // The name's form is checked before the database is asked.
    if (!IsZoneNameText(zone) || !IsKnownZone(zone)) {
        return "unknown time zone \"" + zone +
               "\": the system's time zone database has no such name (see 'duskwheel-cli "
               "zones [COUNTRY_CODE]')";
    }
    return {};
}

// Gives the town its zone, and the whole-hour fields closest to it so that a
// reader of data.cfg without zones still gets a sensible town; tells the user
// when those differ from the ones typed.
void FollowZone(Context& ctx, TownData& town, const std::string& zone) {
    town.Zone = zone;
    // When no approximation exists, the town keeps the zone and the whole-hour fields that were
    // typed.
    const std::optional<WholeHourZone> fields = WholeHourApproximation(zone, ThisYear());
    if (!fields) {
        return;
    }
    // If the fields were typed as 1 and 0 and the zone gives 2 and 1, the note reads "are now 2
    // and 1 (were 1 and 0)".
    if (fields->timeZone != town.TimeZone || fields->dst != town.DST) {
        ctx.err << "duskwheel-cli: " << TownLabel(town) << " follows " << zone
                << "; its whole-hour fields, for readers of data.cfg without zones, are now "
                << fields->timeZone << " and " << fields->dst << " (were " << town.TimeZone
                << " and " << town.DST << ")\n";
    }
    // Overwritten only after the note, so the note can still show the old values.
    town.TimeZone = fields->timeZone;
    town.DST = fields->dst;
}

// Every problem is printed before the one status is returned; the caller then writes nothing.
int Refuse(Context& ctx, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        ctx.Failure(problem);
    }
    return kCouldNot;
}

// "asr=Shafi fajr=18 isha=17 ...": the parameters under the names data.cfg's
// comment lines give them, numbers with a point as in the file.
std::string ConventionParameters(const DuskwheelConfigStruct& c) {
    // Offsets are joined with commas and no spaces.
    std::string offsets;
    for (double offset : c.time2add4salat) {
        offsets += (offsets.empty() ? "" : ",") + FormatRealPoint(offset);
    }
    return std::string("asr=") + (c.AsrShafi ? "Shafi" : "Hanafi") +
           " fajr=" + FormatRealPoint(c.FajrTwilightAngle) +
           " isha=" + FormatRealPoint(c.IshaTwilightAngle) +
           " sunrise_set=" + FormatRealPoint(c.Sunrise_setAngle) +
           " isha_is_maghrib=" + (c.Isha_is_Maghrib ? "1" : "0") +
           " isha_is_maghrib_plus=" + std::to_string(c.Isha_is_Maghrib_plus) +
           " zuhr_fixe=" + (c.ZuhrFixe ? "1" : "0") +
           " zuhr_fixe_hour=" + FormatRealPoint(c.ZuhrFixeHour) + " offsets=" + offsets;
}

} // namespace

void AddTownCommands(CLI::App& app, Context& ctx) {
    // --- town add / set / delete
    CLI::App* town = ctx.AddCommand(app, "town", "add|set|delete ...",
                                    "add, change or delete a town of data.cfg");
    // Exactly one of add, set or delete must follow `town`; fallthrough hands options the
    // subcommand does not know to its parent.
    town->require_subcommand(1);
    town->fallthrough();
    ctx.OnRun(town, [&ctx, town] { return ctx.RunCommand(*town); });

    // Held in shared pointers because the parse callbacks and the run lambda outlive this function
    // and must share one object.
    auto added = std::make_shared<TownArguments>();
    CLI::App* add =
        ctx.AddCommand(*town, "add", AddSynopsis(),
                       "append a town to data.cfg and print its index; numbers with a point");
    add->fallthrough();
    for (const TownField& field : kTownFields) {
        // Stays valid because the run lambda also captures `added`, which keeps the object alive.
        std::optional<std::string>* target = &((*added).*field.member);
        add->add_option_function<std::string>(
               field.label, [target](const std::string& text) { *target = text; },
               field.description)
            ->required()
            ->type_name("");
    }
    auto addZone = std::make_shared<std::optional<std::string>>();
    add->add_option_function<std::string>(
           "--zone", [addZone](const std::string& text) { *addZone = text; },
           "the town's clock follows this tz-database zone (Asia/Kolkata), see 'zones'")
        ->type_name("NAME");
    // The zone is checked before loading, so an unknown name is refused without touching data.cfg.
    ctx.OnRun(add, [&ctx, added, addZone] {
        if (*addZone) {
            if (const std::string problem = ZoneProblem(**addZone); !problem.empty()) {
                return ctx.Failure(problem);
            }
        }
        if (const int status = ctx.LoadStoredStateToChange()) {
            return status;
        }
        // Starts from TownData's defaults, which the seven required fields then overwrite.
        TownData record;
        const std::vector<std::string> problems = ApplyArguments(*added, record);
        if (!problems.empty()) {
            return Refuse(ctx, problems);
        }
        if (*addZone) {
            FollowZone(ctx, record, **addZone);
        }
        // Taken before appending, because afterwards the list is never empty.
        const bool first = ctx.State().TownList.empty();
        const int index = ctx.State().AppendTown(record);
        // On a failed write its status is returned and no index is printed.
        if (const int status = ctx.WriteState()) {
            return status;
        }
        if (first) {
            ctx.err << "duskwheel-cli: " << ctx.State().DataCfgPath()
                    << " held no towns: " << TownLabel(record)
                    << " is its first town and the selected one\n";
        }
        // The index alone goes to the standard output so scripts can capture it; notes go to the
        // error stream.
        ctx.out << index << '\n';
        return static_cast<int>(kDone);
    });

    auto changes = std::make_shared<TownArguments>();
    auto setIndex = std::make_shared<int>(0);
    CLI::App* set = ctx.AddCommand(*town, "set", SetSynopsis(),
                                   "change the given fields of town N (see 'towns')");
    set->fallthrough();
    // TownIndexCheck runs at parse time; the upper bound can only be checked once data.cfg is
    // loaded.
    set->add_option("N", *setIndex, "the town's index")
        ->required()
        ->type_name("INDEX")
        ->transform(TownIndexCheck());
    for (const TownField& field : kTownFields) {
        std::optional<std::string>* target = &((*changes).*field.member);
        set->add_option_function<std::string>(
               field.flag, [target](const std::string& text) { *target = text; }, field.description)
            ->type_name(field.form);
    }
    auto setZone = std::make_shared<std::optional<std::string>>();
    auto noZone = std::make_shared<bool>(false);
    CLI::Option* zoneOption =
        set->add_option_function<std::string>(
               "--zone", [setZone](const std::string& text) { *setZone = text; },
               "the town's clock follows this tz-database zone, see 'zones'")
            ->type_name("NAME");
    // CLI11 refuses --zone and --no-zone together while parsing.
    set->add_flag("--no-zone", *noZone, "the town's clock is its whole-hour fields again")
        ->excludes(zoneOption);
    ctx.OnRun(set, [&ctx, changes, setIndex, setZone, noZone] {
        const TownArguments& a = *changes;
        // --zone or --no-zone alone is enough to count as a change.
        if (!*setZone && !*noZone &&
            std::none_of(kTownFields.begin(), kTownFields.end(),
                         [&a](const TownField& field) { return (a.*field.member).has_value(); })) {
            return ctx.Usage("town set: give at least one field to change");
        }
        if (*setZone) {
            if (const std::string problem = ZoneProblem(**setZone); !problem.empty()) {
                return ctx.Failure(problem);
            }
        }
        if (const int status = ctx.LoadStoredStateToChange()) {
            return status;
        }
        ProgramState& state = ctx.State();
        const int count = static_cast<int>(state.TownList.size());
        // Checked against the list just read, so a town deleted since by another program is caught
        // here.
        if (*setIndex >= count) {
            return ctx.Failure(TownEditText(TownEdit::NoSuchTown, *setIndex, count));
        }
        // The copy is edited and stored only through ChangeTown after every check, so a refused
        // change leaves the state as read.
        TownData changed = state.TownList[static_cast<std::size_t>(*setIndex)];
        const std::vector<std::string> problems = ApplyArguments(a, changed);
        if (!problems.empty()) {
            return Refuse(ctx, problems);
        }
        if (*noZone) {
            // Clearing the zone keeps the whole-hour fields as they are stored.
            changed.Zone.clear();
        } else if (*setZone) {
            FollowZone(ctx, changed, **setZone);
        }
        state.ChangeTown(*setIndex, changed);
        return ctx.WriteState();
    });

    auto deleteIndex = std::make_shared<int>(0);
    CLI::App* remove =
        ctx.AddCommand(*town, "delete", "N",
                       "delete town N; the towns after it move up. Deleting the selected\n"
                       "town selects the town that takes its place");
    remove->fallthrough();
    remove->add_option("N", *deleteIndex, "the town's index")
        ->required()
        ->type_name("INDEX")
        ->transform(TownIndexCheck());
    ctx.OnRun(remove, [&ctx, deleteIndex] {
        if (const int status = ctx.LoadStoredStateToChange()) {
            return status;
        }
        ProgramState& state = ctx.State();
        const int count = static_cast<int>(state.TownList.size());
        // Worked out before DeleteTown, which moves the selection; the count is also taken before
        // so the message names the old size.
        const bool wasSelected = *deleteIndex == state.TownSelected;
        const TownEdit edit = state.DeleteTown(*deleteIndex);
        if (edit != TownEdit::Done) {
            return ctx.Failure(TownEditText(edit, *deleteIndex, count));
        }
        if (const int status = ctx.WriteState()) {
            return status;
        }
        // Reported after the write succeeds, naming the town that took the deleted one's place.
        if (wasSelected) {
            ctx.err << "duskwheel-cli: the selected town is now " << state.TownSelected << " ("
                    << TownLabel(*state.SelectedTown()) << ")\n";
        }
        return static_cast<int>(kDone);
    });

    // --- select
    auto selectIndex = std::make_shared<int>(0);
    CLI::App* select = ctx.AddCommand(app, "select", "N",
                                      "make town N the selected town of data.cfg (see 'towns')");
    select->add_option("N", *selectIndex, "the town's index")
        ->required()
        ->type_name("INDEX")
        ->transform(TownIndexCheck());
    ctx.OnRun(select, [&ctx, selectIndex] {
        if (const int status = ctx.LoadStoredStateToChange()) {
            return status;
        }
        ProgramState& state = ctx.State();
        // False means the index is past the end of the list read from disk.
        if (!state.ApplyTown(*selectIndex)) {
            const int count = static_cast<int>(state.TownList.size());
            return ctx.Failure(TownEditText(TownEdit::NoSuchTown, *selectIndex, count));
        }
        return ctx.WriteState();
    });

    // --- zones
    auto country = std::make_shared<std::string>();
    CLI::App* zones = ctx.AddCommand(
        app, "zones", "[COUNTRY_CODE]",
        "the system's time zones (of a country: ISO code such as IN), each with a tab\n"
        "and its offset from UTC now");
    zones->add_option("COUNTRY_CODE", *country, "two letters, any case")->type_name("CODE");
    ctx.OnRun(zones, [&ctx, country] {
        std::vector<std::string> names;
        // With no code every zone the system knows is listed.
        if (country->empty()) {
            names = ZoneNames();
        } else {
            std::string table;
            // The first path that reads wins; whatever a failed read left is cleared, so if no
            // path reads, ZonesOfCountry gets empty text.
            for (const std::string_view path : kZoneTablePaths) {
                if (ReadWholeFile(std::string(path), table)) {
                    break;
                }
                table.clear();
            }
            // Zones listed in the table but unknown to the database are left out.
            for (std::string& name : ZonesOfCountry(table, *country)) {
                if (IsKnownZone(name)) {
                    names.push_back(std::move(name));
                }
            }
            if (names.empty()) {
                return ctx.Failure("no time zones for the country code \"" + *country +
                                   "\" in the system's time zone database");
            }
        }
        // Reached with names empty only when no code was given, since an empty country list has
        // already returned.
        if (names.empty()) {
            return ctx.Failure("no time zone database on this system (Debian package tzdata)");
        }
        // One instant is used for every zone, so all the offsets refer to the same moment.
        const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        for (const std::string& name : names) {
            // A zone whose offset cannot be found shows "?" rather than ending the list.
            const std::optional<int> offset = UtcOffsetMinutesAt(name, now);
            ctx.out << name << '\t' << (offset ? FormatUtcOffset(*offset) : "?") << '\n';
        }
        return static_cast<int>(kDone);
    });

    // --- conventions
    CLI::App* conventions =
        ctx.AddCommand(app, "conventions", "",
                       "the nine conventions of data.cfg: index, a tab, the name, a tab,\n"
                       "the parameters as name=value");
    ctx.OnRun(conventions, [&ctx] {
        // Loads without the change lock and never writes, unlike the editing commands.
        if (const int status = ctx.LoadStoredState()) {
            return status;
        }
        const ProgramState& state = ctx.State();
        // The printed index is the position in Conventions, the number that --convention takes.
        for (std::size_t i = 0; i < state.Conventions.size(); ++i) {
            const DuskwheelConfigStruct& c = state.Conventions[i];
            ctx.out << i << '\t' << c.Name << '\t' << ConventionParameters(c) << '\n';
        }
        return static_cast<int>(kDone);
    });
}

} // namespace duskwheel::cli
