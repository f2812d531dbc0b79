// town add / set / delete, select, conventions: the town editor and the
// convention list for scripts and machines without a display. Each reads
// data.cfg as it is on disk (the --town and --verbose options are for one
// run and must never end up in the file), checks the whole change, and
// writes the file back only when the change is valid: a refused change
// leaves data.cfg byte for byte as it was.

#include "town_commands.h"

#include "context.h"

#include "config/record_checks.h"
#include "config/town_input.h"

#include <CLI/CLI.hpp>

#include <array>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace duskwheel::cli {

namespace {

// The reader's messages as "Title: text" lines, as for every other command.
class ErrorStreamHost : public Host {
  public:
    explicit ErrorStreamHost(std::ostream& err) : err_(err) {}
    void ShowError(const std::string& text, const std::string& title) override {
        err_ << title << ": " << text << '\n' << std::flush;
    }

  private:
    std::ostream& err_;
};

// data.cfg read as stored, with no report and no option applied. A file
// whose only fault is its selected town can still be changed (and `select`
// mends it); any other failure would write back less than the file holds.
class StoredConfig {
  public:
    explicit StoredConfig(Context& ctx) : ctx_(ctx), host_(ctx.err) {
        state_.FilesDir = ctx.FilesDir();
        state_.HostUi = &host_;
        state_.FillNameTables();
    }

    // kDone, or the status to exit with (the reason written).
    int Read() {
        const ReadStatus status = state_.ReadConfigFile();
        if (status != ReadStatus::Ok && status != ReadStatus::SelectionOutOfRange) {
            return ctx_.Failure("nothing changed: " + state_.DataCfgPath() +
                                " was not read completely");
        }
        return kDone;
    }

    int Write() {
        return state_.WriteConfigFile() ? static_cast<int>(kDone)
                                        : ctx_.Failure("data.cfg was not written");
    }

    ProgramState& State() { return state_; }

  private:
    Context& ctx_;
    ErrorStreamHost host_;
    ProgramState state_;
};

// What the user typed for each field of a town; empty where nothing was given.
struct TownArguments {
    std::optional<std::string> country, name, latitude, longitude, timeZone, dst, convention;
};

int DstFromText(const std::string& text, std::optional<int>& dst) {
    static const std::array<const char*, 3> kNames = {"none", "sunday", "friday"};
    std::string lower;
    for (char c : text) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (lower == kNames[i]) {
            dst = static_cast<int>(i);
            return 0;
        }
    }
    dst = ReadWholeNumber(text);
    return dst ? 0 : 1;
}

// The given fields laid over `town`; every problem as one line, in the
// record's order, and nothing stored when there is one.
std::vector<std::string> ApplyArguments(const TownArguments& args, TownData& town) {
    std::map<RecordField, std::string> unread; // fields whose text gave no value
    auto word = [&unread](const std::optional<std::string>& typed, RecordField field,
                          std::string& target) {
        if (!typed) {
            return;
        }
        const std::optional<std::string> latin1 = ArgumentToLatin1(*typed);
        if (!latin1) {
            unread[field] = NotLatin1Text(field, *typed);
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
            unread[field] = NotANumberText(field, *typed);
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
            unread[field] = NotANumberText(field, *typed, true);
        }
    };

    word(args.country, RecordField::Country, town.Country);
    word(args.name, RecordField::TownName, town.Name);
    real(args.latitude, RecordField::Latitude, town.latitude);
    real(args.longitude, RecordField::Longitude, town.longitude);
    whole(args.timeZone, RecordField::TimeZone, town.TimeZone);
    if (args.dst) {
        std::optional<int> dst;
        if (DstFromText(*args.dst, dst) == 0) {
            town.DST = *dst;
        } else {
            unread[RecordField::DST] = FieldName(RecordField::DST) + " \"" + *args.dst +
                                       "\" is not 0, 1, 2, none, sunday or friday";
        }
    }
    whole(args.convention, RecordField::Convention, town.Convention);

    // A field that gave no value is told as such, not checked as its old value.
    std::vector<std::string> problems;
    const FieldProblems checked = CheckTown(town);
    for (RecordField field : {RecordField::Country, RecordField::TownName, RecordField::Latitude,
                              RecordField::Longitude, RecordField::TimeZone, RecordField::DST,
                              RecordField::Convention}) {
        if (const auto at = unread.find(field); at != unread.end()) {
            problems.push_back(at->second);
            continue;
        }
        for (const FieldProblem& p : checked) {
            if (p.field == field) {
                problems.push_back(p.Text());
            }
        }
    }
    return problems;
}

