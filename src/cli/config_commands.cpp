// towns, save: the town list of data.cfg and writing the file back.

#include "commands.h"
#include "context.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace duskwheel::cli {

void AddConfigCommands(CLI::App& app, Context& ctx) {
    CLI::App* towns =
        ctx.AddCommand(app, "towns", "", "the towns of data.cfg, the selected one marked *");
    ctx.OnRun(towns, [&ctx] {
        if (const int status = ctx.LoadState()) {
            return status;
        }
        const ProgramState& state = ctx.State();
        for (std::size_t t = 0; t < state.TownList.size(); ++t) {
            ctx.out << t << '\t' << TownLabel(state.TownList[t])
                    << (static_cast<long>(t) == state.TownSelected ? " *" : "") << '\n';
        }
        return static_cast<int>(kDone);
    });

    CLI::App* save = ctx.AddCommand(app, "save", "", "write data.cfg back into DIR");
    // What was read, never this run's --town and --verbose. A file without
    // towns is not written back: it would be as unusable as before, and the
    // save would pass for a success.
    ctx.OnRun(save, [&ctx] {
        if (const int status = ctx.LoadStoredStateToChange()) {
            return status;
        }
        if (ctx.State().TownList.empty()) {
            return ctx.Failure("nothing written: " + ctx.State().DataCfgPath() +
                               " holds no towns; add one with 'town add'");
        }
        return ctx.WriteState();
    });
}

} // namespace duskwheel::cli
