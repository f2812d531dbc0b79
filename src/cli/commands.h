#pragma once
// The groups of commands, each in its own file, registering its subcommands
// on the parser.

namespace CLI {
class App;
}

namespace duskwheel::cli {

class Context;

void AddDayCommands(CLI::App& app, Context& ctx);      // today, day, days
void AddConfigCommands(CLI::App& app, Context& ctx);   // towns, save
void AddCalendarCommands(CLI::App& app, Context& ctx); // month, year
void AddTownCommands(CLI::App& app, Context& ctx);   // town add / set / delete, select, conventions
void AddAstroCommands(CLI::App& app, Context& ctx);  // sun, qibla, moon, hijri
void AddGpsCommands(CLI::App& app, Context& ctx);    // gps
void AddLookupCommands(CLI::App& app, Context& ctx); // lookup, about, check-version
void AddIcsCommand(CLI::App& app, Context& ctx);     // ics
void AddAlertCommands(CLI::App& app, Context& ctx);  // next, watch

} // namespace duskwheel::cli
