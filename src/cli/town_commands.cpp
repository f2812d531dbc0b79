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

#include "config/record_checks.h"
#include "config/town_input.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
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
    std::optional<std::string> country, name, latitude, longitude, timeZone, dst, convention;
};

// The seven fields of a town: the argument of `town add`, the option of
// `town set` with the form its value takes in the synopsis, where the text
// goes, and what it is.
struct TownField {
    const char* label;
    const char* flag;
    const char* form;
    std::optional<std::string> TownArguments::*member;
    const char* description;
};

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
    std::vector<TypedProblem> unread; // fields whose text gave no value
    auto word = [&unread](const std::optional<std::string>& typed, RecordField field,
                          std::string& target) {
        if (!typed) {
            return;
        }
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
    if (args.dst) {
        if (const std::optional<int> dst = ReadDstRule(*args.dst)) {
            town.DST = *dst;
        } else {
            unread.push_back({RecordField::DST, -1, NotADstRuleText(*args.dst)});
        }
    }
    whole(args.convention, RecordField::Convention, town.Convention);

    std::vector<TypedProblem> checked;
    for (const FieldProblem& p : CheckTown(town)) {
        checked.push_back({p.field, p.prayer, p.Text()});
    }
    std::vector<std::string> problems;
    for (const TypedProblem& p : InRecordOrder(unread, checked)) {
        problems.push_back(p.text);
    }
    return problems;
}

int Refuse(Context& ctx, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        ctx.Failure(problem);
    }
    return kCouldNot;
}

// "asr=Shafi fajr=18 isha=17 ...": the parameters under the names data.cfg's
// comment lines give them, numbers with a point as in the file.
std::string ConventionParameters(const DuskwheelConfigStruct& c) {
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
    town->require_subcommand(1);
    town->fallthrough();
    ctx.OnRun(town, [&ctx, town] { return ctx.RunCommand(*town); });

    auto added = std::make_shared<TownArguments>();
    CLI::App* add =
        ctx.AddCommand(*town, "add", AddSynopsis(),
                       "append a town to data.cfg and print its index; numbers with a point");
    add->fallthrough();
    for (const TownField& field : kTownFields) {
        std::optional<std::string>* target = &((*added).*field.member);
        add->add_option_function<std::string>(
               field.label, [target](const std::string& text) { *target = text; },
               field.description)
            ->required()
            ->type_name("");
    }
    ctx.OnRun(add, [&ctx, added] {
        if (const int status = ctx.LoadStoredStateToChange()) {
            return status;
        }
        TownData record;
        const std::vector<std::string> problems = ApplyArguments(*added, record);
        if (!problems.empty()) {
            return Refuse(ctx, problems);
        }
        const bool first = ctx.State().TownList.empty();
        const int index = ctx.State().AppendTown(record);
        if (const int status = ctx.WriteState()) {
            return status;
        }
        if (first) {
            ctx.err << "duskwheel-cli: " << ctx.State().DataCfgPath()
                    << " held no towns: " << TownLabel(record)
                    << " is its first town and the selected one\n";
        }
        ctx.out << index << '\n';
        return static_cast<int>(kDone);
    });

    auto changes = std::make_shared<TownArguments>();
    auto setIndex = std::make_shared<int>(0);
    CLI::App* set = ctx.AddCommand(*town, "set", SetSynopsis(),
                                   "change the given fields of town N (see 'towns')");
    set->fallthrough();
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
    ctx.OnRun(set, [&ctx, changes, setIndex] {
        const TownArguments& a = *changes;
        if (std::none_of(kTownFields.begin(), kTownFields.end(),
                         [&a](const TownField& field) { return (a.*field.member).has_value(); })) {
            return ctx.Usage("town set: give at least one field to change");
        }
        if (const int status = ctx.LoadStoredStateToChange()) {
            return status;
        }
        ProgramState& state = ctx.State();
        const int count = static_cast<int>(state.TownList.size());
        if (*setIndex >= count) {
            return ctx.Failure(TownEditText(TownEdit::NoSuchTown, *setIndex, count));
        }
        TownData changed = state.TownList[static_cast<std::size_t>(*setIndex)];
        const std::vector<std::string> problems = ApplyArguments(a, changed);
        if (!problems.empty()) {
            return Refuse(ctx, problems);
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
        const bool wasSelected = *deleteIndex == state.TownSelected;
        const TownEdit edit = state.DeleteTown(*deleteIndex);
        if (edit != TownEdit::Done) {
            return ctx.Failure(TownEditText(edit, *deleteIndex, count));
        }
        if (const int status = ctx.WriteState()) {
            return status;
        }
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
        if (!state.ApplyTown(*selectIndex)) {
            const int count = static_cast<int>(state.TownList.size());
            return ctx.Failure(TownEditText(TownEdit::NoSuchTown, *selectIndex, count));
        }
        return ctx.WriteState();
    });

    // --- conventions
    CLI::App* conventions =
        ctx.AddCommand(app, "conventions", "",
                       "the nine conventions of data.cfg: index, a tab, the name, a tab,\n"
                       "the parameters as name=value");
    ctx.OnRun(conventions, [&ctx] {
        if (const int status = ctx.LoadStoredState()) {
            return status;
        }
        const ProgramState& state = ctx.State();
        for (std::size_t i = 0; i < state.Conventions.size(); ++i) {
            const DuskwheelConfigStruct& c = state.Conventions[i];
            ctx.out << i << '\t' << c.Name << '\t' << ConventionParameters(c) << '\n';
        }
        return static_cast<int>(kDone);
    });
}

} // namespace duskwheel::cli