int Refuse(Context& ctx, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        ctx.Failure(problem);
    }
    return kCouldNot;
}

// A town index as typed; a negative or non-numeric one is a usage error, one
// past the list a refused change.
std::string TownIndexCheck(const std::string& text) {
    const std::optional<int> value = ReadWholeNumber(text);
    if (!value || *value < 0 || text.find_first_of("+-") != std::string::npos) {
        return "needs a town index (0, 1, ...), not '" + text + "'";
    }
    return {};
}

std::string NumberText(double value) {
    std::array<char, 32> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 10);
    return std::string(buf.data(), res.ptr);
}

// "asr=Shafi fajr=18 isha=17 ...": the parameters under the names data.cfg's
// comment lines give them, numbers with a point as in the file.
std::string ConventionParameters(const DuskwheelConfigStruct& c) {
    std::string offsets;
    for (double offset : c.time2add4salat) {
        offsets += (offsets.empty() ? "" : ",") + NumberText(offset);
    }
    return std::string("asr=") + (c.AsrShafi ? "Shafi" : "Hanafi") +
           " fajr=" + NumberText(c.FajrTwilightAngle) + " isha=" + NumberText(c.IshaTwilightAngle) +
           " sunrise_set=" + NumberText(c.Sunrise_setAngle) +
           " isha_is_maghrib=" + (c.Isha_is_Maghrib ? "1" : "0") +
           " isha_is_maghrib_plus=" + std::to_string(c.Isha_is_Maghrib_plus) +
           " zuhr_fixe=" + (c.ZuhrFixe ? "1" : "0") +
           " zuhr_fixe_hour=" + NumberText(c.ZuhrFixeHour) + " offsets=" + offsets;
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
        ctx.AddCommand(*town, "add", "COUNTRY NAME LATITUDE LONGITUDE TIMEZONE DST CONVENTION",
                       "append a town to data.cfg and print its index; numbers with a point");
    add->fallthrough();
    for (const auto& [label, target, description] :
         std::array<std::tuple<const char*, std::optional<std::string>*, const char*>, 7>{
             {{"COUNTRY", &added->country, "country name (\"Saint Jean\" is stored Saint_Jean)"},
              {"NAME", &added->name, "town name"},
              {"LATITUDE", &added->latitude, "degrees, -90..90, negative south"},
              {"LONGITUDE", &added->longitude, "degrees, -180..180, negative west"},
              {"TIMEZONE", &added->timeZone, "whole hours from UTC, -12..13"},
              {"DST", &added->dst, "0 none, 1 sunday, 2 friday (or the word)"},
              {"CONVENTION", &added->convention, "0..8, see 'conventions'"}}}) {
        add->add_option_function<std::string>(
               label, [target](const std::string& text) { *target = text; }, description)
            ->required()
            ->type_name("");
    }
    ctx.OnRun(add, [&ctx, added] {
        StoredConfig config(ctx);
        if (const int status = config.Read()) {
            return status;
        }
        TownData record;
        const std::vector<std::string> problems = ApplyArguments(*added, record);
        if (!problems.empty()) {
            return Refuse(ctx, problems);
        }
        const int index = config.State().AppendTown(record);
        if (const int status = config.Write()) {
            return status;
        }
        ctx.out << index << '\n';
        return static_cast<int>(kDone);
    });

    auto changes = std::make_shared<TownArguments>();
    auto setIndex = std::make_shared<int>(0);
    CLI::App* set = ctx.AddCommand(*town, "set",
                                   "N [--country C] [--name N] [--latitude X] [--longitude X] "
                                   "[--timezone Z] [--dst D] [--convention C]",
                                   "change the given fields of town N (see 'towns'); the town\n"
                                   "in use changes only when it is selected again");
    set->fallthrough();
    set->add_option("N", *setIndex, "the town's index")->required()->check(Check(TownIndexCheck));
    for (const auto& [flag, target, type] :
         std::array<std::tuple<const char*, std::optional<std::string>*, const char*>, 7>{
             {{"--country", &changes->country, "C"},
              {"--name", &changes->name, "N"},
              {"--latitude", &changes->latitude, "X"},
              {"--longitude", &changes->longitude, "X"},
              {"--timezone", &changes->timeZone, "Z"},
              {"--dst", &changes->dst, "D"},
              {"--convention", &changes->convention, "C"}}}) {
        set->add_option_function<std::string>(flag,
                                              [target](const std::string& text) { *target = text; })
            ->type_name(type);
    }
    ctx.OnRun(set, [&ctx, changes, setIndex] {
        const TownArguments& a = *changes;
        if (!a.country && !a.name && !a.latitude && !a.longitude && !a.timeZone && !a.dst &&
            !a.convention) {
            return ctx.Usage("town set: give at least one field to change");
        }
        StoredConfig config(ctx);
        if (const int status = config.Read()) {
            return status;
        }
        ProgramState& state = config.State();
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
        return config.Write();
    });

    auto deleteIndex = std::make_shared<int>(0);
    CLI::App* remove =
        ctx.AddCommand(*town, "delete", "N",
                       "delete town N; the towns after it move up. Deleting the selected\n"
                       "town selects the town that takes its place");
    remove->fallthrough();
    remove->add_option("N", *deleteIndex, "the town's index")
        ->required()
        ->check(Check(TownIndexCheck));
    ctx.OnRun(remove, [&ctx, deleteIndex] {
        StoredConfig config(ctx);
        if (const int status = config.Read()) {
            return status;
        }
        ProgramState& state = config.State();
        const int count = static_cast<int>(state.TownList.size());
        const bool wasSelected = *deleteIndex == state.TownSelected;
        const TownEdit edit = state.DeleteTown(*deleteIndex);
        if (edit != TownEdit::Done) {
            return ctx.Failure(TownEditText(edit, *deleteIndex, count));
        }
        if (const int status = config.Write()) {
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
        ->check(Check(TownIndexCheck));
    ctx.OnRun(select, [&ctx, selectIndex] {
        StoredConfig config(ctx);
        if (const int status = config.Read()) {
            return status;
        }
        ProgramState& state = config.State();
        if (!state.ApplyTown(*selectIndex)) {
            const int count = static_cast<int>(state.TownList.size());
            return ctx.Failure(TownEditText(TownEdit::NoSuchTown, *selectIndex, count));
        }
        return config.Write();
    });

    // --- conventions
    CLI::App* conventions =
        ctx.AddCommand(app, "conventions", "",
                       "the nine conventions of data.cfg: index, a tab, the name, a tab,\n"
                       "the parameters as name=value");
    ctx.OnRun(conventions, [&ctx] {
        StoredConfig config(ctx);
        if (const int status = config.Read()) {
            return status;
        }
        const ProgramState& state = config.State();
        for (std::size_t i = 0; i < state.Conventions.size(); ++i) {
            const DuskwheelConfigStruct& c = state.Conventions[i];
            ctx.out << i << '\t' << c.Name << '\t' << ConventionParameters(c) << '\n';
        }
        return static_cast<int>(kDone);
    });
}

} // namespace duskwheel::cli
