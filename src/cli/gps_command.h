#pragma once
// gps: a GPS receiver on a serial port, read from the command line.

namespace CLI {
class App;
}

namespace duskwheel::cli {

class Context;

void AddGpsCommands(CLI::App& app, Context& ctx);

} // namespace duskwheel::cli
